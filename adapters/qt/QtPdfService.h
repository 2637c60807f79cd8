#pragma once
// PDF documents on Qt: shown by the browser's own PDF viewer, printed
// through Qt Pdf on the printer the print settings name.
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
    void Print(const std::string& pdfPath, const PrintSettings& settings) override;

private:
    QWebEngineProfile* profile_;
};

}  // namespace varnel
