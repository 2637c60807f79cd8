// The licensed line's pages: the products of one design that coordinate with
// a product (CFDKEY), the licensed products related to a product (FVKEY) and
// the products of one design group (FBWDKEY), each a thumbnail grid.
#include "app/App.h"
#include "contracts/PageBuilderLink.h"
#include "contracts/LinkProtocol.h"
#include "pages/CatalogPages.h"
#include "pages/Html.h"
#include "pages/PageTexts.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

// The licensed line's name as its page titles write it.
constexpr std::string_view kLineName = "Fablewood\u2122";

// " " + TITLE_1 + " " + TITLE_2 of the product (empty texts for an absent
// title or a product the catalogue does not know).
std::string ProductTitles(const App& app, const std::string& product) {
    const db::Recordset info = RunQuery(app.dbCatalog, "GetProductInfo", {{"Product Number", product}});
    if (info.eof()) return "  ";
    return " " + info["TITLE_1"].text() + " " + info["TITLE_2"].text();
}

// The grid of a design's products, each picture linking its product's page (GKEY).
std::string LinkedGrid(db::Recordset& products) {
    ThumbnailGridOptions grid;
    grid.linkKey = "GKEY";
    return BuildThumbnailTable(products, grid);
}

}  // namespace

PageShown CatalogPages::CreateCFDThumbnails(const std::string& address) {
    // "CFDKEY " + product + " #%DG=" + design: the product stands between the
    // key and the first "#%", the design after "#%DG=". A link without them
    // is not one of the catalogue's own and shows nothing.
    const std::size_t key = address.find("CFDKEY");
    if (key == std::string::npos) return {};
    const std::string rest = address.substr(key + 6);
    const std::size_t mark = rest.find("#%");
    const std::size_t design = rest.find("#%DG=");
    if (mark == std::string::npos || design == std::string::npos) return {};
    const std::string product = Trim(rest.substr(0, mark));
    // "#%DG" is no valid escape: the browser then hands the rest of the
    // address over still escaped once ("Briar%20Rose").
    const std::string designName = PercentDecode(rest.substr(design + 5));

    gen_.Attempt([&] {
        const std::string title = "Coordinating " + std::string(kLineName) + " Design for V-" + HtmlText(product) +
                                  ProductTitles(app_, product);
        db::RecordsetRef products = db::MakeRef(RunQuery(app_.dbCatalog, "GetCoordinatingFablewoodDesignProducts",
                                                         {{"Fablewood Group", designName}, {"Product Number", product}}));
        const std::string thumbnails = LinkedGrid(*products);
        PublishTitledGrid(gen_.ReadTemplate("thumbnail.html"), CFDPageNumber, title, thumbnails, products);
    });
    return {};
}

PageShown CatalogPages::CreateFablewoodThumbnails(const std::string& address) {
    const std::string product = TextAfterKey(address, "FVKEY");
    gen_.Attempt([&] {
        const std::string title =
            std::string(kLineName) + " for V-" + HtmlText(product) + ProductTitles(app_, product);
        db::RecordsetRef products =
            db::MakeRef(RunQuery(app_.dbCatalog, "GetRelatedFablewoodProducts", {{"Product Number", product}}));
        const std::string thumbnails = LinkedGrid(*products);
        PublishTitledGrid(gen_.ReadTemplate("thumbnail.html"), FablewoodPageNumber, title, thumbnails, products);
    });
    return {};
}

PageShown CatalogPages::CreateFablewoodGroupThumbnails(const std::string& address) {
    const std::string group = TextAfterKey(address, "FBWDKEY");
    gen_.Attempt([&] {
        // A group the catalogue does not know has no products: its page shows
        // an empty grid.
        db::QueryDef id = app_.dbCatalog.queryDef("GetGroupItemID");
        id.setParam("Group Name", group);
        const db::Recordset ids = id.openSnapshot();
        const db::Value groupId = ids.eof() ? db::Value() : ids[0];
        db::QueryDef members = app_.dbCatalog.queryDef("GetProductsInGroupInfo");
        members.setParam("Group Item ID", groupId);
        db::RecordsetRef products = db::MakeRef(members.openSnapshot());

        ThumbnailGridOptions grid;
        grid.linkKey = form_.Nav().ServicePartsMode() ? "TKEY" : "GKEY";
        grid.optionArgument = std::string(kNotProductSelection);
        const std::string thumbnails = BuildThumbnailTable(*products, grid);

        std::string page = gen_.ReadTemplate("thumbnail.html");
        gen_.FillBase(page);
        PageGenerator::Fill(page, "IMGTITLE", PictureTag(gen_.DataUrl() + "/www/images/fablewood.gif"));
        PageGenerator::Fill(page, "THUMBNAILS", thumbnails);
        gen_.ApplySkin(page);
        gen_.PublishCached(FablewoodGroupPageNumber.Next(gen_.pages()), page, products);
    });
    return {};
}

}  // namespace varnel
