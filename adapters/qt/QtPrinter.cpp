/*
 * Implements the Printer port by drawing into a PdfDraft at 300 dots per inch and handing the
 * finished PDF to PrintJobs, together with the free functions that move PrintSettings into and out
 * of a QPrinter and open the print-setup dialog. The current position is kept in twips in x_ and
 * y_ and turned into dots by ToDevice. Begin opens a draft on the first output and fixes that
 * job's settings in job_. EndDoc and PrintPicture finish and submit the draft; AbortDoc drops it.
 * Settings from the dialog or PrintToFile stay in chosen_ for every later job.
 */
#include "adapters/qt/QtPrinter.h"

#include <QFontMetrics>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "adapters/qt/PdfDraft.h"
#include "ports/PrintJobs.h"

namespace varnel {

namespace {
constexpr int kTwipsPerInch = 1440;
// The draft's resolution, also reported as LogPixelsX and LogPixelsY, so callers measure in the
// same dots the page is drawn in.
constexpr int kResolution = 300;

QPrinter::DuplexMode DuplexModeOf(Duplex duplex) {
    switch (duplex) {
        case Duplex::LongEdge: return QPrinter::DuplexLongSide;
        case Duplex::ShortEdge: return QPrinter::DuplexShortSide;
        case Duplex::None: break;
    }
    return QPrinter::DuplexNone;
}

Duplex DuplexOf(QPrinter::DuplexMode mode) {
    switch (mode) {
        case QPrinter::DuplexNone: return Duplex::None;
        case QPrinter::DuplexShortSide: return Duplex::ShortEdge;
        // Both sides as the printer binds by default: on the long edge, the
        // binding printers take when told nothing else.
        case QPrinter::DuplexAuto:
        case QPrinter::DuplexLongSide: break;
    }
    return Duplex::LongEdge;
}
}  // namespace

void ApplyPrintSettings(QPrinter& printer, const PrintSettings& settings) {
    // A non-empty output file wins over any printer name.
    if (!settings.outputFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(settings.outputFile));
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(settings.printerName.empty() ? QPrinterInfo::defaultPrinterName()
                                                            : QString::fromStdString(settings.printerName));
    }
    // Paper is given in points and applied only when both sides are positive; otherwise the
    // printer keeps its own paper. FuzzyMatch lets a size close to a standard paper become that
    // paper.
    if (settings.paperWidth > 0 && settings.paperHeight > 0)
        printer.setPageSize(QPageSize(QSizeF(settings.paperWidth, settings.paperHeight), QPageSize::Point, QString(),
                                      QPageSize::FuzzyMatch));
    // Zero or negative copies print one.
    printer.setCopyCount(std::max(1, settings.copies));
    printer.setCollateCopies(settings.collate);
    printer.setDuplex(DuplexModeOf(settings.duplex));
    printer.setPageOrientation(settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

PrintSettings SettingsOf(const QPrinter& printer) {
    PrintSettings s;
    // Only one of outputFile and printerName is filled, so callers detect file output by a
    // non-empty outputFile.
    if (printer.outputFormat() == QPrinter::PdfFormat) s.outputFile = printer.outputFileName().toStdString();
    else s.printerName = printer.printerName().toStdString();
    s.copies = printer.copyCount();
    s.collate = printer.collateCopies();
    s.duplex = DuplexOf(printer.duplex());
    s.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    // Paper is read back in points, the unit ApplyPrintSettings takes, so a round trip through the
    // dialog keeps the size.
    const QSizeF paper = printer.pageLayout().pageSize().size(QPageSize::Point);
    s.paperWidth = paper.width();
    s.paperHeight = paper.height();
    return s;
}

bool PrintingOffered() {
#if QT_CONFIG(printdialog)
    return true;  // the print-setup dialog prints into a PDF file when asked
#else
    return PrinterInstalled();
#endif
}

bool PrinterInstalled() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

bool ChoosePrintSettings(PrintSettings& settings, QWidget* parent) {
#if QT_CONFIG(printdialog)
    QPrinter printer(QPrinter::HighResolution);
    ApplyPrintSettings(printer, settings);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    // On cancel `settings` is left untouched.
    if (dialog.exec() != QDialog::Accepted) return false;
    settings = SettingsOf(printer);
    return true;
#else
    (void)settings;
    (void)parent;
    return false;
#endif
}

QtPrinter::QtPrinter(PrintJobs& jobs) : jobs_(jobs), font_(QStringLiteral("DejaVu Sans"), 10) {}

QtPrinter::~QtPrinter() = default;

// A PDF file set by PrintToFile or the dialog makes printing available even with no printer
// installed.
bool QtPrinter::IsAvailable() const { return (chosen_ && !chosen_->outputFile.empty()) || PrintingOffered(); }

std::string QtPrinter::DeviceName() const {
    const PrintSettings s = Settings();
    return s.outputFile.empty() ? s.printerName : "PDF file";
}

PrintSettings QtPrinter::Settings() const {
    if (chosen_) return *chosen_;
    PrintSettings s;
    // Only the printer name is set, and it is empty when the system has no default printer.
    s.printerName = QPrinterInfo::defaultPrinterName().toStdString();
    return s;
}

bool QtPrinter::PrintingOffset(int& x, int& y) const {
    const PrintSettings s = Settings();
    // With neither a file nor a printer, x and y are left as they were.
    if (s.outputFile.empty() && s.printerName.empty()) return false;
    const QRect paint = PrinterPageLayout(s).paintRectPixels(kResolution);
    x = paint.left();
    y = paint.top();
    return true;
}

int QtPrinter::LogPixelsX() const { return kResolution; }
int QtPrinter::LogPixelsY() const { return kResolution; }

void QtPrinter::SetFontName(const std::string& name) { font_.setFamily(QString::fromStdString(name)); }
void QtPrinter::SetFontSize(double points) { font_.setPointSizeF(points); }
void QtPrinter::SetFontBold(bool bold) { font_.setBold(bold); }
void QtPrinter::SetFontItalic(bool italic) { font_.setItalic(italic); }

void QtPrinter::PrintToFile(const std::string& pdfPath) {
    PrintSettings s;
    s.outputFile = pdfPath;
    chosen_ = s;
}

void QtPrinter::Begin() {
    // Calls while a draft is open do nothing, so settings changed during a job do not affect it.
    if (draft_) return;
    job_ = Settings();
    if (job_.outputFile.empty() && (job_.printerName.empty() || !PrinterInstalled()))
        throw PrintFailure("No printer is installed.");
    draft_ = std::make_unique<PdfDraft>(PrinterPageLayout(job_), kResolution, QStringLiteral("Varnel CD"));
    // An inactive painter means the draft never started; it is dropped so the next output tries
    // again.
    if (!draft_->painter().isActive()) {
        draft_.reset();
        throw PrintFailure("The printer could not be started.");
    }
}

// Integer arithmetic truncates: 1440 twips give 300 dots, 100 twips give 20.
int QtPrinter::ToDevice(int twips) const { return twips * kResolution / kTwipsPerInch; }

void QtPrinter::PrintLine(const std::string& text) {
    Begin();
    QPainter& painter = draft_->painter();
    painter.setFont(font_);
    const QFontMetrics metrics(font_, painter.device());
    // A line that would run past the page's foot goes to the top of a new page.
    const int pageHeight = draft_->PaintRect().height();
    // The y_ > 0 test lets a line at the top of a page print even when it is taller than the page,
    // so it cannot ask for new pages without end.
    if (y_ > 0 && ToDevice(y_) + metrics.lineSpacing() > pageHeight) {
        if (!draft_->NewPage()) throw PrintFailure("The printer refused a new page.");
        y_ = 0;
    }
    // drawText takes the baseline, so the line's top sits at y_.
    painter.drawText(QPoint(ToDevice(x_), ToDevice(y_) + metrics.ascent()), QString::fromStdString(text));
    x_ = 0;
    // Line spacing in dots is turned back into twips: 50 dots advance y_ by 240.
    y_ += metrics.lineSpacing() * kTwipsPerInch / kResolution;
}

void QtPrinter::DrawLine(int x1, int y1, int x2, int y2) {
    Begin();
    // Half a point wide.
    draft_->painter().setPen(QPen(Qt::black, kResolution / 144.0));
    draft_->painter().drawLine(QPoint(ToDevice(x1), ToDevice(y1)), QPoint(ToDevice(x2), ToDevice(y2)));
}

void QtPrinter::AbortDoc() {
    // Nothing reached the print system or the file yet: the draft goes.
    draft_.reset();
    x_ = y_ = 0;
}

bool QtPrinter::PrintSetupDialog(QWidget* parent) {
    PrintSettings s = Settings();
    if (!ChoosePrintSettings(s, parent)) return false;
    chosen_ = s;
    return true;
}

void QtPrinter::NewPage() {
    Begin();
    if (!draft_->NewPage()) throw PrintFailure("The printer refused a new page.");
    x_ = y_ = 0;
}

void QtPrinter::EndDoc() {
    if (!draft_) return;
    // The draft is moved out first, so a throw from Finish or Submit leaves no open job and the
    // next output starts a new one.
    std::unique_ptr<PdfDraft> draft = std::move(draft_);
    x_ = y_ = 0;
    const std::string pdf = draft->Finish();
    if (pdf.empty()) throw PrintFailure("The document could not be sent to the printer.");
    jobs_.Submit(pdf, "Varnel CD", job_);
}

void QtPrinter::PrintPicture(const QImage& picture) {
    Begin();
    const QRect page = draft_->PaintRect();
    // The picture's pixels are taken at 96 dpi: 800 x 600 becomes 2500 x 1875 dots. Only a picture
    // wider than the page is scaled down, keeping its shape within the page's width and height,
    // and it is drawn at the page's top left.
    QSize size = picture.size() * (kResolution / 96.0);
    if (size.width() > page.width()) size = size.scaled(page.width(), page.height(), Qt::KeepAspectRatio);
    draft_->painter().drawImage(QRect(QPoint(0, 0), size), picture);
    // Anything already drawn in this job prints with the picture, which then ends the job.
    EndDoc();
}

}  // namespace varnel
