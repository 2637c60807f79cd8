// The keyword pages: the products of one keyword group (WATERSENSE PRODUCTS,
// ADA COMPLIANT PRODUCTS ...) as a grid page keywordtemp<n>.html under the
// group's title picture. In Parts & Service the five direct-document groups
// open their service document instead.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Databases.h"
#include "app/SystemHelpers.h"
#include "contracts/LinkProtocol.h"
#include "contracts/PageBuilderLink.h"
#include "indexes/PictureCells.h"
#include "pages/CatalogPages.h"
#include "pages/Html.h"
#include "pages/PageTexts.h"
#include "pages/PictureRows.h"
#include "rules/CatalogImageSort.h"
#include "toolbox/Text.h"
#include "toolbox/TextFold.h"

namespace varnel {

namespace {

// Parts & Service keyword groups whose link opens the group's document,
// compared as written (a leading zero makes another id).
constexpr std::array<std::string_view, 5> kDirectDocumentGroups = {"2001", "2006", "2011", "2016", "2021"};

// The items of the keyword group `id`, as its stored query answers them.
db::Recordset KeywordGroup(const db::Database& catalog, const std::string& id) {
    db::QueryDef q = catalog.queryDef("GetGroupByKWID");
    q.setParam("Key Word Type ID", id);
    return q.openSnapshot();
}

// The name of the keyword type `id` (compared as the group's query compares it).
std::string KeywordTypeName(const db::Database& catalog, const std::string& id) {
    const db::Recordset rs = catalog.openSnapshot("SELECT KEYWORD_TYPE FROM KEYWORD_TYPES WHERE KEYWORD_TYPE_ID = ?1",
                                                  {db::Value(id)});
    return rs.eof() ? std::string() : rs["KEYWORD_TYPE"].text();
}

}  // namespace

PageShown CatalogPages::CreateKeyWordThumbnails(const std::string& address, const PageCompletion& later) {
    return {KeywordPage(address, &later)};
}

NavigationChange CatalogPages::KeywordPage(const std::string& address, const PageCompletion* later) {
    DropKeywordCellsFinding();
    std::string id = TextAfterKey(address, "Z8KEY");
    if (form_.Nav().ServicePartsMode() &&
        std::find(kDirectDocumentGroups.begin(), kDirectDocumentGroups.end(), id) != kDirectDocumentGroups.end())
        return CheckFaucetSink(id);

    NavigationChange change;
    gen_.Attempt([&] {
        ThumbnailGridOptions grid;
        grid.linkKey = form_.Nav().ServicePartsMode() ? "TKEY" : "SKEY";
        const bool skipGroupRows = grid.linkKey == "SKEY";
        // The grid's cells alone are read (kept per catalogue version; found away from the
        // window at the group's first opening in a version); a group whose order is no whole
        // number is read whole and regrouped.
        const std::string folder = KeptIndexFolder(app_);
        std::optional<std::optional<KeywordGroupGrid>> kept =
            KeptPictureCells(app_.dbCatalog, folder, id, skipGroupRows);
        if (!kept && later && FindKeywordCellsLater(address, id, skipGroupRows, *later)) return;
        std::optional<KeywordGroupGrid> found =
            kept ? std::move(*kept) : KeepPictureCells(app_.dbCatalog, folder, id, skipGroupRows);
        if (!found) return ShowWholeKeywordGroup(id, grid, change);
        // An empty group changes neither the trail nor the category.
        if (found->cells.items == 0) throw PageError("No products found.", MsgIcon::Information);
        std::string page = gen_.ReadTemplate("thumbnail.html");

        // The page remembers the group regrouped by picture, read when first asked for; the
        // products of one picture (its "Available Options") are read by their ids alone.
        // The same reading serves the list read off the window's thread, on a connection of its own.
        const db::Database catalog = app_.dbCatalog;
        PictureReader read = [id, pictures = found->pictures](const db::Database& on, const db::Value& picture,
                                                               const std::vector<std::string>& only) {
            return ReadPictureRows(on, id, *pictures, picture, only);
        };
        change.results = db::MakeRef(SortByCatalogImageAtFirstUse(
            [catalog, id] { return KeywordGroup(catalog, id); }, kFieldGroupKeyword,
            [catalog, read](std::string_view field, const db::Value& value, const std::vector<std::string>& only)
                -> std::optional<db::Recordset> {
                if (!db::EqualsFolded(field, "IMAGE")) return std::nullopt;
                return read(catalog, value, only);
            }));
        RememberPictureReader(*change.results, std::move(read));
        change.entered.emplace_back(kSimilarProductsException);
        const std::string category = KeywordTypeName(app_.dbCatalog, id);

        std::vector<std::uint32_t> sizes;
        for (const PictureCell& c : found->cells.cells) sizes.push_back(c.size);
        const std::string thumbnails = BuildThumbnailTable(found->shown, sizes, grid);
        PublishKeywordPage(page, category, thumbnails, change);
    });
    return change;
}

bool CatalogPages::FindKeywordCellsLater(const std::string& address, const std::string& id, bool skipGroupRows,
                                         const PageCompletion& later) {
    const std::string folder = KeptIndexFolder(app_);
    if (!app_.ports.jobs || !app_.dbCatalog.isOpen() || folder.empty()) return false;
    // The cells are found on the work's own connection (which keeps the program's own statement
    // limit) and kept; nothing is kept once the work is dropped (another page asked for, the
    // catalogue left, the window closed). A failure is told by the page made afterwards, which
    // finds the cells itself. The page is made as at a later opening, from the cells kept.
    cellsFinding_ = app_.work.StartWork(
        {},
        [folder, id, skipGroupRows](BackgroundWork::Worker& w) {
            try {
                FindAndKeepPictureCells(w.Catalogue(), folder, id, skipGroupRows, [&w] { return w.Cancelled(); });
            } catch (const db::DbError&) {
            }
        },
        [this, address, later] { later(PageShown{KeywordPage(address, nullptr)}); });
    return true;
}

void CatalogPages::DropKeywordCellsFinding() { cellsFinding_.Drop(); }

// The keyword page of a group read whole and regrouped by picture in memory.
void CatalogPages::ShowWholeKeywordGroup(const std::string& id, const ThumbnailGridOptions& grid,
                                         NavigationChange& change) {
    db::Recordset group = KeywordGroup(app_.dbCatalog, id);
    // An empty group changes neither the trail nor the category.
    if (group.recordCount() == 0) throw PageError("No products found.", MsgIcon::Information);
    std::string page = gen_.ReadTemplate("thumbnail.html");

    change.results = db::MakeRef(group);
    change.entered.emplace_back(kSimilarProductsException);
    const db::ConstRecordsetRef sorted = db::MakeRef(SortByCatalogImage(group, kFieldGroupKeyword));
    change.results = sorted;
    db::Recordset shown = *sorted;
    const std::string category = shown.eof() ? std::string() : shown["KEYWORD_TYPE"].text();
    const std::string thumbnails = BuildThumbnailTable(shown, grid);
    PublishKeywordPage(page, category, thumbnails, change);
}

// Writes the keyword page of `category` with its grid and shows it.
void CatalogPages::PublishKeywordPage(std::string& page, const std::string& category, const std::string& thumbnails,
                                      NavigationChange& change) {
    // The skin goes on the template first, so that no text put in after
    // it is touched.
    gen_.ApplySkin(page);
    change.category = category;
    gen_.FillBase(page);
    PageGenerator::Fill(page, "THUMBNAILS", thumbnails);
    PageGenerator::Fill(page, "IMGTITLE", HeadingPicture(category));
    gen_.PublishCached(KeywordPageNumber.Next(gen_.pages()), page, *change.results);
}

// Opens the last PDF document found among the documents of the group's
// products, in the group's order. Without one nothing happens: the browser
// stays on the page of the link.
NavigationChange CatalogPages::CheckFaucetSink(const std::string& keywordTypeId) {
    NavigationChange change;
    gen_.Attempt([&] {
        // The rows are walked before they are handed on: they stay past their last row.
        const auto rows = std::make_shared<db::Recordset>(KeywordGroup(app_.dbCatalog, keywordTypeId));
        change.results = rows;
        db::Recordset& group = *rows;

        std::string document;
        db::QueryDef docs = app_.dbCatalog.queryDef("GetTechDocs");
        for (group.moveFirst(); !group.eof(); group.moveNext()) {
            docs.setParam("Model Number", group["ITEM_NUMBER"].text());
            const db::Recordset rows = docs.openSnapshot();
            const int value = rows.fieldIndex("VALUE");
            for (long r = 0; r < rows.recordCount(); ++r) {
                const std::string name = rows.row(r)[value].text();
                if (ContainsNoCase(name, ".pdf")) document = name;
            }
        }
        if (!Trim(document).empty()) form_.Navigate(gen_.DataUrl() + "/www/pdfs/" + UrlPath(document));
    });
    return change;
}

}  // namespace varnel
