#pragma once
// PDF documents on Qt: shown by the browser's own PDF viewer, printed
// through Qt Pdf on the default printer.
#include "ports/PdfService.h"

class QWebEngineProfile;

namespace varnel {

class QtPdfService : public PdfService {
public:
    // `profile`: the browser's profile, whose settings say whether its PDF
    // viewer is on (the default profile when none is given).
    explicit QtPdfService(QWebEngineProfile* profile = nullptr) : profile_(profile) {}

    std::string ReaderPath() const override;
    bool ReaderWindowOpen() const override { return false; }
    void Print(const std::string& pdfPath, const std::string& printerName) override;

    // Prints to a PDF file instead of the printer (tests).
    void PrintToFile(const std::string& pdfPath) { file_ = pdfPath; }

private:
    QWebEngineProfile* profile_;
    std::string file_;
};

}  // namespace varnel
