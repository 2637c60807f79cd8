// The thumbnail grid on result sets of its own: the order of picture, caption and spacer rows,
// runs of products sharing a picture, links, descriptions, group rows and missing fields.
#include <regex>
#include <sstream>

#include "pages/ThumbnailGrid.h"
#include "tests/pages/PagesFixture.h"

namespace varnel {
namespace {

// One row of a result set; nullptr stands for Null.
struct Row {
    const char* number;
    const char* image;
    const char* title1 = nullptr;
    const char* title2 = nullptr;
    const char* desc = nullptr;
    const char* dims = nullptr;
    // Rows default to the type "Root/Var". Cases that need a group row pass "Group", which the
    // SKEY grids leave out and a GKEY grid shows.
    const char* type = "Root/Var";
};

// Maps a null pointer to the default db::Value, which stands for Null. An absent field and an
// empty string "" therefore stay distinct, and the description cases depend on that.
db::Value V(const char* s) { return s ? db::Value(s) : db::Value(); }

// Builds a recordset whose seven columns follow the order of Row's fields. A field's place in Row
// decides the column name its value appears under.
db::Recordset Set(const std::vector<Row>& rows) {
    std::vector<std::vector<db::Value>> values;
    for (const Row& r : rows)
        values.push_back({V(r.number), V(r.image), V(r.title1), V(r.title2), V(r.desc), V(r.dims), V(r.type)});
    return db::Recordset({"ITEM_NUMBER", "IMAGE", "TITLE_1", "TITLE_2", "THUMBNAIL_DESC", "DIMENSIONS", "ITEM_TYPE"},
                         std::move(values));
}

// Reverses HTML attribute escaping so that expected link and picture tokens can be written as
// plain text. "&amp;" is replaced last, so "&amp;lt;" becomes "&lt;" and not "<".
std::string Unescape(std::string s) {
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"&quot;", "\""}, {"&#39;", "'"}, {"&lt;", "<"},
                                   {"&gt;", ">"}, {"&amp;", "&"}}) {
        // The search resumes at p + to.size(), after the text just inserted, so the same pass
        // never scans a replacement again.
        for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
            s.replace(p, from.size(), to);
    }
    return s;
}

// The grid as one token per line: "<tr>", "</tr>", "P <link> <src>" for a picture cell (link
// "-" when it has none), "C <number>|<description>" for a large caption, "R <description>|<n>
// <link>" for a run's caption, "B <description>" for a small caption, "S" for a spacer.
// Every line must end with CR LF.
std::vector<std::string> Shape(const std::string& grid) {
    // The anchor is optional in the picture pattern. When group 1 does not match, the token shows
    // "-" for the link, as for a row without a number.
    static const std::regex picture(
        R"re(<td width=25% valign="bottom" align="center" >(?:<a href="([^"]*)">)?<img src="([^"]*)" border = "0" >(?:</a>)?</td>)re");
    static const std::regex single(
        R"re(<td width=25% valign="top" align="center" style="padding-left: 4px; padding-right: 4px" ><font face="Arial"><small><small>(.*)</small></small><br><small><small>(.*)</small></small></font></td>)re");
    static const std::regex run(
        R"re(<td width=25% valign="top" align="center" style="padding-left: 4px; padding-right: 4px" ><font face="Arial"><small><small>(.*)</small></small></font><br><a href="([^"]*)"><small><small>(\d+) Available Options</small></small></a></font></td>)re");
    static const std::regex small(R"re(<td width=25% valign="top" align="center" ><font face="Arial"><big>(.*)</big></font></td>)re");
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < grid.size()) {
        const std::size_t end = grid.find("\r\n", at);
        // Text after the last CR LF becomes a "NO CRLF:" token, so a missing line ending fails the
        // comparison instead of vanishing.
        if (end == std::string::npos) {
            out.push_back("NO CRLF: " + grid.substr(at));
            break;
        }
        const std::string line = grid.substr(at, end - at);
        at = end + 2;
        std::smatch m;
        if (line == "<tr>" || line == "</tr>") out.push_back(line);
        else if (std::regex_match(line, m, picture))
            out.push_back("P " + (m[1].matched ? Unescape(m[1]) : std::string("-")) + " " + Unescape(m[2]));
        else if (std::regex_match(line, m, run)) out.push_back("R " + std::string(m[1]) + "|" + std::string(m[3]) + " " + Unescape(m[2]));
        else if (std::regex_match(line, m, single)) out.push_back("C " + std::string(m[1]) + "|" + std::string(m[2]));
        else if (std::regex_match(line, m, small)) out.push_back("B " + std::string(m[1]));
        else if (line == R"(<td width=25% valign="bottom" align="center" height="20" ></td>)") out.push_back("S");
        else out.push_back("?? " + line);
    }
    return out;
}

