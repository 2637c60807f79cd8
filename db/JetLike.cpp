#include "db/JetLike.h"

#include "toolbox/TextFold.h"

namespace varnel::db {

// Reads the pattern into tokens. A list "[...]" becomes one Set token whose
// ranges are kept as written; letter case is handled when matching.
LikePattern::LikePattern(std::string_view pattern) {
    std::vector<char32_t> p;
    for (std::size_t i = 0; i < pattern.size();) p.push_back(NextCodePoint(pattern, i));

    for (std::size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (c == '*') {
            if (tokens_.empty() || tokens_.back().kind != Token::Star) tokens_.push_back({Token::Star});
        } else if (c == '?') {
            tokens_.push_back({Token::AnyOne});
        } else if (c == '#') {
            tokens_.push_back({Token::Digit});
        } else if (c == '[') {
            Token t{Token::Set};
            std::size_t j = i + 1;
            if (j < p.size() && p[j] == '!') {
                t.negate = true;
                ++j;
            }
            t.firstRange = static_cast<int>(ranges_.size());
            const std::size_t start = j;
            while (j < p.size() && p[j] != ']') {
                // "x-y" is a range unless the "-" is the list's last character;
                // a "-" first in the list is the character itself.
                if (j + 2 < p.size() && p[j + 1] == '-' && p[j + 2] != ']') {
                    if (p[j] > p[j + 2]) {
                        valid_ = false;
                        return;
                    }
                    ranges_.push_back({p[j], p[j + 2]});
                    j += 3;
                } else {
                    ranges_.push_back({p[j], p[j]});
                    ++j;
                }
            }
            if (j >= p.size()) {  // unclosed
                valid_ = false;
                return;
            }
            t.rangeCount = static_cast<int>(ranges_.size()) - t.firstRange;
            // "[]" matches no character and is dropped; "[!]" is any one character.
            if (j > start || t.negate) tokens_.push_back(t);
            i = j;
        } else {
            tokens_.push_back({Token::Literal, FoldCase(c)});
        }
    }
}

bool LikePattern::tokenMatches(const Token& t, char32_t c) const {
    switch (t.kind) {
        case Token::Literal: return FoldCase(c) == t.ch;
        case Token::AnyOne: return true;
        case Token::Digit: return c >= '0' && c <= '9';
        case Token::Set: {
            // A letter is in a range when either of its case forms is.
            const char32_t lower = FoldCase(c), upper = UpperCase(c);
            bool in = false;
            for (int k = t.firstRange; k < t.firstRange + t.rangeCount && !in; ++k) {
                const Range& r = ranges_[k];
                in = (c >= r.lo && c <= r.hi) || (lower >= r.lo && lower <= r.hi) || (upper >= r.lo && upper <= r.hi);
            }
            return in != t.negate;
        }
        case Token::Star: return false;
    }
    return false;
}

// Matches the whole value: each token other than "*" takes one character; on
// a mismatch the last "*" takes one more character and matching resumes after
// it. This never needs more than the one backtracking point.
bool LikePattern::matches(std::string_view s) const {
    if (!valid_) return false;
    const std::size_t n = tokens_.size();
    std::size_t si = 0, ti = 0;
    std::size_t starToken = n, starText = 0;
    while (si < s.size()) {
        if (ti < n && tokens_[ti].kind == Token::Star) {
            starToken = ti++;
            starText = si;
            continue;
        }
        std::size_t next = si;
        const char32_t c = NextCodePoint(s, next);
        if (ti < n && tokenMatches(tokens_[ti], c)) {
            si = next;
            ++ti;
        } else if (starToken != n) {
            ti = starToken + 1;
            NextCodePoint(s, starText);
            si = starText;
        } else {
            return false;
        }
    }
    while (ti < n && tokens_[ti].kind == Token::Star) ++ti;
    return ti == n;
}

bool JetLike(std::string_view value, std::string_view pattern) { return LikePattern(pattern).matches(value); }

}  // namespace varnel::db
