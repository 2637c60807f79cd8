// The variations list: a product's picture and title over a bulleted list of its variations,
// each linking its own detail page.
#include "app/App.h"
#include "contracts/LinkProtocol.h"
#include "contracts/PageBuilderLink.h"
#include "pages/CatalogPages.h"
#include "pages/Html.h"
#include "pages/PageTexts.h"
#include "app/SystemHelpers.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

constexpr std::string_view kAllImages = "ALLIMAGES";
// The rows of a bulleted list laid out together.
constexpr long kBulletRowsAGroup = 100;

// Adds the rows it holds to the table it stands in once the first screen of the page has been
// drawn (at once when the page is not on screen, where no screen is drawn).
constexpr std::string_view kLaterRowsHead =
    "</tbody><script>(function(){var t=document.currentScript.parentNode,rows=\"";
constexpr std::string_view kLaterRowsTail =
    "\";function add(){if(rows){t.insertAdjacentHTML(\"beforeend\",rows);rows=\"\";}}"
    "if(document.hidden)add();else requestAnimationFrame(function(){setTimeout(add,0);});})();</script>";

}  // namespace

db::Recordset CatalogPages::OpenVariations(const std::string& product) {
    const std::size_t dash = product.find('-');
    if (dash == std::string::npos)
        return RunQuery(app_.dbCatalog, "GetVariations", {{"Product Number", product}});
    return RunQuery(app_.dbCatalog, "GetVariationsWithVarInfo",
                    {{"Product Number", product.substr(0, dash)}, {"Variant Info", Trim(product.substr(dash))}});
}

// The list is light to parse, and its rows come in groups of kBulletRowsAGroup (a <tbody>
// each): the list pages' style lays out only the groups on screen. The first group is the
// page's own; the others come in a script that adds them once the first screen is drawn, so
// that a list of tens of thousands of products shows its first screen without waiting for the
// browser to read the rest. Each row is a bullet cell and a cell of the product's link; the
// cells' look (the bullet's width, alignment and colour) is the style's, the cells' end tags
// are left to the browser.
std::string CatalogPages::BuildBulletList(db::Recordset& items, std::string list, const std::string& linkKey,
                                          const std::string& /*pictureFolder*/, const std::string& imageFilter) {
    WaitCursor wait(app_);
    return BulletListRows(items, std::move(list), linkKey, imageFilter);
}

std::string CatalogPages::BulletListRows(db::Recordset& items, std::string list, const std::string& linkKey,
                                         const std::string& imageFilter) {
    if (items.bof()) return {};
    long count = 0;
    std::string later;  // the rows after the first group
    // The fields are found once for every row (a list may run to thousands of rows).
    const int imageField = items.fieldIndex("IMAGE"), numberField = items.fieldIndex("ITEM_NUMBER"),
              descriptionField = items.fieldIndex("SIM_PROD_DESC");
    for (items.moveFirst(); !items.eof(); items.moveNext()) {
        const db::Value& image = items[imageField];
        if (imageFilter != kAllImages && (image.isNull() || image.text() != imageFilter)) continue;
        std::string& rows = count < kBulletRowsAGroup ? list : later;
        if (count++ % kBulletRowsAGroup == 0) rows += "<tbody>\r\n";
        rows += "<tr><td>&#149;<td>";
        const db::Value& number = items[numberField];
        const std::string numberText = number.text();
        if (!number.isNull())
            rows.append("<a href=\"").append(HtmlAttribute(linkKey + " " + numberText)).append("\"> V-")
                .append(numberText).append(" ");
        const db::Value& description = items[descriptionField];
        if (!description.isNull()) rows.append("\t").append(description.text());
        if (!number.isNull()) rows += "</a>";
        rows += "\r\n";
    }
    PageGenerator::Fill(list, "RECORDCOUNT", std::to_string(count));
    if (!later.empty()) list.append(kLaterRowsHead).append(ScriptString(later)).append(kLaterRowsTail);
    return list;
}

PageShown CatalogPages::CreateVariationsList(const std::string& address) {
    gen_.Attempt([&] {
        const std::string number = TextAfterKey(address, "VKEY");
        const db::Recordset info = RunQuery(app_.dbCatalog, "GetProductInfo", {{"Product Number", number}});
        if (info.eof()) throw PageError("The product V-" + number + " is not in the catalogue.");
        const std::string title = "Variations for V-" + HtmlText(number) + "  " + info["TITLE_1"].text() + " " +
                                  info["TITLE_2"].text();
        const db::Value& image = info["IMAGE"];

        db::RecordsetRef variations = db::MakeRef(OpenVariations(number));
        if (variations->eof()) throw PageError("The product V-" + number + " has no variations.");
        variations->moveLast();
        const long n = variations->recordCount();
        const std::string selection = n == 1 ? std::string() : "Select from these " + std::to_string(n) + " variations:";
        variations->moveFirst();
        const std::string bold = (*variations)["TITLE_1"].text() + " " + (*variations)["TITLE_2"].text();
        const std::string list = BuildBulletList(*variations, "", "GKEY", "tpimages", std::string(kAllImages));
        variations->moveFirst();

        std::string page = gen_.ReadTemplate("TVariationsList.html");
        gen_.FillBase(page);
        PageGenerator::Fill(page, "IMGTITLE",
                            image.isNull() ? std::string()
                                           : PictureTag(gen_.DataUrl() + "/www/pimages/" + UrlPath(image.text())));
        PageGenerator::Fill(page, "SELSIMMOD", selection);
        PageGenerator::Fill(page, "BOLDSMALL", bold);
        PageGenerator::Fill(page, "TITLE", title);
        PageGenerator::Fill(page, "SIMILARLIST", list);
        gen_.ApplySkin(page);
        gen_.PublishCached(VariationsPageNumber.Next(gen_.pages()), page, variations);
    });
    return {};
}

}  // namespace varnel
