#pragma once
// Office Open XML workbooks (.xlsx, and the report templates under their own
// names): read with libarchive (the zip) and pugixml (the parts), written
// with libxlsxwriter.
//
// The reader takes what a report sheet holds: shared and inline strings,
// numbers, fonts, solid fills, borders, alignment, number formats, merges,
// column widths, row heights, margins, orientation, fit to width, gridlines
// and the footer. It refuses, naming the file and the place, what a report
// cannot show: formulas, error and date cells, more than one worksheet,
// pictures, charts and conditional formats.
#include <ctime>
#include <string>

#include "ports/Reports.h"

namespace varnel {

// The first worksheet of a workbook file. Throws ReportError.
ReportDocument ReadWorkbook(const std::string& path);

// Writes a sheet as an .xlsx workbook through a temporary file; the target is
// replaced in one rename. The workbook's creation date is `created` (0: now).
// Throws ReportError with the failure's description.
void WriteWorkbook(const ReportDocument& sheet, const std::string& path, std::time_t created = 0);

class XlsxWorkbooks : public Workbooks {
public:
    ReportDocument Read(const std::string& path) override { return ReadWorkbook(path); }
    void Write(const ReportDocument& sheet, const std::string& path) override { WriteWorkbook(sheet, path); }
};

}  // namespace varnel
