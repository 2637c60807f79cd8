// The wildcard matcher of the database layer. Input: a pattern and a value,
// split by a NUL. Property: the matcher agrees with a plain reference matcher
// written here from the documented rules (a table over pattern and value
// positions, no backtracking tricks), and a malformed pattern matches
// nothing in both.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "db/JetLike.h"
#include "toolbox/TextFold.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// Letter case as the layer documents it: ASCII letters, the Latin-1 letters
// À..Þ (not ×) and Ÿ have lower-case forms.
char32_t Lower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    return c;
}
char32_t Upper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    return c;
}

std::vector<char32_t> CodePoints(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) out.push_back(varnel::db::NextCodePoint(s, i));
    return out;
}

struct Element {
    enum Kind { Star, AnyOne, Digit, Literal, Set };
    explicit Element(Kind k, char32_t c = 0) : kind(k), ch(c) {}
    Kind kind;
    char32_t ch;
    bool negate = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;
};

// The pattern as elements; nothing for a malformed one.
std::optional<std::vector<Element>> Parse(const std::vector<char32_t>& p) {
    std::vector<Element> out;
    std::size_t i = 0;
    while (i < p.size()) {
        const char32_t c = p[i++];
        if (c == '*') out.emplace_back(Element::Star);
        else if (c == '?') out.emplace_back(Element::AnyOne);
        else if (c == '#') out.emplace_back(Element::Digit);
        else if (c != '[') out.emplace_back(Element::Literal, c);
        else {
            Element set(Element::Set);
            if (i < p.size() && p[i] == '!') set.negate = true, ++i;
            bool closed = false;
            while (i < p.size()) {
                if (p[i] == ']') {
                    closed = true;
                    ++i;
                    break;
                }
                const bool range = i + 2 < p.size() && p[i + 1] == '-' && p[i + 2] != ']';
                if (range) {
                    if (p[i] > p[i + 2]) return std::nullopt;  // written backwards
                    set.ranges.emplace_back(p[i], p[i + 2]);
                    i += 3;
                } else {
                    set.ranges.emplace_back(p[i], p[i]);
                    ++i;
                }
            }
            if (!closed) return std::nullopt;
            if (!set.ranges.empty() || set.negate) out.push_back(set);  // "[]" stands for nothing
        }
    }
    return out;
}

bool InRange(char32_t c, const std::pair<char32_t, char32_t>& r) { return c >= r.first && c <= r.second; }

bool ElementMatches(const Element& e, char32_t c) {
    switch (e.kind) {
        case Element::AnyOne: return true;
        case Element::Digit: return c >= '0' && c <= '9';
        case Element::Literal: return Lower(e.ch) == Lower(c);
        case Element::Set: {
            bool in = false;
            for (const auto& r : e.ranges) in = in || InRange(c, r) || InRange(Lower(c), r) || InRange(Upper(c), r);
            return in != e.negate;
        }
        case Element::Star: break;
    }
    return false;
}

// matched[i][j]: elements from i on match the value from j on.
bool ReferenceMatch(const std::vector<Element>& e, const std::vector<char32_t>& v) {
    const std::size_t n = e.size(), m = v.size();
    std::vector<std::vector<char>> matched(n + 1, std::vector<char>(m + 1, 0));
    matched[n][m] = 1;
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m + 1; j-- > 0;) {
            if (e[i].kind == Element::Star) matched[i][j] = matched[i + 1][j] || (j < m && matched[i][j + 1]);
            else matched[i][j] = j < m && ElementMatches(e[i], v[j]) && matched[i + 1][j + 1];
        }
    }
    return matched[0][0];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 600) return 0;  // the reference table grows with both lengths
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = in.find('\0');
    const std::string_view pattern = in.substr(0, nul);
    const std::string_view value = nul == std::string_view::npos ? std::string_view() : in.substr(nul + 1);

    const varnel::db::LikePattern compiled(pattern);
    const auto elements = Parse(CodePoints(pattern));
    FUZZ_CHECK(compiled.valid() == elements.has_value());
    const bool expected = elements && ReferenceMatch(*elements, CodePoints(value));
    FUZZ_CHECK(compiled.matches(value) == expected);
    FUZZ_CHECK(varnel::db::JetLike(value, pattern) == expected);
    // A value always matches "*" and itself as a pattern when it holds no wildcard.
    FUZZ_CHECK(varnel::db::JetLike(value, "*"));
    if (value.find_first_of("*?#[") == std::string_view::npos) FUZZ_CHECK(varnel::db::JetLike(value, value));
    return 0;
}
