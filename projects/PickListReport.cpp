/*
 * Builds the pick-list report on its template and either prints it or exports it as a workbook.
 * Both actions build through TryBuildReport and answer false when it returns empty. Otherwise the
 * built sheet goes to the shared print or export step.
 */
#include "projects/PickListReport.h"

#include <algorithm>

#include "app/App.h"
#include "ports/PdfService.h"
#include "ports/Reports.h"
#include "toolbox/Money.h"
#include "toolbox/Text.h"

namespace varnel {

BuiltReport BuildPickListReport(App& app, Workbooks& workbooks, const std::vector<PickListLine>& rows) {
    BuiltReport out{StartReport(app, workbooks, kPickListReportTemplate), std::nullopt};
    ReportDocument& sheet = out.sheet;
    int row = kFirstLineRow;
    Cents total = 0;  // hundredths of a unit, so that the quantities add exactly
    for (const PickListLine& line : rows) {
        CopyModelRow(sheet, row, picklistmodel::kLine, kPickListReportColumns);
        const std::string description =
            IsNumberText(line.description) ? " #  " + Trim(line.description) : line.description;
        sheet.FillRow(row, 1, {line.number, "", line.partNumber, line.productType, description});
        SetQuantity(sheet, row, 1, line.number);
        SetQuantity(sheet, row, 2, line.quantity);
        // Example: quantities "1.5" and "2.25" add to 150 + 225 = 375 hundredths, written as 3.75.
        total += NumericCents(line.quantity);
        ++row;
    }
    // Leaves one empty row between the last line and the total.
    ++row;
    CopyModelRow(sheet, row, picklistmodel::kTotal, kPickListReportColumns);
    sheet.FillRow(row, 1, {"Total", "", "", "", ""});
    SetQuantity(sheet, row, 2, static_cast<double>(total) / 100.0);
    // The total prints on the page of the list's last two lines.
    sheet.KeepTogether(std::max(kFirstLineRow, row - 3), row);
    CloseReport(sheet, row, kPickListReportColumns);
    out.lastRow = row;
    return out;
}

bool PrintPickList(App& app, ReportPorts ports, const std::vector<PickListLine>& rows) {
    // Export has no such check; only printing is refused while the reader window is open.
    if (ports.pdf && ports.pdf->ReaderWindowOpen()) {
        app.dialogs().MsgBox(kAcrobatOpenText, MsgButtons::OK, MsgIcon::Information, kAcrobatOpenTitle);
        return false;
    }
    std::optional<BuiltReport> report =
        TryBuildReport(app, "pick list report", [&] { return BuildPickListReport(app, *ports.workbooks, rows); });
    if (!report) return false;
    return PrintBuiltReport(app, ports, report->sheet);
}

bool ExportPickList(App& app, ReportPorts ports, const std::vector<PickListLine>& rows) {
    std::optional<BuiltReport> report =
        TryBuildReport(app, "pick list report", [&] { return BuildPickListReport(app, *ports.workbooks, rows); });
    if (!report) return false;
    return ExportBuiltReport(app, ports, std::move(report->sheet), "Export Pick List", "Pick List");
}

}  // namespace varnel
