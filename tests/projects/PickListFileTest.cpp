// The pick-list file: what the reader takes from odd and old files, the exact
// lines the writer makes, and what reading finds on the disk.
#include "projects/PickListFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/support/TempDir.h"

namespace varnel {
namespace {

using Cells = std::array<std::string, kPickListColumns>;

// Keeps only the cell arrays of the parsed rows, so each case is checked on its five cells in
// column order.
std::vector<Cells> CellsOf(const std::vector<PickListRow>& rows) {
    std::vector<Cells> out;
    for (const PickListRow& r : rows) out.push_back(r.cells);
    return out;
}

// One file to parse: `name` becomes the test's suffix, `bytes` is the whole file, and `rows` lists
// the expected cells in file order. The first cell is the number taken from the key, then type,
// part, description and quantity.
struct ParseCase {
    const char* name;
    std::string bytes;
    std::vector<Cells> rows;
};

class ParsePickListTest : public ::testing::TestWithParam<ParseCase> {};

// Each case parses its bytes and compares every row's cells, in order, with the expected list.
TEST_P(ParsePickListTest, ReadsTheRows) {
    EXPECT_EQ(CellsOf(ParsePickList(GetParam().bytes)), GetParam().rows);
}

// Rows keep file order, not number order, as "Odd" shows with 3, 7, 5, 9, 11, 4. Section headers
// do not limit where items are read, so an item under [PickListInfo] still counts. The key is
// matched in any case, and blanks around key and value are trimmed. Too few fields are filled with
// "", extra fields are dropped, and lines without "=", other keys and an empty value make no row.
// CR, LF and CRLF all end a line, and an unended last line still counts. In "Numbers", Item40000
// is the fifth row, so it becomes 5.
INSTANTIATE_TEST_SUITE_P(
    Files, ParsePickListTest,
    ::testing::Values(
        ParseCase{"Normal",
                  "[PickList]\r\nApp=Varnel CD\r\n[Items]\r\nItem1=Toilets\tK-100\tFlush valve\t2\r\n"
                  "Item2=Baths\tB-7\tDrain\t1\r\nItem3=Bidets\tBD-1\tSeat\t4\r\n[PickListInfo]\r\n"
                  "LastUpdate=12/14/26\r\n",
                  {{"1", "Toilets", "K-100", "Flush valve", "2"},
                   {"2", "Baths", "B-7", "Drain", "1"},
                   {"3", "Bidets", "BD-1", "Seat", "4"}}},
        // Numbers 3 and 7, a lower-case key, an item under [PickListInfo], an
        // empty value, other keys, a line without "=", two and six fields, a
        // value beginning with TAB, blanks around key and value.
        ParseCase{"Odd",
                  "[PickList]\r\nApp=Varnel CD\r\n[Items]\r\nItem3=Toilets\tK-3\tValve\t1\r\nItemX=\r\n"
                  "Title=x\r\nno equals sign here\r\nItem7=Baths\tB-7\r\nitem5=Vanities\ta\tb\tc\td\te\r\n"
                  "Item9=\tP-9\tNo type\t1\r\n  iTeM 11  =  Bidets\tBD\tSeat\t2  \r\n[PickListInfo]\r\n"
                  "LastUpdate=1/1/00\r\nItem4=Jetwall\tJ-4\tJet\t3\r\n",
                  {{"3", "Toilets", "K-3", "Valve", "1"},
                   {"7", "Baths", "B-7", "", ""},
                   {"5", "Vanities", "a", "b", "c"},
                   {"9", "", "P-9", "No type", "1"},
                   {"11", "Bidets", "BD", "Seat", "2"},
                   {"4", "Jetwall", "J-4", "Jet", "3"}}},
        ParseCase{"LineFeeds", "[Items]\nItem1=Toilets\tK\tD\t1\nItem2=Baths\tB\tE\t2\n",
                  {{"1", "Toilets", "K", "D", "1"}, {"2", "Baths", "B", "E", "2"}}},
        ParseCase{"CarriageReturns", "[Items]\rItem1=Toilets\tK\tD\t1\rItem2=Baths\tB\tE\t2",
                  {{"1", "Toilets", "K", "D", "1"}, {"2", "Baths", "B", "E", "2"}}},
        ParseCase{"Windows1252", "Item1=Baths\tCaf\xE9\t\x93Quiet\x94 \x80 5\t1\r\n",
                  {{"1", "Baths", "Caf\xC3\xA9", "\xE2\x80\x9CQuiet\xE2\x80\x9D \xE2\x82\xAC 5", "1"}}},
        ParseCase{"Utf8WithMark", "\xEF\xBB\xBFItem1=Baths\tCaf\xC3\xA9\tD\t1\r\n",
                  {{"1", "Baths", "Caf\xC3\xA9", "D", "1"}}},
        // Numbers as the old reader took them: halves to even, blanks inside
        // ignored, none is 0; one out of range takes the row's place.
        ParseCase{"Numbers",
                  "Item2.5=A\r\nItem3.5=B\r\nItem=C\r\nItem 1 2=D\r\nItem40000=E\r\nItem-3=F\r\nItem7abc=G\r\n",
                  {{"2", "A", "", "", ""},
                   {"4", "B", "", "", ""},
                   {"0", "C", "", "", ""},
                   {"12", "D", "", "", ""},
                   {"5", "E", "", "", ""},
                   {"-3", "F", "", "", ""},
                   {"7", "G", "", "", ""}}},
        ParseCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds a row from its five cells in column order.
PickListRow Row(std::string number, std::string type, std::string part, std::string description,
                std::string quantity) {
    return PickListRow{{std::move(number), std::move(type), std::move(part), std::move(description),
                        std::move(quantity)}};
}

// The item number written is the row's place in the list, not its number cell: the first row,
// numbered 3, becomes Item1 and the third becomes Item3. Rows whose type is blank, even when it is
// only spaces, are left out. Each TAB, CR or LF inside a cell becomes one space, so "Drain\r\nkit"
// gives two spaces. The date given goes into LastUpdate.
TEST(FormatPickListTest, WritesTheExactLinesSkippingRowsWithoutAPart) {
    const std::vector<PickListRow> rows = {
        Row("3", "Toilets", "K-100", "Flush valve", "2"),
        Row("7", "  ", "P-9", "No type", "1"),
        Row("3", "Baths", "B\t7", "Drain\r\nkit", "1"),
        Row("4", "", "", "", ""),
    };
    EXPECT_EQ(FormatPickList(rows, "12/14/26"),
              "[PickList]\r\nApp=Varnel CD\r\n[Items]\r\n"
              "Item1=Toilets\tK-100\tFlush valve\t2\r\n"
              "Item3=Baths\tB 7\tDrain  kit\t1\r\n"
              "[PickListInfo]\r\nLastUpdate=12/14/26\r\n");
}

// Row i has number i and sits at place i, so the written Item numbers match and the whole rows,
// UTF-8 text and "&" included, compare equal after reading.
TEST(FormatPickListTest, TwoHundredItemsComeBackAsTheyWere) {
    std::vector<PickListRow> rows;
    for (int i = 1; i <= 200; ++i)
        rows.push_back(Row(std::to_string(i), i % 2 ? "Toilets" : "Glass Showers & Doors", "P-" + std::to_string(i),
                           "Part \xC3\xA9 number " + std::to_string(i * 7), std::to_string(i)));
    EXPECT_EQ(ParsePickList(FormatPickList(rows, "1/2/27")), rows);
}

// Up to 99999 with at most two places counts, and trailing zeros past them do not, as "3.250"
// shows. "1.255" is out of range rather than not numeric, and so are zero, any negative (even
// "-0") and a run of digits too long. Blanks around the number, a leading "+", leading zeros and a
// bare leading or trailing dot are taken. Exponents, commas, inner blanks, currency signs and a
// lone dot or sign are not numeric.
TEST(CheckQuantityTest, TakesNumbersFromAHundredthTo99999WithTwoDecimals) {
    using Q = QuantityCheck;
    const std::pair<const char*, Q> cases[] = {
        {"1", Q::Accepted},        {" 12 ", Q::Accepted},     {"99999", Q::Accepted},      {"007", Q::Accepted},
        {"1.5", Q::Accepted},      {"0.01", Q::Accepted},     {".5", Q::Accepted},         {"2.", Q::Accepted},
        {"3.250", Q::Accepted},    {"99999.00", Q::Accepted}, {"+4", Q::Accepted},         {"000099999", Q::Accepted},
        {"0", Q::OutOfRange},      {"0.00", Q::OutOfRange},   {"0.001", Q::OutOfRange},    {"1.255", Q::OutOfRange},
        {"-2", Q::OutOfRange},     {"-0", Q::OutOfRange},     {"100000", Q::OutOfRange},   {"99999.01", Q::OutOfRange},
        {"12345678901234567890", Q::OutOfRange},
        {"abc", Q::NotNumeric},    {"", Q::NotNumeric},       {"  ", Q::NotNumeric},       {".", Q::NotNumeric},
        {"1e3", Q::NotNumeric},    {"1 2", Q::NotNumeric},    {"1.2.3", Q::NotNumeric},    {"1,000", Q::NotNumeric},
        {"-", Q::NotNumeric},      {"$5", Q::NotNumeric},
    };
    // The text is streamed into each failure so the failing case can be told apart.
    for (const auto& [text, expected] : cases) EXPECT_EQ(CheckQuantity(text), expected) << text;
}

// The three states come from one path changing from absent, to an empty file, to a file with one
// item, to a folder. PickListFileExists is true only while a regular file is there.
TEST(ReadPickListFileTest, TellsMissingReadAndUnreadableFilesApart) {
    TempDir dir;
    const std::string path = dir.path() + "/PickList.prj";
    EXPECT_EQ(ReadPickListFile(path).state, PickListFileRead::State::Missing);
    EXPECT_FALSE(PickListFileExists(path));

    dir.write("PickList.prj", "");
    // An empty file is Read, not Missing, and gives no rows.
    EXPECT_EQ(ReadPickListFile(path).state, PickListFileRead::State::Read);
    EXPECT_TRUE(PickListFileExists(path));  // length 0 counts

    dir.write("PickList.prj", "Item1=Baths\tB\tD\t1\r\n");
    const PickListFileRead read = ReadPickListFile(path);
    EXPECT_EQ(read.state, PickListFileRead::State::Read);
    ASSERT_EQ(read.rows.size(), 1u);

    std::filesystem::remove(path);
    dir.mkdir("PickList.prj");  // tests run as root: a folder is what cannot be read
    const PickListFileRead folder = ReadPickListFile(path);
    EXPECT_EQ(folder.state, PickListFileRead::State::Unreadable);
    // An Unreadable result carries an error.
    EXPECT_TRUE(folder.error);
    EXPECT_FALSE(PickListFileExists(path));
}

// Links are followed only to files of the list's own folder, and no file is
// read past the largest a list can be.
TEST(ReadPickListFileTest, LinksOutOfTheFolderAndOversizedFilesAreUnreadable) {
    // One line that parses to exactly one row, so each Read case must give one row.
    const std::string items = "Item1=Baths\tB\tD\t1\r\n";
    struct Case {
        const char* what;
        std::function<void(TempDir& dir, TempDir& elsewhere, const std::string& path)> make;
        PickListFileRead::State state;
        std::string why;
    };
    const auto link = [](const std::string& target, const std::string& path) {
        std::filesystem::create_symlink(target, path);
    };
    // The reason for an oversized file is the standard message of errc::file_too_large, compared
    // as text with Why().
    const std::string tooLarge = std::make_error_code(std::errc::file_too_large).message();
    const Case cases[] = {
        {"a link to a file beside it",
         [&](TempDir& dir, TempDir&, const std::string& path) { link(dir.write("real.prj", items), path); },
         PickListFileRead::State::Read, ""},
        {"a relative link that comes back in",
         [&](TempDir& dir, TempDir&, const std::string& path) {
             dir.write("real.prj", items);
             // The link text leaves the folder and comes back by its own name, so the check works
             // on where the link resolves, not on how it is written.
             link("../" + std::filesystem::path(dir.path()).filename().string() + "/real.prj", path);
         },
         PickListFileRead::State::Read, ""},
        {"a link to a file elsewhere",
         [&](TempDir&, TempDir& elsewhere, const std::string& path) { link(elsewhere.write("secret", items), path); },
         PickListFileRead::State::Unreadable, "it is a link that leads outside its folder"},
        {"a link that leads nowhere",
         [&](TempDir& dir, TempDir&, const std::string& path) { link(dir.path() + "/none", path); },
         PickListFileRead::State::Unreadable, std::make_error_code(std::errc::no_such_file_or_directory).message()},
        {"a link to a folder beside it",
         [&](TempDir& dir, TempDir&, const std::string& path) { link(dir.mkdir("sub"), path); },
         PickListFileRead::State::Unreadable, std::make_error_code(std::errc::is_a_directory).message()},
        {"a file of the largest size",
         [&](TempDir& dir, TempDir&, const std::string&) {
             // Exactly kLargestPickListFile bytes are still read. The padding spaces form a last
             // line with no "=", so the row count stays at one.
             dir.write("PickList.prj", items + std::string(kLargestPickListFile - items.size(), ' '));
         },
         PickListFileRead::State::Read, ""},
        {"a file one byte larger",
         [&](TempDir& dir, TempDir&, const std::string&) {
             // One byte more is refused before parsing, with the file-too-large reason.
             dir.write("PickList.prj", items + std::string(kLargestPickListFile + 1 - items.size(), ' '));
         },
         PickListFileRead::State::Unreadable, tooLarge},
    };
    for (const Case& c : cases) {
        // Fresh folders for each case, so a link or file from one case cannot affect the next.
        TempDir dir, elsewhere;
        const std::string path = dir.path() + "/PickList.prj";
        c.make(dir, elsewhere, path);
        const PickListFileRead read = ReadPickListFile(path);
        EXPECT_EQ(read.state, c.state) << c.what;
        // An Unreadable result never holds rows.
        EXPECT_EQ(read.rows.size(), c.state == PickListFileRead::State::Read ? 1u : 0u) << c.what;
        if (c.state == PickListFileRead::State::Unreadable) {
            EXPECT_EQ(read.Why(), c.why) << c.what;
        }
    }
}

// A list holds at most kMostPickListItems items: a file of more is not read,
// and the reason names the limit. Files of short lines come far below the
// size bound with more than a million items.
TEST(ReadPickListFileTest, AFileOfMoreItemsThanAListHoldsIsUnreadable) {
    TempDir dir;
    const std::string path = dir.path() + "/PickList.prj";
    // Each "Item=B\n" is 7 bytes and parses to a row numbered 0, so row numbers play no part in
    // the limit.
    const auto items = [](std::size_t n) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i) text += "Item=B\n";
        return text;
    };
    dir.write("PickList.prj", items(kMostPickListItems));
    PickListFileRead read = ReadPickListFile(path);
    EXPECT_EQ(read.state, PickListFileRead::State::Read);
    EXPECT_EQ(read.rows.size(), kMostPickListItems);

    for (const std::size_t n : {kMostPickListItems + 1, std::size_t{1300000}}) {
        dir.write("PickList.prj", items(n));
        // At 1,300,000 items the file is 9,100,000 bytes. This assert makes sure the refusal comes
        // from the item count, not from the size bound.
        ASSERT_LT(std::filesystem::file_size(path), kLargestPickListFile);
        read = ReadPickListFile(path);
        EXPECT_EQ(read.state, PickListFileRead::State::Unreadable) << n;
        EXPECT_TRUE(read.rows.empty()) << n;
        // The reason states the limit as 32,767 with a thousands comma.
        EXPECT_EQ(read.Why(), "it holds more than 32,767 items, the most a pick list holds") << n;
    }
}

TEST(KeptFileNameTest, FindsAFreeNameBesideTheFile) {
    TempDir dir;
    const std::string path = dir.path() + "/PickList.prj";
    // With no .bak beside the file, ".bak" is answered first.
    EXPECT_EQ(KeptFileName(path), path + ".bak");
    dir.write("PickList.prj.bak");
    // Once ".bak" is taken, the next name tried is ".bak2".
    EXPECT_EQ(KeptFileName(path), path + ".bak2");
}

}  // namespace
}  // namespace varnel
