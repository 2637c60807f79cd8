// The two reports on the demo data, printed through Qt to PDF files (the
// report, then each product data sheet as a job of its own, chosen in the
// print-setup dialog) and exported as workbooks; the PDFs are read with
// pdftotext and the first page of each report is kept as a picture in /tmp
// for a look.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <algorithm>
#include <filesystem>

#include "app/App.h"
#include "adapters/qt/QtDialogs.h"
#include "adapters/qt/QtPdfService.h"
#include "adapters/qt/QtReportPrinter.h"
#include "adapters/xlsx/XlsxWorkbooks.h"
#include "projects/PickListReport.h"
#include "projects/ProjectReport.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/gui/PrintSetupDriver.h"
#include "tests/support/TempDir.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Prints the product data sheets as the settings say, keeping the files
// printed into; the test program stands for the PDF viewer.
class PdfFiles : public QtPdfService {
public:
    std::string ReaderPath() const override { return QCoreApplication::applicationFilePath().toStdString(); }
    // Each sheet's output file is recorded before the base service prints it, so the test can
    // check the names and order of the separate jobs.
    void Print(const std::string& pdfPath, const PrintSettings& settings) override {
        files.push_back(settings.outputFile);
        QtPdfService::Print(pdfPath, settings);
    }
    std::vector<std::string> files;
};

// Only standard output is returned; a tool that does not start or runs past 60 seconds yields a
// parenthesised note instead, which fails any substring check that follows.
std::string RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return "(" + program.toStdString() + " did not finish)";
    return p.readAllStandardOutput().toStdString();
}

class ReportPrintGuiTest : public ::testing::Test {
protected:
    // home and dialogs are declared before app, so both already exist when app's constructor takes
    // &dialogs and home.path().
    ReportPrintGuiTest() : app(Ports{.dialogs = &dialogs}, home.path() + "/VarnelCD.INI") {
        app.settings.CDLocPath = VARNEL_DEMO_DATA_DIR;
        app.settings.HDLocPath = home.mkdir("install");
        // The project database is copied into the temporary install folder, so the inserts made by
        // each test leave the demo data unchanged.
        fs::copy_file(std::string(VARNEL_DEMO_DATA_DIR) + "/setup/VarnelProjFolder.dta",
                      app.settings.HDLocPath + "/VarnelProjFolder.dta");
        app.dbProjectFolder = db::Database::open(app.settings.HDLocPath + "/VarnelProjFolder.dta", db::OpenMode::ReadWrite);
        report = home.mkdir("out") + "/report.pdf";
        // The fake dialog answers every print setup with a print into report; a test that changes
        // printChoice's outputFile redirects the later prints.
        dialogs.printChoice = IntoFile(report, true);
        // Sheet names only, without folders, sorted so that pdfs[0], pdfs[1] and pdfs[2] name the
        // same files on every run.
        for (const auto& e : fs::directory_iterator(std::string(VARNEL_DEMO_DATA_DIR) + "/www/pdfs"))
            if (e.path().extension() == ".pdf") pdfs.push_back(e.path().filename().string());
        std::sort(pdfs.begin(), pdfs.end());
    }

    // The bundle handed to every report call: the workbook writer, the report printer and the
    // recording sheet service.
    ReportPorts ports() { return {&workbooks, &printer, &sheets}; }

    TempDir home;
    FakeDialogs dialogs;
    App app;
    XlsxWorkbooks workbooks;
    QtReportPrinter printer;
    PdfFiles sheets;
    std::vector<std::string> pdfs;
    std::string report;  // the PDF file chosen in the print-setup dialog

