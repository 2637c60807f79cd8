/*
 * Tests the project report builder against a table of layouts. Each case gives one project's
 * lines. The test checks the sheet's text from row 14 down, the last row, the print range and the
 * project name in the head. Product and Accessory build lines with quantities 1 and 2, and
 * Disclaimer and Join build the expected closing rows. The other fixture tests cover an empty
 * project, styles taken from model rows, rows kept together across page breaks, case-sensitive
 * grouping by parent, and where the template file is found.
 */
#include "projects/ProjectReport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/projects/ReportFixture.h"

namespace varnel {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Builds the three closing rows numbered row, row + 1 and row + 2, in the "n: text" form the
// expected lists use. Disclaimer(21) yields rows 21 to 23, so in every case lastRow is the
// disclaimer's start plus two.
std::vector<std::string> Disclaimer(int row) {
    return {std::to_string(row) + ": " + kDisclaimer[0], std::to_string(row + 1) + ": " + kDisclaimer[1],
            std::to_string(row + 2) + ": " + kDisclaimer[2]};
}

// Takes a by value so that appending b leaves the caller's vector untouched; the result is a
// followed by b.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A main line: quantity 1, no accessory type, colour White and equal list and extended prices.
// This is why the expected rows show "#1" and "White" in columns 2 and 4.
ProjectLine Product(const std::string& room, const std::string& model, const std::string& price,
                    const std::string& parent) {
    // The last value is the parent group key. Lines that share it form one group under one total.
    return {room, 1, model, std::nullopt, "White", "Lavatory " + model, price, price, parent};
}

// An accessory line with quantity 2 and no colour, so its expected row shows "#2" and an empty
// fourth column. The type string picks the heading above it.
ProjectLine Accessory(const std::string& room, const std::string& model, const std::string& type,
                      const std::string& parent, const std::string& price = "$10.00") {
    // Both price fields take the same text, so one accessory adds the same $10.00 to the group as
    // it shows in its own row.
    return {room, 2, model, type, std::nullopt, "Drain " + model, price, price, parent};
}

// One layout. The row numbers in expected skip blank rows: in OneProduct, rows 16, 18 and 20 hold
// nothing and are left out, and ElementsAreArray still demands exactly these rows.
struct ReportCase {
    const char* name;
    // The lines go to the project under test; a second project is added beside them in each run.
    std::vector<ProjectLine> lines;
    std::vector<std::string> expected;  // rows 14 to the end
    // Equals the last disclaimer row and the bottom of the print range.
    int lastRow;
};

// Shows how rows are placed. Each group shows its lines, then its total on the next row, then a
// blank row. A room total and a blank row follow, then the project total, a blank row and the
// closing rows. Rooms are parted by two blank rows: Kitchen's total is on 17 and Bath starts on
// 20. An accessory heading takes a row each time the type changes. It is plural when the group
// holds more than one accessory of that type, even when they are not adjacent. An unknown type
// still takes a row, left empty. Unpriced lines mark the room and project totals with "*".
std::vector<ReportCase> Cases() {
    return {
        {"OneProduct",
         {Product("Kitchen", "V-2205-00", "$412.50", "1")},
         Join({"14: Kitchen|#1|V-2205-00|White|Lavatory V-2205-00|#$412.50|#$412.50", "15: ||||||#$412.50",
               "17: ||||Total For Kitchen ||#$ 412.50", "19: ||||Project Total ||#$ 412.50"},
              Disclaimer(21)),
         23},
        {"OneRequiredAccessory",
         {Product("Kitchen", "V-2205-00", "$412.50", "1"), Accessory("Kitchen", "V-7001", "REQ ACC", "1")},
         Join({"14: Kitchen|#1|V-2205-00|White|Lavatory V-2205-00|#$412.50|#$412.50", "15: ||||Required Accessory",
               "16: Kitchen|#2|V-7001||Drain V-7001|#$10.00|#$10.00", "17: ||||||#$422.50",
               "19: ||||Total For Kitchen ||#$ 422.50", "21: ||||Project Total ||#$ 422.50"},
              Disclaimer(23)),
         25},
        {"TwoRequiredAccessoriesOneHeading",
         {Product("Kitchen", "V-1", "$100.00", "1"), Accessory("Kitchen", "V-7001", "REQ ACC", "1"),
          Accessory("Kitchen", "V-7002", "REQ ACC", "1")},
         Join({"14: Kitchen|#1|V-1|White|Lavatory V-1|#$100.00|#$100.00", "15: ||||Required Accessories",
               "16: Kitchen|#2|V-7001||Drain V-7001|#$10.00|#$10.00", "17: Kitchen|#2|V-7002||Drain V-7002|#$10.00|#$10.00",
               "18: ||||||#$120.00", "20: ||||Total For Kitchen ||#$ 120.00", "22: ||||Project Total ||#$ 120.00"},
              Disclaimer(24)),
         26},
        {"HeadingAtEveryChangeOfType",
         {Product("Kitchen", "V-1", "$100.00", "1"), Accessory("Kitchen", "V-7001", "REQ ACC", "1"),
          Accessory("Kitchen", "V-7100", "OPT ACC", "1"), Accessory("Kitchen", "V-7002", "REQ ACC", "1"),
          Accessory("Kitchen", "V-7200", "REC ACC", "1")},
         Join({"14: Kitchen|#1|V-1|White|Lavatory V-1|#$100.00|#$100.00", "15: ||||Required Accessories",
               "16: Kitchen|#2|V-7001||Drain V-7001|#$10.00|#$10.00", "17: ||||Optional Accessory",
               "18: Kitchen|#2|V-7100||Drain V-7100|#$10.00|#$10.00", "19: ||||Required Accessories",
               "20: Kitchen|#2|V-7002||Drain V-7002|#$10.00|#$10.00", "21: ||||Recommended Accessory",
               "22: Kitchen|#2|V-7200||Drain V-7200|#$10.00|#$10.00", "23: ||||||#$140.00",
               "25: ||||Total For Kitchen ||#$ 140.00", "27: ||||Project Total ||#$ 140.00"},
              Disclaimer(29)),
         31},
        {"UnknownAccessoryTypeGetsAnEmptyHeading",
         {Product("Kitchen", "V-1", "$100.00", "1"), Accessory("Kitchen", "V-7001", "ACC", "1")},
         Join({"14: Kitchen|#1|V-1|White|Lavatory V-1|#$100.00|#$100.00",
               "16: Kitchen|#2|V-7001||Drain V-7001|#$10.00|#$10.00", "17: ||||||#$110.00",
               "19: ||||Total For Kitchen ||#$ 110.00", "21: ||||Project Total ||#$ 110.00"},
              Disclaimer(23)),
         25},
        {"TwoProductsInOneRoom",
         {Product("Kitchen", "V-1", "$1,000.00", "1"), Product("Kitchen", "V-2", "$234.50", "2")},
         Join({"14: Kitchen|#1|V-1|White|Lavatory V-1|#$1,000.00|#$1,000.00", "15: ||||||#$1,000.00",
               "17: Kitchen|#1|V-2|White|Lavatory V-2|#$234.50|#$234.50", "18: ||||||#$234.50",
               "20: ||||Total For Kitchen ||#$ 1,234.50", "22: ||||Project Total ||#$ 1,234.50"},
              Disclaimer(24)),
         26},
        {"TwoRooms",
         {Product("Kitchen", "V-1", "$100.00", "1"), Product("Bath", "V-2", "$200.00", "2")},
         Join({"14: Kitchen|#1|V-1|White|Lavatory V-1|#$100.00|#$100.00", "15: ||||||#$100.00",
               "17: ||||Total For Kitchen ||#$ 100.00", "20: Bath|#1|V-2|White|Lavatory V-2|#$200.00|#$200.00",
               "21: ||||||#$200.00", "23: ||||Total For Bath ||#$ 200.00", "25: ||||Project Total ||#$ 300.00"},
              Disclaimer(27)),
         29},
        {"SecondRoomStartsWithAnAccessorisedProduct",
         {Product("Kitchen", "V-1", "$100.00", "1"), Accessory("Kitchen", "V-7001", "OPT ACC", "1"),
          Product("Bath", "V-2", "$200.00", "2"), Accessory("Bath", "V-7002", "REQ ACC", "2")},
         Join({"14: Kitchen|#1|V-1|White|Lavatory V-1|#$100.00|#$100.00", "15: ||||Optional Accessory",
               "16: Kitchen|#2|V-7001||Drain V-7001|#$10.00|#$10.00", "17: ||||||#$110.00",
               "19: ||||Total For Kitchen ||#$ 110.00", "22: Bath|#1|V-2|White|Lavatory V-2|#$200.00|#$200.00",
               "23: ||||Required Accessory", "24: Bath|#2|V-7002||Drain V-7002|#$10.00|#$10.00", "25: ||||||#$210.00",
               "27: ||||Total For Bath ||#$ 210.00", "29: ||||Project Total ||#$ 320.00"},
              Disclaimer(31)),
         33},
        {"GroupWithoutAnyPriceGetsTheNote",
         {{"Kitchen", 1, "V-9", std::nullopt, "Bone", "Special order", "Note: call for price",
           "Note: call for price", "9"}},
         Join({"14: Kitchen|#1|V-9|Bone|Special order|Note: call for price|**",
               std::string("15: Note: call for price") + kNoPriceNoteText, "17: ||||Total For Kitchen ||#$ 0.00*",
               "19: ||||Project Total ||#$ 0.00*", std::string("20: ") + kNotedItemsLine},
              Disclaimer(22)),
         24},
        {"NotedProductWithPricedAccessoryIsTotalledAndMarked",
         {{"Kitchen", 1, "V-9", std::nullopt, "Bone", "Special order", "Price Not Found", "Price Not Found", "9"},
          Accessory("Kitchen", "V-7001", "REQ ACC", "9")},
         Join({"14: Kitchen|#1|V-9|Bone|Special order|Price Not Found|Price Not Found",
               "15: ||||Required Accessory", "16: Kitchen|#2|V-7001||Drain V-7001|#$10.00|#$10.00", "17: ||||||#$10.00",
               "19: ||||Total For Kitchen ||#$ 10.00*", "21: ||||Project Total ||#$ 10.00*",
               std::string("22: ") + kNotedItemsLine},
              Disclaimer(24)),
         26},
        {"AnAccessoryWithoutAPriceHasNoAmount",
         {Product("Kitchen", "V-1", "$100.00", "1"),
          {"Kitchen", 1, "V-7001", "REQ ACC", std::nullopt, "Drain", "Price Not Found", "$0.00", "1"}},
         Join({"14: Kitchen|#1|V-1|White|Lavatory V-1|#$100.00|#$100.00", "15: ||||Required Accessory",
               "16: Kitchen|#1|V-7001||Drain|Price Not Found", "17: ||||||#$100.00",
               "19: ||||Total For Kitchen ||#$ 100.00*", "21: ||||Project Total ||#$ 100.00*",
               std::string("22: ") + kNotedItemsLine},
              Disclaimer(24)),
         26},
        {"PricesShowAsTheirTextsRead",
         {{"Kitchen", 1, "V-1", std::nullopt, "Polished Chrome", "Lavatory", "1,418.85", "$1,418.85", "1"}},
         Join({"14: Kitchen|#1|V-1|Polished Chrome|Lavatory|#1,418.85|#$1,418.85", "15: ||||||#$1,418.85",
               "17: ||||Total For Kitchen ||#$ 1,418.85", "19: ||||Project Total ||#$ 1,418.85"},
              Disclaimer(21)),
         23},
        {"NoteInTheExtendedPriceOfAnAccessoryStaysAsRead",
         {Product("Kitchen", "V-1", "$100.00", "1"),
          {"Kitchen", 1, "V-7001", "REQ ACC", std::nullopt, "Drain", "$10.00", "Note: see dealer", "1"}},
         Join({"14: Kitchen|#1|V-1|White|Lavatory V-1|#$100.00|#$100.00", "15: ||||Required Accessory",
               "16: Kitchen|#1|V-7001||Drain|#$10.00|Note: see dealer", "17: ||||||#$100.00",
               "19: ||||Total For Kitchen ||#$ 100.00", "21: ||||Project Total ||#$ 100.00"},
              Disclaimer(23)),
         25},
    };
}

// Joins the report fixture with the parameter so that each case runs on a fresh fixture.
class ProjectReportTest : public ReportFixture, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ProjectReportTest, FillsTheRowsAsTheTableSays) {
    // The project name here must match the one passed to BuildProjectReport below.
    AddLines("Smith", GetParam().lines);
    AddLines("Jones", {Product("Kitchen", "V-5", "$5.00", "50")});  // another project stays out
    const BuiltReport report = BuildProjectReport(app, workbooks, "Smith");
    // The exact match also shows that nothing is written below the closing rows.
    EXPECT_THAT(SheetLines(report.sheet, 14, 60, 7), ElementsAreArray(GetParam().expected));
    EXPECT_EQ(report.lastRow, GetParam().lastRow);
    // The print range covers the head from row 1 and the seven report columns, ending at the
    // case's last row.
    EXPECT_EQ(report.sheet.printRange(), (CellRange{1, 1, GetParam().lastRow, 7}));
    // The project's name goes into row 8, column 6 of the head.
    EXPECT_EQ(report.sheet.text(8, 6), "Smith");
}

