#pragma once
// The Printer port over the system's default printer (QPrinter). Nothing is
// begun until the first output; with no printer installed every output throws
// PrintFailure "No printer is installed.".
#include <QFont>
#include <QImage>
#include <memory>

#include "ports/Printer.h"

class QPainter;
class QPrinter;
class QWidget;

namespace varnel {

// The one place print settings reach a QPrinter: the printer by name (the
// default printer when none is named) or a PDF output file, copies, duplex
// and orientation.
void ApplyPrintSettings(QPrinter& printer, const PrintSettings& settings);
// The settings a QPrinter holds, as the print-setup dialog left them.
PrintSettings SettingsOf(const QPrinter& printer);
// True when there is anything to print on: an installed printer, or the
// print-setup dialog's printing into a PDF file.
bool PrintingOffered();

class QtPrinter : public Printer {
public:
    QtPrinter();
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

    // The system's print-setup dialog (no selection, no page range): the
    // printer and settings the user confirms hold for the following jobs.
    // False when the user cancels or no printer is installed.
    bool PrintSetupDialog(QWidget* parent);

    // Prints a picture scaled to the printable width (at most its own size
    // at 96 dpi) on a page of its own, and ends the job.
    void PrintPicture(const QImage& picture);

    // Prints to a PDF file instead of the printer (tests).
    void PrintToFile(const std::string& pdfPath);

private:
    void Begin();
    int ToDevice(int twips) const;

    std::unique_ptr<QPrinter> printer_;
    // The printer and settings chosen in the print-setup dialog.
    std::unique_ptr<QPrinter> setup_;
    std::unique_ptr<QPainter> painter_;
    std::string file_;
    QFont font_;
    int x_ = 0, y_ = 0;
};

}  // namespace varnel
