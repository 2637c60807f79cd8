#include "adapters/qt/QtReportPrinter.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "adapters/qt/PdfDraft.h"
#include "adapters/qt/QtPrinter.h"
#include "ports/PrintJobs.h"
#include "ports/Printer.h"

namespace varnel {

namespace {

constexpr int kResolution = 300;

// A column width in characters as points: the spreadsheet programs' rule
// for their default font (7 pixels a character and 5 of padding at 96 dpi).
double ColumnPoints(double characters) { return std::floor(characters * 7.0 + 5.0) * 72.0 / 96.0; }

QColor Colour(std::uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// What a footer shows on a page: its codes &L, &C, &R say where, &P and &N
// are the page number and count; other codes are dropped.
struct Footer {
    QString text;
    Qt::Alignment align = Qt::AlignHCenter;
};

Footer FooterOf(const std::string& code, int page, int pages) {
    Footer f;
    const QString in = QString::fromStdString(code);
    for (int i = 0; i < in.size(); ++i) {
        if (in[i] != '&' || i + 1 >= in.size()) {
            f.text += in[i];
            continue;
        }
        const QChar c = in[++i];
        if (c == 'L') f.align = Qt::AlignLeft;
        else if (c == 'C') f.align = Qt::AlignHCenter;
        else if (c == 'R') f.align = Qt::AlignRight;
        else if (c == 'P') f.text += QString::number(page);
        else if (c == 'N') f.text += QString::number(pages);
        else if (c == '&') f.text += '&';
    }
    return f;
}

// The room a cell's text keeps from the cell's edges, in points.
constexpr double kPad = 2.0;

// True when a text may run over the cell (row, col): it lies in the range,
// outside any merge, and holds nothing.
bool FreeCell(const ReportDocument& sheet, CellRange range, int row, int col) {
    if (col < range.firstCol || col > range.lastCol) return false;
    if (sheet.MergeAt(row, col) || sheet.HiddenByMerge(row, col)) return false;
    const Cell* c = sheet.cell(row, col);
    return !c || c->empty() || (c->isText() && c->text().empty());
}

QFont CellFont(const CellStyle& s, double scale) {
    QFont font(QString::fromStdString(s.fontName));
    font.setPointSizeF(s.fontSize * scale);
    font.setBold(s.bold);
    font.setItalic(s.italic);
    font.setUnderline(s.underline);
    return font;
}

// The alignment a cell's text shows with: General puts numbers right and
// texts left.
HAlign ShownAlign(const Cell& c) {
    if (c.style.align != HAlign::General) return c.style.align;
    return c.isNumber() ? HAlign::Right : HAlign::Left;
}

// The widths of the range's columns in points: the sheet's, each widened to
// the widest text of its cells that may not run over an empty neighbour (the
// neighbour holds something, or the text is centred), so that no such text
// is cut. Merged and wrapped cells keep their widths.
std::vector<double> FittedColumns(const ReportDocument& sheet, CellRange range, const QPaintDevice* device) {
    std::vector<double> widths;
    for (int c = range.firstCol; c <= range.lastCol; ++c) widths.push_back(ColumnPoints(sheet.ColumnWidth(c)));
    for (const auto& [at, cell] : sheet.cells()) {
        const auto [row, col] = at;
        if (!range.contains(row, col) || cell.style.wrap) continue;
        if (sheet.MergeAt(row, col) || sheet.HiddenByMerge(row, col)) continue;
        const QString text = QString::fromStdString(ShownText(cell));
        if (text.isEmpty()) continue;
        const HAlign align = ShownAlign(cell);
        if ((align == HAlign::Left && FreeCell(sheet, range, row, col + 1)) ||
            (align == HAlign::Right && FreeCell(sheet, range, row, col - 1)))
            continue;
        const double points =
            QFontMetricsF(CellFont(cell.style, 1.0), device).horizontalAdvance(text) * 72.0 / device->logicalDpiX();
        double& width = widths[static_cast<size_t>(col - range.firstCol)];
        width = std::max(width, std::ceil(points + 2 * kPad + 1.0));
    }
    return widths;
}

class SheetPainter {
public:
    // `columns`: the widths of the range's columns in points.
    SheetPainter(const ReportDocument& sheet, CellRange range, QPainter& painter, double unit,
                 const std::vector<double>& columns)
        : sheet_(sheet), range_(range), p_(painter), unit_(unit) {
        x_.push_back(0);
        for (double width : columns) x_.push_back(x_.back() + width);
    }

    // Draws rows first..last with row `first` at the top.
    void DrawRows(int first, int last) {
        top_ = first;
        y_.assign(1, 0);
        for (int r = first; r <= last; ++r) y_.push_back(y_.back() + sheet_.RowHeight(r));
        last_ = last;
        for (int r = first; r <= last; ++r)
            for (int c = range_.firstCol; c <= range_.lastCol; ++c) DrawBackground(r, c);
        for (int r = first; r <= last; ++r)
            for (int c = range_.firstCol; c <= range_.lastCol; ++c) DrawText(r, c);
        for (int r = first; r <= last; ++r)
            for (int c = range_.firstCol; c <= range_.lastCol; ++c) DrawBorders(r, c);
    }

private:
    // The rectangle of a cell, or of the merge it heads (cut to the range
    // and to the rows of the page), in device units.
    QRectF Rect(int row, int col) const {
        int lastRow = row, lastCol = col;
        if (const CellRange* m = sheet_.MergeAt(row, col)) {
            lastRow = std::min(m->lastRow, last_);
            lastCol = std::min(m->lastCol, range_.lastCol);
        }
        return Span(row, col, lastRow, lastCol);
    }
    QRectF Span(int row, int col, int lastRow, int lastCol) const {
        const double left = x_[col - range_.firstCol], right = x_[lastCol - range_.firstCol + 1];
        const double top = y_[row - top_], bottom = y_[lastRow - top_ + 1];
        return QRectF(left * unit_, top * unit_, (right - left) * unit_, (bottom - top) * unit_);
    }

    bool Free(int row, int col) const { return FreeCell(sheet_, range_, row, col); }

    void DrawBackground(int row, int col) {
        const Cell* c = sheet_.cell(row, col);
        if (!c || !c->style.fill || sheet_.HiddenByMerge(row, col)) return;
        p_.fillRect(Rect(row, col), Colour(*c->style.fill));
    }

    void DrawText(int row, int col) {
        const Cell* c = sheet_.cell(row, col);
        if (!c || sheet_.HiddenByMerge(row, col)) return;
        const QString text = QString::fromStdString(ShownText(*c));
        if (text.isEmpty()) return;
        const CellStyle& s = c->style;
        const QFont font = CellFont(s, fontScale_);
        p_.setFont(font);
        p_.setPen(Colour(s.fontColor));

        HAlign align = ShownAlign(*c);
        QRectF rect = Rect(row, col);
        const double width = QFontMetricsF(font, p_.device()).horizontalAdvance(text);
        const double pad = kPad * unit_;
        if (!s.wrap && !sheet_.MergeAt(row, col) && width + 2 * pad > rect.width()) {
            // Text runs over the empty cells beside it, as spreadsheets show it.
            int from = col, to = col;
            if (align == HAlign::Left)
                while (Free(row, to + 1) && Span(row, from, row, to).width() < width + 2 * pad) ++to;
            if (align == HAlign::Right)
                while (Free(row, from - 1) && Span(row, from, row, to).width() < width + 2 * pad) --from;
            rect = Span(row, from, row, to);
        }
        // A text that still does not fit shows its start, cut at the cell's end.
        if (!s.wrap && width + 2 * pad > rect.width()) align = HAlign::Left;
        Qt::Alignment flags = align == HAlign::Right ? Qt::AlignRight : align == HAlign::Center ? Qt::AlignHCenter
                                                                                                : Qt::AlignLeft;
        flags |= s.valign == VAlign::Top ? Qt::AlignTop : s.valign == VAlign::Center ? Qt::AlignVCenter
                                                                                       : Qt::AlignBottom;
        p_.save();
        p_.setClipRect(rect);
        p_.drawText(rect.adjusted(pad, pad / 2, -pad, -pad / 2), static_cast<int>(flags) | (s.wrap ? Qt::TextWordWrap : 0),
                    text);
        p_.restore();
    }

    void Line(QPointF a, QPointF b, BorderLine line, QPointF offset) {
        if (line == BorderLine::None) return;
        const double widths[] = {0, 0.5, 1.0, 1.5, 0.5, 0.5, 0.5};
        QPen pen(Qt::black, widths[static_cast<int>(line)] * unit_);
        if (line == BorderLine::Dotted) pen.setStyle(Qt::DotLine);
        if (line == BorderLine::Dashed) pen.setStyle(Qt::DashLine);
        p_.setPen(pen);
        if (line == BorderLine::Double) {
            p_.drawLine(a - offset, b - offset);
            p_.drawLine(a + offset, b + offset);
        } else {
            p_.drawLine(a, b);
        }
    }

    void DrawBorders(int row, int col) {
        if (sheet_.HiddenByMerge(row, col)) return;
        const QRectF r = Rect(row, col);
        if (sheet_.page.gridlines) {
            p_.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 0.25 * unit_));
            p_.drawRect(r);
        }
        const Cell* c = sheet_.cell(row, col);
        if (!c) return;
        const CellStyle& s = c->style;
        const QPointF down(0, 1.0 * unit_), across(1.0 * unit_, 0);
        Line(r.topLeft(), r.topRight(), s.top, down);
        Line(r.bottomLeft(), r.bottomRight(), s.bottom, down);
        Line(r.topLeft(), r.bottomLeft(), s.left, across);
        Line(r.topRight(), r.bottomRight(), s.right, across);
    }

public:
    double fontScale_ = 1.0;

private:
    const ReportDocument& sheet_;
    CellRange range_;
    QPainter& p_;
    double unit_;  // device units per point, the scale included
    std::vector<double> x_, y_;
    int top_ = 1, last_ = 1;
};

}  // namespace

