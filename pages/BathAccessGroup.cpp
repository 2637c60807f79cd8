// The bath-accessory group page (BKEY): the matching accessories of one group
// as a thumbnail grid. The group also becomes the newest entry of the main
// window's category trail, where the lists of available options and the Back
// handling look for the current category.
#include "app/App.h"
#include "contracts/LinkProtocol.h"
#include "contracts/PageBuilderLink.h"
#include "pages/CatalogPages.h"
#include "pages/Html.h"
#include "pages/PageTexts.h"

namespace varnel {

PageShown CatalogPages::CreateBathAccessGroupThumbnails(const std::string& address) {
    const std::string group = TextAfterKey(address, "BKEY");
    NavigationChange change;
    gen_.Attempt([&] {
        db::QueryDef q = app_.dbCatalog.queryDef("GetBathAccessFamProdMembers");
        q.setParam("Group Name", group);
        const db::ConstRecordsetRef members = db::MakeRef(q.openSnapshot());
        change.results = members;

        ThumbnailGridOptions grid;
        grid.linkKey = form_.Nav().ServicePartsMode() ? "TKEY" : "SKEY";
        db::Recordset rows = *members;
        const std::string thumbnails = BuildThumbnailTable(rows, grid);

        PublishTitledGrid(gen_.ReadTemplate("thumbnail.html"), BathAccessGroupPageNumber,
                          "Bathroom Accessories for " + HtmlText(group), thumbnails, members);
        // Every page shown adds the group to the trail, also a group shown
        // before.
        change.entered.push_back(group);
    });
    return {change};
}

}  // namespace varnel
