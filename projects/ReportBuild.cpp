#include "projects/ReportBuild.h"

#include <ctime>
#include <filesystem>

#include "app/App.h"
#include "ports/Printer.h"
#include "ports/Reports.h"
#include "projects/frmCustText.h"
#include "toolbox/Text.h"

namespace varnel {

std::vector<std::string> AddressLines(const AddressBlock& a, std::string_view today) {
    std::vector<std::string> lines;
    auto add = [&](const std::string& field, const std::string& text) {
        if (!field.empty()) lines.push_back(text);
    };
    add(a.name, a.name);
    add(a.address1, a.address1);
    add(a.address2, a.address2);
    add(a.city, a.city + ", " + a.state + " " + a.zip);
    lines.push_back("Date: " + (a.date.empty() ? std::string(today) : a.date));
    add(a.voice, "Voice: " + a.voice);
    add(a.fax, "Fax: " + a.fax);
    add(a.email, "EMail: " + a.email);
    add(a.comments, "Comments: " + a.comments);
    return lines;
}

std::string TodayShort(const App& app) {
    const std::time_t now = std::chrono::system_clock::to_time_t(
        app.ports.clock ? app.ports.clock->Now() : std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%m/%d/%y", &local);
    return buffer;
}

AddressBlock ReadAddressBlock(App& app) {
    EnsureAddressBlockRow(app.dbProjectFolder);
    const db::Recordset info = app.dbProjectFolder.openSnapshot(
        R"(SELECT "Name", "Address 1", "Address 2", "City", "State", "Zip", "Date", "Voice", "Fax", "Email",
                  "Comments" FROM TableInfo ORDER BY rowid LIMIT 1)");
    auto field = [&](const char* name) { return info[name].isNull() ? std::string() : info[name].text(); };
    return {field("Name"),  field("Address 1"), field("Address 2"), field("City"),
            field("State"), field("Zip"),       field("Date"),      field("Voice"),
            field("Fax"),   field("Email"),     field("Comments")};
}

ReportDocument StartReport(App& app, Workbooks& workbooks, std::string_view templatePath) {
    const std::string path = app.GetFilePath(templatePath);
    if (path.empty() || !app.FileExists(path))
        throw ReportError("The report template " + std::string(templatePath) + " cannot be found.");
    ReportDocument sheet = workbooks.Read(path);
    int row = 2;
    for (const std::string& line : AddressLines(ReadAddressBlock(app), TodayShort(app))) sheet.SetText(row++, 1, line);
    return sheet;
}

void CopyModelRow(ReportDocument& sheet, int row, int modelRow, int columns) {
    sheet.CopyStyles({row, 1, row, columns}, {modelRow, kModelFirstCol, modelRow, kModelLastCol});
}

void CloseReport(ReportDocument& sheet, int lastRow, int columns) { sheet.SetPrintRange({1, 1, lastRow, columns}); }

void ShowReportFailure(App& app, const std::string& description) {
    app.dialogs().MsgBox(description, MsgButtons::OK, MsgIcon::None, kAppTitle);
}

bool PrintBuiltReport(App& app, ReportPorts ports, const ReportDocument& sheet) {
    if (!ports.printer || !ports.printer->IsAvailable()) {
        ShowReportFailure(app, "No printer is installed.");
        return false;
    }
    if (!app.dialogs().PrintSetup()) return false;
    try {
        ports.printer->Print(sheet);
    } catch (const PrintFailure& e) {
        ShowReportFailure(app, std::string("The report was not printed: ") + e.what());
        return false;
    }
    return true;
}

bool ExportBuiltReport(App& app, ReportPorts ports, ReportDocument sheet, const std::string& title) {
    std::string path = app.dialogs().SaveFileName(title, app.paths.InstallFolder() + "/",
                                                  "Microsoft Excel Workbook (*.xlsx)");
    if (path.empty()) return false;
    if (!std::filesystem::path(path).has_extension()) path += ".xlsx";
    sheet.ClearRange({1, kModelFirstCol, kModelLastRow, kModelLastCol});
    try {
        if (!ports.workbooks) throw ReportError("Workbooks cannot be written on this computer.");
        ports.workbooks->Write(sheet, path);
    } catch (const ReportError& e) {
        ShowReportFailure(app, e.what());
        return false;
    }
    return true;
}

}  // namespace varnel
