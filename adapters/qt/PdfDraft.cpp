/*
 * Builds a PDF in memory: the constructor opens a byte buffer, points a QPdfWriter at it and
 * starts a painter on the first page. Callers draw through painter() and NewPage(), then Finish
 * ends the painter and returns the buffered bytes.
 */
#include "adapters/qt/PdfDraft.h"

#include <QPrinter>

#include "adapters/qt/QtPrinter.h"
#include "ports/Printer.h"

namespace varnel {

QPageLayout PrinterPageLayout(const PrintSettings& settings) {
    QPrinter printer(QPrinter::HighResolution);
    ApplyPrintSettings(printer, settings);
    return printer.pageLayout();
}

PdfDraft::PdfDraft(const QPageLayout& layout, int resolution, const QString& title) {
    buffer_.open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(&buffer_);
    writer_->setCreator(QStringLiteral("Varnel CD"));
    writer_->setTitle(title);
    writer_->setResolution(resolution);
    writer_->setPageLayout(layout);
    painter_.begin(writer_.get());
}

QRect PdfDraft::PaintRect() const {
    return QRect(QPoint(0, 0), writer_->pageLayout().paintRectPixels(writer_->resolution()).size());
}

std::string PdfDraft::Finish() {
    // If ending the painter fails, the writer failed, so an empty string means no document.
    if (painter_.isActive() && !painter_.end()) return {};
    buffer_.close();
    return bytes_.toStdString();
}

}  // namespace varnel
