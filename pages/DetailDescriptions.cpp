// The detail page's model number, descriptions, picture and bullet list: the first half of
// filling a detail template (the colours and prices follow in DetailColors.cpp).
#include "app/App.h"
#include "contracts/PageBuilderLink.h"
#include "pages/CatalogPages.h"
#include "pages/Html.h"
#include "pages/PageTexts.h"

namespace varnel {

namespace {

constexpr std::string_view kTopTarget = "ProductDetailTop";

constexpr std::string_view kLicensedNotice =
    "Licensed product can only be sold in Canada, the United States, United States PXs wherever located, and the "
    "United States territories and possessions, excluding Puerto Rico, Guam, Commonwealth of Northern Mariana "
    "Islands and Palau.";

// The picture of a product that has none.
constexpr std::string_view kNoPicture = "images/nopicture.gif";

std::string BulletRow(std::string_view text) {
    return "<tr><td valign=\"top\" align=\"center\" width=\"20\"><font face=\"Symbol\" size=\"2\">\u00B7</font></td>"
           "<td valign=\"top\"><font face=\"Times New Roman\" size=\"2\">" +
           std::string(text) + "</font></td></tr>";
}

// A description line: a blank and the text, or "" for Null.
}  // namespace

std::string CatalogPages::FillDetailTemplate(std::string& page, const std::string& product,
                                             const std::string& target) {
    const bool top = target == kTopTarget;
    const db::Database& catalog = app_.dbCatalog;
    // Pictures and links of the top page are absolute: it lies in the install
    // folder and has no base of the data folder.
    const std::string www = top ? HtmlAttribute(gen_.DataUrl()) + "/www/" : std::string();

    PageGenerator::Fill(page, "PARTNUM", "V-" + product);

    const db::Recordset brand =
        ProductRows(catalog, "GetProductBrandDescription", "Product Number", product);
    if (!brand.eof()) {
        const std::string line1 = DescriptionLine(brand["TITLE_1"]);
        std::string line2 = DescriptionLine(brand["TITLE_2"]);
        if (line2 == line1) line2.clear();
        std::string line3 = DescriptionLine(brand["THUMBNAIL_DESC"]);
        if (!brand["SIM_PROD_DESC"].isNull()) line3 += " " + brand["SIM_PROD_DESC"].text();
        PageGenerator::Fill(page, "DESC1", line1);
        PageGenerator::Fill(page, "DESC2", line2);
        PageGenerator::Fill(page, "DESC3", line3);
    } else {
        for (const char* marker : {"DESC1", "DESC2", "DESC3", "DESC4"}) PageGenerator::Fill(page, marker, "");
    }

    db::Recordset info = ProductRows(catalog, "GetProductInfo", "Product Number", product);
    const std::string itemId = info.eof() ? std::string() : info["ITEM_ID"].text();

    if (top) {
        PageGenerator::Fill(page, "CDLOC", www);
        PageGenerator::Fill(page, "PDPTARGET", "<base target =\"_self\">");
    } else {
        gen_.FillBase(page);
    }

    std::string picture;
    if (!info.eof()) {
        const db::Value& image = info["IMAGE"];
        const std::string src =
            image.isNull() ? www + std::string(kNoPicture) : www + "pimages/" + HtmlAttribute(UrlPath(image.text()));
        picture = "<img src=\"" + src + "\" border=\"1\"></a>";
    }
    PageGenerator::Fill(page, "IMAGE", picture);

    // One bullet per line of the product's bullet list; a product without
    // lines (its one row has no line) shows none.
    std::string bullets;
    for (info.moveFirst(); !info.eof(); info.moveNext()) {
        const db::Value& line = info["BULLETS"];
        if (!line.isNull()) bullets += BulletRow(line.text());
    }
    const db::Recordset licensed = ProductRows(catalog, "DisplayFablewoodText", "Product Number", product);
    if (!licensed.eof() && licensed["VALUE"].text() == "Yes") bullets += BulletRow(kLicensedNotice);
    const db::Recordset warranty =
        ProductRows(catalog, "DisplayLifetimeWarranty", "Product Number", product);
    if (!warranty.eof()) {
        bullets += "<tr><td></td><td style=\"padding-top: 20px\" align=\"center\"><a href=\"" + www +
                   "b4_warranty.html\"><font face=\"Times New Roman\" size=\"2\"><img src=\"" + www +
                   "images/warrantylogo.GIF\" width=\"149\" height=\"100\" alt=\"Lifetime Limited Warranty\" "
                   "border=\"0\"></font></a></td></tr>";
    }
    PageGenerator::Fill(page, "BULLETS", bullets);

    std::string caption;
    if (!itemId.empty()) {
        const db::Recordset photo = ProductRows(catalog, "GetPhotoImageText", "Item ID", itemId);
        if (!photo.eof()) caption = DescriptionLine(photo["VALUE"]);
    }
    PageGenerator::Fill(page, "DESC4", caption);

    return FillColorsAndPrices(page, product, top);
}

}  // namespace varnel
