#pragma once
// PDF documents on Qt: shown by the browser's own PDF viewer, printed by
// handing the document as it stands to the print system (PrintJobs): a
// printer or the PDF file chosen in the print-setup dialog takes its own
// pages, never a picture of them.
#include "ports/PdfService.h"

class QWebEngineProfile;

namespace varnel {

class PrintJobs;

class QtPdfService : public PdfService {
public:
    // `profile`: the browser's profile, whose settings say whether its PDF
    // viewer is on (the default profile when none is given).
    explicit QtPdfService(PrintJobs& jobs, QWebEngineProfile* profile = nullptr) : jobs_(jobs), profile_(profile) {}

    std::string ReaderPath() const override;
    bool ReaderWindowOpen() const override { return false; }
    void Print(const std::string& pdfPath, const PrintSettings& settings) override;

private:
    PrintJobs& jobs_;
    QWebEngineProfile* profile_;
};

}  // namespace varnel
