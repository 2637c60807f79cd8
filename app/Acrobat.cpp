/*
 * Locates the PDF reader through the PdfService and prints PDF files with it, after checking both
 * the reader and the file.
 */
#include "app/Acrobat.h"

#include "app/App.h"
#include "ports/PdfService.h"

namespace varnel {

// Returns empty when there is no service, the service names no reader, or the named file is gone.
std::string GetAcrobatPath(const App& app, const PdfService* pdf) {
    if (!pdf) return {};
    const std::string reader = pdf->ReaderPath();
    return !reader.empty() && app.FileExists(reader) ? reader : std::string();
}

int CheckAcrobat(App& app, const PdfService* pdf, bool silent) {
    if (!GetAcrobatPath(app, pdf).empty()) return kReaderReady;
    if (!silent) {
        app.dialogs().MsgBox(
            "Adobe Acrobat is required to view this document. Acrobat could not be found on your computer.",
            MsgButtons::OK, MsgIcon::Information, "Adobe Acrobat not installed");
    }
    return kReaderNotReady;
}

void PrintPDF(App& app, PdfService* pdf, const std::string& pdfPath, bool /*wait*/, bool quiet,
              const PrintSettings& settings) {
    // Warns the user when no reader is found. The path check that follows decides the return,
    // which keeps `pdf` non-null for Print.
    CheckAcrobat(app, pdf);
    if (GetAcrobatPath(app, pdf).empty()) return;
    if (!app.FileExists(pdfPath)) {
        if (!quiet) app.dialogs().MsgBox(pdfPath, MsgButtons::OK, MsgIcon::Information, "File not found");
        return;
    }
    pdf->Print(pdfPath, settings);
}

}  // namespace varnel
