#pragma once
// Ports of the reports: reading a template workbook into a report sheet and
// writing a sheet as a workbook (platform/xlsx), and drawing a sheet's print
// range on the current printer (platform/qt).
#include <string>

#include "ports/ReportDocument.h"

namespace varnel {

struct PrintSettings;

class Workbooks {
public:
    virtual ~Workbooks() = default;

    // The first worksheet of an Office Open XML workbook. Throws ReportError
    // naming the file and what in it cannot be read.
    virtual ReportDocument Read(const std::string& path) = 0;

    // Writes every cell, merge, width, height, the print range and the page
    // setup of a sheet as an .xlsx workbook, whole: a failure leaves the file
    // that stood there as it was. Throws ReportError with the description.
    virtual void Write(const ReportDocument& sheet, const std::string& path) = 0;
};

class ReportPrinter {
public:
    virtual ~ReportPrinter() = default;

    // True when there is anything to print on: an installed printer, or a
    // PDF file the print-setup dialog offers to print into.
    virtual bool IsAvailable() const = 0;

    // Prints the sheet's print range in one job on the printer (or into the
    // PDF file) of `settings`, with their copies, duplex and orientation: the
    // cells with their looks, broken into pages as PageRows says, scaled and
    // placed as the page setup says, the footer in the bottom margin. Throws
    // PrintFailure (ports/Printer.h).
    virtual void Print(const ReportDocument& sheet, const PrintSettings& settings) = 0;
};

}  // namespace varnel
