/*
 * Implements JetLike in three steps: the value and the pattern are decoded from UTF-8 into code
 * points, the pattern is split into tokens (literal, any-one, digit, bracket set, star), and one
 * loop walks value and tokens together, going back to the last star on a mismatch. Letter case is
 * folded only for ASCII A to Z, in literals and set bounds alike. A pattern that fails to tokenize
 * matches nothing.
 */
#include "platform/db/JetLike.h"

#include <optional>
#include <string>
#include <vector>

namespace varnel::db {

namespace {

// Decodes UTF-8 into code points; a stray byte stands for itself.
std::u32string Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // A lead byte whose continuation bytes would run past the end counts as one byte. For a
        // two-byte string starting with a three-byte lead, 0 + 2 >= 2, so extra drops to 0; with
        // extra 0 the test never holds.
        if (i + extra >= s.size() + (extra ? 0 : 1)) extra = 0;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = s[i + k];
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // One continuation byte without the 10xxxxxx form undoes the whole sequence: only the lead
        // byte is kept, and the following bytes are decoded anew.
        if (!ok) {
            cp = c;
            extra = 0;
        }
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

char32_t Fold(char32_t c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

struct Token {
    enum Kind { Literal, AnyOne, Digit, Set, Star } kind;
    char32_t ch = 0;
    std::vector<std::pair<char32_t, char32_t>> ranges;
    bool negate = false;

    bool matches(char32_t c) const {
        switch (kind) {
            case Literal: return Fold(c) == Fold(ch);
            case AnyOne: return true;
            case Digit: return c >= '0' && c <= '9';
            case Set: {
                bool in = false;
                for (auto [lo, hi] : ranges) {
                    // Both the folded and the raw comparison are tried, so [A-Z] also matches 'q',
                    // and [Z-a] still holds 'Z' by its raw code points.
                    if ((Fold(c) >= Fold(lo) && Fold(c) <= Fold(hi)) || (c >= lo && c <= hi)) in = true;
                }
                return in != negate;
            }
            case Star: return false;
        }
        return false;
    }
};

// Splits a pattern into tokens; nothing when it is malformed.
std::optional<std::vector<Token>> Tokenize(const std::u32string& p) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (c == '*') {
            if (tokens.empty() || tokens.back().kind != Token::Star) tokens.push_back({Token::Star, 0, {}, false});
        } else if (c == '?') {
            tokens.push_back({Token::AnyOne, 0, {}, false});
        } else if (c == '#') {
            tokens.push_back({Token::Digit, 0, {}, false});
        } else if (c == '[') {
            Token t{Token::Set, 0, {}, false};
            std::size_t j = i + 1;
            if (j < p.size() && p[j] == '!') {
                t.negate = true;
                ++j;
            }
            const std::size_t start = j;
            while (j < p.size() && p[j] != ']') {
                // The first character of a list may be anything, "]" aside.
                if (j + 2 < p.size() && p[j + 1] == '-' && p[j + 2] != ']') {
                    t.ranges.emplace_back(p[j], p[j + 2]);
                    j += 3;
                } else {
                    t.ranges.emplace_back(p[j], p[j]);
                    ++j;
                }
            }
            // "[]" and "[!]" count as empty, since the scan stops at once on the "]".
            if (j >= p.size() || j == start) return std::nullopt;  // unclosed or empty list
            tokens.push_back(std::move(t));
            i = j;
        } else {
            tokens.push_back({Token::Literal, c, {}, false});
        }
    }
    return tokens;
}

}  // namespace

bool JetLike(std::string_view value, std::string_view pattern) {
    const auto tokens = Tokenize(Decode(pattern));
    if (!tokens) return false;
    const std::u32string s = Decode(value);
    // Wildcard matching with backtracking to the last star.
    std::size_t si = 0, ti = 0;
    std::size_t starToken = std::u32string::npos, starText = 0;
    const auto& t = *tokens;
    while (si < s.size()) {
        if (ti < t.size() && t[ti].kind != Token::Star && t[ti].matches(s[si])) {
            ++si;
            ++ti;
        } else if (ti < t.size() && t[ti].kind == Token::Star) {
            starToken = ti++;
            starText = si;
        } else if (starToken != std::u32string::npos) {
            // After a mismatch following a star, the star takes one more character and matching
            // resumes after it. For example, 'a*c' against 'abc' first fails on 'b' against 'c',
            // then retries from 'c' and succeeds.
            ti = starToken + 1;
            si = ++starText;
        } else {
            return false;
        }
    }
    while (ti < t.size() && t[ti].kind == Token::Star) ++ti;
    // Trailing stars match the empty rest, so an empty pattern matches only an empty value.
    return ti == t.size();
}

}  // namespace varnel::db
