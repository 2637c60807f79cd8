// The escaping helpers of the generated pages. Input: any text. Properties:
// escaped page text and attribute values hold no character that ends the
// element or the attribute, and the browser's decoding gives the text back;
// a script string holds no quote, no bare backslash, no line end and nothing
// that closes the script block, and reading it as a script does gives the
// text back; a URL path holds only URL-safe characters and decodes to the
// text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "contracts/LinkProtocol.h"
#include "pages/Html.h"
#include "pages/PageTexts.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace varnel;

namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Page text or an attribute value: no markup character stands bare, every
// "&" starts one of the five references, and undoing them gives the text.
void CheckMarkup(std::string_view text, const std::string& escaped) {
    FUZZ_CHECK(escaped.find_first_of("<>\"'") == std::string::npos);
    std::string decoded;
    for (std::size_t i = 0; i < escaped.size();) {
        if (escaped[i] != '&') {
            decoded += escaped[i++];
            continue;
        }
        static constexpr std::pair<std::string_view, char> kReferences[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
        bool known = false;
        for (const auto& [reference, c] : kReferences) {
            if (std::string_view(escaped).substr(i, reference.size()) == reference) {
                decoded += c;
                i += reference.size();
                known = true;
                break;
            }
        }
        FUZZ_CHECK(known);
    }
    FUZZ_CHECK(decoded == text);
}

// A script string literal: reads it as the script engine does.
void CheckScript(std::string_view text, const std::string& escaped) {
    FUZZ_CHECK(escaped.find_first_of("'\"<>&\r\n") == std::string::npos);
    FUZZ_CHECK(escaped.find("\xE2\x80\xA8") == std::string::npos && escaped.find("\xE2\x80\xA9") == std::string::npos);
    std::string decoded;
    for (std::size_t i = 0; i < escaped.size();) {
        const unsigned char c = static_cast<unsigned char>(escaped[i]);
        FUZZ_CHECK(c >= 0x20);  // control characters are escaped
        if (c != '\\') {
            decoded += escaped[i++];
            continue;
        }
        FUZZ_CHECK(i + 1 < escaped.size());  // no backslash at the end: it would escape the quote
        const char e = escaped[i + 1];
        if (e == '\\') decoded += '\\', i += 2;
        else if (e == 'n') decoded += '\n', i += 2;
        else if (e == 'r') decoded += '\r', i += 2;
        else if (e == 't') decoded += '\t', i += 2;
        else if (e == 'x') {
            FUZZ_CHECK(i + 3 < escaped.size() && Hex(escaped[i + 2]) >= 0 && Hex(escaped[i + 3]) >= 0);
            decoded += static_cast<char>(Hex(escaped[i + 2]) * 16 + Hex(escaped[i + 3]));
            i += 4;
        } else if (e == 'u') {
            const std::string_view u = std::string_view(escaped).substr(i, 6);
            FUZZ_CHECK(u == "\\u2028" || u == "\\u2029");
            decoded += u == "\\u2028" ? "\xE2\x80\xA8" : "\xE2\x80\xA9";
            i += 6;
        } else {
            FUZZ_CHECK(!"an escape the script engine reads otherwise");
        }
    }
    FUZZ_CHECK(decoded == text);
}

void CheckUrlPath(std::string_view text, const std::string& escaped) {
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           std::string_view("-._~/").find(c) != std::string_view::npos;
        if (!plain) FUZZ_CHECK(c == '%' && i + 2 < escaped.size() && Hex(escaped[i + 1]) >= 0 && Hex(escaped[i + 2]) >= 0);
    }
    FUZZ_CHECK(PercentDecode(escaped) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckMarkup(text, HtmlText(text));
    CheckMarkup(text, HtmlAttribute(text));
    CheckScript(text, ScriptString(text));
    CheckUrlPath(text, UrlPath(text));
    // A picture tag is one element whatever its address holds.
    const std::string tag = PictureTag(text);
    FUZZ_CHECK(tag.find('<', 1) == std::string::npos && tag.find('>') == tag.size() - 1);
    FUZZ_CHECK(std::count(tag.begin(), tag.end(), '"') == 4);
    return 0;
}
