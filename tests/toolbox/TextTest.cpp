/*
 * Checks the string helpers against small tables of inputs and expected outputs. The replacement
 * cases show that matches are never searched again inside inserted text. The case-insensitive
 * cases hold EqualsNoCase to db::EqualsFolded on every pair, so the program's name comparisons
 * agree with the databases'. Several rows mix UTF-8 letters with single bytes that are not valid
 * UTF-8, and those bytes fold only to themselves. CutText is checked to stop only at the start of
 * a character.
 */
#include "toolbox/Text.h"

#include <gtest/gtest.h>

#include "toolbox/TextFold.h"

#include <ostream>
#include <string>

namespace varnel {
namespace {

// maxCount 0 means no limit; 1 stops after the first match.
struct ReplaceCase {
    const char* text;
    const char* find;
    const char* replacement;
    int maxCount;
    const char* expected;
};

// Shown in test output instead of the case's bytes.
void PrintTo(const ReplaceCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" / \"" << c.find << "\" -> \"" << c.replacement << '"';
}

class ReplaceAllTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllTest, ReplacesAsTheFamilyDoes) {
    const ReplaceCase& c = GetParam();
    // ReplaceInPlace on every case; ReplaceAll on the unlimited ones.
    std::string inPlace = c.text;
    ReplaceInPlace(inPlace, c.find, c.replacement, c.maxCount);
    EXPECT_EQ(inPlace, c.expected);
    // ReplaceAll takes no limit, so only the unlimited rows can also be checked against it.
    if (c.maxCount == 0) {
        std::string all = c.text;
        ReplaceAll(all, c.find, c.replacement);
        EXPECT_EQ(all, c.expected);
    }
}

// The name generator gives each row a plain name, Case0 to Case9, because the row texts hold
// backslashes and empty strings that a gtest test name may not contain.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllTest,
    ::testing::Values(
        ReplaceCase{"D:\\Data\\Www", "\\", "/", 0, "D:/Data/Www"},
        ReplaceCase{"\\\\srv\\share", "\\", "/", 0, "//srv/share"},          // adjacent matches
        ReplaceCase{"xaya", "a", "aa", 0, "xaayaa"},                           // replacement holds the search text
        ReplaceCase{"a", "a", "ba", 0, "ba"},                                  // would loop if searched again
        ReplaceCase{"one two one", "one", "1", 1, "1 two one"},                // first match only
        ReplaceCase{"x CDLOC cdloc", "CDLOC", "/data", 0, "x /data cdloc"},    // case-sensitive
        ReplaceCase{"frameTemp3.html", "frame", "top", 0, "topTemp3.html"},
        ReplaceCase{"Z8D_Z8D_Bowl", "Z8D_", "", 0, "Bowl"},                    // adjacent removals
        ReplaceCase{"text", "", "x", 0, "text"},                               // empty search text
        ReplaceCase{"", "a", "b", 0, ""}),
    [](const ::testing::TestParamInfo<ReplaceCase>& info) { return "Case" + std::to_string(info.index); });

// 20000 markers of 14 bytes, 280000 bytes in all, become 20000 pairs of "ab", 40000 bytes, in one
// call.
TEST(TextTest, ReplaceAllHandlesALargePage) {
    std::string page;
    for (int i = 0; i < 20000; ++i) page += "<!--@@key X-->";
    ReplaceAll(page, "<!--@@key X-->", "ab");
    EXPECT_EQ(page.size(), 40000u);
}

// The text before the dash, the whole text when there is no dash, and empty when the dash comes
// first.
TEST(TextTest, TextBeforeDash) {
    EXPECT_EQ(TextBeforeDash("2403-0"), "2403");
    EXPECT_EQ(TextBeforeDash("2403"), "2403");
    EXPECT_EQ(TextBeforeDash("-0"), "");
}

struct SplitCase {
    const char* address;
    const char* host;
    const char* path;
    const char* file;
};

TEST(TextTest, SplitURL) {
    const SplitCase cases[] = {
        {"ftp://H/dir/sub/updates.ini", "H", "dir/sub/", "updates.ini"},
        {"ftp://H/updates.ini", "H", "", "updates.ini"},
        {"updates.ini", "", "", "updates.ini"},
        {"www.x.com/", "www.x.com", "", ""},
        {"FTP.example.com/a/b.zip", "FTP.example.com", "a/", "b.zip"},
        {"dir/file.txt", "", "dir/", "file.txt"},
    };
    for (const SplitCase& c : cases) {
        std::string host, path, file;
        SplitURL(c.address, host, path, file);
        EXPECT_EQ(host, c.host) << c.address;
        EXPECT_EQ(path, c.path) << c.address;
        EXPECT_EQ(file, c.file) << c.address;
    }
}

