#pragma once
// A project folder and a data folder with the two report templates for the
// report tests: an App over them with scripted dialogs and a clock standing
// on 5 March 2026, writers of project lines and of the address block, and a
// report sheet read back as lines of text.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "data/generator/ReportTemplates.h"
#include "ports/Printer.h"
#include "ports/Reports.h"
#include "adapters/xlsx/XlsxWorkbooks.h"
#include "projects/ReportBuild.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/fakes/FakeMachine.h"
#include "tests/fakes/FakePrinting.h"
#include "tests/support/FixtureCatalog.h"
#include "tests/support/TempDir.h"

namespace varnel {

// One line of a project as the project folder stores it.
struct ProjectLine {
    std::string location;
    int quantity;
    std::string model;
    std::optional<std::string> type;  // none for the product itself
    std::optional<std::string> color;
    std::string description;
    std::optional<std::string> list;
    std::optional<std::string> ext;
    std::string parent;
    std::optional<std::string> pdf = std::nullopt;
};

// A printer that keeps the sheets it is given.
class FakeReportPrinter : public ReportPrinter {
public:
    bool IsAvailable() const override { return available; }
    void Print(const ReportDocument& sheet, const PrintSettings& settings) override {
        if (fails) throw PrintFailure("The printer is out of paper.");
        printed.push_back(sheet);
        printedWith.push_back(settings);
    }
    bool available = true;
    bool fails = false;
    std::vector<ReportDocument> printed;
    std::vector<PrintSettings> printedWith;
};

// A PDF service whose reader window can be open.
class ReportPdf : public FakePdf {
public:
    bool ReaderWindowOpen() const override { return windowOpen; }
    bool windowOpen = false;
};

class ReportFixture : public ::testing::Test {
protected:
    ReportFixture() : app(Ports{.dialogs = &dialogs, .clock = &clock}, settings.path() + "/VarnelCD.INI") {
        app.settings.CDLocPath = fx.dataFolder();
        app.settings.HDLocPath = fx.installFolder();
        clock.now = std::chrono::sys_days(std::chrono::year{2026} / 3 / 5) + std::chrono::hours(12);
        WriteWorkbook(demo::ProjectReportTemplate(), fx.writeFile("www/f1Report.vts"));
        WriteWorkbook(demo::PickListReportTemplate(), fx.writeFile("www/f2Report.vts"));
        app.dbProjectFolder = fx.open(FixtureCatalog::File::ProjectFolder);
        pdf.reader = fx.writeFile("bin/pdfviewer");
    }

    void AddLines(const std::string& project, const std::vector<ProjectLine>& lines) {
        auto opt = [](const std::optional<std::string>& v) { return v ? db::Value(*v) : db::Value(); };
        for (const ProjectLine& l : lines) {
            app.dbProjectFolder.execute(
                "INSERT INTO TableProjectFolder (\"Project Name\", \"Location\", \"Quantity\", \"Model Number\", "
                "\"Accessory Type\", \"Color\", \"Description\", \"List Price\", \"Ext Price\", \"Parent\", \"PDF\") "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
                {project, l.location, l.quantity, l.model, opt(l.type), opt(l.color), l.description, opt(l.list),
                 opt(l.ext), l.parent, opt(l.pdf)});
        }
    }

    ReportPorts ports() { return {&workbooks, &printer, &pdf}; }

    TempDir settings;
    FixtureCatalog fx;
    FakeDialogs dialogs;
    FakeClock clock;
    App app;
    XlsxWorkbooks workbooks;
    FakeReportPrinter printer;
    ReportPdf pdf;
};

// The rows from..to of a sheet's columns 1..cols as "row: a|b|c", numbers
// marked "#" and shown in their number format ("#$1,234.50"), rows without
// any value left out, trailing empty cells dropped.
inline std::vector<std::string> SheetLines(const ReportDocument& sheet, int from, int to, int cols) {
    std::vector<std::string> out;
    for (int r = from; r <= to; ++r) {
        std::vector<std::string> cells;
        bool any = false;
        for (int c = 1; c <= cols; ++c) {
            const Cell* cell = sheet.cell(r, c);
            std::string text = cell && cell->isNumber() ? "#" + ShownText(*cell) : sheet.text(r, c);
            any = any || !text.empty();
            cells.push_back(text);
        }
        if (!any) continue;
        while (!cells.empty() && cells.back().empty()) cells.pop_back();
        std::string line = std::to_string(r) + ":";
        for (size_t i = 0; i < cells.size(); ++i) line += (i ? "|" : " ") + cells[i];
        out.push_back(line);
    }
    return out;
}

}  // namespace varnel
