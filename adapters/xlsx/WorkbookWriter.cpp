// Writing a report sheet as an .xlsx workbook with libxlsxwriter. The library
// writes into a temporary file of its own; the bytes then reach the target
// through the atomic writer, so a failed export leaves the earlier file whole.
#include <unistd.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "adapters/xlsx/XlsxWorkbooks.h"
#include "toolbox/AtomicFile.h"

namespace varnel {

namespace {

// Maps the report's border line onto libxlsxwriter's border constant.
uint8_t Border(BorderLine line) {
    switch (line) {
        case BorderLine::None: return LXW_BORDER_NONE;
        case BorderLine::Thin: return LXW_BORDER_THIN;
        case BorderLine::Medium: return LXW_BORDER_MEDIUM;
        case BorderLine::Thick: return LXW_BORDER_THICK;
        case BorderLine::Double: return LXW_BORDER_DOUBLE;
        case BorderLine::Dotted: return LXW_BORDER_DOTTED;
        case BorderLine::Dashed: return LXW_BORDER_DASHED;
    }
    // Reached only by a value outside the listed enumerators, which then gets no border.
    return LXW_BORDER_NONE;
}

// The workbook's formats, one per distinct style.
class Formats {
public:
    // The formats are made in `book` by workbook_add_format, so every pointer handed out belongs
    // to that workbook.
    explicit Formats(lxw_workbook* book) : book_(book) {}