TEST(TextTest, TrimAndTextBoxHelpers) {
    EXPECT_EQ(Trim("  a b  "), "a b");
    // A box holding only spaces counts as empty, the same as an empty box.
    EXPECT_TRUE(IsTextBoxEmpty("   "));
    EXPECT_TRUE(IsTextBoxEmpty(""));
    EXPECT_FALSE(IsTextBoxEmpty(" x "));
    EXPECT_EQ(UCase("skey 12a"), "SKEY 12A");
}

// Names compared without letter case everywhere in the program (settings,
// files, categories, item types) follow the databases' rule.
TEST(TextTest, EqualsNoCaseIsTheDatabasesRule) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    for (const Case& c : {Case{"Page2.HTML", "page2.html", true}, Case{"LAVATORIES", "Lavatories", true},
                          Case{"Caf\u00C9 Cr\u00C8ME", "caf\u00E9 cr\u00E8me", true},  // Latin-1 letters fold
                          Case{"\u00D7", "\u00F7", false},                       // the signs are no letters
                          Case{"Group", "Group ", false}, Case{"", "", true}, Case{"a", "", false},
                          Case{"stra\u00DFe", "STRASSE", false},
                          // a stray byte is only itself, never the Latin-1 letter of its number
                          Case{"\u00C3", "\xC3", false}, Case{"\xC9", "\xE9", false}, Case{"\xC9", "\u00E9", false},
                          Case{"a\xE9", "A\xE9", true}}) {
        // The first check pins the expected answer; the second requires db::EqualsFolded to agree
        // on the same pair.
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(EqualsNoCase(c.a, c.b), db::EqualsFolded(c.a, c.b)) << c.a << " / " << c.b;
    }
}

TEST(TextTest, ContainsNoCaseFoldsByTheSameRule) {
    // FoldedText gives the lowered form ContainsNoCase searches in; markup keeps its characters
    // and a stray byte passes through as it is.
    EXPECT_EQ(FoldedText("Caf\u00C9 \u0178 <BR> \xC3"), "caf\u00E9 \u00FF <br> \xC3");  // a stray byte stays
    EXPECT_TRUE(ContainsNoCase("Mireval Suite", "VAL su"));
    EXPECT_TRUE(ContainsNoCase("DOC.PDF", ".pdf"));
    EXPECT_TRUE(ContainsNoCase("CR\u00C8ME", "cr\u00E8me"));
    // An empty needle is found in any text.
    EXPECT_TRUE(ContainsNoCase("anything", ""));
    EXPECT_FALSE(ContainsNoCase("Mireval", "Bellwood"));
}

// Letters, digits and -._~ pass through. Every other byte, each byte of a multi-byte character
// included, becomes % and two upper-case hex digits. The optional second argument names extra
// characters to keep as they are.
TEST(TextTest, PercentEncodeKeepsTheUnreservedAndTheCharactersAsked) {
    EXPECT_EQ(PercentEncode("Az09-._~"), "Az09-._~");
    EXPECT_EQ(PercentEncode("a b/c%d#e?f"), "a%20b%2Fc%25d%23e%3Ff");
    EXPECT_EQ(PercentEncode("a b/c", "/"), "a%20b/c");
    EXPECT_EQ(PercentEncode("caf\xC3\xA9 & co", "&"), "caf%C3%A9%20&%20co");
    // The string_view keeps the zero byte, which a C string would end at.
    EXPECT_EQ(PercentEncode(std::string_view("a\0b", 3)), "a%00b");
    EXPECT_EQ(PercentEncode(""), "");
}

// max counts bytes before the "..." is added. The cut moves back to the start of a character, so
// "ab" plus a two-byte letter cut at 3 gives "ab...". A first character longer than max leaves
// only the dots.
TEST(TextTest, CutTextEndsAtACharactersStart) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string cut;
    };
    for (const Case& c : {Case{"short", 5, "short"}, Case{"longer", 5, "longe..."}, Case{"", 0, ""},
                          Case{"ab\xC3\xA9", 3, "ab..."},            // not inside the two bytes of a letter
                          Case{"a\xE2\x82\xAC\xE2\x82\xAC", 6, "a\xE2\x82\xAC..."},
                          Case{"\xF0\x9F\x98\x80x", 2, "..."}}) {
        EXPECT_EQ(CutText(c.text, c.max), c.cut) << c.text << " / " << c.max;
    }
}

// Each \r\n pair becomes one line feed and each lone \r becomes one. So "\n\r" gives two line
// feeds, while "\r\n" gives one.
TEST(TextTest, ShownLineBreaksAreLineFeeds) {
    struct Case {
        std::string text;
        std::string shown;
    };
    for (const Case& c : {Case{"one\r\ntwo", "one\ntwo"}, Case{"one\r\rtwo", "one\n\ntwo"},
                          Case{"one\ntwo\r", "one\ntwo\n"}, Case{"\r\n\r\n", "\n\n"},
                          Case{"\n\r", "\n\n"}, Case{"", ""}}) {
        EXPECT_EQ(ShownLineBreaks(c.text), c.shown);
    }
}

}  // namespace
}  // namespace varnel
