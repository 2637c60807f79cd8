/*
 * Escapes text for each place it takes in a generated page. Page text and attribute values share
 * one routine that turns the five markup characters into character references. Script strings get
 * backslash and hex escapes instead, so that no markup character survives. Paths get
 * percent-encoding, with slashes kept.
 */
#include "pages/Html.h"

#include "toolbox/Text.h"

namespace varnel {

namespace {

// Indexed by nibble: '<' (0x3C) gives kHex[3] and kHex[12], so "\x3C".
constexpr char kHex[] = "0123456789ABCDEF";

bool IsMarkup(char c) { return c == '&' || c == '<' || c == '>' || c == '"' || c == '\''; }

// Copies each run of plain text whole, then escapes one character; for "a<b" it appends "a", then
// "&lt;", then resumes at "b".
std::string EscapeMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    // Runs of plain text go in whole; most texts have nothing to escape.
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t run = i;
        while (run < text.size() && !IsMarkup(text[run])) ++run;
        out.append(text, i, run - i);
        // Stops at the end so that text[run] is never read past the last character.
        if (run == text.size()) break;
        switch (text[run]) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            // Only the apostrophe reaches here, since IsMarkup admits just five characters.
            default: out += "&#39;"; break;
        }
        i = run + 1;
    }
    return out;
}

}  // namespace

std::string HtmlText(std::string_view text) { return EscapeMarkup(text); }

std::string HtmlAttribute(std::string_view text) { return EscapeMarkup(text); }

std::string ScriptString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\'': case '"': case '<': case '>': case '&':
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 15];
                break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // U+2028 and U+2029 end a line in older script engines.
                if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                    (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                     static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
                    out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
                    // Skips the two following bytes of the three-byte sequence, which are already
                    // written as the escape.
                    i += 2;
                } else if (c < 0x20) {
                    // Any other control byte becomes a hex escape, e.g. 0x01 becomes "\x01".
                    out += "\\x";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    // Bytes from 0x20 up, including other UTF-8 bytes, pass unchanged.
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

std::string UrlPath(std::string_view path) { return PercentEncode(path, "/"); }

}  // namespace varnel
