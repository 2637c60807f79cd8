#pragma once
// A PDF document drawn by Qt in memory, page by page, on a page layout: the
// form in which reports, records and pictures of windows go to the print
// system (ports/PrintJobs.h), whether a printer or a PDF file takes them.
#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <memory>
#include <string>

namespace varnel {

struct PrintSettings;

// The page layout of a print with `settings`: the paper (the one chosen, else
// the printer's own, for a PDF file the system's default), the orientation,
// and the printer's unprintable margins (for a PDF file, Qt's).
QPageLayout PrinterPageLayout(const PrintSettings& settings);

class PdfDraft {
public:
    // Begins the first page; drawing starts at the top left corner inside the
    // margins, `resolution` device units to the inch.
    PdfDraft(const QPageLayout& layout, int resolution, const QString& title);

    QPainter& painter() { return painter_; }
    const QPdfWriter& writer() const { return *writer_; }
    // The area inside the margins, in device units from its top left corner.
    QRect PaintRect() const;
    // Begins the next page; false when the writer refuses.
    bool NewPage() { return writer_->newPage(); }
    // Ends the drawing and answers the document's bytes ("" when the writer
    // failed).
    std::string Finish();

private:
    QByteArray bytes_;
    QBuffer buffer_{&bytes_};
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
};

}  // namespace varnel
