/*
 * Keeps a report sheet's cells in a map keyed by (row, column) and its merges in a list, and turns
 * cell values into the text a sheet shows. Setters go through at(), which creates a cell on first
 * use, while cell() only looks one up. Merge drops any merge that the new one overlaps, so the
 * list never holds two overlapping ranges. PageRows walks the print range row by row, adding up
 * heights, and asks BreakBefore to move each break above any kept-together block it would cut.
 */
#include "ports/ReportDocument.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace varnel {

const std::string& Cell::text() const {
    // A function-local static, so the reference returned for a cell that holds no text stays
    // valid.
    static const std::string none;
    const auto* s = std::get_if<std::string>(&value);
    return s ? *s : none;
}

double Cell::number() const {
    const auto* n = std::get_if<double>(&value);
    return n ? *n : 0.0;
}

namespace {

// A number as General shows it: whole numbers without a point, others with up
// to 15 significant digits.
std::string GeneralNumber(double n) {
    char buffer[64];
    // Example: 13.0 gives "13"; 1e15 and fractions such as 0.1 go to %.15g, giving "1e+15" and
    // "0.1".
    if (n == std::floor(n) && std::fabs(n) < 1e15) std::snprintf(buffer, sizeof buffer, "%.0f", n);
    else std::snprintf(buffer, sizeof buffer, "%.15g", n);
    return buffer;
}

// A number in a format of digits ("0", "#", "," and one "."), with literal
// text before and after the digits ("$", a quoted "$ "; "%" is taken as text).
std::string FormattedNumber(double n, const std::string& format) {
    // The digits run from the first to the last "#" or "0"; a format with neither shows the number
    // as General.
    const size_t first = format.find_first_of("#0");
    if (first == std::string::npos) return GeneralNumber(n);
    size_t last = format.find_last_of("#0");
    const std::string digits = format.substr(first, last - first + 1);
    auto literal = [](std::string text) {
        std::string out;
        for (char c : text)
            if (c != '"' && c != '\\') out += c;
        return out;
    };
    const std::string before = literal(format.substr(0, first)), after = literal(format.substr(last + 1));
    const size_t point = digits.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(digits.size() - point - 1);
    const bool grouped = digits.find(',') != std::string::npos;
    char buffer[64];
    // The absolute value is printed, rounded to as many decimals as follow the point; the sign is
    // added at the end. Example: 1234.5 with "$#,##0.00" prints "1234.50".
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(n));
    std::string number = buffer;
    const size_t dot = number.find('.');
    std::string whole = number.substr(0, dot), fraction = dot == std::string::npos ? "" : number.substr(dot);
    if (grouped) {
        std::string separated;
        for (size_t i = 0; i < whole.size(); ++i) {
            // A comma goes before each digit that has a multiple of three digits after it: "1234"
            // becomes "1,234".
            if (i > 0 && (whole.size() - i) % 3 == 0) separated += ',';
            separated += whole[i];
        }
        whole = separated;
    }
    // The sign is dropped when rounding leaves only zeros, so -0.004 in "0.00" shows "0.00";
    // otherwise it comes before the literal prefix, as in "-$5".
    const bool negative = n < 0 && number.find_first_not_of("0.") != std::string::npos;
    return (negative ? "-" : "") + before + whole + fraction + after;
}

}  // namespace

std::string ShownText(const Cell& cell) {
    if (cell.isText()) return cell.text();
    if (!cell.isNumber()) return {};
    if (cell.style.numberFormat.empty() || cell.style.numberFormat == "General") return GeneralNumber(cell.number());
    return FormattedNumber(cell.number(), cell.style.numberFormat);
}

const Cell* ReportDocument::cell(int row, int col) const {
    const auto it = cells_.find({row, col});
    // The pointer is into the map's node and stays valid until that cell is erased.
    return it == cells_.end() ? nullptr : &it->second;
}

Cell& ReportDocument::at(int row, int col) { return cells_[{row, col}]; }

// A number as the sheet shows it without a format: whole numbers without a
// point, others with up to 15 significant digits.
std::string ReportDocument::text(int row, int col) const {
    const Cell* c = cell(row, col);
    if (!c) return {};
    if (c->isText()) return c->text();
    if (!c->isNumber()) return {};
    return GeneralNumber(c->number());
}

void ReportDocument::SetText(int row, int col, std::string text) { at(row, col).value = std::move(text); }

void ReportDocument::SetNumber(int row, int col, double number) { at(row, col).value = number; }

void ReportDocument::SetValue(int row, int col, CellValue value) { at(row, col).value = std::move(value); }

