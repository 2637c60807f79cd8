// The report document the reports are built in: numbers shown in their
// format, page breaks between rows, styles, labels and cleared ranges.
#include "ports/ReportDocument.h"

#include <gtest/gtest.h>

#include <vector>

namespace varnel {
namespace {

// Holds a cell value, the number format set on its style, and the text ShownText must produce for
// them.
struct ShownCase {
    CellValue value;
    const char* format;
    const char* shown;
};

TEST(ReportDocumentTest, ShowsNumbersInTheirFormat) {
    // Covers several format rules: thousands grouping, rounding to the format's decimals (0.126 to
    // 0.13), a minus placed before the currency sign, an empty or General format giving the
    // shortest number, quoted literals kept as written, a string left untouched by a numeric
    // format, and an empty value showing nothing.
    const ShownCase cases[] = {
        {1234.5, "$#,##0.00", "$1,234.50"}, {0.0, "$#,##0.00", "$0.00"},     {-5.0, "$#,##0.00", "-$5.00"},
        {1234567.891, "#,##0.00", "1,234,567.89"}, {13.0, "0", "13"},       {13.5, "", "13.5"},
        {2.0, "General", "2"},              {0.126, "0.00", "0.13"},        {1000.0, "#,##0", "1,000"},
        {std::string("$ 12"), "0.00", "$ 12"}, {std::monostate{}, "0", ""}, {7.0, "\"$\" #,##0.00", "$ 7.00"},
        {10162.6, "\"$ \"#,##0.00\"*\"", "$ 10,162.60*"}, {1.5, "0.00", "1.50"},
    };
    for (const ShownCase& c : cases) {
        Cell cell;
        cell.value = c.value;
        cell.style.numberFormat = c.format;
        EXPECT_EQ(ShownText(cell), c.shown) << c.format;
    }
}

// Describes one paging scenario: rows of 10 points unless listed in tall, ranges that must not be
// split, the page height, and the expected first and last row of each page.
struct PagingCase {
    const char* name;
    int rows;                                  // rows 1..rows, 10 points each
    std::vector<std::pair<int, int>> tall;     // (row, height) of rows of another height
    std::vector<std::pair<int, int>> blocks;   // rows kept together
    double pageHeight;
    std::vector<std::pair<int, int>> pages;
};

TEST(ReportDocumentTest, PagesBreakBetweenRowsAndKeepTheirBlocksWhole) {
    // In ABlockAcrossTheBreakMovesWhole, five 10-point rows fill a 50-point page, but rows 4 to 8
    // are kept together, so the break moves up to before row 4 and the 50-point block fills page
    // two. In OverlappingBlocksMoveToTheFirstTop, the natural break before row 6 falls in block 3
    // to 6 and moves to 3; the next, before row 8, falls in 5 to 9 and moves to 5.
    const PagingCase cases[] = {
        {"OnePage", 5, {}, {}, 50, {{1, 5}}},
        {"ExactlyFull", 10, {}, {}, 50, {{1, 5}, {6, 10}}},
        {"ALastRowAlone", 11, {}, {}, 50, {{1, 5}, {6, 10}, {11, 11}}},
        {"ARowTallerThanAPage", 3, {{2, 80}}, {}, 50, {{1, 1}, {2, 2}, {3, 3}}},
        {"ABlockThatFitsStaysOnThePage", 8, {}, {{4, 8}}, 80, {{1, 8}}},
        {"ABlockAcrossTheBreakMovesWhole", 8, {}, {{4, 8}}, 50, {{1, 3}, {4, 8}}},
        {"ABlockStartingAtTheBreakIsKept", 8, {}, {{6, 8}}, 50, {{1, 5}, {6, 8}}},
        {"ABlockTallerThanAPageBreaksInside", 12, {}, {{3, 12}}, 50, {{1, 2}, {3, 7}, {8, 12}}},
        {"ABlockBeforeTheBreakStays", 8, {}, {{1, 3}}, 50, {{1, 5}, {6, 8}}},
        {"TheClosingLinesGoWithTheirTotal", 9, {}, {{5, 9}}, 70, {{1, 4}, {5, 9}}},
        {"ABreakMovedIntoAnotherBlockMovesOnUp", 8, {}, {{2, 4}, {4, 7}}, 50, {{1, 1}, {2, 3}, {4, 8}}},
        {"OverlappingBlocksMoveToTheFirstTop", 10, {}, {{3, 6}, {5, 9}}, 50, {{1, 2}, {3, 4}, {5, 9}, {10, 10}}},
    };
    for (const PagingCase& c : cases) {
        ReportDocument sheet;
        // Every row is first set to 10 points; the tall entries then override single rows.
        for (int r = 1; r <= c.rows; ++r) sheet.SetRowHeight(r, 10);
        for (const auto& [row, height] : c.tall) sheet.SetRowHeight(row, height);
        for (const auto& [first, last] : c.blocks) sheet.KeepTogether(first, last);
        // Only rows inside the print range are paged, so a document with no range and no rows
        // gives no pages.
        sheet.SetPrintRange({1, 1, c.rows, 3});
        EXPECT_EQ(PageRows(sheet, c.pageHeight), c.pages) << c.name;
    }
    EXPECT_TRUE(PageRows(ReportDocument{}, 50).empty());  // nothing marked, nothing printed
}

// The target is five cells wide and the model seven, so only the first five model styles are
// copied, cell by cell: target column c gets model column c+7, giving font sizes 8 to 12. No cell
// is created past the target's end, and no text is copied.
TEST(ReportDocumentTest, CopiesStylesOnlyAsFarAsTheTargetReaches) {
    ReportDocument sheet;
    for (int c = 8; c <= 14; ++c) sheet.at(14, c).style.fontSize = c;
    sheet.SetText(14, 8, "model text stays in the model");
    sheet.SetText(20, 1, "kept");
    // The destination range comes first and the model second.
    sheet.CopyStyles({20, 1, 20, 5}, {14, 8, 14, 14});
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(sheet.cell(20, c)->style.fontSize, c + 7);
    EXPECT_EQ(sheet.cell(20, 6), nullptr);
    EXPECT_EQ(sheet.text(20, 1), "kept");
    EXPECT_EQ(sheet.text(20, 2), "");
}

// The right-aligned label sits in column 6. SpreadLabel at column 5 must move the text and
// alignment into column 5, empty column 6, and merge from column 5 so that column 6 is hidden and
// column 7 keeps its price.
TEST(ReportDocumentTest, SpreadsALabelOverTheCellsBeforeIt) {
    ReportDocument sheet;
    sheet.SetText(17, 6, "Total For Kitchen ");
    sheet.at(17, 6).style.align = HAlign::Right;
    sheet.SetText(17, 5, "");
    sheet.SetText(17, 7, "$ 1.00");
    sheet.SpreadLabel(17, 5, 5);
    EXPECT_EQ(sheet.text(17, 5), "Total For Kitchen ");
    EXPECT_EQ(sheet.cell(17, 5)->style.align, HAlign::Right);
    EXPECT_EQ(sheet.text(17, 6), "");
    EXPECT_EQ(sheet.text(17, 7), "$ 1.00");
    ASSERT_NE(sheet.MergeAt(17, 5), nullptr);
    EXPECT_TRUE(sheet.HiddenByMerge(17, 6));
    EXPECT_FALSE(sheet.HiddenByMerge(17, 7));
}

// Clearing columns 8 to 14 of rows 1 to 44 removes the cell at (44,14) and the merge at row 10,
// which starts outside the range but overlaps it. The cell at (1,1) and the merge in columns 1 to
// 3 lie wholly outside and stay.
TEST(ReportDocumentTest, ClearingARangeTakesItsCellsAndMerges) {
    ReportDocument sheet;
    sheet.SetText(1, 1, "head");
    sheet.SetText(44, 14, "model");
    sheet.Merge({10, 7, 10, 9});
    sheet.Merge({12, 1, 12, 3});
    sheet.ClearRange({1, 8, 44, 14});
    EXPECT_EQ(sheet.cells().size(), 1u);
    ASSERT_EQ(sheet.merges().size(), 1u);
    EXPECT_EQ(sheet.merges()[0], (CellRange{12, 1, 12, 3}));
}

}  // namespace
}  // namespace varnel
