#pragma once
// Pattern matching with the wildcard rules of the original database engine's
// Like operator, whole-string and without regard to letter case:
//   *        any run of characters, also none
//   ?        any one character
//   #        any one digit (0-9)
//   [abc]    any one of the listed characters; ranges as [a-z]
//   [!abc]   any one character not listed
// Inside a list the characters * ? # [ stand for themselves, "-" stands for
// itself at the start (after "!") or at the end, and "]" ends the list; "[]"
// is ignored (it matches no character). Outside a list "!" and "]" stand for
// themselves. Characters are UTF-8 code points.
// A malformed pattern (an unclosed "[", a range written backwards as [z-a])
// is no error: it matches nothing.
// Registered in every connection as the SQL function jetlike(value, pattern);
// a Null value or pattern gives Null.
#include <string_view>
#include <vector>

namespace varnel::db {

// A pattern read once and matched against many values (the SQL function keeps
// one per statement).
class LikePattern {
public:
    explicit LikePattern(std::string_view pattern);

    bool valid() const { return valid_; }
    bool matches(std::string_view value) const;

private:
    struct Range {
        char32_t lo, hi;
    };
    struct Token {
        enum Kind { Literal, AnyOne, Digit, Set, Star } kind;
        char32_t ch = 0;        // Literal: the character, case folded
        bool negate = false;    // Set: [!...]
        int firstRange = 0;     // Set: its ranges in ranges_
        int rangeCount = 0;
    };
    bool tokenMatches(const Token& t, char32_t c) const;

    std::vector<Token> tokens_;
    std::vector<Range> ranges_;
    bool valid_ = true;
};

bool JetLike(std::string_view value, std::string_view pattern);

}  // namespace varnel::db
