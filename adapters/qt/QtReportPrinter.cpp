#include "adapters/qt/QtReportPrinter.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <vector>

#include "adapters/qt/QtPrinter.h"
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

class SheetPainter {
public:
    SheetPainter(const ReportDocument& sheet, CellRange range, QPainter& painter, double unit)
        : sheet_(sheet), range_(range), p_(painter), unit_(unit) {
        x_.push_back(0);
        for (int c = range.firstCol; c <= range.lastCol; ++c) x_.push_back(x_.back() + ColumnPoints(sheet.ColumnWidth(c)));
    }

    double Width() const { return x_.back(); }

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

    bool Free(int row, int col) const {
        if (col < range_.firstCol || col > range_.lastCol) return false;
        if (sheet_.MergeAt(row, col) || sheet_.HiddenByMerge(row, col)) return false;
        const Cell* c = sheet_.cell(row, col);
        return !c || c->empty() || (c->isText() && c->text().empty());
    }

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
        QFont font(QString::fromStdString(s.fontName));
        font.setPointSizeF(s.fontSize * fontScale_);
        font.setBold(s.bold);
        font.setItalic(s.italic);
        font.setUnderline(s.underline);
        p_.setFont(font);
        p_.setPen(Colour(s.fontColor));

        HAlign align = s.align;
        if (align == HAlign::General) align = c->isNumber() ? HAlign::Right : HAlign::Left;
        QRectF rect = Rect(row, col);
        const double width = QFontMetricsF(font, p_.device()).horizontalAdvance(text);
        const double pad = 2.0 * unit_;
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
    if (settings.outputFile.empty() && QPrinterInfo::availablePrinterNames().isEmpty())
        throw PrintFailure("No printer is installed.");
    if (!sheet.printRange()) throw PrintFailure("The report has nothing to print.");
    const CellRange range = *sheet.printRange();

    QPrinter printer(QPrinter::HighResolution);
    ApplyPrintSettings(printer, settings);
    printer.setResolution(kResolution);
    const PageSetup& setup = sheet.page;
    printer.setPageMargins(QMarginsF(setup.left, setup.top, setup.right, setup.bottom), QPageLayout::Inch);

    QPainter painter;
    if (!painter.begin(&printer)) throw PrintFailure("The printer could not be started.");
    const QRectF page = printer.pageRect(QPrinter::Point);

    // Points of the sheet to device units: the scale that fits the range to
    // the page width when asked for.
    double scale = 1.0;
    {
        SheetPainter probe(sheet, range, painter, 1.0);
        if (setup.fitToWidth > 0 && probe.Width() > page.width() * setup.fitToWidth)
            scale = page.width() * setup.fitToWidth / probe.Width();
    }
    const double unit = kResolution / 72.0 * scale;
    SheetPainter draw(sheet, range, painter, unit);
    draw.fontScale_ = scale;

    // The rows get the whole height between the margins; the footer stands
    // in the bottom margin, as the spreadsheet programs print it.
    const std::vector<std::pair<int, int>> pages = PageRows(sheet, page.height() / scale);

    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !printer.newPage()) {
            painter.end();
            throw PrintFailure("The printer refused a new page.");
        }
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
            const double height = QFontMetricsF(font, &printer).height() / dpp * 1.2;
            painter.drawText(QRectF(0, (foot - height) * dpp, page.width() * dpp, height * dpp),
                             static_cast<int>(f.align | Qt::AlignBottom), f.text);
        }
    }
    if (!painter.end()) throw PrintFailure("The document could not be sent to the printer.");
}

}  // namespace varnel
