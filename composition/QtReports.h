#pragma once
// The reports' ports on Qt, for the windows that print and export them: the
// workbook reader and writer, the report printer, and the PDF service that
// prints the product data sheets. A window's row of the window table makes
// one with `c.Make<QtReports>(jobs)` and hands `Ports(pdf)` to the window.
#include "adapters/qt/QtReportPrinter.h"
#include "adapters/xlsx/XlsxWorkbooks.h"
#include "projects/ReportBuild.h"

namespace varnel {

class PdfService;
class PrintJobs;

struct QtReports {
    explicit QtReports(PrintJobs& jobs) : printer(jobs) {}

    XlsxWorkbooks workbooks;
    QtReportPrinter printer;

    ReportPorts Ports(PdfService* pdf) { return {&workbooks, &printer, pdf}; }
};

}  // namespace varnel
