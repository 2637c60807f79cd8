// The category thumbnail page: the product selector's result as a grid of
// pictures under the category's picture and the table of chosen criteria.
#include "app/App.h"
#include "contracts/PageBuilderLink.h"
#include "pages/CatalogPages.h"
#include "pages/PageTexts.h"
#include "rules/ItemTypes.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

// The two categories whose groups are shown two to a row with their group
// pictures, each linking its suite or collection page.
bool GroupCategory(const std::string& category) {
    return category == "SUITES & COLLECTIONS" || category == "STUDIO SERIES";
}

constexpr std::string_view kNoPreference = "No Preference";

}  // namespace

std::string CatalogPages::BuildCriteriaTable(const CriteriaList& criteria) {
    std::string table = "<tr>\r\n";
    int pairs = 0;
    for (const auto& row : criteria) {
        const std::string& caption = row[0];
        const std::string& value = row[1];
        if (caption.empty()) break;
        if (!value.empty() && value != kNoPreference) {
            table += "<td align = \"left\"><strong>" + caption + " </strong>" + value + " </td>\r\n";
            if (++pairs == 1) table += "<td style=\"padding-left: 5px; padding-right: 5px\"></td>\r\n";
        }
        if (pairs == 2) {
            table += "</tr>\r\n<tr>\r\n";
            pairs = 0;
        }
    }
    if (table == "<tr>\r\n") return {};
    return table + "<tr><td height=\"12\"></td></tr>";
}

PageShown CatalogPages::CreateThumbnails(const CriteriaList& criteria, db::ConstRecordsetRef products,
                                         const GridCells* cells) {
    gen_.Attempt([&] {
        // Cells found beforehand stand for the products: the set is not read here.
        if (!products || (cells ? cells->sizes.empty() : products->recordCount() == 0))
            throw PageError("No products found.", MsgIcon::Information);

        std::string page = gen_.ReadTemplate("thumbnail.html");
        const std::string criteriaTable = BuildCriteriaTable(criteria);
        SelectorCriteria = criteria;

        const Navigation& nav = form_.Nav();
        const std::string& category = nav.CurrentCategory();
        ThumbnailGridOptions grid;
        grid.category = category;
        if (GroupCategory(category)) {
            grid.linkKey = "ZKEY";
            grid.pictureFolder = "tgimages";
            grid.columns = 2;
        } else if (EqualsNoCase(GetItemType(category), "Group")) {
            // The other group categories' results are groups: each links to its group page.
            grid.linkKey = "SCKEY";
        } else {
            grid.linkKey = nav.ServicePartsMode() ? "TKEY" : "SKEY";
        }
        db::Recordset rows = cells ? cells->firstRows : *products;
        const std::string thumbnails =
            cells ? BuildThumbnailTable(rows, cells->sizes, grid) : BuildThumbnailTable(rows, grid);

        std::string picture = category;
        ReplaceAll(picture, "/", "-");
        if (nav.ServicePartsMode() && nav.VesselsSelected() && EqualsNoCase(category, "LAVATORIES")) picture = "vessels";

        gen_.FillBase(page);
        PageGenerator::Fill(page, "IMGTITLE", HeadingPicture(picture));
        PageGenerator::Fill(page, "SEARCH", criteriaTable);
        PageGenerator::Fill(page, "THUMBNAILS", thumbnails);
        gen_.ApplySkin(page);
        gen_.PublishCached(ThumbnailPageNumber.Next(gen_.pages()), page, products);
    });
    return {};
}

}  // namespace varnel
