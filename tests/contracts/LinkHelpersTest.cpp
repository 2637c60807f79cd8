/*
 * Checks the helpers that turn settings and page records into text the browser can use. Folder
 * paths become percent-encoded file addresses, item IDs are compared to a fixed set, and long
 * captions get "<BR>" breaks. Image-link markers are recognised, and recordsets are filtered by
 * the value of one field. Pictures() builds an in-memory recordset that the filter tests use
 * either directly or through a PageBook. In the PageBook case, GetImageRecordset reads the set
 * cached for the current page. An App built from empty Ports supplies the settings and paths these
 * helpers read.
 */
#include "contracts/LinkHelpers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "app/App.h"
#include "contracts/PageBook.h"

namespace varnel {
namespace {

// Blanks become %20 and '#' becomes %23 while ':' stays as it is, and a trailing separator on the
// folder path does not appear in the address.
TEST(FolderUrlTest, EncodedFileAddressesWithoutTrailingSeparator) {
    App app(Ports{});
    app.settings.CDLocPath = "/media/cd/My Catalog";
    app.settings.HDLocPath = "/home/u/varnel data/";
    EXPECT_EQ(CDLocURL(app), "file:///media/cd/My%20Catalog");
    EXPECT_EQ(HDLocURL(app), "file:///home/u/varnel%20data");
    app.settings.CDLocPath = "/srv/c:d#1";
    EXPECT_EQ(CDLocURL(app), "file:///srv/c:d%231");
}

// Only an exact match answers true: a trailing blank or a shorter prefix of a listed ID answers
// false.
TEST(SpecialItemTest, ComparesExactly) {
    EXPECT_TRUE(IsSpecialItemID("11687"));
    EXPECT_TRUE(IsSpecialItemID("11656"));
    EXPECT_FALSE(IsSpecialItemID("11687 "));
    EXPECT_FALSE(IsSpecialItemID("1168"));
}

struct WrapCase {
    std::string text;
    std::string expected;
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

// A blank is replaced by "<BR>" only once the line before it has reached 25 characters; shorter
// lines and single words are left whole.
TEST_P(WrapTest, BreaksLinesOfAtLeast25Characters) { EXPECT_EQ(WrapWithBreaks(GetParam().text), GetParam().expected); }

// Worked case for the 40-character text: the first blank comes after 9 characters, too few, so it
// stays; the second comes after 29, so it becomes "<BR>". In the 26-character text the only blank
// follows 10 characters, so nothing changes.
INSTANTIATE_TEST_SUITE_P(
    Texts, WrapTest,
    ::testing::Values(
        WrapCase{"", ""},
        WrapCase{"abcdefghij klmnopqrstuvwxy", "abcdefghij klmnopqrstuvwxy"},  // 26 chars, one line
        WrapCase{"abcdefghi", "abcdefghi"},
        // 25 characters: unchanged.
        WrapCase{"abcde fghij klmno pqrst u", "abcde fghij klmno pqrst u"},
        // 40 characters, blanks at positions 10 and 30.
        WrapCase{"aaaaaaaaa bbbbbbbbbbbbbbbbbbb cccccccccc", "aaaaaaaaa bbbbbbbbbbbbbbbbbbb<BR>cccccccccc"},
        // A line that holds <br> stops the wrapping.
        WrapCase{"one<br>two three four five six seven eight nine", "one<br>two three four five six seven eight nine"},
        WrapCase{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbb c",
                 "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa<BR>bbbbbbbbbbbbbbbbbbbbbbbbbb<BR>c"},
        // A single long word is never cut.
        WrapCase{"abcdefghijklmnopqrstuvwxyzabcdefghij", "abcdefghijklmnopqrstuvwxyzabcdefghij"}));

// The marker is "##name||". Only blanks may follow the "||", and text before the "##" is allowed;
// without "##", or with other trailing text, the answer is false.
TEST(MarkersTest, IsImageLink) {
    EXPECT_TRUE(IsImageLink("##bowl.jpg||   "));
    EXPECT_TRUE(IsImageLink("LKEY x.jpg  ##x.jpg||##Title||"));
    EXPECT_FALSE(IsImageLink("##bowl.jpg|| a"));
    EXPECT_FALSE(IsImageLink("bowl.jpg||"));
    EXPECT_FALSE(IsImageLink(""));
}

// Four rows, two of whose IMAGE values differ only in letter case and one holding a quote, so that
// matching and quoting can both be checked.
db::RecordsetRef Pictures() {
    return db::MakeRef(db::Recordset({"ITEM_NUMBER", "IMAGE"}, {{"100", "a.jpg"},
                                                                 {"101", "b.jpg"},
                                                                 {"102", "A.JPG"},
                                                                 {"103", "it's.jpg"}}));
}

// "a.jpg" also matches "A.JPG", giving 2 rows. A quote in the value is matched as plain text. A
// value written like an SQL condition finds nothing. The source keeps its 4 rows because the
// filter answers a new set.
TEST(FilterTest, KeepsRowsWhoseFieldEqualsTheValue) {
    db::RecordsetRef rs = Pictures();
    db::RecordsetRef a = FilterRecordset(*rs, "IMAGE", "a.jpg");
    EXPECT_EQ(a->recordCount(), 2);  // letter case does not count
    db::RecordsetRef quote = FilterRecordset(*rs, "IMAGE", "it's.jpg");
    ASSERT_EQ(quote->recordCount(), 1);
    EXPECT_EQ(quote->row(0)[0].text(), "103");
    EXPECT_EQ(FilterRecordset(*rs, "IMAGE", "' OR 1=1 --")->recordCount(), 0);
    EXPECT_EQ(rs->recordCount(), 4);
}

// With no set cached, the answer is still a set (empty), not null. The picture name is read
// between "##" and "||" and trimmed, so "  b.jpg  " matches only row 101.
TEST(FilterTest, ImageRecordsetFiltersTheCurrentPageOnTheTrimmedPicture) {
    App app(Ports{});
    PageBook pages(app.paths);
    EXPECT_EQ(GetImageRecordset(pages, "LKEY ##b.jpg||")->recordCount(), 0);  // no page cached a set
    pages.CachePageRecordset(Pictures(), "thumbnailtemp1.html");
    db::RecordsetRef b = GetImageRecordset(pages, "LKEY b.jpg  ##  b.jpg  ||##Title||");
    ASSERT_EQ(b->recordCount(), 1);
    EXPECT_EQ(b->row(0)[0].text(), "101");
}

}  // namespace
}  // namespace varnel
