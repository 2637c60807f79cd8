// The technical-documents page techdoc1.html: a product's picture and
// descriptions with the list of its PDF documents. The product catalogue
// lists the catalogue documents (product data sheet, installation guide
// ...); Parts & Service lists the service-parts documents, each showing its
// thumbnail while the mouse is over it, and opens a product's only document
// at once.
#include <algorithm>
#include <array>
#include <set>

#include "app/App.h"
#include "contracts/PageBuilderLink.h"
#include "pages/CatalogPages.h"
#include "pages/Html.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

// The service-parts document types.
constexpr std::array<int, 9> kServicePartsDocumentTypes = {2786, 2791, 2796, 3186, 3191, 3196, 3201, 3286, 3586};
constexpr int kFirstPartsListType = 4286;  // and every fifth type up to 4396
constexpr int kLastPartsListType = 4396;

// Categories of fixtures whose listed service parts are related parts, not
// their own (compared in capitals, blanks kept).
constexpr std::array<std::string_view, 30> kFixtureCategories = {
    "Studio Series Lavatory Bowls", "Studio Series Lavatory Pedestals", "Studio Series Toilet Bowls",
    "Bath/Shower Modules", "Baths", "Bidets", "Commercial  Lavatories", "Commercial Bath/Shower Modules",
    "Commercial Baths", "Commercial Lavatories", "Commercial Lavatory Basins", "Commercial Lavatory Bowls",
    "Commercial Shower Modules", "Commercial Shower Receptors", "Commercial Sinks", "Commercial Toilet Bowls",
    "Commercial Urinals", "Entertainment Sinks", "Kitchen Studio Series/Decorated Product", "Kitchen Sinks",
    "Kitchens Sinks", "Lavatories", "Lavatories ", "Lavatory Basins", "Lavatory Bowls", "Lavatory Pedestals",
    "Shower Modules", "Shower Receptors", "Toilet Bowls", "Utility Sinks",
};

constexpr std::string_view kTechDocPage = "techdoc1.html";
constexpr std::string_view kNoModel = "Model No does not exist.";
constexpr std::string_view kNoServiceParts = "We don't have a service parts page for this product at this time.";
constexpr std::string_view kRelatedServiceParts =
    "There are no available service parts for the selected product, the service parts listed are for 'Related "
    "Service Parts'.";

// The page script that shows a document's thumbnail in the page's preview
// picture (the page's third picture).
constexpr std::string_view kSwapScript =
    "<script language=\"JavaScript\"><!--\r\n"
    "function swap(img,isrc) {\r\n"
    " if (!document.images) return;\r\n"
    "document.images[img].src = isrc;\r\n"
    "}\r\n"
    "//--></script>\r\n";

bool IsFixtureCategory(const std::string& category) {
    return std::any_of(kFixtureCategories.begin(), kFixtureCategories.end(),
                       [&](std::string_view c) { return EqualsNoCase(c, category); });
}

// The product picture of a Parts & Service page: it shows the product again
// in the preview picture while the mouse is over it. `folderFile` is the file
// name the src takes (the id and the preview come from `picture`).
std::string ServicePartsPicture(const std::string& dataUrl, const std::string& picture, const std::string& srcFile) {
    std::string id = picture;
    ReplaceAll(id, ".", "_");
    std::string preview = id;
    ReplaceAll(preview, "_jpg", ".jpg");
    const std::string pictures = dataUrl + "/www/pimages/";
    return "<img OnMouseOver=\"swap(2,'" + ScriptString(pictures + UrlPath(preview)) + "');\" id=\"" +
           HtmlAttribute(id) + "\" src=\"" + HtmlAttribute(pictures + UrlPath(srcFile)) + "\" border=\"1\"></a>";
}