    // Adds a line of the project with its own group.
    void AddGroup(const std::string& project, int n, const std::string& pdf = "") {
        // Parent is n as text, so each call opens a group of its own, with model V-(1100+n); for
        // example, n=2 gives V-1102. Each line costs $412.50, so two groups total $825.00. An
        // empty pdf is stored as NULL.
        app.dbProjectFolder.execute(
            "INSERT INTO TableProjectFolder (\"Project Name\", \"Location\", \"Quantity\", \"Model Number\", "
            "\"Color\", \"Description\", \"List Price\", \"Ext Price\", \"Parent\", \"PDF\") "
            "VALUES (?1, 'Kitchen', 1, ?2, 'White', 'Undercounter Sink', '$412.50', '$412.50', ?3, ?4)",
            {project, "V-" + std::to_string(1100 + n), std::to_string(n), pdf.empty() ? db::Value() : db::Value(pdf)});
    }
};

// The pages of a PDF's text, as pdftotext separates them.
std::vector<std::string> PdfPages(const std::string& path) {
    // Text is split at form feeds, and text after the last one still counts as a page, while empty
    // stretches are skipped; "A\fB\f" gives start 0, end 1 → "A", then start 2, end 3 → "B", then
    // start 4 equals the size and the loop stops.
    std::vector<std::string> pages;
    std::string text = PdfText(path);
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\f', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) pages.push_back(text.substr(start, end - start));
    }
    return pages;
}


TEST_F(ReportPrintGuiTest, AProjectOfSeveralRoomsPrintsWithItsSheets) {
    // The rows below name pdfs[0] to pdfs[2].
    ASSERT_GE(pdfs.size(), 3u);
    app.dbProjectFolder.execute(
        "INSERT INTO TableInfo (Name, \"Address 1\", City, State, Zip, Voice, Email) VALUES ('Harbor Plumbing "
        "Supply', '12 Dock Road', 'Portland', 'ME', '04101', '207-555-0142', 'orders@harbor.example')");
    // A null type or color is inserted as NULL.
    struct Row {
        const char* room;
        int qty;
        const char* model;
        const char* type;
        const char* color;
        const char* description;
        const char* list;
        const char* ext;
        const char* parent;
        std::string pdf;
    };
    // Expected totals: Kitchen 412.50+76.00=488.50; Master Bath 1,236.00, starred because the
    // noted bath is left out; Powder Room 869.85; project 488.50+1,236.00+869.85=2,594.35, starred
    // as well.
    const std::vector<Row> rows = {
        {"Kitchen", 1, "V-1101-00", nullptr, "White", "Undercounter Kitchen Sink", "$412.50", "$412.50", "1", pdfs[0]},
        {"Kitchen", 2, "V-7001-00", "REQ ACC", nullptr, "Basket Strainer", "$38.00", "$76.00", "1", pdfs[1]},
        {"Master Bath", 1, "V-1102-04", nullptr, "Bone", "Pedestal Lavatory", "$1,236.00", "$1,236.00", "3", pdfs[2]},
        {"Master Bath", 1, "V-1103-00", nullptr, "White", "Whirlpool Bath", "Note: quoted on request",
         "Note: quoted on request", "4", ""},
        {"Powder Room", 3, "V-1104-00", nullptr, "Black", "Wall-hung Lavatory", "$289.95", "$869.85", "5", pdfs[0]},
    };
    for (const Row& r : rows) {
        app.dbProjectFolder.execute(
            "INSERT INTO TableProjectFolder (\"Project Name\", \"Location\", \"Quantity\", \"Model Number\", "
            "\"Accessory Type\", \"Color\", \"Description\", \"List Price\", \"Ext Price\", \"Parent\", \"PDF\") "
            "VALUES ('Demo House', ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
            {r.room, r.qty, r.model, r.type ? db::Value(r.type) : db::Value(), r.color ? db::Value(r.color) : db::Value(),
             r.description, r.list, r.ext, r.parent, r.pdf.empty() ? db::Value() : db::Value(r.pdf)});
    }

    ASSERT_TRUE(PrintProjectReport(app, ports(), "Demo House", true));
    // The message is built only when the check fails, that is, when shown holds an entry.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
    const std::string text = PdfText(report);
    for (const char* expected :
         {"Project Report", "Harbor Plumbing Supply", "Portland, ME 04101", "Voice: 207-555-0142", "Demo House",
          "Undercounter Kitchen Sink", "Required Accessory", "Basket Strainer", "$488.50", "Total For Kitchen",
          "$ 488.50", "Note: quoted on request: Please contact your Varnel distributor", "Total For Master Bath",
          "$ 1,236.00*", "Total For Powder Room", "$ 869.85", "Project Total", "$ 2,594.35*",
          "*This total does not include noted items.", "These prices supercede",
          "not include shipping."}) {
        EXPECT_THAT(text, HasSubstr(expected));
    }
    // One file per row that names a sheet, each beside the report's.
    EXPECT_EQ(sheets.files, (std::vector<std::string>{home.path() + "/out/report-2.pdf", home.path() + "/out/report-3.pdf",
                                                      home.path() + "/out/report-4.pdf", home.path() + "/out/report-5.pdf"}));
    for (const std::string& f : sheets.files) EXPECT_TRUE(fs::file_size(f) > 0) << f;
    // Only page 1 is drawn, at 80 dpi, for a look; nothing checks the picture.
    RunTool("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", QString::fromStdString(report),
                     "/tmp/reports-project"});

    // Export writes a workbook that opens again; drawn for a look.
    dialogs.saveNames = {app.settings.HDLocPath + "/Demo House.xlsx"};
    ASSERT_TRUE(ExportProjectReport(app, ports(), "Demo House"));
    const ReportDocument back = ReadWorkbook(app.settings.HDLocPath + "/Demo House.xlsx");
    // The project name sits at row 8, column 6 of the exported sheet; cells() is keyed by row and
    // column, and no cell may pass column 7.
    EXPECT_EQ(back.text(8, 6), "Demo House");
    for (const auto& [at, cell] : back.cells()) EXPECT_LE(at.second, 7) << "model cell at row " << at.first;
    QtReportPrinter look;
    ReportDocument shown = back;
    shown.page.gridlines = true;
    // Gridlines and a print range of rows 1 to 30 and columns 1 to 7 apply only to the drawn look.
    shown.SetPrintRange({1, 1, 30, 7});
    look.Print(shown, IntoFile(home.path() + "/out/workbook.pdf", true));
    RunTool("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile",
                         QString::fromStdString(home.path() + "/out/workbook.pdf"), "/tmp/reports-workbook"});
}

