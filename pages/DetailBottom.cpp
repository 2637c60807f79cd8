// The detail page's bottom frame: its row of buttons for the product's accessories, the
// project folder, the other relations, the faucet family, the variations, the suites and
// collections, the licensed line, the coordinating design and the product's spec sheet.
#include "app/App.h"
#include "contracts/LinkHelpers.h"
#include "contracts/LinkProtocol.h"
#include "contracts/PageBuilderLink.h"
#include "pages/CatalogPages.h"
#include "pages/Html.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

// The buttons with pictures of their own: what follows the link in the cell.
constexpr std::string_view kFaucetFamilyButton =
    "\"><img src=\"images/CompleteFaucetFamilies.gif\" border=\"0\" alt=\"Click to view Complete Faucet Family\"></td>";
constexpr std::string_view kVariationsButton =
    "\"><img src=\"images/VariationsGraphic.gif\" border=\"0\" alt=\"Click to view variations\"></td>";
constexpr std::string_view kSuitesButton =
    "\"><img src=\"images/CoordColectionGraphic.gif\" border=\"0\" alt=\"Click to view Coordinating Suites and "
    "Collections\"></td>";
constexpr std::string_view kFablewoodButton =
    "\"><img src=\"images/fablewoodgraphic.gif\" border=\"0\" alt=\"Click to view Fablewood\"></td>";
constexpr std::string_view kDesignButton =
    "\"><img src=\"images/CoordFablewood.gif\" border=\"0\" alt=\"Click to view Fablewood\"></td>";

// Categories in which the product's variations and family are not offered.
bool OffersVariations(const std::string& category) { return !category.empty() && category != "STUDIO SERIES"; }

std::string ButtonCell(const std::string& link, std::string_view closing) {
    return "<td align=\"center\" valign=\"bottom\"><a href=\"" + HtmlAttribute(link) + std::string(closing) + "\r\n";
}

// The picture and tool tip of a relation type's button.
std::string RelationClosing(const db::Recordset& row) {
    return "\"><img src=\"images/" + HtmlAttribute(UrlPath(row["RELATION_TYPE_IMAGE"].text())) +
           "\" border=\"0\" alt=\"Click to view " + HtmlAttribute(row["RELATION_TYPE_DESC"].text()) + "\"></td>";
}

// A relation type with a button: a picture that is neither missing nor "none".
bool HasButton(const db::Recordset& row) {
    const db::Value& image = row["RELATION_TYPE_IMAGE"];
    return !image.isNull() && Trim(image.text()) != "none";
}

// True when the title is one of the designs of the list, exactly.
bool IsCoordinatingDesign(const db::Value& title) {
    if (title.isNull() || title.text().empty()) return false;
    const std::string t = title.text();
    std::string_view list = kCoordinatingDesigns;
    for (;;) {
        const std::size_t sep = list.find(":::");
        if (list.substr(0, sep) == t) return true;
        if (sep == std::string_view::npos) return false;
        list.remove_prefix(sep + 3);
    }
}

}  // namespace

