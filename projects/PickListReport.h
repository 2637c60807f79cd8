#pragma once
// The pick-list report: the address block at the top, one line per row of
// the pick list and a line with the total quantity. Printed, or exported as a
// workbook.
#include <string>
#include <vector>

#include "projects/ProjectReport.h"
#include "projects/frmPickList.h"

namespace varnel {

inline constexpr const char* kPickListReportTemplate = "www/f2Report.vts";
inline constexpr int kPickListReportColumns = 5;

// Model rows of the pick-list report's template.
namespace picklistmodel {
inline constexpr int kLine = 14;
inline constexpr int kTotal = 16;
}  // namespace picklistmodel

// One row of the pick list, its texts as the list shows them.
struct PickListLine {
    std::string number;       // "SNo."
    std::string productType;  // "Product Type"
    std::string partNumber;   // "Part #"
    std::string description;  // "Description"
    std::string quantity;     // "Quantity"
};

// A description that is a number (IsNumberText) is shown after " #  ".
// Builds the report of the rows: part lines from row 14, one empty row, then
// the total line; the range ends on the total line. The total adds the
// leading numbers of the quantities exactly. Throws ReportError or
// db::DbError.
BuiltReport BuildPickListReport(App& app, Workbooks& workbooks, const std::vector<PickListLine>& rows);

// Builds and prints the report; refused (with its message) while an outside
// PDF reader's window is open. Answers true when printed.
bool PrintPickList(App& app, ReportPorts ports, const std::vector<PickListLine>& rows);

// Builds the report and writes it as a workbook chosen in the save dialog
// "Export Pick List". Answers true when written.
bool ExportPickList(App& app, ReportPorts ports, const std::vector<PickListLine>& rows);

// The pick list's Print and Export buttons on these reports: the rows as the
// list holds them.
class PickListReportsOn : public PickListReports {
public:
    PickListReportsOn(App& app, ReportPorts ports) : app_(app), ports_(ports) {}
    void PrintReport(frmPickList& list) override { PrintPickList(app_, ports_, Lines(list)); }
    void ExportReport(frmPickList& list) override { ExportPickList(app_, ports_, Lines(list)); }

private:
    static std::vector<PickListLine> Lines(const frmPickList& list) {
        std::vector<PickListLine> lines;
        for (const PickListRow& r : list.Rows())
            lines.push_back({r.number(), r.productType(), r.partNumber(), r.description(), r.quantity()});
        return lines;
    }
    App& app_;
    ReportPorts ports_;
};

}  // namespace varnel
