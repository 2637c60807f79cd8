#pragma once
// The report printer over QPrinter: a sheet's print range drawn cell by cell
// with QPainter (fonts, fills, borders, alignment, merges, text running over
// empty neighbours as in a spreadsheet), scaled to the page width when the
// page setup asks for it, broken into pages at row boundaries, with the
// footer's page numbers.
#include <string>

#include "ports/Reports.h"

namespace varnel {

class QtReportPrinter : public ReportPrinter {
public:
    bool IsAvailable() const override;
    void Print(const ReportDocument& sheet) override;

    // Prints to PDF files instead of the printer (tests): the first job to
    // `pdfPath`, later jobs to the same name with "-2", "-3", ... before the
    // extension.
    void PrintToFile(const std::string& pdfPath) {
        file_ = pdfPath;
        jobs_ = 0;
    }
    // The file the last job went to.
    const std::string& LastFile() const { return lastFile_; }

private:
    std::string file_, lastFile_;
    int jobs_ = 0;
};

}  // namespace varnel
