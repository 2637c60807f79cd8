// The suite or collection page (ZKEY): a family of coordinated products on its
// own template, with the family's heading picture, its own picture and text,
// and its members as a thumbnail grid, regrouped by picture. A family of one
// product opens that product's page; a family the catalogue does not know, or
// one without members, is reported.
#include "app/App.h"
#include "contracts/LinkProtocol.h"
#include "contracts/PageBuilderLink.h"
#include "pages/CatalogPages.h"
#include "pages/Html.h"
#include "rules/CatalogImageSort.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

// The suite whose name also stands among the studio series: it is looked up
// among the suites and collections only.
constexpr std::string_view kMireval = "MIREVAL";

}  // namespace

PageShown CatalogPages::CreateSuiteCollectionThumbnails(const std::string& address) {
    const std::string family = TextAfterKey(address, "ZKEY");
    NavigationChange change;
    gen_.Attempt([&] {
        const db::Recordset own = RunQuery(app_.dbCatalog, "GetProductInfo", {{"Product Number", family}});
        const std::string bullets = own.eof() ? std::string() : own["BULLETS"].text();

        db::QueryDef id = app_.dbCatalog.queryDef(family == kMireval ? "GetGroupItemIDMireval" : "GetGroupItemID");
        id.setParam("Group Name", family);
        const db::Recordset ids = id.openSnapshot();
        const std::string notFound = "No products found for Product Family " + family;
        if (ids.eof() || ids["GROUP_ITEM_ID"].isNull()) throw PageError(notFound, MsgIcon::Information);

        const std::string groupId = ids["GROUP_ITEM_ID"].text();
        db::QueryDef members = app_.dbCatalog.queryDef("GetProductsInGroupInfo");
        members.setParam("Group Item ID", groupId);
        const db::ConstRecordsetRef found = db::MakeRef(members.openSnapshot());
        change.results = found;
        if (found->eof()) throw PageError(notFound, MsgIcon::Information);

        const Navigation& nav = form_.Nav();
        if (found->recordCount() == 1) {
            // One member: its detail page (its documents in Parts & Service).
            const std::string member = Trim((*found)["ITEM_NUMBER"].text());  // a new set stands on its first row
            if (member.empty()) throw PageError(notFound, MsgIcon::Information);
            const std::string link = UCase((nav.ServicePartsMode() ? "TKEY " : "GKEY ") + member);
            form_.Navigate(gen_.InstallUrl() + "/" + UrlPath(link));
            return;
        }

        db::ConstRecordsetRef shown;
        try {
            shown = db::MakeRef(SortByCatalogImage(*found, kFieldGroupSuite));
        } catch (const db::DbError& e) {
            throw PageError("The products of " + family + " could not be put in order: " + e.what());
        }
        change.results = shown;
        ThumbnailGridOptions grid;
        grid.linkKey = nav.ServicePartsMode() ? "TKEY" : "GKEY";
        grid.optionArgument = family;
        grid.category = nav.CurrentCategory();
        grid.groupId = groupId;
        grid.listSuffix = family;
        db::Recordset rows = *shown;
        const std::string thumbnails = BuildThumbnailTable(rows, grid);

        std::string page = gen_.ReadTemplate("TSuiteCollectionThumbnail.html");
        gen_.ApplySkin(page);
        FillGroupPictures(page, family);
        PageGenerator::Fill(page, "BULLETS", bullets);
        PageGenerator::Fill(page, "THUMBNAILS", thumbnails);
        gen_.PublishCached(SuiteCollectionPageNumber.Next(gen_.pages()), page, shown);
    });
    return {change};
}

}  // namespace varnel