void CatalogPages::FillRelationshipButtons(std::string& page, const std::string& product,
                                           const std::string& title) {
    const db::Database& catalog = app_.dbCatalog;

    // Accessories, each kind with the category of its first product.
    std::string cells;
    db::Recordset accessories = RunQuery(catalog, "GetProductRelationTypesAccessories", {{"Product Number", product}});
    for (; !accessories.eof(); accessories.moveNext()) {
        if (!HasButton(accessories)) continue;
        std::string category = LookupProductCategory(app_, accessories["ITEM_NUMBER"].text());
        if (category.empty()) category = kNoImageCategory;
        cells += ButtonCell("OKEY " + product + "," + accessories["RELATION_TYPE_ID"].text() +
                                std::string(kCategoryOpen) + category + std::string(kCategoryClose),
                            RelationClosing(accessories));
    }
    PageGenerator::Fill(page, "ACCESSORIES", cells);
    PageGenerator::Fill(page, "ADDPROJ", "<a href=\"" + HtmlAttribute("KEY%20ADDPROJ%20" + product) + "\" > ");

    // The other relations.
    cells.clear();
    db::Recordset others = RunQuery(catalog, "GetProductRelationTypesOther", {{"Product Number", product}});
    for (; !others.eof(); others.moveNext())
        if (HasButton(others))
            cells += ButtonCell("OKEY " + product + "," + others["RELATION_TYPE_ID"].text(), RelationClosing(others));

    // The variations, where the category offers them (read once, used twice).
    const bool offered = OffersVariations(form_.Nav().CurrentCategory());
    db::Recordset variations;
    if (offered) variations = OpenVariations(product);

    // The faucet family: by the product's family name, or for the licensed
    // line and the special faucets by the first variation.
    const db::Recordset fablewood = RunQuery(catalog, "IsFablewood", {{"Product Number", product}});
    if (!IsSpecialItemID(product) && fablewood.eof()) {
        const db::Recordset family =
            RunQuery(catalog, "IsFaucetFamily", {{"Product Number", product}, {"Family Name", title}});
        if (!family.eof()) cells += ButtonCell("FKEY " + product, kFaucetFamilyButton);
    } else {
        const db::Recordset faucet = RunQuery(catalog, "IsFaucet", {{"Product Number", product}});
        if (!faucet.eof() && offered && !variations.eof())
            cells += ButtonCell("FKEY " + variations["ITEM_NUMBER"].text(), kFaucetFamilyButton);
    }

    if (offered && !variations.eof()) cells += ButtonCell("VKEY " + product, kVariationsButton);

    // Suites and collections, and the product's spec sheet.
    const db::Recordset info = ProductRows(catalog, "GetProductInfo", "Product Number", product);
    if (!info.eof()) {
        if (const std::optional<std::string> group = IsInSuitesAndCollections(title))
            cells += ButtonCell("ZKEY " + *group, kSuitesButton);
        if (!info["PDF"].isNull())
            PageGenerator::Fill(page, "SPECS",
                                "<a href=\"" + HtmlAttribute("TKEY " + product) +
                                    "\"><img src=\"images/SpecGraphic.gif\" border=\"0\">");
    }

    // The licensed-line products related to this one: their page, or the
    // only one's own page.
    db::Recordset related = RunQuery(catalog, "GetRelatedFablewoodProducts", {{"Product Number", product}});
    if (!related.eof()) {
        related.moveLast();
        if (related.recordCount() > 1)
            cells += ButtonCell("FVKEY " + product, kFablewoodButton);
        else
            cells += ButtonCell("SKEY " + related["ITEM_NUMBER"].text(), kFablewoodButton);
    }

    // The coordinating design of the licensed line.
    const db::Recordset design = RunQuery(catalog, "DisplayCoordinatingFablewoodDesign", {{"Product Number", product}});
    if (!design.eof() && IsCoordinatingDesign(design["TITLE_1"]))
        cells += ButtonCell("CFDKEY " + product + std::string(kDesignSeparator) + design["TITLE_1"].text(),
                            kDesignButton);

    PageGenerator::Fill(page, "OTHEROPT", cells);
}

std::optional<std::string> CatalogPages::IsInSuitesAndCollections(const std::string& name) {
    // The title less its last two characters (a size or a number): nothing
    // left to look for is no suite.
    std::string shortened = name;
    for (int i = 0; i < 2 && !shortened.empty(); ++i) {
        // One character, however many bytes it takes.
        while (shortened.size() > 1 && (static_cast<unsigned char>(shortened.back()) & 0xC0) == 0x80)
            shortened.pop_back();
        shortened.pop_back();
    }
    if (shortened.empty()) return std::nullopt;
    // The list of suites and collections is the catalogue's: read once per catalogue.
    if (const std::uint64_t epoch = gen_.CatalogueEpoch(); epoch != suiteTitlesEpoch_) {
        std::vector<std::string> titles;
        db::Recordset groups = RunQuery(app_.dbCatalog, "ProductSelectorGetProductCountRVCompleteData",
                                        {{"Key Word Value", "suites & collections"}, {"Item Type", "group"}});
        for (; !groups.eof(); groups.moveNext()) titles.push_back(groups["TITLE_1"].text());
        suiteTitles_ = std::move(titles);
        suiteTitlesEpoch_ = epoch;
    }
    for (const std::string& title : suiteTitles_)
        if (ContainsNoCase(title, shortened)) return title;
    return std::nullopt;
}

}  // namespace varnel
