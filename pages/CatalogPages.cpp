/*
 * The steps several page builders share: regrouping a product set by picture into a grid, filling
 * and publishing titled and search pages from thumbnail.html, and the heading and group pictures.
 * RegroupedGrid stores the sorted set in the change's results, and PublishSearchResult then reads
 * that set back as the published page's rows, so the grid must be made first. Each publishing step
 * fills the base tag first, then the markers, then puts on the skin, and publishes as the
 * counter's next page.
 */
#include "pages/CatalogPages.h"

#include "app/App.h"
#include "contracts/LinkProtocol.h"
#include "contracts/PageBuilderLink.h"
#include "pages/Html.h"
#include "pages/PageTexts.h"
#include "rules/CatalogImageSort.h"
#include "toolbox/Text.h"

namespace varnel {

CatalogPages::CatalogPages(App& app, PageBuilderLink& form) : app_(app), form_(form), gen_(app, form) {}

// Dropping the keyword cells finding here keeps a page from arriving after the builders are gone.
CatalogPages::~CatalogPages() { DropKeywordCellsFinding(); }

ThumbnailGridOptions CatalogPages::RegroupedGridOptions(const std::string& linkKey) {
    ThumbnailGridOptions grid;
    grid.linkKey = linkKey;
    grid.optionArgument = std::string(kNotProductSelection);
    grid.listSuffix = std::string(kNoImageCategory);
    return grid;
}

std::string CatalogPages::RegroupedGrid(const db::Recordset& products, const std::string& linkKey,
                                       NavigationChange& change) {
    // The sorted set is held by reference so the change's results and the published page share it;
    // the grid is built from a copy of its rows.
    const db::ConstRecordsetRef sorted = db::MakeRef(SortByCatalogImage(products, ""));
    change.results = sorted;
    db::Recordset rows = *sorted;
    return BuildThumbnailTable(rows, RegroupedGridOptions(linkKey));
}

void CatalogPages::PublishTitledGrid(std::string page, PageCounter& counter, const std::string& title,
                                     const std::string& thumbnails, const db::ConstRecordsetRef& shown) {
    gen_.FillBase(page);
    PageGenerator::Fill(page, "TITLE", title);
    PageGenerator::Fill(page, "THUMBNAILS", thumbnails);
    PageGenerator::Fill(page, "LINE", kSeparatorLine);
    gen_.ApplySkin(page);
    // The counter gives the next numbered page name among the generator's pages.
    gen_.PublishCached(counter.Next(gen_.pages()), page, shown);
}

std::string CatalogPages::SearchLinkKey() const { return form_.Nav().ServicePartsMode() ? "TKEY" : "SKEY"; }

void CatalogPages::PublishSearchResult(std::string page, const db::Recordset& found, const std::string& searched,
                                       PageCounter& counter, NavigationChange& change) {
    const std::string thumbnails = RegroupedGrid(found, SearchLinkKey(), change);
    // This reads the set RegroupedGrid just stored, so the count in the title is that of the
    // regrouped rows.
    const db::ConstRecordsetRef& shown = *change.results;
    PublishSearchPage(std::move(page), thumbnails, shown->recordCount(), searched, counter, shown);
}

void CatalogPages::PublishSearchPage(std::string page, const std::string& thumbnails, long count,
                                     const std::string& searched, PageCounter& counter,
                                     const db::ConstRecordsetRef& shown) {
    gen_.FillBase(page);
    PageGenerator::Fill(page, "TITLE", std::to_string(count) + " matches for '" + HtmlText(searched) + "'");
    PageGenerator::Fill(page, "THUMBNAILS", thumbnails);
    gen_.ApplySkin(page);
    gen_.PublishCached(counter.Next(gen_.pages()), page, shown);
}

std::string CatalogPages::HeadingPicture(std::string_view name) const {
    return gen_.Picture("pictures/pselector/" + std::string(name) + ".gif");
}

void CatalogPages::FillGroupPictures(std::string& page, const std::string& group) {
    const db::Recordset item = RunQuery(app_.dbCatalog, "GetProductInfo", {{"Product Number", group}});
    std::string picture = group;
    // A group such as "A/B" gets the heading picture "A-B".
    ReplaceAll(picture, "/", "-");
    gen_.FillBase(page);
    PageGenerator::Fill(page, "IMGTITLE", HeadingPicture(picture));
    // Without a catalogue row or with a null IMAGE, this step leaves the IMAGE marker unfilled.
    if (!item.eof() && !item["IMAGE"].isNull())
        PageGenerator::Fill(page, "IMAGE", PictureTag("tgimages/" + UrlPath(item["IMAGE"].text())) + "<br><br><br>");
}

}  // namespace varnel
