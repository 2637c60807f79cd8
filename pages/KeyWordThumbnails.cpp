// The keyword pages: the products of one keyword group (WATERSENSE PRODUCTS,
// ADA COMPLIANT PRODUCTS ...) as a grid page keywordtemp<n>.html under the
// group's title picture. In Parts & Service the five direct-document groups
// open their service document instead.
#include <algorithm>
#include <array>

#include "app/App.h"
#include "contracts/LinkProtocol.h"
#include "contracts/PageBuilderLink.h"
#include "pages/CatalogPages.h"
#include "pages/Html.h"
#include "pages/PageTexts.h"
#include "rules/CatalogImageSort.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

// Parts & Service keyword groups whose link opens the group's document,
// compared as written (a leading zero makes another id).
constexpr std::array<std::string_view, 5> kDirectDocumentGroups = {"2001", "2006", "2011", "2016", "2021"};

}  // namespace

void CatalogPages::CreateKeyWordThumbnails(std::string& address) {
    std::string id = TextAfterKey(address, "Z8KEY");
    if (form_.Nav().ServicePartsMode() &&
        std::find(kDirectDocumentGroups.begin(), kDirectDocumentGroups.end(), id) != kDirectDocumentGroups.end()) {
        CheckFaucetSink(id);
        return;
    }

    gen_.Attempt([&] {
        db::QueryDef q = app_.dbCatalog.queryDef("GetGroupByKWID");
        q.setParam("Key Word Type ID", id);
        db::Recordset group = q.openSnapshot();
        // An empty group changes neither the trail nor the category.
        if (group.recordCount() == 0) throw PageError("No products found.", MsgIcon::Information);
        std::string page = gen_.ReadTemplate("thumbnail.html");

        form_.Nav().RememberResults(db::MakeRef(group));
        form_.Nav().EnterCategory(std::string(kSimilarProductsException));
        form_.Nav().RememberResults(db::MakeRef(SortByCatalogImage(*form_.Nav().ThumbnailRecordset(), "FieldGroup_1")));
        db::Recordset& shown = *form_.Nav().ThumbnailRecordset();
        shown.moveFirst();
        const std::string category = shown.eof() ? std::string() : shown["KEYWORD_TYPE"].text();

        ThumbnailGridOptions grid;
        grid.linkKey = form_.Nav().ServicePartsMode() ? "TKEY" : "SKEY";
        const std::string thumbnails = BuildThumbnailTable(shown, grid);
        shown.moveFirst();

        // The skin goes on the template first, so that no text put in after
        // it is touched.
        gen_.ApplySkin(page);
        form_.Nav().SetCurrentCategory(category);
        gen_.FillBase(page);
        PageGenerator::Fill(page, "THUMBNAILS", thumbnails);
        PageGenerator::Fill(page, "IMGTITLE", HeadingPicture(category));
        gen_.PublishCached(KeywordPageNumber.Next(gen_.pages()), page, form_.Nav().ThumbnailRecordset());
    });
}

// Opens the last PDF document found among the documents of the group's
// products, in the group's order. Without one nothing happens: the browser
// stays on the page of the link.
void CatalogPages::CheckFaucetSink(std::string& ProdCode) {
    gen_.Attempt([&] {
        db::QueryDef q = app_.dbCatalog.queryDef("GetGroupByKWID");
        q.setParam("Key Word Type ID", ProdCode);
        form_.Nav().RememberResults(db::MakeRef(q.openSnapshot()));
        db::Recordset& group = *form_.Nav().ThumbnailRecordset();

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
}

}  // namespace varnel
