// The product detail page: the frame page frameTemp<n>.html and, for the product of the
// address, its top page topTemp<n>.html (picture, descriptions, bullets, colours, prices) and
// bottom page botTemp<n>.html (the relationship buttons), then the browser on the frame page.
#include "app/App.h"
#include "contracts/LinkProtocol.h"
#include "contracts/PageBuilderLink.h"
#include "pages/CatalogPages.h"
#include "pages/Html.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

std::string Numbered(const char* stem, int n) { return stem + std::to_string(n) + ".html"; }

}  // namespace

PageShown CatalogPages::CreateFrameTemp(int pageNumber) {
    gen_.Attempt([&] {
        std::string page = gen_.ReadTemplate("TProducts.html");
        const std::string install = HtmlAttribute(gen_.InstallUrl());
        PageGenerator::Fill(page, "HDLOCTOP",
                            "<frame name=\"top\" src=\"" + install + "/" + Numbered("topTemp", pageNumber) +
                                "\" scrolling=\"auto\" noresize marginwidth=\"5\" marginheight=\"0\">");
        PageGenerator::Fill(page, "HDLOCBOTTOM",
                            "<frame name=\"bottom\" src=\"" + install + "/" + Numbered("botTemp", pageNumber) +
                                "\" scrolling=\"no\" noresize marginwidth=\"5\" marginheight=\"0\">");
        gen_.PublishTemp(Numbered("frameTemp", pageNumber), page, false);
    });
    return {};
}

PageShown CatalogPages::ShowDetailPage(const std::string& address, int pageNumber) {
    PageShown shown;
    const std::string frame = Numbered("frameTemp", pageNumber);
    // Without its frame page (the user has been told why) the product is not
    // shown.
    if (!gen_.IsRegistered(frame)) return shown;

    const std::string key = GetNavKeyValue(UCase(address));
    if (key.empty()) {
        gen_.Report("Please enter a product number.", MsgIcon::Information, kAppTitle);
        return shown;
    }

    // The frames read the product's rows once, for this request only.
    std::unordered_map<std::string, db::Recordset> rows;
    struct RequestScope {
        std::unordered_map<std::string, db::Recordset>*& kept;
        ~RequestScope() { kept = nullptr; }
    } scope{requestRows_};
    requestRows_ = &rows;

    gen_.Attempt([&] {
        const db::Database& catalog = app_.dbCatalog;
        std::string top = gen_.ReadTemplate("TProductsTop.html");

        // The key is a product number, else a model number, else a model
        // number followed by a dash and a suffix.
        std::string product = key;
        db::Recordset info = ProductRows(catalog, "GetProductInfo", "Product Number", key);
        if (info.eof()) {
            bool matched = false;
            for (const std::string& model : {key, TextBeforeDash(key)}) {
                const db::Recordset models =
                    RunQuery(catalog, "QuickFinderModelNumberSorted", {{"Model Number", model}});
                if (models.eof()) continue;
                product = models["ITEM_NUMBER"].text();
                info = ProductRows(catalog, "GetProductInfo", "Product Number", product);
                matched = true;
                break;
            }
            if (!matched) {
                form_.StopNavigation();
                throw PageError("No Model Number found that starts with the text you entered.\r\nPlease try again.",
                                MsgIcon::Information, "No match found");
            }
        }
        const std::string title = info.eof() ? std::string() : info["TITLE_1"].text();

        // The top page: the skin first (Parts & Service), then the product.
        if (form_.Nav().ServicePartsMode()) PageGenerator::ServicePartsSkin(top);
        shown.change.color = FillDetailTemplate(top, product, "ProductDetailTop");
        const db::Recordset patterns = RunQuery(catalog, "ShowOtherPatterns", {{"Product Number", product}});
        if (!patterns.eof() && patterns[0].text() == "Yes") {
            PageGenerator::Fill(top, "PATTERNS",
                                "<tr><td align=\"left\" valign=\"center\" height=\"20\">&nbsp;&nbsp;<a href=\"" +
                                    HtmlAttribute("OXXKEY " + product) +
                                    "\"><img src=\"<!--@@key CDLOC-->/www/images/OtherPatternsGraphic.gif\" "
                                    "border=\"0\" alt=\"Click to view other patterns\" width=\"96\"></a></td></tr>");
            PageGenerator::Fill(top, "CDLOC", HtmlAttribute(gen_.DataUrl()));
        }

        // The bottom page: the product's lines and the relationship buttons.
        std::string bottom = gen_.ReadTemplate("TProductsBottom.html");
        shown.change.color = FillDetailTemplate(bottom, product, "");
        FillRelationshipButtons(bottom, product, title);

        // Both pages written whole before either is registered or shown.
        const std::string topName = Numbered("topTemp", pageNumber);
        const std::string bottomName = Numbered("botTemp", pageNumber);
        gen_.WritePage(topName, top);
        try {
            gen_.WritePage(bottomName, bottom);
        } catch (...) {
            gen_.DiscardPage(topName);
            throw;
        }
        gen_.pages().RegisterTempPage(topName);
        gen_.pages().RegisterTempPage(bottomName);

        PageBuilderLink::RedrawOff redraw(form_);
        gen_.Show(frame);
    });
    return shown;
}

db::Recordset CatalogPages::ProductRows(const db::Database& database, std::string_view query, std::string_view param,
                                        const std::string& value) {
    if (!requestRows_) return RunQuery(database, query, {{param, value}});
    std::string key(query);
    key += '\0';
    key += value;
    auto kept = requestRows_->find(key);
    if (kept == requestRows_->end())
        kept = requestRows_->emplace(std::move(key), RunQuery(database, query, {{param, value}})).first;
    // A copy of its own, on the first row, as a fresh read would be.
    db::Recordset rows = kept->second;
    if (!rows.eof()) rows.moveFirst();
    return rows;
}

}  // namespace varnel
