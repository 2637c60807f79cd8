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

}  // namespace

db::Recordset CatalogPages::OpenVariations(const std::string& product) {
    const std::size_t dash = product.find('-');
    if (dash == std::string::npos)
        return RunQuery(app_.dbCatalog, "GetVariations", {{"Product Number", product}});
    return RunQuery(app_.dbCatalog, "GetVariationsWithVarInfo",
                    {{"Product Number", product.substr(0, dash)}, {"Variant Info", Trim(product.substr(dash))}});
}

std::string CatalogPages::BuildBulletList(db::Recordset& items, std::string list, const std::string& linkKey,
                                          const std::string& /*pictureFolder*/, const std::string& imageFilter) {
    WaitCursor wait(app_);
    if (items.bof()) return {};
    long count = 0;
    // The fields are found once for every row (a list may run to thousands of rows).
    const int imageField = items.fieldIndex("IMAGE"), numberField = items.fieldIndex("ITEM_NUMBER"),
              descriptionField = items.fieldIndex("SIM_PROD_DESC");
    for (items.moveFirst(); !items.eof(); items.moveNext()) {
        const db::Value& image = items[imageField];
        if (imageFilter != kAllImages && (image.isNull() || image.text() != imageFilter)) continue;
        ++count;
        list += "<tr><td align=right valign=top width=10>&#149;</td>\r\n<td valign=\"top\">";
        const db::Value& number = items[numberField];
        const std::string numberText = number.text();
        if (!number.isNull())
            list.append("<a href=\"").append(HtmlAttribute(linkKey + " " + numberText)).append("\"> V-")
                .append(numberText).append(" ");
        const db::Value& description = items[descriptionField];
        if (!description.isNull()) list.append("\t").append(description.text());
        if (!number.isNull()) list += "</a>";
        list += "</td>\r\n</tr>\r\n";
    }
    PageGenerator::Fill(list, "RECORDCOUNT", std::to_string(count));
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
