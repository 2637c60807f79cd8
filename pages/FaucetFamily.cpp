// The faucet-family pages: the faucets and accessories that share a faucet's
// design, as a grid. FKEY (the detail page's faucet-family button) shows the
// family regrouped by picture as FaucetFamilyThumbs<n>.html, and a family of
// one product opens that product; F1KEY (static pages) shows the family as
// the catalogue lists it as FaucetFamily<n>.html and says when it is empty.
#include "app/App.h"
#include "contracts/LinkProtocol.h"
#include "contracts/PageBuilderLink.h"
#include "pages/CatalogPages.h"
#include "pages/Html.h"
#include "pages/PageTexts.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

struct FaucetProduct {
    std::string title1, title2;
};

// The product's titles; an unknown product has empty ones.
FaucetProduct ReadFaucetProduct(const App& app, const std::string& number) {
    db::QueryDef q = app.dbCatalog.queryDef("GetProductInfo");
    q.setParam("Product Number", number);
    const db::Recordset rs = q.openSnapshot();
    if (rs.recordCount() == 0) return {};
    return {rs["TITLE_1"].text(), rs["TITLE_2"].text()};
}

db::Recordset FaucetFamilyOf(const App& app, const std::string& number, const std::string& family) {
    db::QueryDef q = app.dbCatalog.queryDef("GetFaucetAndAccessoriesFamilies");
    q.setParam("Product Number", number);
    q.setParam("Group Name", family);
    return q.openSnapshot();
}

}  // namespace

PageShown CatalogPages::CreateFaucetFamilyThumbs(const std::string& address) {
    const std::string number = TextAfterKey(address, "FKEY");
    PageShown answer;
    NavigationChange& change = answer.change;
    gen_.Attempt([&] {
        const FaucetProduct product = ReadFaucetProduct(app_, number);
        const std::string title =
            "Faucet Family  for V-" + HtmlText(number) + "  " + product.title1 + " " + product.title2;
        const db::ConstRecordsetRef family = db::MakeRef(FaucetFamilyOf(app_, number, product.title1));
        change.results = family;
        if (family->recordCount() == 1) {
            // A family of one: the product's own page (the dispatcher sees the
            // address after the category is emptied).
            form_.Navigate(gen_.InstallUrl() + "/SKEY " + number);
            change.category = "";
            return;
        }
        if (family->recordCount() == 0) return;
        std::string page = gen_.ReadTemplate("thumbnail.html");

        const std::string thumbnails = RegroupedGrid(*family, "SKEY", change);
        PublishTitledGrid(std::move(page), FaucetFamilyThumbsPageNumber, title, thumbnails, *change.results);
    });
    return answer;
}

PageShown CatalogPages::CreateFaucetFamily(const std::string& address) {
    const std::string number = TextAfterKey(address, "F1KEY");
    gen_.Attempt([&] {
        const FaucetProduct product = ReadFaucetProduct(app_, number);
        db::RecordsetRef family = db::MakeRef(FaucetFamilyOf(app_, number, product.title1));
        if (family->recordCount() == 0)
            throw PageError("No products found for Faucet Family " + product.title1, MsgIcon::Information);
        std::string page = gen_.ReadTemplate("thumbnail.html");

        ThumbnailGridOptions grid;
        grid.linkKey = "SKEY";
        grid.optionArgument = std::string(kNotProductSelection);
        family->moveFirst();
        const std::string thumbnails = BuildThumbnailTable(*family, grid);
        family->moveFirst();

        gen_.ApplySkin(page);
        gen_.FillBase(page);
        PageGenerator::Fill(page, "TITLE", product.title1);
        PageGenerator::Fill(page, "THUMBNAILS", thumbnails);
        PageGenerator::Fill(page, "LINE", kSeparatorLine);
        gen_.PublishCached(FaucetFamilyPageNumber.Next(gen_.pages()), page, family);
    });
    return {};
}

}  // namespace varnel
