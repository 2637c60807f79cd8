// The group page (SCKEY, and a product link in a group category): a group of
// products (a suite, a collection, a series) under its heading picture and
// its own large picture, its members as a thumbnail grid.
#include "app/App.h"
#include "contracts/PageBuilderLink.h"
#include "pages/CatalogPages.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

// The group a link names: the text after its first "ZKEY", else after
// "SCKEY", else after "SKEY" (a product link on a group category's page names
// the group item), trimmed; a text without any of them is the name itself.
std::string GroupName(const std::string& link) {
    for (std::string_view key : {"ZKEY", "SCKEY", "SKEY"}) {
        const std::size_t at = link.find(key);
        if (at != std::string::npos) return Trim(std::string_view(link).substr(at + key.size()));
    }
    return link;
}

}  // namespace

PageShown CatalogPages::CreateGroupThumbnails(const std::string& address) {
    const std::string group = GroupName(address);
    bool shown = false;
    gen_.Attempt([&] {
        db::QueryDef id = app_.dbCatalog.queryDef("GetGroupItemID");
        id.setParam("Group Name", group);
        const db::Recordset ids = id.openSnapshot();
        if (ids.eof() || ids["GROUP_ITEM_ID"].isNull()) return;
        db::QueryDef q = app_.dbCatalog.queryDef("GetProductsInGroupInfo");
        q.setParam("Group Item ID", ids["GROUP_ITEM_ID"]);
        db::RecordsetRef members = db::MakeRef(q.openSnapshot());
        if (members->eof()) return;

        ThumbnailGridOptions grid;
        grid.linkKey = "GKEY";
        grid.optionArgument = group;
        grid.category = form_.Nav().CurrentCategory();
        const std::string thumbnails = BuildThumbnailTable(*members, grid);

        std::string page = gen_.ReadTemplate("thumbnail.html");
        gen_.ApplySkin(page);
        FillGroupPictures(page, group);
        PageGenerator::Fill(page, "THUMBNAILS", thumbnails);
        gen_.PublishCached(GroupPageNumber.Next(gen_.pages()), page, members);
        shown = true;
    });
    // No page of the group: the link names a product.
    if (!shown) return {.outcome = PageShown::Outcome::Product, .product = group};
    return {};
}

}  // namespace varnel