bool QtReportPrinter::IsAvailable() const { return PrintingOffered(); }

void QtReportPrinter::Print(const ReportDocument& sheet, const PrintSettings& settings) {
    if (settings.outputFile.empty() && !PrinterInstalled()) throw PrintFailure("No printer is installed.");
    if (!sheet.printRange()) throw PrintFailure("The report has nothing to print.");
    const CellRange range = *sheet.printRange();

    // The printer's paper in the chosen orientation, the sheet's margins.
    const PageSetup& setup = sheet.page;
    const QPageLayout paper = PrinterPageLayout(settings);
    const QPageLayout layout(paper.pageSize(), paper.orientation(),
                             QMarginsF(setup.left, setup.top, setup.right, setup.bottom) * 72.0, QPageLayout::Point);
    const QString title = QString::fromStdString(sheet.text(1, 1).empty() ? std::string("Report") : sheet.text(1, 1));
    PdfDraft draft(layout, kResolution, title);
    QPainter& painter = draft.painter();
    if (!painter.isActive()) throw PrintFailure("The printer could not be started.");
    const QSizeF page = QSizeF(draft.PaintRect().size()) * (72.0 / kResolution);

    // Points of the sheet to device units: the scale that fits the range to
    // the page width when asked for.
    const std::vector<double> columns = FittedColumns(sheet, range, painter.device());
    const double width = std::accumulate(columns.begin(), columns.end(), 0.0);
    double scale = 1.0;
    if (setup.fitToWidth > 0 && width > page.width() * setup.fitToWidth) scale = page.width() * setup.fitToWidth / width;
    const double unit = kResolution / 72.0 * scale;
    SheetPainter draw(sheet, range, painter, unit, columns);
    draw.fontScale_ = scale;

    // The rows get the whole height between the margins; the footer stands
    // in the bottom margin, as the spreadsheet programs print it.
    const std::vector<std::pair<int, int>> pages = PageRows(sheet, page.height() / scale);

    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !draft.NewPage()) throw PrintFailure("The printer refused a new page.");
        draw.DrawRows(pages[i].first, pages[i].second);
        if (!setup.footer.empty()) {
            const Footer f = FooterOf(setup.footer, static_cast<int>(i) + 1, static_cast<int>(pages.size()));
            QFont font(QStringLiteral("Arial"));
            font.setPointSizeF(8);
            painter.setFont(font);
            painter.setPen(Qt::black);
            const double dpp = kResolution / 72.0;
            // The footer's foot at the footer margin above the paper's edge.
            const double foot = page.height() + (setup.bottom - setup.footerMargin) * 72.0;
            const double height = QFontMetricsF(font, painter.device()).height() / dpp * 1.2;
            painter.drawText(QRectF(0, (foot - height) * dpp, page.width() * dpp, height * dpp),
                             static_cast<int>(f.align | Qt::AlignBottom), f.text);
        }
    }
    const std::string pdf = draft.Finish();
    if (pdf.empty()) throw PrintFailure("The document could not be sent to the printer.");
    jobs_.Submit(pdf, title.toStdString(), settings);
}

}  // namespace varnel