TEST_F(ReportPrintGuiTest, ThePickListPrintsAndExports) {
    std::vector<PickListLine> rows;
    // Every third line (i=3, 6, 9, 12) carries the number 88000+i instead of text, so i=3 shows as
    // "# 88003". The quantities i%4+1 run 2,3,4,1 three times, which sums to the total of 30.
    for (int i = 1; i <= 12; ++i)
        rows.push_back({std::to_string(i), "Bath & Shower Faucets", "SP-" + std::to_string(4400 + i),
                        i % 3 ? "Cartridge assembly" : std::to_string(88000 + i), std::to_string(i % 4 + 1)});
    ASSERT_TRUE(PrintPickList(app, ports(), rows));
    const std::string text = PdfText(report);
    for (const char* expected : {"Pick List", "Date: ", "SNo.", "SP-4401", "Cartridge assembly", "# 88003", "Total", "30"})
        EXPECT_THAT(text, HasSubstr(expected));
    RunTool("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", QString::fromStdString(report),
                     "/tmp/reports-picklist"});
    dialogs.saveNames = {app.settings.HDLocPath + "/picks.xlsx"};
    ASSERT_TRUE(ExportPickList(app, ports(), rows));
    // The export keeps that total of 30 at row 27, column 2.
    EXPECT_EQ(ReadWorkbook(app.settings.HDLocPath + "/picks.xlsx").text(27, 2), "30");
}

