#pragma once
// The report printer: a sheet's print range drawn cell by cell with QPainter
// into a PDF document on the chosen printer's paper (fonts, fills, borders,
// alignment, merges, text running over empty neighbours as in a spreadsheet,
// columns widened to the texts that cannot run over), scaled to the page
// width when the page setup asks for it, broken into pages by PageRows, with
// the footer's page numbers in the bottom margin; the document then goes to
// the print system (PrintJobs).
#include "ports/Reports.h"

namespace varnel {

class PrintJobs;

class QtReportPrinter : public ReportPrinter {
public:
    explicit QtReportPrinter(PrintJobs& jobs) : jobs_(jobs) {}

    bool IsAvailable() const override;
    void Print(const ReportDocument& sheet, const PrintSettings& settings) override;

private:
    PrintJobs& jobs_;
};

}  // namespace varnel