// The product a TKEY link names: the number itself, else the first product
// whose number begins with it, else with its part before the dash. `model`
// becomes the number found; no row when none is.
db::Recordset FindTechDocProduct(const db::Database& catalog, std::string& model) {
    auto productInfo = [&](const std::string& number) {
        db::QueryDef q = catalog.queryDef("GetProductInfo");
        q.setParam("Product Number", number);
        return q.openSnapshot();
    };
    auto firstNumberStartingWith = [&](const std::string& number) {
        db::QueryDef q = catalog.queryDef("QuickFinderModelNumberSorted");
        q.setParam("Model Number", number);
        const db::Recordset rs = q.openSnapshot();
        return rs.recordCount() > 0 ? rs.row(0)[rs.fieldIndex("ITEM_NUMBER")].text() : std::string();
    };
    db::Recordset product = productInfo(model);
    if (product.recordCount() > 0) return product;
    std::string number = firstNumberStartingWith(model);
    if (number.empty()) {
        model = TextBeforeDash(model);
        number = firstNumberStartingWith(model);
    }
    if (number.empty()) return product;
    model = number;
    return productInfo(model);
}

// The page's product picture: the product's own; in Parts & Service, for a
// number that is no product, the picture of its item, else the default one.
std::string TechDocPicture(const db::Database& catalog, const std::string& dataUrl, const std::string& model,
                           const db::Recordset& product, bool serviceParts) {
    if (product.recordCount() > 0) {
        const std::string image = product["IMAGE"].text();
        return serviceParts ? ServicePartsPicture(dataUrl, image, image)
                            : "<img src=\"" + HtmlAttribute(dataUrl + "/www/pimages/" + UrlPath(image)) +
                                  "\" border=\"1\"></a>";
    }
    if (!serviceParts) return {};
    const db::Recordset item = catalog.openSnapshot(
        "SELECT IMAGE, TITLE_1, TITLE_2, PDF, ITEM_DESCRIPTION AS DESCRIPTION, ITEM_DESCRIPTION, "
        "THUMBNAIL_DESC, ITEM_NUMBER, ITEM_TYPE FROM ITEM_INFO_ROOT_VAR_GROUP WHERE ITEM_NUMBER = ?1",
        {model});
    if (item.recordCount() > 0) {
        const std::string image = item["IMAGE"].text();
        return "<form name=\"thumbnail\">" + ServicePartsPicture(dataUrl, image, image) + "</form>";
    }
    return "<form name=\"thumbnail\">" + ServicePartsPicture(dataUrl, "Default.jpg", "default.jpg") + "</form>";
}

// The documents of a model as the page lists them.
struct TechDocList {
    std::string links;  // one link per document
    // Parts & Service: each document once (by its exact file name), counted;
    // the last one listed; and whether the model's category is one of the
    // fixtures', whose listed parts are related parts.
    std::size_t count = 0;
    std::string lastDocument;
    bool fixture = false;
};

// The product catalogue lists the catalogue documents; Parts & Service the
// service-parts documents, each showing its thumbnail while the mouse is over
// it.
TechDocList ListTechDocs(const db::Database& catalog, const std::string& dataUrl, const std::string& model,
                         bool serviceParts) {
    db::QueryDef q = catalog.queryDef("GetTechDocs");
    q.setParam("Model Number", model);
    const db::Recordset docs = q.openSnapshot();
    TechDocList list;
    std::set<std::string> listed;
    for (long r = 0; r < docs.recordCount(); ++r) {
        const auto& row = docs.row(r);
        const long long type = row[docs.fieldIndex("KEYWORD_TYPE_ID")].toInt();
        const std::string value = row[docs.fieldIndex("Value")].text();
        const std::string shown = row[docs.fieldIndex("Screen_Display")].text();
        const std::string href = HtmlAttribute(dataUrl + "/www/pdfs/" + UrlPath(value));
        if (serviceParts) {
            if (!CatalogPages::IsTechDocType(type) || value.empty() || !listed.insert(value).second) continue;
            list.lastDocument = value;
            std::string thumbnail = LCase(value);
            ReplaceAll(thumbnail, "pdf", "gif");
            list.links += "<a OnMouseOver=\"swap(2,'" +
                          ScriptString(dataUrl + "/www/Serviceparts/pdfthumbnails/" + UrlPath(thumbnail)) +
                          "');\" href=\"" + href + "\">" + shown + "</a><br>";
        } else if (!CatalogPages::IsTechDocType(type)) {
            list.links += "<a href=\"" + href + "\">" + shown + "</a><br><br>";
        }
    }
    list.count = listed.size();
    if (serviceParts && docs.recordCount() > 0) {
        const db::Recordset category = catalog.openSnapshot(
            "SELECT value FROM KEYWORD_VALUES WHERE keyword_type_id = 1146 AND item_id = ?1",
            {docs.row(0)[docs.fieldIndex("ITEM_ID")]});
        list.fixture = category.recordCount() > 0 && IsFixtureCategory(category.row(0)[0].text());
    }
    return list;
}

