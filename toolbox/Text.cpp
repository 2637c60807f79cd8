/*
 * Implements the shared text helpers: replacement, address splitting, blank trimming, case
 * changes, case-blind comparison, percent encoding, cutting and line-break cleanup. Both replace
 * functions go through one loop that searches the original text. The case-blind tests use the
 * database layer's folding (db::FoldCase, db::NextCodePoint). Nothing here keeps state.
 */
#include "toolbox/Text.h"

#include <algorithm>

#include "toolbox/TextFold.h"

namespace varnel {

namespace {

// The one replacement loop behind every member of the family: replaces up to
// `maxCount` matches (all when maxCount <= 0), resuming after each inserted
// replacement.
std::string ReplaceLoop(std::string_view text, std::string_view find, std::string_view replacement,
                        int maxCount) {
    std::string out;
    // An empty search text would match at every position and never advance, so the text comes back
    // unchanged.
    if (find.empty()) return std::string(text);
    out.reserve(text.size());
    std::size_t pos = 0;
    int done = 0;
    while (maxCount <= 0 || done < maxCount) {
        const std::size_t hit = text.find(find, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(replacement);
        // Searching resumes in the original text past the match, never in the output: ("aaa", "a",
        // "aa", at most 2) gives "aa" + "aa" + "a".
        pos = hit + find.size();
        ++done;
    }
    out.append(text.substr(pos));
    return out;
}

// Only the space counts as blank, so trimming keeps tabs and line breaks.
bool IsBlank(char c) { return c == ' '; }

}  // namespace

void ReplaceAll(std::string& text, std::string_view find, std::string_view replacement) {
    if (find.empty() || text.find(find) == std::string::npos) return;
    text = ReplaceLoop(text, find, replacement, 0);
}

void ReplaceInPlace(std::string& text, std::string_view find, std::string_view replacement, int maxCount) {
    if (find.empty() || text.find(find) == std::string::npos) return;
    text = ReplaceLoop(text, find, replacement, maxCount);
}

std::string TextBeforeDash(std::string_view text) {
    const std::size_t dash = text.find('-');
    return std::string(dash == std::string_view::npos ? text : text.substr(0, dash));
}

void SplitURL(std::string_view address, std::string& host, std::string& path, std::string& fileName) {
    host.clear();
    path.clear();
    fileName.clear();
    std::string_view work = address;
    // The "//" may stand anywhere; when it is present, the host is everything after it up to the
    // next "/".
    const std::size_t slashes = address.find("//");
    const bool hadSlashes = slashes != std::string_view::npos;
    if (hadSlashes) work = address.substr(slashes + 2);
    const std::string lower = LCase(work.substr(0, 4));
    if (hadSlashes || lower == "ftp." || lower == "www.") {
        const std::size_t slash = work.find('/');
        if (slash == std::string_view::npos) {
            host = std::string(work);
            work = {};
        } else {
            host = std::string(work.substr(0, slash));
            work = work.substr(slash + 1);
        }
    }
    if (work.empty()) return;
    const std::size_t last = work.rfind('/');
    if (last == std::string_view::npos) {
        fileName = std::string(work);
    } else {
        path = std::string(work.substr(0, last + 1));
        fileName = std::string(work.substr(last + 1));
    }
}

std::string LTrim(std::string_view text) {
    std::size_t b = 0;
    while (b < text.size() && IsBlank(text[b])) ++b;
    return std::string(text.substr(b));
}

std::string RTrim(std::string_view text) {
    std::size_t e = text.size();
    while (e > 0 && IsBlank(text[e - 1])) --e;
    return std::string(text.substr(0, e));
}

std::string Trim(std::string_view text) { return LTrim(RTrim(text)); }

std::string UCase(std::string_view text) {
    std::string out(text);
    // Bytes of 0x80 and above are never changed, so UTF-8 sequences stay intact.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : char(c); });
    return out;
}

std::string LCase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : char(c); });
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return db::EqualsFolded(a, b); }

std::string FoldedText(std::string_view text) {
    std::string out(text);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        const char32_t c = db::NextCodePoint(text, i);
        // Three- and four-byte characters and stray bytes fall through both branches and keep
        // their bytes.
        if (c < 0x80) {
            out[start] = static_cast<char>(db::FoldCase(c));
        } else if (i - start == 2) {
            // The letters that fold are all two bytes long, and so are their
            // lower-case forms. A stray byte (one long) stays as it is.
            const char32_t folded = db::FoldCase(c);
            // "É" (C3 89, U+00C9) folds to U+00E9 and is written back as C3 A9, in the same two
            // bytes.
            out[start] = static_cast<char>(0xC0 | (folded >> 6));
            out[start + 1] = static_cast<char>(0x80 | (folded & 0x3F));
        }
    }
    return out;
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
    // An empty part is found at position 0, so it is contained in any text.
    return FoldedText(text).find(FoldedText(part)) != std::string::npos;
}

std::string PercentEncode(std::string_view text, std::string_view alsoKept) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    auto kept = [&](char ch) {
        const unsigned char c = static_cast<unsigned char>(ch);
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               c == '_' || c == '~' || alsoKept.find(ch) != std::string_view::npos;
    };
    std::string out;
    out.reserve(text.size() + 8);
    // Runs of kept characters go in whole.
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t run = i;
        while (run < text.size() && kept(text[run])) ++run;
        out.append(text, i, run - i);
        if (run == text.size()) break;
        const unsigned char c = static_cast<unsigned char>(text[run]);
        // A space (0x20) becomes "%20"; each byte of a multi-byte UTF-8 character is escaped on
        // its own.
        const char escaped[3] = {'%', kHex[c >> 4], kHex[c & 15]};
        out.append(escaped, 3);
        i = run + 1;
    }
    return out;
}

bool IsTextBoxEmpty(std::string_view text) { return Trim(text).empty(); }

// substr stops at the text's end, so a part longer than the text compares unequal; an empty part
// always matches.
bool StartsWith(std::string_view text, std::string_view part) { return text.substr(0, part.size()) == part; }

bool EndsWith(std::string_view text, std::string_view part) {
    // The size check must come first: without it the subtraction would wrap around and substr
    // would throw.
    return text.size() >= part.size() && text.substr(text.size() - part.size()) == part;
}

std::string CutText(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    std::size_t end = maxBytes;
    // Continuation bytes (10xxxxxx) belong to the character before them.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "...";
}

std::string ShownLineBreaks(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            shown += text[i];
            continue;
        }
        shown += '\n';
        // "a\r\nb" and "a\rb" both give "a\nb", "\r\r" gives two breaks, and a lone LF stays as it
        // is.
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return shown;
}

int WindowedYear(int year) {
    // Negative years and years of three or more digits pass through; 29 gives 2029 and 30 gives
    // 1930.
    if (year < 0 || year > 99) return year;
    return year + (year < 30 ? 2000 : 1900);
}

}  // namespace varnel
