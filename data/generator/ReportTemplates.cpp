/*
 * Builds the two report templates as sheets and writes each one out as a workbook. Both templates
 * start with Head, which sets the title, the captions in row 13, the column widths and the page
 * setup. Each template then fills its model rows through Model, which moves report column n over
 * to column n + kModelOffset. Styles are made from Base and changed by Bold and Aligned, each of
 * which returns an altered copy, so no shared style object is ever modified. WriteReportTemplates
 * writes both sheets with the build date.
 */
#include "data/generator/ReportTemplates.h"

#include "adapters/xlsx/XlsxWorkbooks.h"
#include "data/generator/BuildDate.h"

namespace varnel::demo {

namespace {

// Report column 1 maps to model column 8, so the seven columns of the project report fill model
// columns 8 to 14.
constexpr int kModelOffset = 7;  // model column = report column + 7
constexpr std::uint32_t kCaptionFill = 0xD9D9D9;

CellStyle Base() {
    CellStyle s;
    s.fontName = "Arial";
    s.fontSize = 9;
    return s;
}

// With the default argument, Bold() alone gives bold 9-point Arial; passing a style that is
// already set up keeps its alignment, fill and borders.
CellStyle Bold(CellStyle s = Base()) {
    s.bold = true;
    return s;
}

CellStyle Aligned(CellStyle s, HAlign align) {
    s.align = align;
    return s;
}

// Replaces the whole style of the cell rather than merging into it, so a later call on the same
// cell overwrites an earlier one.
void Style(ReportDocument& sheet, int row, int col, const CellStyle& style) { sheet.at(row, col).style = style; }

// The head common to both reports: the title in row 1 (the address block
// follows from row 2), the column captions in row 13, the widths of the
// report columns repeated over the model columns.
void Head(ReportDocument& sheet, const char* title, const std::vector<std::pair<const char*, double>>& columns) {
    CellStyle t = Bold();
    t.fontSize = 14;
    sheet.SetText(1, 1, title);
    Style(sheet, 1, 1, t);
    sheet.SetRowHeight(1, 20);
    CellStyle caption = Bold();
    caption.fill = kCaptionFill;
    caption.bottom = BorderLine::Thin;
    caption.top = BorderLine::Thin;
    // Caption i (counting from 0) goes to column i + 1. Its width is also set on the matching
    // model column, so each model row is as wide as the report columns it stands for.
    for (size_t i = 0; i < columns.size(); ++i) {
        const int col = static_cast<int>(i) + 1;
        sheet.SetText(13, col, columns[i].first);
        Style(sheet, 13, col, caption);
        sheet.SetColumnWidth(col, columns[i].second);
        sheet.SetColumnWidth(col + kModelOffset, columns[i].second);
    }
    sheet.page.fitToWidth = 1;
    sheet.page.left = sheet.page.right = 0.5;
    sheet.page.top = sheet.page.bottom = 0.6;
    // Uses spreadsheet footer codes: &C centres the text, &P is the page number and &N is the page
    // count.
    sheet.page.footer = "&CPage &P of &N";
}

// Model row `row`: report column n gets style styles[n - 1].
void Model(ReportDocument& sheet, int row, const std::vector<CellStyle>& styles) {
    // styles[0] styles column 8, styles[1] column 9, and so on; a vector shorter than the report
    // leaves the remaining model cells unstyled.
    for (size_t i = 0; i < styles.size(); ++i) Style(sheet, row, static_cast<int>(i) + 1 + kModelOffset, styles[i]);
}

std::vector<CellStyle> Row(int columns, const CellStyle& style = Base()) {
    return std::vector<CellStyle>(static_cast<size_t>(columns), style);
}

}  // namespace

ReportDocument ProjectReportTemplate() {
    ReportDocument sheet;
    Head(sheet, "Project Report",
         {{"Location", 14}, {"Qty", 6}, {"Model Number", 16}, {"Color", 12}, {"Description", 40},
          {"List Price", 16}, {"Ext Price", 14}});
    sheet.page.landscape = true;
    // The label sits right-aligned in column 5. Column 6 is only styled bold, and its text is left
    // for the program to fill with the project's name.
    sheet.SetText(8, 5, "Project:");
    Style(sheet, 8, 5, Aligned(Bold(), HAlign::Right));
    Style(sheet, 8, 6, Bold());

    const CellStyle right = Aligned(Base(), HAlign::Right);
    std::vector<CellStyle> line = Row(7);
    // Index 1 is the Qty column and indexes 5 and 6 are List Price and Ext Price; the indexes
    // count from 0, while report columns count from 1.
    line[1] = Aligned(Base(), HAlign::Center);
    line[5] = line[6] = right;
    Model(sheet, 14, line);

    std::vector<CellStyle> groupTotal = Row(7);
    CellStyle amount = Aligned(Bold(), HAlign::Right);
    amount.numberFormat = "$#,##0.00";
    amount.top = BorderLine::Thin;
    // Only Ext Price (report column 7, model column 14) gets the currency format and the rule
    // above it.
    groupTotal[6] = amount;
    Model(sheet, 16, groupTotal);

    CellStyle dotted = Base();
    dotted.bottom = BorderLine::Dotted;
    Model(sheet, 18, Row(7, dotted));

    std::vector<CellStyle> heading = Row(7);
    heading[4] = Bold();
    heading[4].italic = true;
    heading[4].underline = true;
    Model(sheet, 20, heading);

    std::vector<CellStyle> roomTotal = Row(7);
    roomTotal[5] = Aligned(Bold(), HAlign::Right);
    roomTotal[6] = Aligned(Bold(), HAlign::Right);
    roomTotal[6].top = BorderLine::Thin;
    Model(sheet, 23, roomTotal);

    CellStyle rule = Base();
    rule.bottom = BorderLine::Medium;
    Model(sheet, 25, Row(7, rule));

    std::vector<CellStyle> projectTotal = Row(7);
    projectTotal[5] = Aligned(Bold(), HAlign::Right);
    projectTotal[5].fontSize = 10;
    // Copies the bold, right-aligned 10-point List Price style first, then adds the fill and
    // borders that only the Ext Price cell gets.
    projectTotal[6] = projectTotal[5];
    projectTotal[6].fill = kCaptionFill;
    projectTotal[6].top = BorderLine::Thin;
    projectTotal[6].bottom = BorderLine::Double;
    Model(sheet, 28, projectTotal);

    CellStyle note = Base();
    note.italic = true;
    note.align = HAlign::Left;
    Model(sheet, 31, Row(7, note));
    return sheet;
}

ReportDocument PickListReportTemplate() {
    ReportDocument sheet;
    Head(sheet, "Pick List",
         {{"SNo.", 6}, {"Quantity", 9}, {"Part #", 16}, {"Product Type", 26}, {"Description", 44}});
    const CellStyle centre = Aligned(Base(), HAlign::Center);
    std::vector<CellStyle> line = Row(5);
    // SNo. and Quantity are centred; the Part #, Product Type and Description columns keep the
    // base style.
    line[0] = line[1] = centre;
    Model(sheet, 14, line);

    CellStyle total = Bold();
    total.top = BorderLine::Thin;
    std::vector<CellStyle> totals = Row(5, total);
    // The totals row is bold with a top rule in every column, and only the Quantity column is also
    // centred.
    totals[1] = Aligned(total, HAlign::Center);
    Model(sheet, 16, totals);
    return sheet;
}

void WriteReportTemplates(const DemoContext& c) {
    WriteWorkbook(ProjectReportTemplate(), c.path("www/f1Report.vts"), BuildDate());
    WriteWorkbook(PickListReportTemplate(), c.path("www/f2Report.vts"), BuildDate());
}

}  // namespace varnel::demo
