// The text helpers and the template filler. Input: up to four texts split by
// NULs (a text, a search text, a replacement, a count byte). Properties, each
// against a plain statement of the rule: trimming removes blanks at the ends
// only; case changes keep the length and touch ASCII letters only; the
// replacement family is one left-to-right scan; percent-encoding round-trips;
// Fill replaces each marker by the content verbatim, leaves the text outside
// the markers unchanged and no marker behind.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "contracts/LinkProtocol.h"
#include "pages/PageGenerator.h"
#include "toolbox/Text.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace varnel;

namespace {

// Every non-overlapping occurrence of `find`, leftmost first, up to `max`
// (all when max <= 0), replaced.
std::string Replaced(std::string_view text, std::string_view find, std::string_view with, int max) {
    if (find.empty()) return std::string(text);
    std::string out;
    int done = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if ((max <= 0 || done < max) && text.substr(i, find.size()) == find) {
            out += with;
            i += find.size();
            ++done;
        } else {
            out += text[i++];
        }
    }
    return out;
}

void CheckTrim(std::string_view text) {
    const std::string t = Trim(text), l = LTrim(text), r = RTrim(text);
    FUZZ_CHECK(t == LTrim(r) && t == RTrim(l));
    FUZZ_CHECK(l.empty() || l.front() != ' ');
    FUZZ_CHECK(r.empty() || r.back() != ' ');
    FUZZ_CHECK(text.size() >= l.size() && text.substr(text.size() - l.size()) == l);
    FUZZ_CHECK(text.substr(0, r.size()) == r);
    FUZZ_CHECK(text.substr(0, text.size() - l.size()).find_first_not_of(' ') == std::string_view::npos);
    FUZZ_CHECK(IsTextBoxEmpty(text) == t.empty());
}

void CheckCase(std::string_view text) {
    const std::string upper = UCase(text), lower = LCase(text), folded = FoldedText(text);
    FUZZ_CHECK(upper.size() == text.size() && lower.size() == text.size() && folded.size() == text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool asciiLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!asciiLetter) FUZZ_CHECK(upper[i] == c && lower[i] == c);
        else FUZZ_CHECK((upper[i] | 0x20) == (c | 0x20) && upper[i] <= 'Z' && lower[i] >= 'a');
    }
    FUZZ_CHECK(UCase(lower) == upper && LCase(upper) == lower);
    FUZZ_CHECK(FoldedText(folded) == folded);
    FUZZ_CHECK(EqualsNoCase(text, folded) && EqualsNoCase(text, upper) && EqualsNoCase(lower, text));
    FUZZ_CHECK(ContainsNoCase(upper, text) && ContainsNoCase(text, lower));
}

void CheckCompare(std::string_view a, std::string_view b) {
    // Equality letter case aside and containment follow the same rule.
    if (EqualsNoCase(a, b)) FUZZ_CHECK(ContainsNoCase(a, b) && ContainsNoCase(b, a));
    FUZZ_CHECK(EqualsNoCase(a, b) == EqualsNoCase(b, a));
    FUZZ_CHECK(StartsWith(a, b) == (a.substr(0, b.size()) == b));
    FUZZ_CHECK(EndsWith(a, b) == (a.size() >= b.size() && a.substr(a.size() - b.size()) == b));
}

void CheckReplace(std::string_view text, std::string_view find, std::string_view with, int max) {
    std::string all(text);
    ReplaceAll(all, find, with);
    FUZZ_CHECK(all == Replaced(text, find, with, 0));
    std::string inPlace(text);
    ReplaceInPlace(inPlace, find, with, max);
    FUZZ_CHECK(inPlace == Replaced(text, find, with, max));
}

void CheckSplit(std::string_view address) {
    std::string host, path, file;
    SplitURL(address, host, path, file);
    FUZZ_CHECK(file.find('/') == std::string::npos);
    FUZZ_CHECK(path.empty() || path.back() == '/');
    FUZZ_CHECK(address.size() >= path.size() + file.size() + host.size());
    FUZZ_CHECK(address.substr(address.size() - file.size()) == file);
    const std::string before = TextBeforeDash(address);
    FUZZ_CHECK(before.find('-') == std::string::npos && address.substr(0, before.size()) == before);
}

void CheckPercent(std::string_view text, std::string_view kept) {
    const std::string encoded = PercentEncode(text, kept);
    for (char c : encoded) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           std::string_view("-._~%").find(c) != std::string_view::npos ||
                           kept.find(c) != std::string_view::npos;
        FUZZ_CHECK(plain);
    }
    if (kept.find('%') == std::string_view::npos) FUZZ_CHECK(PercentDecode(encoded) == text);
}

void CheckFill(std::string_view page, std::string_view name, std::string_view content) {
    const std::string marker = Marker(name);
    std::string filled(page);
    PageGenerator::Fill(filled, name, content);
    FUZZ_CHECK(filled == Replaced(page, marker, content, 0));
    // The text before the first marker is unchanged; without a marker the page is.
    const std::size_t first = page.find(marker);
    FUZZ_CHECK(filled.compare(0, first == std::string_view::npos ? filled.size() : first, page, 0,
                              first == std::string_view::npos ? page.size() : first) == 0);
    if (first == std::string_view::npos) FUZZ_CHECK(filled == page);
    // No marker is left behind when the content cannot make one.
    bool sharesMarkerCharacter = content.empty();
    for (char c : content) sharesMarkerCharacter = sharesMarkerCharacter || marker.find(c) != std::string::npos;
    if (!sharesMarkerCharacter) FUZZ_CHECK(filled.find(marker) == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::string_view parts[4];
    for (std::string_view& part : parts) {
        const std::size_t nul = in.find('\0');
        part = in.substr(0, nul);
        in = nul == std::string_view::npos ? std::string_view() : in.substr(nul + 1);
    }
    const int max = parts[3].empty() ? 0 : static_cast<signed char>(parts[3][0]) % 4;

    CheckTrim(parts[0]);
    CheckCase(parts[0]);
    CheckCompare(parts[0], parts[1]);
    CheckReplace(parts[0], parts[1], parts[2], max);
    CheckSplit(parts[0]);
    CheckPercent(parts[0], parts[1].substr(0, 4));
    CheckFill(parts[0], parts[1], parts[2]);
    return 0;
}
