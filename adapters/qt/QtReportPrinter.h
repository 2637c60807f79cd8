#pragma once
// The report printer over QPrinter: a sheet's print range drawn cell by cell
// with QPainter (fonts, fills, borders, alignment, merges, text running over
// empty neighbours as in a spreadsheet), scaled to the page width when the
// page setup asks for it, broken into pages by PageRows, with the footer's
// page numbers in the bottom margin.
#include "ports/Reports.h"

namespace varnel {

class QtReportPrinter : public ReportPrinter {
public:
    bool IsAvailable() const override;
    void Print(const ReportDocument& sheet, const PrintSettings& settings) override;
};

}  // namespace varnel