void ReportDocument::CopyStyles(CellRange target, CellRange source) {
    // Only the overlap of the two sizes is copied: a three-row target with a one-row source gets
    // styles in its first row only.
    const int rows = std::min(target.lastRow - target.firstRow, source.lastRow - source.firstRow) + 1;
    const int cols = std::min(target.lastCol - target.firstCol, source.lastCol - source.firstCol) + 1;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const Cell* from = cell(source.firstRow + r, source.firstCol + c);
            // A source position with no cell gives the default style; target cells are created
            // when missing.
            at(target.firstRow + r, target.firstCol + c).style = from ? from->style : CellStyle{};
        }
    }
}

void ReportDocument::FillRow(int row, int firstCol, const std::vector<CellValue>& values) {
    for (size_t i = 0; i < values.size(); ++i) SetValue(row, firstCol + static_cast<int>(i), values[i]);
}

void ReportDocument::ClearRange(CellRange range) {
    for (auto it = cells_.begin(); it != cells_.end();) {
        // erase hands back the next iterator, so the walk goes on without skipping a cell.
        if (range.contains(it->first.first, it->first.second)) it = cells_.erase(it);
        else ++it;
    }
    // Drops every merge that overlaps the range, even partly.
    std::erase_if(merges_, [&](const CellRange& m) {
        return m.firstRow <= range.lastRow && m.lastRow >= range.firstRow && m.firstCol <= range.lastCol &&
               m.lastCol >= range.firstCol;
    });
}

void ReportDocument::SpreadLabel(int row, int firstCol, int lastCol) {
    const int labelCol = lastCol + 1;
    // Copied before the clearing below, which empties the label cell's value too; the cells in
    // between keep their own styles.
    Cell label = cell(row, labelCol) ? *cell(row, labelCol) : Cell{};
    for (int c = firstCol; c <= labelCol; ++c) at(row, c).value = std::monostate{};
    at(row, firstCol) = std::move(label);
    Merge({row, firstCol, row, labelCol});
}

void ReportDocument::Merge(CellRange range) {
    // Overlapping merges are dropped first, so merges never overlap one another.
    std::erase_if(merges_, [&](const CellRange& m) {
        return m.firstRow <= range.lastRow && m.lastRow >= range.firstRow && m.firstCol <= range.lastCol &&
               m.lastCol >= range.firstCol;
    });
    merges_.push_back(range);
}

const CellRange* ReportDocument::MergeAt(int row, int col) const {
    for (const CellRange& m : merges_)
        if (m.firstRow == row && m.firstCol == col) return &m;
    return nullptr;
}

bool ReportDocument::HiddenByMerge(int row, int col) const {
    for (const CellRange& m : merges_)
        if (m.contains(row, col) && !(m.firstRow == row && m.firstCol == col)) return true;
    return false;
}

namespace {

// Where a page that runs from row `first` breaks when row `row` no longer
// fits: before `row`, moved up to the first row of every block kept together
// that the break would cut, as long as the page keeps a row of its own.
int BreakBefore(const ReportDocument& sheet, int first, int row) {
    int next = row;
    // Repeats until no block moves the break, since one move can land inside another block.
    // Example: first 1, row 10, blocks (8,12) and (5,9) give 8, then 5.
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& [top, bottom] : sheet.keptTogether()) {
            // Requiring top > first keeps at least the page's first row on it, so the break always
            // falls after first.
            if (top > first && top < next && bottom >= next) {
                next = top;
                moved = true;
            }
        }
    }
    return next;
}

}  // namespace

std::vector<std::pair<int, int>> PageRows(const ReportDocument& sheet, double pageHeight) {
    std::vector<std::pair<int, int>> pages;
    // A sheet with no print range gives no pages.
    if (!sheet.printRange()) return pages;
    const CellRange range = *sheet.printRange();
    int first = range.firstRow;
    double used = 0;
    for (int r = range.firstRow; r <= range.lastRow; ++r) {
        const double h = sheet.RowHeight(r);
        // The test r > first lets a row taller than a page stand alone; the loop runs again when
        // the rows carried over plus this row still do not fit.
        while (used + h > pageHeight && r > first) {
            const int next = BreakBefore(sheet, first, r);
            pages.emplace_back(first, next - 1);
            first = next;
            used = 0;
            // Rows that the break moved onto the new page count against its height.
            for (int k = next; k < r; ++k) used += sheet.RowHeight(k);
        }
        used += h;
    }
    // The last page is always added. Example: rows of 15 points on 45-point pages give (1,3),
    // (4,6) and so on.
    pages.emplace_back(first, range.lastRow);
    return pages;
}

double ReportDocument::ColumnWidth(int col) const {
    const auto it = columnWidths_.find(col);
    return it == columnWidths_.end() ? kDefaultColumnWidth : it->second;
}

double ReportDocument::RowHeight(int row) const {
    const auto it = rowHeights_.find(row);
    return it == rowHeights_.end() ? kDefaultRowHeight : it->second;
}

}  // namespace varnel
