#include "adapters/qt/QtPdfService.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "adapters/qt/QtPrinter.h"
#include "ports/PrintJobs.h"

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
    // A file that is no readable PDF document is refused before any printer
    // or file is touched.
    QFile file(QString::fromStdString(pdfPath));
    QPdfDocument document;
    if (!file.open(QIODevice::ReadOnly) || document.load(QString::fromStdString(pdfPath)) != QPdfDocument::Error::None)
        throw PrintFailure("The document " + pdfPath + " cannot be read.", 53);
    if (settings.outputFile.empty() && !PrinterInstalled()) throw PrintFailure("No printer is installed.");
    const QByteArray bytes = file.readAll();
    jobs_.Submit(bytes.toStdString(), QFileInfo(file).fileName().toStdString(), settings);
}

}  // namespace varnel