// The model's number and its three description lines.
void FillTechDocDescriptions(std::string& page, const db::Database& catalog, const std::string& model) {
    PageGenerator::Fill(page, "PARTNUM", HtmlText(model));
    std::string desc1, desc2, desc3;
    db::QueryDef brand = catalog.queryDef("GetProductBrandDescription");
    brand.setParam("Product Number", model);
    const db::Recordset d = brand.openSnapshot();
    if (d.recordCount() > 0) {
        auto part = [](const db::Value& v) { return v.isNull() ? std::string() : " " + v.text(); };
        desc1 = part(d["TITLE_1"]);
        desc2 = part(d["TITLE_2"]);
        if (desc2 == desc1) desc2.clear();
        desc3 = part(d["THUMBNAIL_DESC"]) + part(d["SIM_PROD_DESC"]);
    }
    PageGenerator::Fill(page, "DESC1", desc1);
    PageGenerator::Fill(page, "DESC2", desc2);
    PageGenerator::Fill(page, "DESC3", desc3);
}

}  // namespace

bool CatalogPages::IsTechDocType(long long keywordTypeId) {
    if (std::find(kServicePartsDocumentTypes.begin(), kServicePartsDocumentTypes.end(), keywordTypeId) !=
        kServicePartsDocumentTypes.end())
        return true;
    return keywordTypeId >= kFirstPartsListType && keywordTypeId <= kLastPartsListType &&
           (keywordTypeId - kFirstPartsListType) % 5 == 0;
}

PageShown CatalogPages::CreateTechDocs(const std::string& address) {
    const std::size_t key = address.find("TKEY ");
    std::string model = key == std::string::npos ? std::string() : address.substr(key + 5);
    if (model.empty()) {
        gen_.Report(std::string(kNoModel), MsgIcon::Information, {});
        return {};
    }

    gen_.Attempt([&] {
        // The name is written with a trailing blank, which the resolver drops.
        std::string page = gen_.ReadTemplate("TTecdocs.html ");
        const bool serviceParts = form_.Nav().ServicePartsMode();
        const std::string cd = gen_.DataUrl();
        const db::Recordset product = FindTechDocProduct(app_.dbCatalog, model);
        const std::string picture = TechDocPicture(app_.dbCatalog, cd, model, product, serviceParts);
        const TechDocList list = ListTechDocs(app_.dbCatalog, cd, model, serviceParts);

        if (serviceParts) {
            // A product's only document opens at once.
            if (list.count == 1) {
                form_.Navigate(cd + "/www/pdfs/" + UrlPath(list.lastDocument));
                return;
            }
            if (list.count == 0)
                PageGenerator::Fill(page, "PARTINFO", kNoServiceParts);
            else if (list.fixture)
                PageGenerator::Fill(page, "PARTINFO", kRelatedServiceParts);
            ReplaceAll(page, "<body", std::string(kSwapScript) + "<body ");
            PageGenerator::ServicePartsSkin(page);
        }

        gen_.FillBase(page);
        FillTechDocDescriptions(page, app_.dbCatalog, model);
        PageGenerator::Fill(page, "TECHDOCS", list.links);
        PageGenerator::Fill(page, "IMAGE", picture);
        gen_.PublishTemp(std::string(kTechDocPage), page);
    });
    return {};
}

}  // namespace varnel
