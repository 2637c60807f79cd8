#pragma once
// The two report templates of the data folder, www/f1Report.vts (the project
// report) and www/f2Report.vts (the pick list): workbooks with the report's
// head in rows 1 to 13 and one model row per kind of line in columns 8 to 14.
// Column 1, rows 2 to 10 (the address block) and row 8, column 6 (the
// project's name) are left empty for the program to fill; the column
// captions stand in row 13.
#include "data/generator/DemoContext.h"
#include "ports/ReportDocument.h"

namespace varnel::demo {

ReportDocument ProjectReportTemplate();
ReportDocument PickListReportTemplate();

// Writes both templates into the data folder.
void WriteReportTemplates(const DemoContext& c);

}  // namespace varnel::demo