// Joins the expected pieces in the order given, so a shape reads top to bottom like the table.
std::vector<std::string> Tokens(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
std::vector<std::string> Repeat(const std::string& t, int n) { return std::vector<std::string>(n, t); }
// kOpen starts the first row, kBreak ends one row and opens the next, and kClose ends the last
// row. Every expected shape is built from these three and the cell tokens.
const std::vector<std::string> kOpen = {"<tr>"};
const std::vector<std::string> kBreak = {"</tr>", "<tr>"};
const std::vector<std::string> kClose = {"</tr>"};

// The long title stays whole in the five-singles case but is split at <BR> in the two-singles
// case. The cases pin down that behaviour through kWrapped.
constexpr const char* kLong = "Elongated One-Piece Toilet with Concealed Trapway";  // 49 characters
constexpr const char* kWrapped = "Elongated One-Piece Toilet<BR>with Concealed Trapway";

struct GridCase {
    const char* name;
    std::vector<Row> rows;
    ThumbnailGridOptions options;
    std::vector<std::string> shape;
};

// More than three columns take the tpimages folder and fewer take tgimages. For example,
// Options("ZKEY", 2) gives tgimages, which matches the picture tokens of the two-column cases.
ThumbnailGridOptions Options(const char* key = "SKEY", int columns = 4, const char* category = "") {
    ThumbnailGridOptions o;
    o.linkKey = key;
    o.columns = columns;
    o.pictureFolder = columns > 3 ? "tpimages" : "tgimages";
    o.category = category;
    return o;
}

class GridTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridTest, Shape) {
    db::Recordset rs = Set(GetParam().rows);
    const std::string grid = BuildThumbnailTable(rs, GetParam().options);
    EXPECT_THAT(Shape(grid), ElementsAreArray(GetParam().shape)) << grid;
    // The grid must read the recordset to its end. This is checked after every case, the empty one
    // included.
    EXPECT_TRUE(rs.eof());
}

// Builds n singles numbered 3401 upward, each with its own picture V34xx.jpg, and only the last
// one gets lastTitle. n must be at most 8, the size of both arrays.
std::vector<Row> Singles(int n, const char* lastTitle = "Toilet") {
    std::vector<Row> rows;
    static const char* numbers[] = {"3401", "3402", "3403", "3404", "3405", "3406", "3407", "3408"};
    static const char* images[] = {"V3401.jpg", "V3402.jpg", "V3403.jpg", "V3404.jpg",
                                   "V3405.jpg", "V3406.jpg", "V3407.jpg", "V3408.jpg"};
    for (int i = 0; i < n; ++i) rows.push_back({numbers[i], images[i], i == n - 1 ? lastTitle : "Toilet"});
    return rows;
}

// The expected link is the key and the number joined by an escaped blank. For example,
// SinglePictures(2, 2) gives "P SKEY%203402 tpimages/V3402.jpg". The number is built by appending
// one digit, so i stays within 1 to 9.
std::vector<std::string> SinglePictures(int from, int to, const char* key = "SKEY") {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i)
        out.push_back(std::string("P ") + key + "%20340" + std::to_string(i) + " tpimages/V340" + std::to_string(i) + ".jpg");
    return out;
}
// Captions show the number with a "V-" prefix, and only the last caption of the range carries
// last. For example, SingleCaptions(5, 5, kLong) yields "C V-3405|" followed by kLong.
std::vector<std::string> SingleCaptions(int from, int to, const std::string& last = "Toilet") {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back("C V-340" + std::to_string(i) + "|" + (i == to ? last : "Toilet"));
    return out;
}

// This is the link of the run of three V2205.jpg rows in four columns. It is LKEY and the picture,
// then the picture, the first title, the category and ProdCatPresent, each as a ## field closed by
// ||.
const std::string kLavRun = "LKEY V2205.jpg  ##V2205.jpg||##Mireval||##LAVATORIES||ProdCatPresent||";
// The first three rows share V2205.jpg and form one run, while the fourth has its own picture and
// stays a single. Only the first row carries a description and dimensions, and those make up the
// run's caption.
std::vector<Row> LavatoryRun() {
    return {{"2205-1", "V2205.jpg", "Mireval", "Lavatory", "Oval", "20 x 17"},
            {"2205-4", "V2205.jpg", "Mireval", "Lavatory 4\"", nullptr, nullptr},
            {"2205-8", "V2205.jpg", "Mireval", "Lavatory 8\"", nullptr, nullptr},
            {"2206", "V2206.jpg", "Larkspur", nullptr, nullptr, nullptr}};
}

