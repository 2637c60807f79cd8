// The report templates as workbooks: what the program writes reads back as
// it was, another writer's workbook is read, and what a report cannot show
// is refused by name.
#include "adapters/xlsx/XlsxWorkbooks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "data/generator/ReportTemplates.h"
#include "ports/ReportDocument.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestArchive.h"

namespace varnel {
namespace {

using ::testing::HasSubstr;

// Make writes a workbook through libxlsxwriter, and Refusal returns the ReportError text or "read"
// when the workbook is accepted.
class WorkbookTest : public ::testing::Test {
protected:
    // A workbook written by libxlsxwriter directly, as another program would.
    std::string Make(const std::string& name, const std::function<void(lxw_workbook*)>& fill) {
        const std::string path = dir.path() + "/" + name;
        lxw_workbook* book = workbook_new(path.c_str());
        fill(book);
        // The file is written only when the workbook is closed; a failure there is flagged, but
        // the path is still returned.
        EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
        return path;
    }
    // Only ReportError is caught, so any other exception fails the test instead of being taken for
    // a refusal.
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
    ReportDocument original = demo::ProjectReportTemplate();
    original.page.footerMargin = 0.25;  // the footer's own margin is kept too
    WriteWorkbook(original, dir.path() + "/f1Report.vts");
    const ReportDocument back = ReadWorkbook(dir.path() + "/f1Report.vts");
    // Every cell of the template must come back with the same value and style; ASSERT stops at the
    // first missing cell.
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

TEST_F(WorkbookTest, NumbersMergesAndStringsOfAnotherWriterAreRead) {
    const std::string path = Make("other.xlsx", [](lxw_workbook* book) {
        lxw_worksheet* ws = workbook_add_worksheet(book, "Sheet1");
        lxw_format* money = workbook_add_format(book);
        format_set_num_format(money, "$#,##0.00");
        format_set_bold(money);
        // libxlsxwriter counts rows and columns from zero and the document from one, so (2,1) is
        // read as cell(3,2), (0,0) as cell(1,1), and the merge of row 4, columns 0 to 2 as
        // CellRange{5,1,5,3}.
        worksheet_write_number(ws, 2, 1, 1234.5, money);
        worksheet_write_string(ws, 0, 0, "Title", nullptr);
        worksheet_merge_range(ws, 4, 0, 4, 2, "Merged", nullptr);
    });
    const ReportDocument sheet = ReadWorkbook(path);
    EXPECT_EQ(sheet.text(1, 1), "Title");
    // The shown text applies the number format: 1234.5 with "$#,##0.00" gives "$1,234.50".
    EXPECT_EQ(ShownText(*sheet.cell(3, 2)), "$1,234.50");
    EXPECT_TRUE(sheet.cell(3, 2)->style.bold);
    EXPECT_EQ(sheet.text(5, 1), "Merged");
    ASSERT_NE(sheet.MergeAt(5, 1), nullptr);
    EXPECT_EQ(*sheet.MergeAt(5, 1), (CellRange{5, 1, 5, 3}));
}

TEST_F(WorkbookTest, WhatAReportCannotShowIsRefusedByName) {
    const std::string formula = Make("formula.xlsx", [](lxw_workbook* book) {
        // Row 1, column 2 counted from zero is C2, the name the refusal gives.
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
    // A boolean cell is stored with type "b", which the report reader refuses.
    EXPECT_THAT(Refusal(boolean), HasSubstr("cell A1 holds a value of type \"b\""));
    // A file that is not a workbook is refused with its path in the message.
    const std::string text = dir.write("plain.vts", "not a workbook at all");
    EXPECT_THAT(Refusal(text), HasSubstr(text));
    EXPECT_THAT(Refusal(dir.path() + "/missing.vts"), HasSubstr("cannot be opened"));
}

// A workbook of the parts a report reads, written by hand: one sheet whose
// cell (and merged range) references are given, and any other parts.
std::string HandMadeWorkbook(const std::string& path, const std::string& cellRef, const std::string& mergeRef,
                             std::vector<test::Member> others = {}) {
    // One sheet named in workbook.xml, its relationship rId1 pointing at sheet1.xml, which holds
    // one inline-string cell at cellRef and a mergeCells element only when mergeRef is not empty.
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
    // Extra parts are moved in after the three fixed parts.
    for (test::Member& m : others) parts.push_back(std::move(m));
    test::WriteArchive(path, parts);
    return path;
}

// References are read up to the sheet's bounds and no further: anything past
// them is refused before a number can overflow.
TEST_F(WorkbookTest, CellReferencesPastTheSheetsBoundsAreRefused) {
    struct Case {
        std::string cell, merge;
        bool read;
    };
    // XFD1048576 is the last cell of a sheet's bounds (16384 columns, 1048576 rows), so it and the
    // full-sheet merge are read; XFE and row 1048577 are one past; forty Z's or forty nines would
    // overflow a 64-bit number if read whole.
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
        // The same file name serves every case and is removed after each.
        const std::string refusal = Refusal(HandMadeWorkbook(dir.path() + "/refs.xlsx", c.cell, c.merge));
        if (c.read) {
            EXPECT_EQ(refusal, "read") << c.cell << " " << c.merge;
        } else {
            EXPECT_THAT(refusal, HasSubstr("has no valid reference")) << c.cell << " " << c.merge;
        }
        std::filesystem::remove(dir.path() + "/refs.xlsx");
    }
}

// Only the parts a report uses are read, and those within a bound for all of them.
TEST_F(WorkbookTest, OnlyThePartsAReportUsesAreReadAndNotWithoutEnd) {
    // 40 MiB in a part no report reads is skipped, so the workbook is still read.
    const std::string large(40u * 1024 * 1024, '\0');
    EXPECT_EQ(Refusal(HandMadeWorkbook(dir.path() + "/unused.xlsx", "A1", "", {{"xl/media/large.bin", large}})),
              "read");
    // The same size in shared strings, a part the report reads, is over the bound and refused by
    // the part's name.
    const std::string strings = "<sst><si><t>" + std::string(40u * 1024 * 1024, 'a') + "</t></si></sst>";
    EXPECT_THAT(Refusal(HandMadeWorkbook(dir.path() + "/used.xlsx", "A1", "", {{"xl/sharedStrings.xml", strings}})),
                HasSubstr("its part xl/sharedStrings.xml is too large."));
}

}  // namespace
}  // namespace varnel
