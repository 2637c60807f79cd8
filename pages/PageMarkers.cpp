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
    // to marker instead of stopping at every tag. A marker counts only where
    // "<!--" stands before it in the template's own text, never in content
    // put in by this call.
    const std::string marker = Marker(name);
    const std::string_view tail = std::string_view(marker).substr(4);  // without "<!--"
    const std::size_t tailSize = tail.size();
    auto isTail = [&](std::size_t at) { return page.compare(at, tailSize, tail) == 0; };
    // The next marker at or after `at` whose "<!--" starts at or after `from`.
    auto next = [&](std::size_t at, std::size_t from) {
        while (at != std::string::npos && (at < from + 4 || page.compare(at - 4, 4, "<!--") != 0 || !isTail(at)))
            at = page.find("@@key", at + 1);
        return at;
    };
    const std::size_t first = next(page.find("@@key"), 0);
    if (first == std::string::npos) return;
    std::size_t at = next(page.find("@@key", first + tailSize), first + tailSize);
    if (at == std::string::npos) {
        // Most markers stand once: filled in place, with no new page.
        page.replace(first - 4, 4 + tailSize, content);
        return;
    }
    std::string out;
    out.reserve(page.size() + 2 * content.size());
    out.append(page, 0, first - 4).append(content);
    std::size_t from = first + tailSize;
    while (at != std::string::npos) {
        out.append(page, from, at - 4 - from).append(content);
        from = at + tailSize;
        at = next(page.find("@@key", from), from);
    }
    out.append(page, from, std::string::npos);
    page = std::move(out);
}

}  // namespace varnel
