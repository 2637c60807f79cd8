/*
 * Checks the Like matcher against a table of value, pattern and expected result, with each row run
 * as its own parameterized test. The rows cover whole-string matching with case ignored, the
 * wildcards *, ? and #, bracket lists and ranges (negated with a leading "!"), characters taken
 * literally, malformed patterns, and UTF-8 text matched one code point at a time. JetLike reads
 * the pattern afresh on every call. The last test checks that a LikePattern, read once, can be
 * matched against several values and reports malformed patterns as invalid.
 */
#include "db/JetLike.h"

#include <gtest/gtest.h>

namespace varnel::db {
namespace {

// One row of the table: matches is the result expected from JetLike(value, pattern).
struct LikeCase {
    const char* value;
    const char* pattern;
    bool matches;
};

// gtest prints a parameter through this operator when it reports a failure, so a failing row shows
// its value and pattern in quotes.
std::ostream& operator<<(std::ostream& os, const LikeCase& c) {
    return os << "'" << c.value << "' Like '" << c.pattern << "'";
}

// Each LikeCase in the instantiation below becomes a separate test, so one failing row does not
// hide the others.
class JetLikeTest : public ::testing::TestWithParam<LikeCase> {};

TEST_P(JetLikeTest, MatchesLikeTheOriginalEngine) {
    const LikeCase& c = GetParam();
    // A "*" must try every split of the value. For example, in {"abcbc", "a*bcd", false} no tail
    // of "bcbc" equals "bcd", so every split fails.
    EXPECT_EQ(JetLike(c.value, c.pattern), c.matches);
}

// The reversed range "[c-a]" counts as malformed: it matches nothing rather than raising an error,
// just as "[z-a]" is reported invalid further down.
INSTANTIATE_TEST_SUITE_P(Wildcards, JetLikeTest, ::testing::Values(
    // whole-string, letter case ignored
    LikeCase{"", "", true}, LikeCase{"a", "", false}, LikeCase{"abc", "abc", true}, LikeCase{"ABC", "abc", true},
    LikeCase{"abcd", "abc", false}, LikeCase{"ab", "abc", false},
    // *
    LikeCase{"", "*", true}, LikeCase{"abc", "*", true}, LikeCase{"abc", "a*", true}, LikeCase{"abc", "*C", true},
    LikeCase{"Toilet Seat", "*seat*", true}, LikeCase{"abc", "*d*", false}, LikeCase{"abc", "a**c", true},
    LikeCase{"abcbcd", "a*bcd", true}, LikeCase{"abcbc", "a*bcd", false},
    LikeCase{"mississippi", "m*iss*ppi", true}, LikeCase{"mississippi", "m*iss*ppx", false},
    // ?
    LikeCase{"abc", "a?c", true}, LikeCase{"ac", "a?c", false}, LikeCase{"abc", "???", true},
    LikeCase{"abcd", "???", false}, LikeCase{"", "?", false}, LikeCase{"abc", "?*", true},
    // #
    LikeCase{"a1c", "a#c", true}, LikeCase{"abc", "a#c", false}, LikeCase{"K-1234", "K-####", true},
    LikeCase{"K-123", "K-####", false}, LikeCase{"Model 7", "*#", true},
    // lists and ranges
    LikeCase{"b", "[a-c]", true}, LikeCase{"B", "[a-c]", true}, LikeCase{"b", "[A-C]", true},
    LikeCase{"d", "[a-c]", false}, LikeCase{"x", "[abx]", true}, LikeCase{"7", "[0-9a-f]", true},
    LikeCase{"g", "[0-9a-f]", false}, LikeCase{"x", "[!x]", false}, LikeCase{"X", "[!x]", false},
    LikeCase{"y", "[!x]", true}, LikeCase{"y", "[!a-c]", true}, LikeCase{"b", "[!a-c]", false},
    LikeCase{"", "[a]", false}, LikeCase{"a", "[!]", true}, LikeCase{"ab", "a[]b", true},
    LikeCase{"a", "[0-Z]", true}, LikeCase{"_", "[0-Z]", false}, LikeCase{"^", "[!0-Z]", true},
    // special characters stand for themselves inside a list; "!" and "]" outside
    LikeCase{"a*c", "a[*]c", true}, LikeCase{"abc", "a[*]c", false}, LikeCase{"a?c", "a[?]c", true},
    LikeCase{"abc", "a[?]c", false}, LikeCase{"a#c", "a[#]c", true}, LikeCase{"a1c", "a[#]c", false},
    LikeCase{"a[c", "a[[]c", true}, LikeCase{"a]c", "a]c", true}, LikeCase{"a!c", "a!c", true},
    LikeCase{"a-c", "a[-]c", true}, LikeCase{"a-c", "a[x-]c", true}, LikeCase{"a-c", "a[!-]c", false},
    LikeCase{"-", "[-a]", true},
    // the SQL wildcards are plain characters here
    LikeCase{"50%", "50%", true}, LikeCase{"500", "50%", false}, LikeCase{"a_c", "a_c", true},
    LikeCase{"abc", "a_c", false},
    // malformed patterns match nothing and are no error
    LikeCase{"a[", "a[", false}, LikeCase{"[abc", "[abc", false}, LikeCase{"abc", "*[", false},
    LikeCase{"b", "[c-a]", false}, LikeCase{"", "[", false},
    // UTF-8: one character is one code point; Latin-1 letters ignore case
    LikeCase{"\xC3\xA9", "?", true}, LikeCase{"Caf\xC3\xA9", "caf?", true},
    LikeCase{"CAF\xC3\x89", "caf\xC3\xA9", true}, LikeCase{"\xC3\xBC" "ber", "[\xC3\xBC]ber", true},
    LikeCase{"\xC3\x9C", "[\xC3\xA0-\xC3\xBF]", true}, LikeCase{"\xE6\x97\xA5\xE6\x9C\xAC", "??", true},
    LikeCase{"\xE6\x97\xA5\xE6\x9C\xAC", "?", false}, LikeCase{"\xE2\x82\xAC" "5", "\xE2\x82\xAC#", true},
    LikeCase{"Vanity\xE2\x84\xA2", "*\xE2\x84\xA2", true},
    LikeCase{"\xFF" "a", "?a", true},  // a stray byte is one character
    // a stray byte is only itself, never the Latin-1 letter of its number
    LikeCase{"\xC3", "\xC3\x83", false}, LikeCase{"\xC3\x83", "\xC3", false}, LikeCase{"\xE9", "[\xC3\xA0-\xC3\xBF]", false},
    LikeCase{"\xE9", "\xC3\x89", false}, LikeCase{"x\xE9", "X\xE9", true}));

// valid() tells whether the pattern was read without error. An unclosed list or a reversed range
// leaves the pattern invalid.
TEST(LikePatternTest, ReadsOnceMatchesMany) {
    const LikePattern p("*bowl*");
    EXPECT_TRUE(p.valid());
    // Matching through a kept LikePattern also ignores case, so "*bowl*" matches "Bowl".
    EXPECT_TRUE(p.matches("Round Bowl Sink"));
    EXPECT_FALSE(p.matches("Round Sink"));
    EXPECT_FALSE(LikePattern("[abc").valid());
    EXPECT_FALSE(LikePattern("[z-a]").valid());
}

}  // namespace
}  // namespace varnel::db
