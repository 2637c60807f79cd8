#pragma once
// The Printer port: text, lines and pictures drawn into a PDF document on the
// paper of the printer chosen in the print-setup dialog (else the system's
// default printer), handed to the print system (PrintJobs) when the job ends.
// Nothing is begun until the first output; with nothing to print on every
// output throws PrintFailure "No printer is installed.".
#include <QFont>
#include <QImage>
#include <memory>
#include <optional>

#include "ports/Printer.h"

class QPrinter;
class QWidget;

namespace varnel {

class PdfDraft;
class PrintJobs;

// The one place print settings reach a QPrinter: the printer by name (the
// default printer when none is named) or a PDF output file, copies and
// collation, the binding edge, the orientation and the paper.
void ApplyPrintSettings(QPrinter& printer, const PrintSettings& settings);
// The settings a QPrinter holds, as the print-setup dialog left them.
PrintSettings SettingsOf(const QPrinter& printer);
// True when there is anything to print on: an installed printer, or the
// print-setup dialog's printing into a PDF file.
bool PrintingOffered();
// True when a printer is installed.
bool PrinterInstalled();
// The print-setup dialog (no selection, no page range, printing into a PDF
// file offered) opened on `settings`; true with the choice in `settings`
// when the user confirms, false when the user cancels.
bool ChoosePrintSettings(PrintSettings& settings, QWidget* parent);

class QtPrinter : public Printer {
public:
    explicit QtPrinter(PrintJobs& jobs);
    ~QtPrinter() override;

    bool IsAvailable() const override;
    std::string DeviceName() const override;
    bool PrintingOffset(int& x, int& y) const override;
    int LogPixelsX() const override;
    int LogPixelsY() const override;
    int CurrentX() const override { return x_; }
    int CurrentY() const override { return y_; }
    void SetCurrentX(int twips) override { x_ = twips; }
    void SetCurrentY(int twips) override { y_ = twips; }
    void SetFontName(const std::string& name) override;
    void SetFontSize(double points) override;
    void SetFontBold(bool bold) override;
    void SetFontItalic(bool italic) override;
    void PrintLine(const std::string& text) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void NewPage() override;
    void EndDoc() override;
    void AbortDoc() override;

    // The system's print-setup dialog, printing into a PDF file offered: the
    // printer (or file) and settings the user confirms hold for the
    // following jobs. False when the user cancels.
    bool PrintSetupDialog(QWidget* parent);

    // Prints a picture scaled to the printable width (at most its own size
    // at 96 dpi) on a page of its own, and ends the job.
    void PrintPicture(const QImage& picture);

    // Prints into a PDF file instead of the printer, as when it is chosen in
    // the print-setup dialog.
    void PrintToFile(const std::string& pdfPath);

private:
    // The settings of the next job: those chosen, else the default printer's.
    PrintSettings Settings() const;
    void Begin();
    int ToDevice(int twips) const;

    PrintJobs& jobs_;
    // The printer (or PDF file) and settings chosen in the print-setup dialog.
    std::optional<PrintSettings> chosen_;
    std::unique_ptr<PdfDraft> draft_;
    PrintSettings job_;  // the settings of the job being drawn
    QFont font_;
    int x_ = 0, y_ = 0;
};

}  // namespace varnel