// Each helper takes the options by value and changes one or two fields, so the helpers can be
// nested around Options().
ThumbnailGridOptions WithOption(ThumbnailGridOptions o, const char* option) {
    o.optionArgument = option;
    return o;
}
ThumbnailGridOptions WithSuffix(ThumbnailGridOptions o, const char* suffix, const char* group = "") {
    o.listSuffix = suffix;
    o.groupId = group;
    return o;
}
ThumbnailGridOptions WithFallback(ThumbnailGridOptions o, const char* fallback) {
    o.fallbackCategory = fallback;
    return o;
}

// The cases expect an empty row between a picture row filled to the column count and its captions
// (four of four, two of two), and an empty table is just that empty row. In two columns, captions
// are the small B kind without a number, and a run links its picture as LKEY%20<picture> instead
// of the full list argument. An empty first title becomes five blanks, and group rows inside a run
// are not counted. Runs of the same picture separated by another row, and rows without a picture,
// each keep their own cell.
INSTANTIATE_TEST_SUITE_P(
    Grids, GridTest,
    ::testing::Values(
        GridCase{"NoRows", {}, Options(), Tokens({kOpen, kBreak, kClose})},
        GridCase{"FiveSinglesInFourColumnsWrapNothing",
                 Singles(5, kLong),
                 Options(),
                 Tokens({kOpen, SinglePictures(1, 4), kBreak, SingleCaptions(1, 4), kBreak, Repeat("S", 4), kBreak,
                         SinglePictures(5, 5), kBreak, SingleCaptions(5, 5, kLong), kClose})},
        GridCase{"ExactlyFourLeaveAnEmptyRowBeforeTheCaptions",
                 Singles(4),
                 Options(),
                 Tokens({kOpen, SinglePictures(1, 4), kBreak, kBreak, SingleCaptions(1, 4), kClose})},
        GridCase{"TwoSinglesAreWrapped", Singles(2, kLong), Options(),
                 Tokens({kOpen, SinglePictures(1, 2), kBreak, SingleCaptions(1, 2, kWrapped), kClose})},
        GridCase{"EightSinglesFillTwoRows",
                 Singles(8),
                 Options("TKEY"),
                 Tokens({kOpen, SinglePictures(1, 4, "TKEY"), kBreak, SingleCaptions(1, 4), kBreak, Repeat("S", 4),
                         kBreak, SinglePictures(5, 8, "TKEY"), kBreak, kBreak, SingleCaptions(5, 8), kClose})},
        GridCase{"ARunOfThreeIsOneCellWithItsOptions",
                 LavatoryRun(),
                 Options("SKEY", 4, "LAVATORIES"),
                 Tokens({kOpen, {"P " + kLavRun + " tpimages/V2205.jpg", "P SKEY%202206 tpimages/V2206.jpg"}, kBreak,
                         {"R Mireval Lavatory Oval<br>20 x 17|3 " + kLavRun, "C V-2206|Larkspur"}, kClose})},
        GridCase{"TheSameRunInTwoColumnsLinksTheListFromThePicture",
                 LavatoryRun(),
                 Options("ZKEY", 2, "LAVATORIES"),
                 Tokens({kOpen, {"P LKEY%20V2205.jpg tgimages/V2205.jpg", "P ZKEY%202206 tgimages/V2206.jpg"}, kBreak,
                         kBreak, {"B Mireval Lavatory Oval<br>20 x 17", "B Larkspur"}, kClose})},
        GridCase{"AnOptionArgumentMakesTheSmallRunLinkAnNKey",
                 LavatoryRun(),
                 WithOption(Options("GKEY", 2), "NOTPRODSEL"),
                 Tokens({kOpen,
                         {"P NKEY%20V2205.jpg,NOTPRODSEL tgimages/V2205.jpg", "P GKEY%202206 tgimages/V2206.jpg"},
                         kBreak, kBreak, {"B Mireval Lavatory Oval<br>20 x 17", "B Larkspur"}, kClose})},
        GridCase{"AnEmptyFirstTitleIsFiveBlanksAndTheSuffixIsTrimmed",
                 {{"1", "a.jpg", "", "X"}, {"2", "a.jpg", "Y"}},
                 WithSuffix(Options(), " NOIMAGENEC "),
                 Tokens({kOpen, {"P LKEY a.jpg  ##a.jpg||##     ||$$$NOIMAGENEC@@@|| tpimages/a.jpg"}, kBreak,
                         {"R  X|2 LKEY a.jpg  ##a.jpg||##     ||$$$NOIMAGENEC@@@||"}, kClose})},
        GridCase{"TheFallBackCategoryAndTheGroupIdJoinTheListArgument",
                 {{"1", "a.jpg", "T"}, {"2", "a.jpg", "T"}},
                 WithSuffix(WithFallback(Options("GKEY"), "TOILETS"), "MIREVAL", "77"),
                 Tokens({kOpen,
                         {"P LKEY a.jpg  ##a.jpg||##T||##TOILETS||ProdCatPresent||##GID=77||$$$MIREVAL@@@|| "
                          "tpimages/a.jpg"},
                         kBreak, {"R T|2 LKEY a.jpg  ##a.jpg||##T||##TOILETS||ProdCatPresent||##GID=77||$$$MIREVAL@@@||"},
                         kClose})},
        GridCase{"GroupRowsAreLeftOutOfSkeyGridsWhereverTheyStand",
                 {{"G1", "g1.jpg", "Suite", nullptr, nullptr, nullptr, "Group"},
                  {"1", "a.jpg", "A"},
                  {"G2", "g2.jpg", "Suite", nullptr, nullptr, nullptr, "Group"},
                  {"G3", "g3.jpg", "Suite", nullptr, nullptr, nullptr, "Group"},
                  {"2", "b.jpg", "B"},
                  {"G4", "g4.jpg", "Suite", nullptr, nullptr, nullptr, "Group"}},
                 Options(),
                 Tokens({kOpen, {"P SKEY%201 tpimages/a.jpg", "P SKEY%202 tpimages/b.jpg"}, kBreak, {"C V-1|A", "C V-2|B"},
                         kClose})},
        GridCase{"AGroupRowInsideARunIsNotCounted",
                 {{"1", "a.jpg", "A"},
                  {"G", "a.jpg", "Suite", nullptr, nullptr, nullptr, "Group"},
                  {"2", "a.jpg", "A"}},
                 Options(),
                 Tokens({kOpen, {"P LKEY a.jpg  ##a.jpg||##A|| tpimages/a.jpg"}, kBreak,
                         {"R A|2 LKEY a.jpg  ##a.jpg||##A||"}, kClose})},
        GridCase{"OtherKeysShowGroupRows",
                 {{"G1", "g1.jpg", "Suite", nullptr, nullptr, nullptr, "Group"}},
                 Options("GKEY"),
                 Tokens({kOpen, {"P GKEY%20G1 tpimages/g1.jpg"}, kBreak, {"C V-G1|Suite"}, kClose})},
        GridCase{"RunsOfOnePictureApartKeepTheirOwnLinks",
                 {{"7101", "a.jpg", "First"}, {"71012", "a.jpg", "First"}, {"7102", "b.jpg", "Other"},
                  {"7103", "a.jpg", "Second"}, {"7104", "a.jpg", "Second"}},
                 Options(),
                 Tokens({kOpen,
                         {"P LKEY a.jpg  ##a.jpg||##First|| tpimages/a.jpg", "P SKEY%207102 tpimages/b.jpg",
                          "P LKEY a.jpg  ##a.jpg||##Second|| tpimages/a.jpg"},
                         kBreak,
                         {"R First|2 LKEY a.jpg  ##a.jpg||##First||", "C V-7102|Other",
                          "R Second|2 LKEY a.jpg  ##a.jpg||##Second||"},
                         kClose})},
        GridCase{"ARowWithoutNumberShowsNoOtherProductsNumber",
                 {{"1", "a.jpg", "A"}, {"2", "b.jpg", "B"}, {"3", "c.jpg", "C"}, {"4", "d.jpg", "D"},
                  {nullptr, "e.jpg", "E"}},
                 Options(),
                 Tokens({kOpen,
                         {"P SKEY%201 tpimages/a.jpg", "P SKEY%202 tpimages/b.jpg", "P SKEY%203 tpimages/c.jpg",
                          "P SKEY%204 tpimages/d.jpg"},
                         kBreak, {"C V-1|A", "C V-2|B", "C V-3|C", "C V-4|D"}, kBreak, Repeat("S", 4), kBreak,
                         {"P - tpimages/e.jpg"}, kBreak, {"C |E"}, kClose})},
        GridCase{"RowsWithoutPictureAreCellsOfTheirOwn",
                 {{"1", nullptr, "A"}, {"2", nullptr, "B"}},
                 Options(),
                 Tokens({kOpen, {"P SKEY%201 images/nopicture.gif", "P SKEY%202 images/nopicture.gif"}, kBreak,
                         {"C V-1|A", "C V-2|B"}, kClose})},
        GridCase{"QuotesInLinksAreEscapedForTheAttribute",
                 {{"1", "a b&c.jpg", "Say \"A\""}, {"2", "a b&c.jpg", "X"}},
                 Options(),
                 Tokens({kOpen, {"P LKEY a b&c.jpg  ##a b&c.jpg||##Say \"A\"|| tpimages/a%20b%26c.jpg"}, kBreak,
                         {"R Say \"A\"|2 LKEY a b&c.jpg  ##a b&c.jpg||##Say \"A\"||"}, kClose})}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

// Pins the exact bytes of a two-cell grid: the CR LF endings, the attribute spacing such as border
// = "0", and the run's link used on both its picture and its options count. Shape only checks
// these line by line.
TEST(GridCellTest, TheCellsAreWrittenAsTheCataloguePagesExpect) {
    db::Recordset rs = Set(LavatoryRun());
    const std::string grid = BuildThumbnailTable(rs, Options("SKEY", 4, "LAVATORIES"));
    const std::string run = "LKEY V2205.jpg  ##V2205.jpg||##Mireval||##LAVATORIES||ProdCatPresent||";
    EXPECT_EQ(grid,
              "<tr>\r\n"
              "<td width=25% valign=\"bottom\" align=\"center\" ><a href=\"" + run +
                  "\"><img src=\"tpimages/V2205.jpg\" border = \"0\" ></a></td>\r\n"
                  "<td width=25% valign=\"bottom\" align=\"center\" ><a href=\"SKEY%202206\"><img "
                  "src=\"tpimages/V2206.jpg\" border = \"0\" ></a></td>\r\n"
                  "</tr>\r\n<tr>\r\n"
                  "<td width=25% valign=\"top\" align=\"center\" style=\"padding-left: 4px; padding-right: 4px\" "
                  "><font face=\"Arial\"><small><small>Mireval Lavatory Oval<br>20 x 17</small></small></font><br><a "
                  "href=\"" + run + "\"><small><small>3 Available Options</small></small></a></font></td>\r\n"
                  "<td width=25% valign=\"top\" align=\"center\" style=\"padding-left: 4px; padding-right: 4px\" "
                  "><font face=\"Arial\"><small><small>V-2206</small></small><br><small><small>Larkspur</small></small>"
                  "</font></td>\r\n"
                  "</tr>\r\n");
}

struct DescriptionCase {
    const char *t1, *t2, *desc, *dims, *expected;
};

class DescriptionTest : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(DescriptionTest, TitlesDescriptionAndDimensions) {
    const DescriptionCase& c = GetParam();
    // Each field goes through V, so nullptr in a case means Null and "" means an empty string.
    EXPECT_EQ(ThumbnailDescription(V(c.t1), V(c.t2), V(c.desc), V(c.dims)), c.expected);
}

// Equal titles appear once, and a Null title adds no blank. Dimensions follow a <br> even when
// nothing comes before them. Empty strings still produce the blank and the <br>, giving " <br>",
// while all Null gives "".
INSTANTIATE_TEST_SUITE_P(Captions, DescriptionTest,
                         ::testing::Values(DescriptionCase{"A", "A", "B", "D", "A B<br>D"},
                                           DescriptionCase{"A", nullptr, "B", "D", "A B<br>D"},
                                           DescriptionCase{nullptr, "A", "B", "D", "A B<br>D"},
                                           DescriptionCase{"A", "C", nullptr, nullptr, "A C"},
                                           DescriptionCase{nullptr, nullptr, nullptr, "D", "<br>D"},
                                           DescriptionCase{"", "", "", "", " <br>"},
                                           DescriptionCase{nullptr, nullptr, nullptr, nullptr, ""}));

}  // namespace
}  // namespace varnel
