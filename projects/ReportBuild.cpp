/*
 * Turns a template workbook into a report sheet and hands the sheet to the printer or to a saved
 * workbook. StartReport finds and reads the template, then writes the address block into column 1
 * from row 2. Callers then give each line its look with CopyModelRow, fill quantities with
 * SetQuantity, and mark the printed range with CloseReport. Only after that do they call
 * PrintBuiltReport or ExportBuiltReport. Failures during printing or export are shown in a message
 * box and reported as false.
 */
#include "projects/ReportBuild.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/App.h"
#include "ports/Printer.h"
#include "ports/Reports.h"
#include "projects/frmCustText.h"
#include "toolbox/Text.h"

namespace varnel {

// Accepts an optional sign, then digits with at most one point, and needs at least one digit: "+",
// "." and "" are refused, "1.2.3" fails at its second point, and exponents such as "1e3" are
// refused.
bool IsNumberText(const std::string& text) {
    const std::string t = Trim(text);
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') digits = true;
        else if (t[i] == '.' && !point) point = true;
        else return false;
    }
    return digits;
}

void SetQuantity(ReportDocument& sheet, int row, int col, const std::string& quantity) {
    // A text like "A12" (a serial number) is written unchanged; a number text is parsed from the
    // same trimmed text that IsNumberText accepted.
    if (!IsNumberText(quantity)) {
        sheet.SetText(row, col, quantity);
        return;
    }
    SetQuantity(sheet, row, col, std::strtod(Trim(quantity).c_str(), nullptr));
}

void SetQuantity(ReportDocument& sheet, int row, int col, double quantity) {
    sheet.SetNumber(row, col, quantity);
    // For example, 3.0 is shown as "3" with format "0", and 2.5 as "2.50" with format "0.00".
    sheet.at(row, col).style.numberFormat = quantity == std::floor(quantity) ? "0" : "0.00";
}

std::vector<std::string> AddressLines(const AddressBlock& a, std::string_view today) {
    std::vector<std::string> lines;
    // A line is added only when its own field is set, so the city line depends on the city alone:
    // a blank city drops the state and zip with it.
    auto add = [&](const std::string& field, const std::string& text) {
        if (!field.empty()) lines.push_back(text);
    };
    add(a.name, a.name);
    add(a.address1, a.address1);
    add(a.address2, a.address2);
    add(a.city, a.city + ", " + a.state + " " + a.zip);
    // The date line is added even when every other field is blank.
    lines.push_back("Date: " + (a.date.empty() ? std::string(today) : a.date));
    add(a.voice, "Voice: " + a.voice);
    add(a.fax, "Fax: " + a.fax);
    add(a.email, "EMail: " + a.email);
    add(a.comments, "Comments: " + a.comments);
    return lines;
}

