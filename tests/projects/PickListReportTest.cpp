/*
 * Tests how BuildPickListReport lays pick-list lines onto a sheet from the fixture's app and
 * workbooks. Each line takes one sheet row from row 14 in list order, shown as number, quantity,
 * part, type and description, and the total sits two rows below the last line. With n lines the
 * total and the last row are 15 + n, which also bounds the print range over columns 1 to 5. Every
 * case also checks the date text in row 2.
 */
#include "projects/PickListReport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/projects/ReportFixture.h"

namespace varnel {
namespace {

using ::testing::ElementsAreArray;

// Line n gets part P-(100+n) and a fixed type, so only quantity and description vary between
// cases.
PickListLine Part(int n, const std::string& quantity, const std::string& description = "Cartridge") {
    return {std::to_string(n), "Bath & Shower Faucets", "P-" + std::to_string(100 + n), description, quantity};
}

struct PickCase {
    const char* name;
    std::vector<PickListLine> rows;
    // Rows with nothing shown do not appear in this list, as BlankRowStaysALine shows.
    std::vector<std::string> expected;  // rows 14 on
    int lastRow;
};

std::vector<PickCase> Cases() {
    std::vector<PickListLine> ten;
    std::vector<std::string> tenLines;
    for (int i = 1; i <= 10; ++i) {
        ten.push_back(Part(i, std::to_string(i)));
        // Line i lands on sheet row 13+i, so the ten lines fill rows 14 to 23, and their total
        // 1+2+…+10 = 55 sits on row 25.
        tenLines.push_back(std::to_string(13 + i) + ": #" + std::to_string(i) + "|#" + std::to_string(i) + "|P-" +
                           std::to_string(100 + i) + "|Bath & Shower Faucets|Cartridge");
    }
    tenLines.push_back("25: Total|#55");
    return {
        {"Empty", {}, {"15: Total|#0"}, 15},
        {"OneLine", {Part(1, "3")}, {"14: #1|#3|P-101|Bath & Shower Faucets|Cartridge", "16: Total|#3"}, 16},
        {"TwoLines",
         {Part(1, "1"), Part(2, "2")},
         {"14: #1|#1|P-101|Bath & Shower Faucets|Cartridge", "15: #2|#2|P-102|Bath & Shower Faucets|Cartridge",
          "17: Total|#3"},
         17},
        {"TenLines", ten, tenLines, 25},
        {"NumberDescriptionGetsItsMark",
         {Part(1, "1", " 4471 "), Part(2, "1", "4471 B"), Part(3, "1", "-2.5")},
         {"14: #1|#1|P-101|Bath & Shower Faucets| #  4471", "15: #2|#1|P-102|Bath & Shower Faucets|4471 B",
          "16: #3|#1|P-103|Bath & Shower Faucets| #  -2.5", "18: Total|#3"},
         18},
        {"QuantitiesAddExactly",
         {Part(1, "1.5"), Part(2, "2.5"), Part(3, "0.5"), Part(4, "0.5"), Part(5, "")},
         {"14: #1|#1.50|P-101|Bath & Shower Faucets|Cartridge", "15: #2|#2.50|P-102|Bath & Shower Faucets|Cartridge",
          "16: #3|#0.50|P-103|Bath & Shower Faucets|Cartridge", "17: #4|#0.50|P-104|Bath & Shower Faucets|Cartridge",
          "18: #5||P-105|Bath & Shower Faucets|Cartridge", "20: Total|#5"},
         20},
        {"BlankRowStaysALine",
         {Part(1, "2"), {"", "", "", "", ""}},
         {"14: #1|#2|P-101|Bath & Shower Faucets|Cartridge", "17: Total|#2"},
         17},
        {"TotalPastSixteenBits", {Part(1, "30000"), Part(2, "30000")},
         {"14: #1|#30000|P-101|Bath & Shower Faucets|Cartridge", "15: #2|#30000|P-102|Bath & Shower Faucets|Cartridge",
          "17: Total|#60000"},
         17},
    };
}

class PickListReportTest : public ReportFixture, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickListReportTest, FillsTheRowsAsTheTableSays) {
    const BuiltReport report = BuildPickListReport(app, workbooks, GetParam().rows);
    // A blank line still takes its row: in BlankRowStaysALine it takes 15, so the total moves to
    // 17. Decimal quantities show two places, 1.5 + 2.5 + 0.5 + 0.5 adds to exactly 5, an empty
    // quantity adds nothing, and 30000 + 30000 totals 60000.
    EXPECT_THAT(SheetLines(report.sheet, 14, 60, 5), ElementsAreArray(GetParam().expected));
    EXPECT_EQ(report.lastRow, GetParam().lastRow);
    EXPECT_EQ(report.sheet.printRange(), (CellRange{1, 1, GetParam().lastRow, 5}));
    EXPECT_EQ(report.sheet.text(2, 1), "Date: 03/05/26");
}

INSTANTIATE_TEST_SUITE_P(Lists, PickListReportTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PickListNumberText, IsADecimalNumberAsAWhole) {
    // A sign, a leading or trailing dot and blanks around the number are taken. Currency signs,
    // commas, exponents, "&H" prefixes, trailing words and a lone sign or dot are not.
    for (const char* yes : {"12", " 3.5 ", "-7", "+4", ".5", "5."}) EXPECT_TRUE(IsNumberText(yes)) << yes;
    for (const char* no : {"", " ", "$5", "1,000", "1e5", "&H1F", "12 B", "-", "."}) EXPECT_FALSE(IsNumberText(no)) << no;
}

}  // namespace
}  // namespace varnel
