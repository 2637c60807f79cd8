#include "adapters/qt/QtPdfService.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "adapters/qt/QtPrinter.h"
#include "ports/Printer.h"

namespace varnel {

std::string QtPdfService::ReaderPath() const {
    // The browser's own viewer shows PDF documents: the program is the reader.
    QWebEngineProfile* profile = profile_ ? profile_ : QWebEngineProfile::defaultProfile();
    if (profile->settings()->testAttribute(QWebEngineSettings::PdfViewerEnabled) &&
        profile->settings()->testAttribute(QWebEngineSettings::PluginsEnabled))
        return QCoreApplication::applicationFilePath().toStdString();
    return {};
}

void QtPdfService::Print(const std::string& pdfPath, const PrintSettings& settings) {
    QPdfDocument document;
    if (document.load(QString::fromStdString(pdfPath)) != QPdfDocument::Error::None)
        throw PrintFailure("The document " + pdfPath + " cannot be read.", 53);

    if (settings.outputFile.empty()) {
        const QPrinterInfo info = settings.printerName.empty()
                                      ? QPrinterInfo::defaultPrinter()
                                      : QPrinterInfo::printerInfo(QString::fromStdString(settings.printerName));
        if (info.isNull()) throw PrintFailure("No printer is installed.");
    }
    QPrinter printer(QPrinter::HighResolution);
    ApplyPrintSettings(printer, settings);
    printer.setResolution(300);
    QPainter painter;
    if (!painter.begin(&printer)) throw PrintFailure("The printer could not be started.");
    for (int i = 0; i < document.pageCount(); ++i) {
        if (i > 0 && !printer.newPage()) throw PrintFailure("The printer refused a new page.");
        const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
        const QSizeF points = document.pagePointSize(i);
        QSize size = (points * printer.resolution() / 72.0).toSize();
        size = size.scaled(page.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint(0, 0), size), document.render(i, size));
    }
    if (!painter.end()) throw PrintFailure("The document could not be sent to the printer.");
}

}  // namespace varnel