    // Searches the styles made so far with ==, so equal styles share one format and each distinct
    // style adds exactly one. The cost per cell grows with the number of distinct styles.
    lxw_format* Of(const CellStyle& style) {
        for (const auto& [s, f] : made_)
            if (s == style) return f;
        lxw_format* f = workbook_add_format(book_);
        format_set_font_name(f, style.fontName.c_str());
        format_set_font_size(f, style.fontSize);
        if (style.bold) format_set_bold(f);
        if (style.italic) format_set_italic(f);
        if (style.underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
        // A zero colour leaves the font colour unset, so the library's default applies.
        if (style.fontColor != 0) format_set_font_color(f, style.fontColor);
        // The solid pattern makes the background colour the cell's fill; without a fill no pattern
        // is set.
        if (style.fill) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, *style.fill);
        }
        // General sets no horizontal alignment at all.
        switch (style.align) {
            case HAlign::General: break;
            case HAlign::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
            case HAlign::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
            case HAlign::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
        }
        // Vertical alignment goes through the same format_set_align call; any other vertical value
        // leaves the library's default.
        if (style.valign == VAlign::Top) format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        if (style.valign == VAlign::Center) format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        if (style.wrap) format_set_text_wrap(f);
        if (!style.numberFormat.empty()) format_set_num_format(f, style.numberFormat.c_str());
        // All four borders are always set, with None mapping to LXW_BORDER_NONE.
        format_set_top(f, Border(style.top));
        format_set_bottom(f, Border(style.bottom));
        format_set_left(f, Border(style.left));
        format_set_right(f, Border(style.right));
        // Recorded, so the next equal style returns this same format.
        made_.emplace_back(style, f);
        return f;
    }

private:
    lxw_workbook* book_;
    // Pairs of style and format, in the order made, searched only with ==.
    std::vector<std::pair<CellStyle, lxw_format*>> made_;
};

// Turns a libxlsxwriter error code into a ReportError made of `what` and the library's own text.
void Check(lxw_error e, const char* what) {
    if (e != LXW_NO_ERROR) throw ReportError(std::string(what) + ": " + lxw_strerror(e));
}

void WriteCell(lxw_worksheet* ws, int row, int col, const Cell& cell, lxw_format* f) {
    // Report rows and columns count from 1 and the library's from 0; row 1, column 1 becomes (0,
    // 0), cell A1.
    const lxw_row_t r = static_cast<lxw_row_t>(row - 1);
    const lxw_col_t c = static_cast<lxw_col_t>(col - 1);
    // Numbers and non-empty texts are written as values. Everything else is written as a blank
    // carrying the format, so an empty styled cell keeps its fill and borders.
    if (cell.isNumber()) Check(worksheet_write_number(ws, r, c, cell.number(), f), "A number cannot be written");
    else if (cell.isText() && !cell.text().empty())
        Check(worksheet_write_string(ws, r, c, cell.text().c_str(), f), "A text cannot be written");
    else worksheet_write_blank(ws, r, c, f);
}

// Fills the workbook file at `file` with the sheet.
void Compose(const ReportDocument& sheet, const std::string& file, std::time_t created) {
    // The workbook is bound to `file` by name; its content reaches the file at workbook_close.
    lxw_workbook* book = workbook_new(file.c_str());
    if (!book) throw ReportError("The workbook cannot be started.");
    // With 0 no properties are set, so the library's own creation time stands.
    if (created != 0) {
        lxw_doc_properties properties{};
        properties.created = created;
        workbook_set_properties(book, &properties);
    }
    lxw_worksheet* ws = workbook_add_worksheet(book, "Report");
    Formats formats(book);
    try {
        // Each width covers a single column, converted from 1-based; column 3 becomes (2, 2).
        for (const auto& [col, width] : sheet.columnWidths())
            worksheet_set_column(ws, col - 1, col - 1, width, nullptr);
        for (const auto& [row, height] : sheet.rowHeights()) worksheet_set_row(ws, row - 1, height, nullptr);
        // Each merged range is written with an empty string and the first cell's format; the first
        // cell's value then goes over its top-left cell. A merge whose first cell is absent uses a
        // default Cell.
        for (const CellRange& m : sheet.merges()) {
            const Cell* first = sheet.cell(m.firstRow, m.firstCol);
            // Declared inside the loop, so the reference `c` stays valid for the whole iteration.
            const Cell empty;
            const Cell& c = first ? *first : empty;
            lxw_format* f = formats.Of(c.style);
            Check(worksheet_merge_range(ws, m.firstRow - 1, m.firstCol - 1, m.lastRow - 1, m.lastCol - 1, "", f),
                  "A merged range cannot be written");
            WriteCell(ws, m.firstRow, m.firstCol, c, f);
        }
        for (const auto& [at, cell] : sheet.cells()) {
            // Cells that either merge check reports are skipped, because merged ranges were
            // already written in the loop above.
            if (sheet.MergeAt(at.first, at.second) || sheet.HiddenByMerge(at.first, at.second)) continue;
            // An empty cell with the default style is not written at all.
            if (cell.empty() && cell.style == CellStyle{}) continue;
            WriteCell(ws, at.first, at.second, cell, formats.Of(cell.style));
        }
        if (const auto& range = sheet.printRange())
            worksheet_print_area(ws, range->firstRow - 1, range->firstCol - 1, range->lastRow - 1, range->lastCol - 1);
        if (sheet.page.landscape) worksheet_set_landscape(ws);
        else worksheet_set_portrait(ws);
        worksheet_set_margins(ws, sheet.page.left, sheet.page.right, sheet.page.top, sheet.page.bottom);
        // Height 0 asks for as many pages tall as needed; only the width is limited.
        if (sheet.page.fitToWidth > 0) worksheet_fit_to_pages(ws, static_cast<uint16_t>(sheet.page.fitToWidth), 0);
        // With gridlines the lines are printed and shown on screen; otherwise they are shown on
        // screen only.
        worksheet_gridlines(ws, sheet.page.gridlines ? LXW_SHOW_ALL_GRIDLINES : LXW_SHOW_SCREEN_GRIDLINES);
        if (!sheet.page.footer.empty()) {
            // Zero-initialised, so the margin is the only option set.
            lxw_header_footer_options footer{};
            footer.margin = sheet.page.footerMargin;
            worksheet_set_footer_opt(ws, sheet.page.footer.c_str(), &footer);
        }
    } catch (...) {
        // Closing frees the workbook before the first exception is rethrown; the close's own
        // result is not checked.
        workbook_close(book);
        throw;
    }
    // The file is written here, so a failure to write it surfaces at this point.
    Check(workbook_close(book), "The workbook cannot be written");
}

}  // namespace

void WriteWorkbook(const ReportDocument& sheet, const std::string& path, std::time_t created) {
    // mkstemp replaces the XXXXXX with a unique name and creates the file. The descriptor is
    // closed at once because libxlsxwriter opens the file by name.
    std::string temp = (std::filesystem::temp_directory_path() / "varnel-workbook-XXXXXX").string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw ReportError("The workbook " + path + " could not be written: " + std::strerror(errno));
    ::close(fd);
    std::string bytes;
    try {
        Compose(sheet, temp, created);
        // The temporary file is read whole as bytes; `in` is false when it could not be opened.
        std::ifstream in(temp, std::ios::binary);
        std::ostringstream data;
        data << in.rdbuf();
        if (!in) throw ReportError("The workbook's temporary file cannot be read back.");
        bytes = data.str();
    } catch (const ReportError& e) {
        std::filesystem::remove(temp);
        throw ReportError("The workbook " + path + " could not be written: " + e.what());
    }
    // The temporary file is removed before the target is written; the bytes in memory are all that
    // is needed from here on.
    std::filesystem::remove(temp);
    if (const std::error_code ec = WriteFileAtomically(path, bytes))
        throw ReportError("The workbook " + path + " could not be written: " + ec.message() + ".");
}

}  // namespace varnel
