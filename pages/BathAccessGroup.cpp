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

void CatalogPages::CreateBathAccessGroupThumbnails(const std::string& address) {
    const std::string group = TextAfterKey(address, "BKEY");
    gen_.Attempt([&] {
        db::QueryDef q = app_.dbCatalog.queryDef("GetBathAccessFamProdMembers");
        q.setParam("Group Name", group);
        form_.Nav().RememberResults(db::MakeRef(q.openSnapshot()));

        ThumbnailGridOptions grid;
        grid.linkKey = form_.Nav().ServicePartsMode() ? "TKEY" : "SKEY";
        const std::string thumbnails = BuildThumbnailTable(*form_.Nav().ThumbnailRecordset(), grid);

        PublishTitledGrid(gen_.ReadTemplate("thumbnail.html"), BathAccessGroupPageNumber,
                          "Bathroom Accessories for " + HtmlText(group), thumbnails, form_.Nav().ThumbnailRecordset());
        // Every page shown adds the group to the trail, also a group shown
        // before.
        form_.Nav().EnterCategory(group);
    });
}

}  // namespace varnel
