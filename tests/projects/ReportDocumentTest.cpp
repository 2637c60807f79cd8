/*
 * Tests ReportDocument and its workbook reading and writing. ShownText formats values by number
 * format. PageRows splits the print range into pages and moves breaks out of rows that are kept
 * together. CopyStyles, SpreadLabel and ClearRange edit cells and merges. ReadWorkbook must read
 * back a written template and files written by libxlsxwriter. It must refuse formulas, extra
 * sheets, boolean cells, files that are not workbooks, missing files, references past the sheet's
 * bounds and oversized parts, and name the cause in a ReportError.
 */
#include "ports/ReportDocument.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "data/generator/ReportTemplates.h"
#include "adapters/xlsx/XlsxWorkbooks.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestArchive.h"

namespace varnel {
namespace {

using ::testing::HasSubstr;

struct ShownCase {
    CellValue value;
    const char* format;
    const char* shown;
};

// A text value is shown as it is, whatever the format, and an empty value shows nothing. Quoted
// parts of a format are copied literally. A negative money value puts "-" before the "$". An empty
// or "General" format shows the shortest number, so 13.5 shows as "13.5".
TEST(ReportDocumentTest, ShowsNumbersInTheirFormat) {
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

struct PagingCase {
    const char* name;
    // The existing note "10 points each" gives the paging arithmetic: a 50-point page holds five
    // rows.
    int rows;                                  // rows 1..rows, 10 points each
    std::vector<std::pair<int, int>> tall;     // (row, height) of rows of another height
    std::vector<std::pair<int, int>> blocks;   // rows kept together
    double pageHeight;
    std::vector<std::pair<int, int>> pages;
};

// ABlockAcrossTheBreakMovesWhole: the break after row 5 falls inside rows 4 to 8, so it moves up
// before row 4. ABreakMovedIntoAnotherBlockMovesOnUp: the break moved before row 4 now splits
// block 2 to 4, so it moves on before row 2, which gives page 1 to 1. Pages from row 2 then end at
// 3. A block taller than a page is split by plain height.
TEST(ReportDocumentTest, PagesBreakBetweenRowsAndKeepTheirBlocksWhole) {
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
        // Every row gets 10 points first; the tall entries then override single rows.
        for (int r = 1; r <= c.rows; ++r) sheet.SetRowHeight(r, 10);
        for (const auto& [row, height] : c.tall) sheet.SetRowHeight(row, height);
        for (const auto& [first, last] : c.blocks) sheet.KeepTogether(first, last);
        // Only rows inside the print range are paged.
        sheet.SetPrintRange({1, 1, c.rows, 3});
        EXPECT_EQ(PageRows(sheet, c.pageHeight), c.pages) << c.name;
    }
    // With no print range set, there are no pages.
    EXPECT_TRUE(PageRows(ReportDocument{}, 50).empty());  // nothing marked, nothing printed
}

// The source row spans seven columns but the target only five, so target column c takes the style
// of source column c + 7. Target values stay as they were, and column 6 is never created.
TEST(ReportDocumentTest, CopiesStylesOnlyAsFarAsTheTargetReaches) {
    ReportDocument sheet;
    for (int c = 8; c <= 14; ++c) sheet.at(14, c).style.fontSize = c;
    sheet.SetText(14, 8, "model text stays in the model");
    sheet.SetText(20, 1, "kept");
    sheet.CopyStyles({20, 1, 20, 5}, {14, 8, 14, 14});
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(sheet.cell(20, c)->style.fontSize, c + 7);
    EXPECT_EQ(sheet.cell(20, 6), nullptr);
    EXPECT_EQ(sheet.text(20, 1), "kept");
    EXPECT_EQ(sheet.text(20, 2), "");
}

// The label and its right alignment move from column 6 into column 5, and columns 5 and 6 become
// one merge. Column 7 is left as it was.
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

// The merge at row 10, columns 7 to 9, begins outside the cleared columns but is still removed.
// The merge on row 12 lies wholly outside and stays, as does the cell at row 1.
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

class WorkbookTest : public ::testing::Test {
protected:
    // A workbook written by libxlsxwriter directly, as another program would.
    std::string Make(const std::string& name, const std::function<void(lxw_workbook*)>& fill) {
        // Writes a workbook through libxlsxwriter, letting fill add sheets and cells before the
        // file is closed.
        const std::string path = dir.path() + "/" + name;
        lxw_workbook* book = workbook_new(path.c_str());
        fill(book);
        EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
        return path;
    }
    // Returns the ReportError message, or "read" when the file was read without error.
    std::string Refusal(const std::string& path) {
        try {
            ReadWorkbook(path);
        } catch (const ReportError& e) {
            return e.what();
        }
        return "read";
    }
    TempDir dir;
};

TEST_F(WorkbookTest, ATemplateReadsBackAsItWasWritten) {
    // The generated template is written, read back, and compared cell by cell, along with page
    // setup, column widths within 0.01 and row 1's height.
    ReportDocument original = demo::ProjectReportTemplate();
    original.page.footerMargin = 0.25;  // the footer's own margin is kept too
    WriteWorkbook(original, dir.path() + "/f1Report.vts");
    const ReportDocument back = ReadWorkbook(dir.path() + "/f1Report.vts");
    for (const auto& [at, cell] : original.cells()) {
        const Cell* read = back.cell(at.first, at.second);
        ASSERT_NE(read, nullptr) << at.first << "," << at.second;
        EXPECT_EQ(read->value, cell.value) << at.first << "," << at.second;
        EXPECT_EQ(read->style, cell.style) << at.first << "," << at.second;
    }
    EXPECT_EQ(back.page, original.page);
    for (int c = 1; c <= 14; ++c) EXPECT_NEAR(back.ColumnWidth(c), original.ColumnWidth(c), 0.01) << c;
    EXPECT_EQ(back.RowHeight(1), 20);
}

// libxlsxwriter counts rows and columns from 0 and ReportDocument from 1. The number written at
// (2, 1) is therefore read at (3, 2), and the merge over row 4 is read on row 5.
TEST_F(WorkbookTest, NumbersMergesAndStringsOfAnotherWriterAreRead) {
    const std::string path = Make("other.xlsx", [](lxw_workbook* book) {
        lxw_worksheet* ws = workbook_add_worksheet(book, "Sheet1");
        lxw_format* money = workbook_add_format(book);
        format_set_num_format(money, "$#,##0.00");
        format_set_bold(money);
        worksheet_write_number(ws, 2, 1, 1234.5, money);
        worksheet_write_string(ws, 0, 0, "Title", nullptr);
        worksheet_merge_range(ws, 4, 0, 4, 2, "Merged", nullptr);
    });
    const ReportDocument sheet = ReadWorkbook(path);
    EXPECT_EQ(sheet.text(1, 1), "Title");
    EXPECT_EQ(ShownText(*sheet.cell(3, 2)), "$1,234.50");
    EXPECT_TRUE(sheet.cell(3, 2)->style.bold);
    EXPECT_EQ(sheet.text(5, 1), "Merged");
    ASSERT_NE(sheet.MergeAt(5, 1), nullptr);
    EXPECT_EQ(*sheet.MergeAt(5, 1), (CellRange{5, 1, 5, 3}));
}

// The formula written at 0-based row 1, column 2 is reported as "C2". A file that is not a
// workbook is refused with its own path in the message.
TEST_F(WorkbookTest, WhatAReportCannotShowIsRefusedByName) {
    const std::string formula = Make("formula.xlsx", [](lxw_workbook* book) {
        worksheet_write_formula(workbook_add_worksheet(book, nullptr), 1, 2, "=1+1", nullptr);
    });
    EXPECT_THAT(Refusal(formula), HasSubstr("cell C2 holds a formula"));
    const std::string twoSheets = Make("two.xlsx", [](lxw_workbook* book) {
        workbook_add_worksheet(book, nullptr);
        workbook_add_worksheet(book, nullptr);
    });
    EXPECT_THAT(Refusal(twoSheets), HasSubstr("more than one worksheet"));
    const std::string boolean = Make("bool.xlsx", [](lxw_workbook* book) {
        worksheet_write_boolean(workbook_add_worksheet(book, nullptr), 0, 0, 1, nullptr);
    });
    EXPECT_THAT(Refusal(boolean), HasSubstr("cell A1 holds a value of type \"b\""));
    const std::string text = dir.write("plain.vts", "not a workbook at all");
    EXPECT_THAT(Refusal(text), HasSubstr(text));
    EXPECT_THAT(Refusal(dir.path() + "/missing.vts"), HasSubstr("cannot be opened"));
}

// A workbook of the parts a report reads, written by hand: one sheet whose
// cell (and merged range) references are given, and any other parts.
std::string HandMadeWorkbook(const std::string& path, const std::string& cellRef, const std::string& mergeRef,
                             std::vector<test::Member> others = {}) {
    // The smallest set of parts the reader needs: a workbook listing one sheet, the relationship
    // pointing to it, and the sheet with one inline-string cell plus an optional merged range.
    std::vector<test::Member> parts = {
        {"xl/workbook.xml",
         "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"" + cellRef +
                                         "\" t=\"inlineStr\"><is><t>x</t></is></c></row></sheetData>" +
                                         (mergeRef.empty() ? "" : "<mergeCells><mergeCell ref=\"" + mergeRef +
                                                                      "\"/></mergeCells>") +
                                         "</worksheet>"},
    };
    // Extra parts are added after the three required ones.
    for (test::Member& m : others) parts.push_back(std::move(m));
    test::WriteArchive(path, parts);
    return path;
}

// References are read up to the sheet's bounds and no further: anything past
// them is refused before a number can overflow.
TEST_F(WorkbookTest, CellReferencesPastTheSheetsBoundsAreRefused) {
    // XFD1048576 is the sheet's last cell, 16384 columns by 1048576 rows, so XFE1 is one column
    // past it and A1048577 one row past. The 40-character letters and digits would overflow any
    // integer if read in full.
    struct Case {
        std::string cell, merge;
        bool read;
    };
    const Case cases[] = {
        {"A1", "", true},
        {"XFD1048576", "A1:XFD1048576", true},
        {"XFE1", "", false},
        {"A1048577", "", false},
        {std::string(40, 'Z') + "1", "", false},
        {"A" + std::string(40, '9'), "", false},
        {"A1", "A1:" + std::string(40, 'Z') + "5", false},
        {"A1", "A1:B" + std::string(40, '9'), false},
    };
    for (const Case& c : cases) {
        const std::string refusal = Refusal(HandMadeWorkbook(dir.path() + "/refs.xlsx", c.cell, c.merge));
        if (c.read) {
            EXPECT_EQ(refusal, "read") << c.cell << " " << c.merge;
        } else {
            EXPECT_THAT(refusal, HasSubstr("has no valid reference")) << c.cell << " " << c.merge;
        }
        // Removed so that each case writes its archive into a fresh file.
        std::filesystem::remove(dir.path() + "/refs.xlsx");
    }
}

// Only the parts a report uses are read, and those within a bound for all of them.
TEST_F(WorkbookTest, OnlyThePartsAReportUsesAreReadAndNotWithoutEnd) {
    // A 40 MiB part that no report reads is skipped without error. A shared-strings part of the
    // same size is refused, because shared strings are read.
    const std::string large(40u * 1024 * 1024, '\0');
    EXPECT_EQ(Refusal(HandMadeWorkbook(dir.path() + "/unused.xlsx", "A1", "", {{"xl/media/large.bin", large}})),
              "read");
    const std::string strings = "<sst><si><t>" + std::string(40u * 1024 * 1024, 'a') + "</t></si></sst>";
    EXPECT_THAT(Refusal(HandMadeWorkbook(dir.path() + "/used.xlsx", "A1", "", {{"xl/sharedStrings.xml", strings}})),
                HasSubstr("its part xl/sharedStrings.xml is too large."));
}

}  // namespace
}  // namespace varnel
