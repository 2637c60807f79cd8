// The markers of the page templates and their filling. Kept apart from the
// rest of the page generator: it needs nothing but the text, so the fuzz
// target of the text helpers links it alone.
#include <utility>

#include "pages/PageGenerator.h"

namespace varnel {

std::string Marker(std::string_view name) {
    if (name == "PDPTARGET") return "<!--@@keyPDPTARGET-->";
    std::string m = "<!--@@key ";
    m += name;
    m += "-->";
    return m;
}

void PageGenerator::Fill(std::string& page, std::string_view name, std::string_view content) {
    // The marker is looked for by its "@@key" part, whose first character
    // stands in a template only in markers, so the search leaps from marker
    // to marker instead of stopping at every tag.
    const std::string marker = Marker(name);
    const std::string_view tail = std::string_view(marker).substr(4);  // without "<!--"
    std::size_t at = page.find(tail);
    while (at != std::string::npos && (at < 4 || page.compare(at - 4, 4, "<!--") != 0)) at = page.find(tail, at + 1);
    if (at == std::string::npos) return;
    std::string out;
    out.reserve(page.size() + content.size());
    std::size_t from = 0;
    while (at != std::string::npos) {
        out.append(page, from, at - 4 - from);
        out.append(content);
        from = at + tail.size();
        at = page.find(tail, from);
        while (at != std::string::npos && (at < from + 4 || page.compare(at - 4, 4, "<!--") != 0))
            at = page.find(tail, at + 1);
    }
    out.append(page, from, std::string::npos);
    page = std::move(out);
}

}  // namespace varnel
