#pragma once
// The project report: the address block and the project's name at the top,
// then room by room each product group (the product, its accessories under a
// heading per accessory type), a total under each group, a total per room,
// the project total, the noted-items line when some line has no price, and
// the price disclaimer. Printed, optionally followed by the products'
// product data sheets, or exported as a workbook.
#include <optional>
#include <string>

#include "projects/ProjectFolderReports.h"
#include "projects/ReportBuild.h"

namespace varnel {

struct App;
class Workbooks;

inline constexpr const char* kProjectReportTemplate = "www/f1Report.vts";
inline constexpr int kProjectReportColumns = 7;

// Model rows of the project report's template.
namespace projectmodel {
inline constexpr int kLine = 14;          // product and accessory lines
inline constexpr int kGroupTotal = 16;
inline constexpr int kGroupSeparator = 18;  // between two groups of a room
inline constexpr int kHeading = 20;         // accessory heading
inline constexpr int kRoomTotal = 23;
inline constexpr int kRoomSeparator = 25;   // after a room's last group
inline constexpr int kProjectTotal = 28;
inline constexpr int kNoPriceNote = 31;
}  // namespace projectmodel

inline constexpr const char* kNotedItemsLine = "*This total does not include noted items.";
inline constexpr const char* kNoPriceNoteText =
    ": Please contact your Varnel distributor for this product's pricing information.";
inline constexpr const char* kDisclaimer[3] = {
    "All prices are suggested list prices in U.S. dollars. These prices supercede",
    "previous prices and are subject to change without notice.  These prices do",
    "not include shipping.  Any sales tax applicable will be added to the prices."};

inline constexpr const char* kAcrobatOpenTitle = "Printing Application Currently Open";
inline constexpr const char* kAcrobatOpenText =
    "Adobe Reader application is needed to print Varnel products' specification sheets.  Currently a session of "
    "Adobe Reader is active on your computer.  To print Varnel product information, first finish/close the "
    "current Adobe Reader session, and then return to Varnel application to print specification information.";

// A built report and the last row of its range (none when the project has
// no lines and the report is its head alone).
struct BuiltReport {
    ReportDocument sheet;
    std::optional<int> lastRow;
};

// Builds a report with `build`; a failure is told ("The <what> could not be
// made: ...") and answers nothing.
template <typename Build>
std::optional<BuiltReport> TryBuildReport(App& app, const std::string& what, Build build) {
    try {
        return build();
    } catch (const std::exception& e) {
        ShowReportFailure(app, "The " + what + " could not be made: " + e.what());
        return std::nullopt;
    }
}

// Builds the report of the project `projectName` from the project-folder
// database. Throws ReportError or db::DbError.
BuiltReport BuildProjectReport(App& app, Workbooks& workbooks, const std::string& projectName);

// Builds and prints the report, then, when `printSpecs`, the product data
// sheet of every line of the project that names one, in the project's order.
// Refused (with its message) while an outside PDF reader's window is open and
// sheets are asked for. Sheets whose file is missing or whose name is no bare
// ".pdf" file name are skipped and named in one message at the end. Answers
// true when the report was printed.
bool PrintProjectReport(App& app, ReportPorts ports, const std::string& projectName, bool printSpecs);

// Builds the report and writes it as a workbook chosen in the save dialog
// "Export Project Folder". Answers true when written.
bool ExportProjectReport(App& app, ReportPorts ports, const std::string& projectName);

// The project folder's Print and Export buttons on these reports.
class ProjectReports : public ProjectFolderReports {
public:
    ProjectReports(App& app, ReportPorts ports) : app_(app), ports_(ports) {}
    void Print(const std::string& project, bool printSpecs) override {
        PrintProjectReport(app_, ports_, project, printSpecs);
    }
    void Export(const std::string& project) override { ExportProjectReport(app_, ports_, project); }

private:
    App& app_;
    ReportPorts ports_;
};

}  // namespace varnel
