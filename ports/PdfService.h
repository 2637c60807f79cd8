#pragma once
// Port: showing and printing PDF documents.
//
// Documents are shown by the browser's built-in PDF viewer or, failing that,
// by the desktop's PDF viewer, and printed inside the program. This is what
// the program calls its PDF reader.
#include <string>

namespace varnel {

struct PrintSettings;

class PdfService {
public:
    virtual ~PdfService() = default;

    // The program that shows PDF documents: the path of this program when
    // the browser's own viewer shows them, else the desktop viewer's path;
    // "" when the machine has none.
    virtual std::string ReaderPath() const = 0;

    // True when a window of an outside PDF reader is open (the built-in
    // viewer has no window of its own).
    virtual bool ReaderWindowOpen() const = 0;

    // Prints a PDF file on the printer (or into the PDF file) of `settings`,
    // with their copies, duplex and orientation; default settings print on
    // the current printer. Throws PrintFailure (ports/Printer.h) when it
    // cannot.
    virtual void Print(const std::string& pdfPath, const PrintSettings& settings) = 0;
};

}  // namespace varnel