std::string TodayShort(const App& app) {
    // Uses the app's clock port when one is set, else the system clock.
    const std::time_t now = std::chrono::system_clock::to_time_t(
        app.ports.clock ? app.ports.clock->Now() : std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%m/%d/%y", &local);
    return buffer;
}

AddressBlock ReadAddressBlock(App& app) {
    // Makes sure a row exists, so the snapshot's first row can be read; only the lowest-rowid row
    // is used, and Null fields become "".
    EnsureAddressBlockRow(app.dbProjectFolder);
    const db::Recordset info = app.dbProjectFolder.openSnapshot(
        R"(SELECT "Name", "Address 1", "Address 2", "City", "State", "Zip", "Date", "Voice", "Fax", "Email",
                  "Comments" FROM TableInfo ORDER BY rowid LIMIT 1)");
    auto field = [&](const char* name) { return info[name].isNull() ? std::string() : info[name].text(); };
    // The values are listed in AddressBlock's member order, which this brace initialisation
    // depends on.
    return {field("Name"),  field("Address 1"), field("Address 2"), field("City"),
            field("State"), field("Zip"),       field("Date"),      field("Voice"),
            field("Fax"),   field("Email"),     field("Comments")};
}

ReportDocument StartReport(App& app, Workbooks& workbooks, std::string_view templatePath) {
    const std::string path = app.GetFilePath(templatePath);
    if (path.empty() || !app.FileExists(path))
        throw ReportError("The report template " + std::string(templatePath) + " cannot be found.");
    ReportDocument sheet = workbooks.Read(path);
    // At most nine lines are written, so the block fills rows 2 to 10 at most.
    int row = 2;
    for (const std::string& line : AddressLines(ReadAddressBlock(app), TodayShort(app))) sheet.SetText(row++, 1, line);
    return sheet;
}

void CopyModelRow(ReportDocument& sheet, int row, int modelRow, int columns) {
    // Destination is report columns 1 to `columns`; the source is model columns 8 to 14 of
    // `modelRow`.
    sheet.CopyStyles({row, 1, row, columns}, {modelRow, kModelFirstCol, modelRow, kModelLastCol});
}

void CloseReport(ReportDocument& sheet, int lastRow, int columns) { sheet.SetPrintRange({1, 1, lastRow, columns}); }

void ShowReportFailure(App& app, const std::string& description) {
    app.dialogs().MsgBox(description, MsgButtons::OK, MsgIcon::None, kAppTitle);
}

bool PrintBuiltReport(App& app, ReportPorts ports, const ReportDocument& sheet, PrintSettings* chosen) {
    if (!ports.printer || !ports.printer->IsAvailable()) {
        ShowReportFailure(app, "No printer is installed.");
        return false;
    }
    PrintSettings settings;
    settings.landscape = sheet.page.landscape;
    // A cancelled setup dialog returns false without any message.
    if (!app.dialogs().PrintSetup(settings)) return false;
    try {
        ports.printer->Print(sheet, settings);
    } catch (const PrintFailure& e) {
        ShowReportFailure(app, std::string("The report was not printed: ") + e.what());
        return false;
    }
    // `chosen` is written only after a successful print.
    if (chosen) *chosen = settings;
    return true;
}

PrintSettings FollowingJob(const PrintSettings& settings) {
    PrintSettings next = settings;
    // Append is set only when the job prints into a file, so the next job adds pages to that file
    // instead of replacing it.
    next.appendToFile = !settings.outputFile.empty();
    return next;
}

std::string WorkbookPath(const std::string& chosen) {
    std::filesystem::path path(chosen);
    const std::string extension = LCase(path.extension().string());
    if (extension == ".xlsx") return chosen;
    // The extension was compared lower-cased, so "Bid.XLS" becomes "Bid.xlsx"; any other
    // extension, like "Bid.txt", gets ".xlsx" added ("Bid.txt.xlsx").
    if (extension == ".xls") return path.replace_extension(".xlsx").string();
    return chosen + ".xlsx";
}

bool ExportBuiltReport(App& app, ReportPorts ports, ReportDocument sheet, const std::string& title,
                       const std::string& name) {
    // The proposal is a bare file name: no part of the name leads elsewhere.
    std::string proposal = name.empty() ? std::string("Report") : name;
    for (char& c : proposal)
        if (c == '/' || c == '\\' || c == '\0') c = '-';
    const std::string chosen =
        app.dialogs().SaveFileName(title, WorkbookPath(proposal), "Microsoft Excel Workbook (*.xlsx)");
    // An empty answer from the dialog means the user cancelled.
    if (chosen.empty()) return false;
    const std::string path = WorkbookPath(chosen);
    // The dialog asked about the name typed; a file under the name written
    // instead is replaced only when the user says so.
    if (path != chosen && std::filesystem::exists(path) &&
        app.dialogs().MsgBox(path + " already exists.\nDo you want to replace it?", MsgButtons::YesNo,
                             MsgIcon::Exclamation, title) != MsgAnswer::Yes)
        return false;
    // `sheet` is taken by value, so clearing the model area here leaves the caller's sheet
    // unchanged.
    sheet.ClearRange({1, kModelFirstCol, kModelLastRow, kModelLastCol});
    try {
        // A missing workbooks port is raised as a ReportError so that the same catch shows it.
        if (!ports.workbooks) throw ReportError("Workbooks cannot be written on this computer.");
        ports.workbooks->Write(sheet, path);
    } catch (const ReportError& e) {
        ShowReportFailure(app, e.what());
        return false;
    }
    return true;
}

}  // namespace varnel
