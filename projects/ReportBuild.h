#pragma once
// What the project report and the pick-list report share: the template
// workbook of the data folder with its model rows, the address block at the
// top, the copy of a model row and the fill of a line, the closing of a
// build, and the printing and the export of the built sheet.
//
// A template holds the report's head in rows 1 to 13 of the report columns
// and, in columns 8 to 14, one model row per kind of line: model column n + 7
// gives report column n its look. Lines are written from row 14 down in the
// report columns only, so they never touch the model rows beside them. The
// model area (rows 1 to 44, columns 8 to 14) is never printed nor written.
#include <string>
#include <string_view>
#include <vector>

#include "ports/ReportDocument.h"

namespace varnel {

struct App;
class PdfService;
struct PrintSettings;
class ReportPrinter;
class Workbooks;

// What the reports print, read and write through.
struct ReportPorts {
    Workbooks* workbooks = nullptr;
    ReportPrinter* printer = nullptr;
    PdfService* pdf = nullptr;
};

inline constexpr int kFirstLineRow = 14;
inline constexpr int kModelFirstCol = 8;
inline constexpr int kModelLastCol = 14;
inline constexpr int kModelLastRow = 44;
// The last row of a report that has nothing but its head.
inline constexpr int kHeadLastRow = 11;

// The number formats of the amounts: prices (with or without the dollar
// sign, as their texts read), totals, and the totals that leave out noted
// items (the mark "*" is part of the format: the cell stays a
// number).
inline constexpr const char* kPriceFormat = "$#,##0.00";
inline constexpr const char* kPlainPriceFormat = "#,##0.00";
inline constexpr const char* kTotalFormat = "\"$ \"#,##0.00";
inline constexpr const char* kUnpricedTotalFormat = "\"$ \"#,##0.00\"*\"";

// True when a text as a whole, without its outer blanks, is a decimal number
// ("12", " 3.5 ", "-7", ".5").
bool IsNumberText(const std::string& text);

// Writes a quantity (or a serial number) into a cell: a number text as a
// number, shown whole ("0") when it is whole and with two decimals ("0.00")
// otherwise; any other text as it stands.
void SetQuantity(ReportDocument& sheet, int row, int col, const std::string& quantity);
void SetQuantity(ReportDocument& sheet, int row, int col, double quantity);

// The fields of the address block, as the project-folder database holds it.
struct AddressBlock {
    std::string name, address1, address2, city, state, zip, date, voice, fax, email, comments;
};

// The lines of the address block, in order, without the missing ones: the
// name, the two address lines, the city line, the date line (always; today
// as "mm/dd/yy" when the Date is blank), voice, fax, e-mail, comments.
std::vector<std::string> AddressLines(const AddressBlock& address, std::string_view today);

// Today's date as "mm/dd/yy" by the app's clock.
std::string TodayShort(const App& app);

// Reads the address block of the project-folder database; the table gets one
// empty row when it has none. Throws db::DbError.
AddressBlock ReadAddressBlock(App& app);

// Starts a build: the template `templatePath` (relative to the data folder,
// an install-folder copy winning) read afresh, and the address block written
// into column 1 from row 2. Throws ReportError or db::DbError.
ReportDocument StartReport(App& app, Workbooks& workbooks, std::string_view templatePath);

// Gives report row `row`, columns 1 to `columns`, the look of model row
// `modelRow` (columns 8 on).
void CopyModelRow(ReportDocument& sheet, int row, int modelRow, int columns);

// Marks the report range (1, 1) to (lastRow, columns) for printing and export.
void CloseReport(ReportDocument& sheet, int lastRow, int columns);

// Prints the marked range on the printer and with the settings chosen in the
// print-setup dialog, which opens on the sheet's orientation. Answers true
// when it was printed, the settings used then in `chosen` when given; false
// when the user cancelled (nothing shown), when there is nothing to print on
// ("No printer is installed.") or when it failed (the failure shown).
bool PrintBuiltReport(App& app, ReportPorts ports, const ReportDocument& sheet, PrintSettings* chosen = nullptr);

// The settings of a job that follows a print with `settings` (the data
// sheets after the project report): the same printer and settings, or, when
// those print into a PDF file, the same file, the job's pages after those
// already printed into it, as a printer stacks them.
PrintSettings FollowingJob(const PrintSettings& settings);

// The workbook path of a name chosen in the save dialog: a typed ".xls" (any
// letter case) becomes ".xlsx", a name without ".xlsx" gets it added.
std::string WorkbookPath(const std::string& chosen);

// Asks for a workbook name with the save dialog titled `title`, proposing
// `name` (".xlsx" added, no folder: the dialog opens it in the folder saved
// in last, first the user's documents folder), and writes the sheet without
// its model area. Answers true when written; false when cancelled (nothing
// written) or when writing failed (the failure's description shown, the
// earlier file left intact).
bool ExportBuiltReport(App& app, ReportPorts ports, ReportDocument sheet, const std::string& title,
                       const std::string& name);

// Shows a failure of a report with the application title.
void ShowReportFailure(App& app, const std::string& description);

}  // namespace varnel
