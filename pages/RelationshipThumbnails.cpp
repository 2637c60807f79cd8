// The relationship page (OKEY): the products that stand in one relation to a
// product (its accessories of one kind, its coordinating products ...), or
// its recommended and optional accessories together, as a thumbnail grid. A
// relation with a single product opens that product's detail page instead.
#include "app/App.h"
#include "contracts/LinkProtocol.h"
#include "contracts/PageBuilderLink.h"
#include "pages/CatalogPages.h"
#include "pages/Html.h"
#include "pages/PageTexts.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

// What a relationship link says: "OKEY " + product + "," + relation type,
// on accessory buttons followed by "!!!" + category + "^^^".
struct RelationshipLink {
    std::string category;  // "" when the link has no category part
    std::string product;
    std::string relation;
};

// Reads a relationship link; false for a text that is not one (no "OKEY", no
// ","). Text before "OKEY" (the folder part of an address, the data folder of
// the add-to-project window) is passed over.
bool ParseRelationshipLink(std::string text, RelationshipLink& link) {
    const std::size_t open = text.find(kCategoryOpen);
    if (open != std::string::npos) {
        // The category runs from after "!!!" to the first "^" after it; a part
        // not closed by "^" names none.
        const std::string tail = text.substr(open);
        const std::size_t close = tail.find('^');
        if (close != std::string::npos && close >= kCategoryOpen.size())
            link.category = tail.substr(kCategoryOpen.size(), close - kCategoryOpen.size());
        text.resize(open);
    }
    const std::size_t key = text.find("OKEY");
    if (key == std::string::npos) return false;
    const std::string rest = Trim(std::string_view(text).substr(key + 4));
    const std::size_t comma = rest.find(',');
    if (comma == std::string::npos) return false;
    link.product = Trim(std::string_view(rest).substr(0, comma));
    link.relation = Trim(std::string_view(rest).substr(comma + 1));
    return true;
}

}  // namespace

PageShown CatalogPages::CreateRelationshipThumbnails(const std::string& address, const std::string& accessories) {
    RelationshipLink link;
    if (!ParseRelationshipLink(address, link)) return {};
    const bool combined = !accessories.empty();
    NavigationChange change;

    gen_.Attempt([&] {
        db::QueryDef name = app_.dbCatalog.queryDef("GetRelationshipName");
        name.setParam("Relation ID", link.relation);
        const db::Recordset relation = name.openSnapshot();
        db::QueryDef info = app_.dbCatalog.queryDef("GetProductInfo");
        info.setParam("Product Number", link.product);
        const db::Recordset product = info.openSnapshot();
        // A link typed or kept from another catalogue may name a product or a
        // relation this catalogue does not know: the user is told.
        if (product.eof())
            throw PageError("The catalogue holds no product V-" + link.product + ".", MsgIcon::Information);
        if (!combined && relation.eof())
            throw PageError("The catalogue knows no relation " + link.relation + " for the product V-" +
                                link.product + ".",
                            MsgIcon::Information);

        std::string title = combined ? "Recommended and Optional Accessories for V-" + HtmlText(link.product)
                                     : relation["RELATION_TYPE_DESC"].text() + " for V-" + HtmlText(link.product);
        title += " " + product["TITLE_1"].text() + " " + product["TITLE_2"].text();

        db::QueryDef related = app_.dbCatalog.queryDef(combined ? "GetProductRelatedProductsRecAndOpt"
                                                                : "GetProductRelatedProducts");
        related.setParam("Product Number", link.product);
        if (!combined) related.setParam("Relation Type ID", link.relation);
        const db::ConstRecordsetRef products = db::MakeRef(related.openSnapshot());
        change.results = products;

        if (products->recordCount() == 1) {
            // One product: its detail page, through the dispatcher.
            form_.Navigate(gen_.DataUrl() + "/" + UrlPath("SKEY " + (*products)["ITEM_NUMBER"].text()));
            return;
        }

        ThumbnailGridOptions grid;
        grid.linkKey = "GKEY";
        grid.optionArgument = std::string(kNotProductSelection);
        if (link.category.empty())
            grid.listSuffix = std::string(kNoImageCategory);
        else
            grid.fallbackCategory = link.category;
        db::Recordset rows = *products;
        const std::string thumbnails = BuildThumbnailTable(rows, grid);

        std::string page = gen_.ReadTemplate("thumbnail.html");
        gen_.ApplySkin(page);
        gen_.FillBase(page);
        PageGenerator::Fill(page, "TITLE", title);
        PageGenerator::Fill(page, "THUMBNAILS", thumbnails);
        PageGenerator::Fill(page, "LINE", kSeparatorLine);
        gen_.PublishCached(RelationshipPageNumber.Next(gen_.pages()), page, products);
    });
    return {change};
}

}  // namespace varnel
