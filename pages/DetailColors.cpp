// The detail page's colour swatches, prices and selected colour: the second half of filling a
// detail template. Colours and prices come from the prices database.
#include "app/App.h"
#include "pages/CatalogPages.h"
#include "pages/Html.h"
#include "toolbox/Money.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

// Swatches to a row of the swatch table.
constexpr int kSwatchesPerRow = 6;

// The trademark sign, which colour names carry and the swatches' tool tips
// leave out.
constexpr std::string_view kTrademark = "\u2122";

// The price handed to the page script for one colour: "$" and the amount
// with two decimals, or a note's own words; "," and "$" removed either way.
std::string ScriptPrice(const db::Value& price) {
    const Cents cents = NumericCents(price.text());
    return cents != 0 ? FormatDollars(cents) : WithoutCommasAndDollars(price.text());
}

// The list price shown for a one-colour product, after "Suggested List
// Price: $ ": the amount with two decimals, or a note in single quotation
// marks.
std::string ListPrice(const db::Value& price) {
    const Cents cents = NumericCents(price.text());
    return cents != 0 ? FormatAmount(cents) : "'" + price.text() + "'";
}

std::string ColorName(const db::Value& name) {
    std::string n = name.text();
    ReplaceAll(n, kTrademark, "");
    return n;
}

}  // namespace

std::string CatalogPages::FillColorsAndPrices(std::string& page, const std::string& productNumber, bool top) {
    db::Recordset colors = ProductRows(app_.dbPrices, "GetProductColorPriceInfo", "Product Number", productNumber);
    if (colors.eof()) return "N/A";
    const long count = colors.recordCount();
    const std::string www = HtmlAttribute(gen_.DataUrl()) + "/www/";
    const std::string tiles = top ? www + "tile/" : std::string("tile/");
    const std::string windows = top ? www + "window/" : std::string("window/");
    const std::string scriptWindows = top ? gen_.DataUrl() + "/www/window/" : std::string("window/");

    std::string chosen;
    std::string swatches = "<tr>";
    std::string over;
    std::string price;
    if (count >= 2) {
        price = "Pick color for price.";
        int column = 0;
        const int code = colors.fieldIndex("COLOR_CODE"), listPrice = colors.fieldIndex("PRICE"),
                  tile = colors.fieldIndex("GIF_FILE_TILE"), name = colors.fieldIndex("COLOR_NAME_1"),
                  swatch = colors.fieldIndex("GIF_FILE_SWATCH");
        for (long i = 0; !colors.eof(); ++i, colors.moveNext()) {
            const std::string number = std::to_string(i);
            swatches.append("<td><a href=\"")
                .append(HtmlAttribute("CKEY%20" + colors[code].text()))
                .append("\" onclick=\"ChangeOver(")
                .append(number)
                .append(",'")
                .append(ScriptString(ScriptPrice(colors[listPrice])))
                .append("');\"><img src=\"")
                .append(tiles)
                .append(HtmlAttribute(UrlPath(colors[tile].text())))
                .append("\" alt=\"")
                .append(HtmlAttribute(ColorName(colors[name])))
                .append("\" border=\"0\" WIDTH=\"41\" HEIGHT=\"42\"></a></td>\r\n");
            if (column == kSwatchesPerRow - 1) {
                column = 0;
                swatches += "</tr><tr>";
            } else {
                ++column;
            }
            over.append("over[")
                .append(number)
                .append("] = \"")
                .append(ScriptString(scriptWindows + UrlPath(colors[swatch].text())))
                .append("\";\r\n");
        }
    } else {
        const db::Value& listPrice = colors["PRICE"];
        if (!listPrice.isNull()) price = "Suggested List Price: $ " + ListPrice(listPrice);
        swatches += "<td><a href=\"" + HtmlAttribute("CKEY%20" + colors["COLOR_CODE"].text()) + "\"><img src=\"" +
                    tiles + HtmlAttribute(UrlPath(colors["GIF_FILE_TILE"].text())) +
                    "\" alt=\"\" border=\"0\" WIDTH=\"41\" HEIGHT=\"42\"></a></td>\r\n";
        chosen = colors["COLOR_CODE"].text();
    }
    swatches += "</tr>";
    PageGenerator::Fill(page, "COLORS", swatches);
    PageGenerator::Fill(page, "JAVAOVER", over);
    PageGenerator::Fill(page, "PRICE", price);

    colors.moveFirst();
    PageGenerator::Fill(page, "COLOROVER",
                        "<img src=\"" + windows + HtmlAttribute(UrlPath(colors["GIF_FILE_SWATCH"].text())) +
                            "\" name=\"button0\">");
    return chosen;
}

}  // namespace varnel
