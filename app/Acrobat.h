#pragma once
// The PDF reader: product data sheets are PDF files of the data folder,
// shown in the browser by its own PDF viewer (or the desktop's) and printed
// inside the program (PdfService). No installer is ever started.
#include <string>

#include "ports/Printer.h"

namespace varnel {

struct App;
class PdfService;

// CheckAcrobat's answers.
inline constexpr int kReaderReady = 6;
inline constexpr int kReaderNotReady = 7;

// The path of the program that shows PDF documents, or "" when the machine
// has none (or the file it names is gone).
std::string GetAcrobatPath(const App& app, const PdfService* pdf);

// kReaderReady when PDF documents can be shown, else kReaderNotReady; then,
// unless `silent`, the user is told that a reader is needed.
int CheckAcrobat(App& app, const PdfService* pdf, bool silent = false);

// Prints a PDF file on the printer of `settings` (by default the current
// one). A missing file is reported (its path, titled "File not found")
// unless `quiet`. Throws PrintFailure when the printing fails. `wait` is kept
// for the callers: printing happens before the call returns.
void PrintPDF(App& app, PdfService* pdf, const std::string& pdfPath, bool wait, bool quiet,
              const PrintSettings& settings = {});

}  // namespace varnel