// Names each instance after its case, so a failure reports the layout by name.
INSTANTIATE_TEST_SUITE_P(Layouts, ProjectReportTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

using ProjectReportBuildTest = ReportFixture;

// A project without lines adds no rows: lastRow stays empty and the print range stops at row 11.
// The captions on row 13 remain on the sheet but fall outside the print range.
TEST_F(ProjectReportBuildTest, AnEmptyProjectIsTheHeadAlone) {
    const BuiltReport report = BuildProjectReport(app, workbooks, "Nobody");
    EXPECT_EQ(report.lastRow, std::nullopt);
    EXPECT_EQ(report.sheet.printRange(), (CellRange{1, 1, 11, 7}));
    EXPECT_EQ(report.sheet.text(8, 6), "Nobody");
    // An empty address table leaves only the date line, which lands on row 2.
    EXPECT_EQ(report.sheet.text(2, 1), "Date: 03/05/26");
    EXPECT_EQ(report.sheet.text(13, 1), "Location");  // the template's captions stay
}

// Each kind of report row copies the style of its own model row. The model area at column 14 stays
// in place, so its formats can be compared with the report's.
TEST_F(ProjectReportBuildTest, LinesTakeTheLookOfTheirModelRows) {
    AddLines("Smith", {Product("Kitchen", "V-1", "$100.00", "1")});
    const BuiltReport report = BuildProjectReport(app, workbooks, "Smith");
    const ReportDocument& s = report.sheet;
    EXPECT_EQ(s.cell(15, 7)->style.numberFormat, "$#,##0.00");  // group total, model row 16
    EXPECT_TRUE(s.cell(15, 7)->style.bold);
    EXPECT_EQ(s.cell(16, 3)->style.bottom, BorderLine::Medium);  // separator after the room, model row 25
    EXPECT_EQ(s.cell(14, 6)->style.align, HAlign::Right);
    // The room total's caption is spread over columns 5 and 6.
    ASSERT_NE(s.MergeAt(17, 5), nullptr);
    EXPECT_EQ(*s.MergeAt(17, 5), (CellRange{17, 5, 17, 6}));
    // The model area still stands beside the report until an export.
    EXPECT_EQ(s.cell(16, 14)->style.numberFormat, "$#,##0.00");
}

// Each pair is a first and last row that must share a page. With one product on 14, the room total
// is on 17 and the closing rows end on 23.
TEST_F(ProjectReportBuildTest, TotalsAndClosingLinesAreKeptWithTheirLastLine) {
    AddLines("Smith", {Product("Kitchen", "V-1", "$100.00", "1")});
    // The room's last line to its total; the same line to the last of the
    // three closing lines.
    EXPECT_THAT(BuildProjectReport(app, workbooks, "Smith").sheet.keptTogether(),
                ElementsAre(std::pair{14, 17}, std::pair{14, 23}));
    // Kitchen: V-9 is on 14, its note on 15 and the room total on 17; a group with no price has no
    // total row of its own. Bath: the room total is on 26, the project total on 28, the
    // noted-items line on 29 and the closing rows on 31 to 33. The last group's own total (23, 24)
    // is not listed because (23, 26) already covers it.
    AddLines("Jones", {{"Kitchen", 1, "V-9", std::nullopt, "Bone", "Special", "Price Not Found", "Price Not Found", "9"},
                       Product("Bath", "V-2", "$200.00", "2"), Product("Bath", "V-3", "$300.00", "3")});
    // Bath's first group ends on row 20 with its total on 21; its last line
    // is V-3 on row 23; the noted-items line goes too.
    EXPECT_THAT(BuildProjectReport(app, workbooks, "Jones").sheet.keptTogether(),
                ElementsAre(std::pair{14, 17}, std::pair{20, 21}, std::pair{23, 26}, std::pair{23, 33}));
}

// An accessory heading goes with the line under it, a group's total with
// the group's last line: no page ends with a heading or begins with a total.
TEST_F(ProjectReportBuildTest, HeadingsAreKeptWithTheirFirstLineAndGroupTotalsWithTheirLast) {
    // The first group's total gets its own pair (18, 19). The second group's total (23, 24) is
    // covered by the room pair (23, 26), as in the test above.
    AddLines("Smith", {Product("Kitchen", "V-1", "$100.00", "1"), Accessory("Kitchen", "V-7001", "REQ ACC", "1"),
                       Accessory("Kitchen", "V-7100", "OPT ACC", "1"), Product("Kitchen", "V-2", "$200.00", "2"),
                       Accessory("Kitchen", "V-7002", "REQ ACC", "2")});
    // Rows: 14 V-1, 15 heading, 16 V-7001, 17 heading, 18 V-7100, 19 total,
    // 21 V-2, 22 heading, 23 V-7002, 24 total, 26 room total, 28 project
    // total, 30-32 closing lines.
    EXPECT_THAT(BuildProjectReport(app, workbooks, "Smith").sheet.keptTogether(),
                ElementsAre(std::pair{15, 16}, std::pair{17, 18}, std::pair{18, 19}, std::pair{22, 23},
                            std::pair{23, 26}, std::pair{23, 32}));
}

// "abc" and "ABC" are two groups. V-1 is on 14 with its total 100 on 15. After a blank 16, the
// accessory's heading is on 17, the accessory on 18 and its own total 10 on 19.
TEST_F(ProjectReportBuildTest, GroupsFollowTheParentWithItsLetterCase) {
    AddLines("Smith", {Product("Kitchen", "V-1", "$100.00", "abc"), Accessory("Kitchen", "V-7", "REQ ACC", "ABC")});
    const BuiltReport report = BuildProjectReport(app, workbooks, "Smith");
    // Two groups: a total under each.
    EXPECT_EQ(report.sheet.cell(15, 7)->number(), 100.0);
    // Row 19 holds 10 and not 110, which shows that the two parents were not merged into one
    // group.
    EXPECT_EQ(report.sheet.cell(19, 7)->number(), 10.0);
}

TEST_F(ProjectReportBuildTest, AMissingTemplateStopsTheBuildWithItsName) {
    // The fixture has no copy in the install folder, so removing this file leaves no template at
    // all.
    std::filesystem::remove(fx.dataFolder() + "/www/f1Report.vts");
    try {
        BuildProjectReport(app, workbooks, "Smith");
        // Reached only if BuildProjectReport returns without throwing.
        FAIL() << "built without a template";
    } catch (const ReportError& e) {
        // The message must carry the file name so the user can tell which template is missing.
        EXPECT_THAT(e.what(), HasSubstr("f1Report.vts"));
    }
}

// The generated template with one caption changed is written into the install folder. The build
// reads that copy rather than the data folder's, and the changed caption shows it.
TEST_F(ProjectReportBuildTest, AnInstallFolderCopyOfTheTemplateWins) {
    ReportDocument own = demo::ProjectReportTemplate();
    own.SetText(13, 1, "Room");
    std::filesystem::create_directories(fx.installFolder() + "/www");
    WriteWorkbook(own, fx.installFolder() + "/www/f1Report.vts");
    EXPECT_EQ(BuildProjectReport(app, workbooks, "Smith").sheet.text(13, 1), "Room");
}

}  // namespace
}  // namespace varnel
