// The colour pages of the home page: www/ColorGuide.html lists every colour and finish of the
// prices database (the same table that Prices.dta is written from) with its swatch, name and
// code; www/ColorChart.html tells, category by category, the colours its products are priced
// in. Each colour entry of the guide carries its code in `data-code` and its name in a span of
// class "name", so that a check can compare the page with the COLORS table.
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include "data/generator/CatalogBuilder.h"
#include "data/generator/files/Writers.h"
#include "pages/Html.h"

namespace varnel::demo {

namespace {

std::string Head(const std::string& title, const std::string& heading, const std::string& line) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
           "</title>\n<link rel=\"stylesheet\" href=\"varnel.css\">\n"
           "</head>\n<body>\n<header class=\"brand\">\n"
           "  <div class=\"mark\">VARNEL<small>BATH &amp; KITCHEN FIXTURES</small></div>\n"
           "  <div class=\"edition\"><b>" +
           heading + "</b>" + line + "</div>\n</header>\n<main id=\"ViewColor\">\n";
}

constexpr const char* kTail = "  <ul class=\"links\"><li><a href=\"KEY GOBACK\">Back</a></li></ul>\n</main>\n</body>\n</html>\n";

void Save(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

// The name a colour is shown by: the swatch name where there is one.
std::string Shown(const Color& c) { return c.name1.value_or(c.name); }

}  // namespace

void WriteColorPages(const DemoContext& c) {
    const PriceList& prices = c.data.prices;

    std::string guide = Head("Colours and Finishes", "Colours &amp; Finishes", "vitreous china, enamel and faucet finishes");
    guide += "  <div class=\"colors\">\n";
    for (const Color& color : prices.colors) {
        guide += "    <div class=\"color\" data-code=\"" + HtmlAttribute(color.code) + "\">";
        if (color.tile) guide += "<img src=\"tile/" + HtmlAttribute(*color.tile) + "\" width=\"34\" height=\"35\" alt=\"\">";
        guide += "<span class=\"name\">" + HtmlText(Shown(color)) + "</span><span class=\"code\">" + HtmlText(color.code) +
                 "</span></div>\n";
    }
    guide += "  </div>\n"
             "  <p class=\"note\">Printed and on-screen colours differ from the real glaze and metal; see the colour "
             "samples at your showroom.\n     <a href=\"ColorChart.html#ViewColor\">Which colours each kind of "
             "fixture comes in</a>.</p>\n";
    guide += kTail;
    Save(c.path("www/ColorGuide.html"), guide);

    // The colours of each category's products, in the order of the colour table.
    const Catalog& catalog = c.data.product.catalog;
    std::map<long long, std::string> categoryOf;
    for (const KeywordValue& k : catalog.keywords)
        if (k.typeId == kw::ProductCategory && k.value) categoryOf.emplace(k.itemId, *k.value);
    std::map<std::string, std::string> numberCategory;
    for (const Item& item : catalog.items) {
        const auto found = categoryOf.find(item.id);
        if (found != categoryOf.end()) numberCategory.emplace(Upper(item.number), found->second);
    }
    std::map<std::string, std::set<std::string>> used;  // category -> colour codes
    for (const Price& p : prices.prices) {
        const auto found = numberCategory.find(Upper(p.product));
        if (found != numberCategory.end()) used[found->second].insert(p.colorCode);
    }
    std::string chart = Head("Colour Chart", "Colour Chart", "which colours each kind of fixture comes in");
    chart += "  <table class=\"list chart\">\n    <tr><th>Products</th><th>Colours and finishes</th></tr>\n";
    for (const SelectorCategory& category : catalog.selectorCategories) {
        const auto found = used.find(category.name);
        if (found == used.end()) continue;
        std::string names;
        for (const Color& color : prices.colors)
            if (found->second.count(color.code)) names += (names.empty() ? "" : ", ") + HtmlText(Shown(color));
        chart += "    <tr><td>" + HtmlText(category.name) + "</td><td>" + names + "</td></tr>\n";
    }
    chart += "  </table>\n  <p class=\"note\"><a href=\"ColorGuide.html#ViewColor\">All colours and finishes</a></p>\n";
    chart += kTail;
    Save(c.path("www/ColorChart.html"), chart);
}

}  // namespace varnel::demo
