#pragma once
// A report sheet: the cells of one worksheet with their values and looks, the
// merged ranges, column widths and row heights, the print range and the page
// setup. The reports are built on it from a template workbook (read by
// platform/xlsx), then drawn on the printer or written as a workbook.
//
// Rows and columns are numbered from 1, as the spreadsheet programs show
// them. A cell holds a text, a number or nothing, and its style.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace varnel {

// A report that could not be read, built or written; the description is
// shown to the user as it stands.
class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class HAlign { General, Left, Center, Right };
enum class VAlign { Bottom, Center, Top };
enum class BorderLine { None, Thin, Medium, Thick, Double, Dotted, Dashed };

// How a cell looks: everything a template's model cell carries besides its
// value. Colours are 0xRRGGBB.
struct CellStyle {
    std::string fontName = "Arial";
    double fontSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::uint32_t fontColor = 0x000000;
    std::optional<std::uint32_t> fill;  // a solid background, none when empty
    HAlign align = HAlign::General;
    VAlign valign = VAlign::Bottom;
    bool wrap = false;
    std::string numberFormat;  // "" is General
    BorderLine top = BorderLine::None, bottom = BorderLine::None;
    BorderLine left = BorderLine::None, right = BorderLine::None;

    bool operator==(const CellStyle&) const = default;
};

// A cell's value: nothing, a text or a number.
using CellValue = std::variant<std::monostate, std::string, double>;

struct Cell {
    CellValue value;
    CellStyle style;

    bool empty() const { return std::holds_alternative<std::monostate>(value); }
    bool isText() const { return std::holds_alternative<std::string>(value); }
    bool isNumber() const { return std::holds_alternative<double>(value); }
    const std::string& text() const;  // "" unless a text
    double number() const;            // 0 unless a number
};

// A cell's value as the sheet shows it: a text as it stands; a number in its
// number format (literal text around "#,##0.00"-like digits: "$#,##0.00"
// gives "$1,234.50", "0" gives "13"; General gives the plain number).
std::string ShownText(const Cell& cell);

struct CellRange {
    int firstRow = 1, firstCol = 1, lastRow = 1, lastCol = 1;

    bool contains(int row, int col) const {
        return row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol;
    }
    bool operator==(const CellRange&) const = default;
};

struct PageSetup {
    bool landscape = false;
    // Margins in inches.
    double left = 0.5, right = 0.5, top = 0.75, bottom = 0.75;
    // Pages wide the print range is scaled to (0: printed at its own size).
    int fitToWidth = 1;
    bool gridlines = false;
    // The footer as the spreadsheet programs write it ("&CPage &P of &N");
    // only the page number and count codes are drawn. It prints in the
    // bottom margin, its foot `footerMargin` inches above the paper's edge.
    std::string footer;
    double footerMargin = 0.3;

    bool operator==(const PageSetup&) const = default;
};

// The default widths and heights of a sheet: 8.43 characters, 15 points.
inline constexpr double kDefaultColumnWidth = 8.43;
inline constexpr double kDefaultRowHeight = 15.0;

class ReportDocument {
public:
    // ------------------------------------------------------------ cells
    // The cell at (row, col), or null when nothing is set there.
    const Cell* cell(int row, int col) const;
    // The cell at (row, col), made empty with the default style when new.
    Cell& at(int row, int col);
    // Every cell set, by (row, col).
    const std::map<std::pair<int, int>, Cell>& cells() const { return cells_; }

    // The cell's text or number as shown unformatted ("" when empty).
    std::string text(int row, int col) const;

    void SetText(int row, int col, std::string text);
    void SetNumber(int row, int col, double number);
    void SetValue(int row, int col, CellValue value);

    // Gives the cells of the target range the styles of the source range,
    // cell by cell from the top left corners; the values of the target stay.
    // A source wider or taller than the target gives only as much as fits.
    void CopyStyles(CellRange target, CellRange source);

    // Puts values[i] into (row, firstCol + i).
    void FillRow(int row, int firstCol, const std::vector<CellValue>& values);

    // Removes every cell of the range and every merge that touches it.
    void ClearRange(CellRange range);

    // Spreads the label standing in the column right after a range of one
    // row over that range: the range and the label's cell become one merged
    // cell holding the label with the label cell's style.
    void SpreadLabel(int row, int firstCol, int lastCol);

    // ------------------------------------------------------------ layout
    const std::vector<CellRange>& merges() const { return merges_; }
    void Merge(CellRange range);
    // The merge whose top left cell is (row, col), if any.
    const CellRange* MergeAt(int row, int col) const;
    // True when (row, col) lies inside a merge but is not its top left cell.
    bool HiddenByMerge(int row, int col) const;

    // Column widths in characters of the default font, row heights in points.
    double ColumnWidth(int col) const;
    double RowHeight(int row) const;
    void SetColumnWidth(int col, double width) { columnWidths_[col] = width; }
    void SetRowHeight(int row, double height) { rowHeights_[row] = height; }
    const std::map<int, double>& columnWidths() const { return columnWidths_; }
    const std::map<int, double>& rowHeights() const { return rowHeights_; }

    // The range printed and written; none until a build marks it.
    const std::optional<CellRange>& printRange() const { return printRange_; }
    void SetPrintRange(CellRange range) { printRange_ = range; }

    // Rows printed on one page whenever they fit on one: a page break never
    // falls inside such a block unless the block alone is taller than a page.
    const std::vector<std::pair<int, int>>& keptTogether() const { return keptTogether_; }
    void KeepTogether(int firstRow, int lastRow) { keptTogether_.emplace_back(firstRow, lastRow); }

    PageSetup page;

private:
    std::map<std::pair<int, int>, Cell> cells_;
    std::vector<CellRange> merges_;
    std::map<int, double> columnWidths_;
    std::map<int, double> rowHeights_;
    std::optional<CellRange> printRange_;
    std::vector<std::pair<int, int>> keptTogether_;
};

// The pages of the print range: the first and last row of each, in order.
// A page takes whole rows while their heights (points) add up to at most
// `pageHeight`; a row taller than a page gets a page of its own. A break that
// would fall inside a block kept together moves up to the block's first row
// (and on up through every block that move would cut), unless the block
// starts the page.
std::vector<std::pair<int, int>> PageRows(const ReportDocument& sheet, double pageHeight);

}  // namespace varnel
