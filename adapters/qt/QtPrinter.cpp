#include "adapters/qt/QtPrinter.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

namespace varnel {

namespace {
constexpr int kTwipsPerInch = 1440;
constexpr int kResolution = 300;
}  // namespace

void ApplyPrintSettings(QPrinter& printer, const PrintSettings& settings) {
    if (!settings.outputFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(settings.outputFile));
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(settings.printerName.empty() ? QPrinterInfo::defaultPrinterName()
                                                            : QString::fromStdString(settings.printerName));
    }
    printer.setCopyCount(std::max(1, settings.copies));
    printer.setDuplex(settings.duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
    printer.setPageOrientation(settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

PrintSettings SettingsOf(const QPrinter& printer) {
    PrintSettings s;
    if (printer.outputFormat() == QPrinter::PdfFormat) s.outputFile = printer.outputFileName().toStdString();
    else s.printerName = printer.printerName().toStdString();
    s.copies = printer.copyCount();
    s.duplex = printer.duplex() != QPrinter::DuplexNone;
    s.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    return s;
}

bool PrintingOffered() {
#if QT_CONFIG(printdialog)
    return true;  // the print-setup dialog prints into a PDF file when asked
#else
    return !QPrinterInfo::availablePrinterNames().isEmpty();
#endif
}

QtPrinter::QtPrinter() : font_(QStringLiteral("DejaVu Sans"), 10) {}

QtPrinter::~QtPrinter() {
    if (painter_ && painter_->isActive()) painter_->end();
}

bool QtPrinter::IsAvailable() const { return !file_.empty() || !QPrinterInfo::availablePrinterNames().isEmpty(); }

std::string QtPrinter::DeviceName() const {
    if (!file_.empty()) return "PDF file";
    return QPrinterInfo::defaultPrinterName().toStdString();
}

bool QtPrinter::PrintingOffset(int& x, int& y) const {
    if (!IsAvailable()) return false;
    QPrinter probe(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    probe.setResolution(kResolution);
    const QRectF page = probe.pageRect(QPrinter::DevicePixel);
    const QRectF paper = probe.paperRect(QPrinter::DevicePixel);
    x = static_cast<int>(page.left() - paper.left());
    y = static_cast<int>(page.top() - paper.top());
    return true;
}

int QtPrinter::LogPixelsX() const { return kResolution; }
int QtPrinter::LogPixelsY() const { return kResolution; }

void QtPrinter::SetFontName(const std::string& name) { font_.setFamily(QString::fromStdString(name)); }
void QtPrinter::SetFontSize(double points) { font_.setPointSizeF(points); }
void QtPrinter::SetFontBold(bool bold) { font_.setBold(bold); }
void QtPrinter::SetFontItalic(bool italic) { font_.setItalic(italic); }

void QtPrinter::PrintToFile(const std::string& pdfPath) { file_ = pdfPath; }

void QtPrinter::Begin() {
    if (painter_ && painter_->isActive()) return;
    if (!IsAvailable()) throw PrintFailure("No printer is installed.");
    if (file_.empty() && setup_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setPrinterName(setup_->printerName());
        printer_->setPageLayout(setup_->pageLayout());
        printer_->setCopyCount(setup_->copyCount());
        printer_->setDuplex(setup_->duplex());
        printer_->setColorMode(setup_->colorMode());
    } else if (file_.empty()) {
        printer_ = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    } else {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(QString::fromStdString(file_));
    }
    printer_->setResolution(kResolution);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        printer_.reset();
        throw PrintFailure("The printer could not be started.");
    }
}

int QtPrinter::ToDevice(int twips) const { return twips * kResolution / kTwipsPerInch; }

void QtPrinter::PrintLine(const std::string& text) {
    Begin();
    painter_->setFont(font_);
    const QFontMetrics metrics(font_, printer_.get());
    // A line that would run past the page's foot goes to the top of a new page.
    const int pageHeight = printer_->pageRect(QPrinter::DevicePixel).toRect().height();
    if (y_ > 0 && ToDevice(y_) + metrics.lineSpacing() > pageHeight) {
        if (!printer_->newPage()) throw PrintFailure("The printer refused a new page.");
        y_ = 0;
    }
    painter_->drawText(QPoint(ToDevice(x_), ToDevice(y_) + metrics.ascent()), QString::fromStdString(text));
    x_ = 0;
    y_ += metrics.lineSpacing() * kTwipsPerInch / kResolution;
}

void QtPrinter::DrawLine(int x1, int y1, int x2, int y2) {
    Begin();
    // Half a point wide.
    painter_->setPen(QPen(Qt::black, kResolution / 144.0));
    painter_->drawLine(QPoint(ToDevice(x1), ToDevice(y1)), QPoint(ToDevice(x2), ToDevice(y2)));
}

void QtPrinter::AbortDoc() {
    if (!painter_) return;
    printer_->abort();
    if (painter_->isActive()) painter_->end();
    painter_.reset();
    printer_.reset();
    x_ = y_ = 0;
    // A file begun for the job holds nothing worth keeping.
    if (!file_.empty()) QFile::remove(QString::fromStdString(file_));
}

bool QtPrinter::PrintSetupDialog(QWidget* parent) {
    if (!IsAvailable()) return false;
    if (!file_.empty()) return true;
    if (!setup_) setup_ = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    QPrintDialog dialog(setup_.get(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}

void QtPrinter::NewPage() {
    Begin();
    if (!printer_->newPage()) throw PrintFailure("The printer refused a new page.");
    x_ = y_ = 0;
}

void QtPrinter::EndDoc() {
    if (!painter_) return;
    const bool ok = painter_->end();
    painter_.reset();
    printer_.reset();
    x_ = y_ = 0;
    if (!ok) throw PrintFailure("The document could not be sent to the printer.");
}

void QtPrinter::PrintPicture(const QImage& picture) {
    Begin();
    const QRect page = printer_->pageRect(QPrinter::DevicePixel).toRect();
    QSize size = picture.size() * (kResolution / 96.0);
    if (size.width() > page.width()) size = size.scaled(page.width(), page.height(), Qt::KeepAspectRatio);
    painter_->drawImage(QRect(QPoint(0, 0), size), picture);
    EndDoc();
}

}  // namespace varnel