TEST_F(ReportPrintGuiTest, ALongReportBreaksIntoPagesAtRowBoundaries) {
    std::vector<PickListLine> rows;
    // 150 one-line rows must spill over at least three pages.
    for (int i = 1; i <= 150; ++i) rows.push_back({std::to_string(i), "Baths", "SP-" + std::to_string(i), "Seal", "1"});
    ASSERT_TRUE(PrintPickList(app, ports(), rows));
    const std::string info = RunTool("pdfinfo", {QString::fromStdString(report)});
    // The pattern takes a single digit, so it accepts 3 to 9 pages.
    EXPECT_THAT(info, ::testing::ContainsRegex("Pages: +[3-9]"));
    const std::string text = PdfText(report);
    EXPECT_THAT(text, HasSubstr("Page 1 of"));
    EXPECT_THAT(text, HasSubstr("SP-150"));
    EXPECT_THAT(text, HasSubstr("150"));
}

TEST_F(ReportPrintGuiTest, TheReportAndItsSheetsPrintIntoTheFileChosenInTheDialog) {
    ASSERT_FALSE(pdfs.empty());
    AddGroup("Smith", 1, pdfs[0]);
    AddGroup("Smith", 2);
    // The real dialogs replace the fake so the print-setup dialog itself is driven; the answer is
    // armed before printing and sets answered once given.
    QtDialogs real;
    app.ports.dialogs = &real;
    const std::string chosen = home.path() + "/out/Smith.pdf";
    bool answered = false;
    PrintToFileInTheDialog(QString::fromStdString(chosen), &answered);
    ASSERT_TRUE(PrintProjectReport(app, ports(), "Smith", true));
    EXPECT_TRUE(answered);
    const std::string text = PdfText(chosen);
    for (const char* expected : {"Project Report", "Smith", "V-1101", "V-1102", "Project Total", "$ 825.00", "Page 1 of 1"})
        EXPECT_THAT(text, HasSubstr(expected));
    // Only the first group named a sheet, so exactly one job is printed, beside the chosen file.
    EXPECT_EQ(sheets.files, std::vector<std::string>{home.path() + "/out/Smith-2.pdf"});
    EXPECT_TRUE(fs::exists(home.path() + "/out/Smith-2.pdf"));
}

TEST_F(ReportPrintGuiTest, TheClosingLinesPrintWithTheProjectTotal) {
    // Projects P1 to P9, with 1 to 9 groups each, grow the report until it spans pages; each
    // project prints to its own file through printChoice.
    for (int groups = 1; groups <= 9; ++groups) {
        SCOPED_TRACE(groups);
        const std::string project = "P" + std::to_string(groups);
        for (int g = 1; g <= groups; ++g) AddGroup(project, g);
        dialogs.printChoice->outputFile = home.path() + "/out/" + project + ".pdf";
        ASSERT_TRUE(PrintProjectReport(app, ports(), project, false));
        const std::vector<std::string> pages = PdfPages(dialogs.printChoice->outputFile);
        ASSERT_FALSE(pages.empty());
        for (size_t i = 0; i < pages.size(); ++i) {
            const std::string footer = "Page " + std::to_string(i + 1) + " of " + std::to_string(pages.size());
            EXPECT_THAT(pages[i], HasSubstr(footer));
            const bool last = i + 1 == pages.size();
            // "Project Total" and the closing "not include shipping." must appear together, and on
            // the last page only.
            EXPECT_EQ(pages[i].find("Project Total") != std::string::npos, last) << pages[i];
            EXPECT_EQ(pages[i].find("not include shipping.") != std::string::npos, last) << pages[i];
        }
        // One to four groups are expected to fit on a single page.
        if (groups <= 4) {
            EXPECT_EQ(pages.size(), 1u);
        }
        // Only the nine-group report's second page is drawn, for a look.
        if (groups == 9)
            RunTool("pdftoppm", {"-png", "-r", "60", "-singlefile", "-f", "2", "-l", "2",
                                 QString::fromStdString(dialogs.printChoice->outputFile), "/tmp/reports-closing"});
    }
}

}  // namespace
}  // namespace varnel
