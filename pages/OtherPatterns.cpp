// The other patterns page (OXXKEY): a decorated product's number,
// descriptions and picture, then each other pattern of its category with a
// link to that pattern's detail page and a large photograph.
#include "app/App.h"
#include "contracts/LinkHelpers.h"
#include "contracts/LinkProtocol.h"
#include "pages/CatalogPages.h"
#include "pages/Html.h"
#include "pages/PageTexts.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

// One pattern of the list: its description, the link to the detail page of
// the base product in that pattern, and its photograph.
std::string PatternRow(const std::string& base, const db::Recordset& patterns) {
    const std::string model = base + "-" + patterns["VARIATION_CODE"].text();
    return "<tr><td valign=\"top\" align=\"center\">&nbsp;&nbsp;<p><big><font face=\"Arial\">&nbsp;&nbsp;</font></big>"
           "</p><p><font face=\"Arial\"><big>&nbsp;&nbsp;&nbsp;" +
           patterns["DESCRIPTION"].text() +
           "</big><br></font><strong><br></strong>&nbsp;&nbsp;&nbsp;&nbsp; <a href=\"" +
           HtmlAttribute("SKEY%20" + model) + "\">Go to " + HtmlText(model) + " Detail Page" +
           "</a></p><p>&nbsp;</td><td width=\"10\" valign=\"top\"></td><td valign=\"top\"><img src=\"" +
           HtmlAttribute("pimages/" + UrlPath(patterns["JPG_VARIATION_PHOTO"].text())) +
           "\"  width=\"300\" height=\"305\"><p>&nbsp;</td></tr>";
}

}  // namespace

PageShown CatalogPages::CreateOtherPatterns(const std::string& address) {
    const std::string number = GetNavKeyValue(UCase(address));
    gen_.Attempt([&] {
        std::string page = gen_.ReadTemplate("TOtherPatterns.html");
        FillOtherPatternsPage(page, number);
        gen_.PublishTemp(OtherPatternsPageNumber.Next(gen_.pages()), page);
    });
    return {};
}

void CatalogPages::FillOtherPatternsPage(std::string& page, const std::string& product) {
    PageGenerator::Fill(page, "PARTNUM", "V-" + HtmlText(product));

    db::QueryDef brand = app_.dbCatalog.queryDef("GetProductBrandDescription");
    brand.setParam("Product Number", product);
    const db::Recordset description = brand.openSnapshot();
    if (description.eof()) {
        for (const char* marker : {"DESC1", "DESC2", "DESC3", "DESC4"}) PageGenerator::Fill(page, marker, "");
    } else {
        // As on the detail page: a Null title is no line, and a second title
        // equal to the first shows once.
        const std::string desc1 = DescriptionLine(description["TITLE_1"]);
        const std::string desc2 = DescriptionLine(description["TITLE_2"]);
        PageGenerator::Fill(page, "DESC1", desc1);
        PageGenerator::Fill(page, "DESC2", desc2 == desc1 ? std::string() : desc2);
        PageGenerator::Fill(page, "DESC3", DescriptionLine(description["THUMBNAIL_DESC"]));
    }

    // The product's picture: a product the catalogue does not know has no
    // page.
    db::QueryDef info = app_.dbCatalog.queryDef("GetProductInfo");
    info.setParam("Product Number", product);
    const db::Recordset item = info.openSnapshot();
    if (item.eof())
        throw PageError("The catalogue holds no product V-" + product + ".", MsgIcon::Information);
    gen_.FillBase(page);
    const db::Value& image = item["IMAGE"];
    PageGenerator::Fill(page, "IMAGE",
                        image.isNull() ? std::string("</a>")
                                       : "<img src=\"" + HtmlAttribute("pimages/" + UrlPath(image.text())) +
                                             "\" border=\"1\"></a>");

    db::Recordset patterns = GetOtherPatterns(app_, product);
    if (patterns.eof()) return;
    // Each pattern's model number is the base product's (its number before
    // "-") with the pattern's code.
    const std::string base = TextBeforeDash(product);
    std::string rows;
    for (patterns.moveFirst(); !patterns.eof(); patterns.moveNext()) rows += PatternRow(base, patterns);
    PageGenerator::Fill(page, "OTHER_PATTERNS_INFO", rows);
}

}  // namespace varnel
