// The two reports on the demo data, printed through Qt and the print system
// as a user meets them: into PDF files chosen in the print-setup dialog, and
// on a printer of a private CUPS; what comes out is read with pdfinfo,
// pdftotext and ipptool, workbooks with openpyxl. The first page of each
// report is kept as a picture in /tmp for a look.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>

#include "adapters/print/CupsPrintJobs.h"
#include "adapters/qt/QtDialogs.h"
#include "adapters/qt/QtPdfService.h"
#include "adapters/qt/QtReportPrinter.h"
#include "adapters/xlsx/XlsxWorkbooks.h"
#include "app/App.h"
#include "projects/PickListReport.h"
#include "projects/ProjectReport.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/gui/support/PdfReaders.h"
#include "tests/gui/support/PrintSetupDriver.h"
#include "tests/gui/support/PrivateCups.h"
#include "tests/support/TempDir.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The product data sheets printed by the PDF service; the test program
// stands for the PDF viewer.
class PdfSheets : public QtPdfService {
public:
    using QtPdfService::QtPdfService;
    std::string ReaderPath() const override { return QCoreApplication::applicationFilePath().toStdString(); }
};

std::string RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return "(" + program.toStdString() + " did not finish)";
    return p.readAllStandardOutput().toStdString();
}

// Where a page drawn for a look goes: the build's screenshot folder.
QString Picture(const char* name) {
    const QString dir = QStringLiteral(VARNEL_BINARY_DIR) + QStringLiteral("/test-screenshots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + QLatin1String(name);
}

// "W x H" of a page in points as pdfinfo writes it.
std::string Size(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

bool Across(const std::string& size) {
    int w = 0, h = 0;
    return std::sscanf(size.c_str(), "%d x %d", &w, &h) == 2 && w > h;
}

class ReportPrintGuiTest : public ::testing::Test {
protected:
    ReportPrintGuiTest() : app(Ports{.dialogs = &dialogs}, home.path() + "/VarnelCD.INI") {
        app.settings.CDLocPath = VARNEL_DEMO_DATA_DIR;
        app.settings.HDLocPath = home.mkdir("install");
        fs::copy_file(std::string(VARNEL_DEMO_DATA_DIR) + "/setup/VarnelProjFolder.dta",
                      app.settings.HDLocPath + "/VarnelProjFolder.dta");
        app.dbProjectFolder = db::Database::open(app.settings.HDLocPath + "/VarnelProjFolder.dta", db::OpenMode::ReadWrite);
        report = home.mkdir("out") + "/report.pdf";
        dialogs.printChoice = IntoFile(report, true);
        for (const auto& e : fs::directory_iterator(std::string(VARNEL_DEMO_DATA_DIR) + "/www/pdfs"))
            if (e.path().extension() == ".pdf") pdfs.push_back(e.path().filename().string());
        std::sort(pdfs.begin(), pdfs.end());
    }

    ReportPorts ports() { return {&workbooks, &printer, &sheets}; }

    TempDir home;
    FakeDialogs dialogs;
    App app;
    XlsxWorkbooks workbooks;
    CupsPrintJobs jobs;
    QtReportPrinter printer{jobs};
    PdfSheets sheets{jobs};
    std::vector<std::string> pdfs;
    std::string report;  // the PDF file chosen in the print-setup dialog

    // Adds a line of the project with its own group.
    void AddGroup(const std::string& project, int n, const std::string& pdf = "", const std::string& room = "Kitchen",
                  const std::string& color = "White") {
        app.dbProjectFolder.execute(
            "INSERT INTO TableProjectFolder (\"Project Name\", \"Location\", \"Quantity\", \"Model Number\", "
            "\"Color\", \"Description\", \"List Price\", \"Ext Price\", \"Parent\", \"PDF\") "
            "VALUES (?1, ?5, 1, ?2, ?6, 'Undercounter Sink', '1,418.85', '$1,418.85', ?3, ?4)",
            {project, "V-" + std::to_string(1100 + n), std::to_string(n), pdf.empty() ? db::Value() : db::Value(pdf),
             room, color});
    }

    // Adds a required accessory to the group of line `n`.
    void AddAccessory(const std::string& project, int n, const std::string& room) {
        app.dbProjectFolder.execute(
            "INSERT INTO TableProjectFolder (\"Project Name\", \"Location\", \"Quantity\", \"Model Number\", "
            "\"Accessory Type\", \"Description\", \"List Price\", \"Ext Price\", \"Parent\") "
            "VALUES (?1, ?4, 1, ?2, 'REQ ACC', 'Basket Strainer', '38.00', '$38.00', ?3)",
            {project, "V-" + std::to_string(7000 + n), std::to_string(n), room});
    }

    // Data sheets of the install folder, each page its own size, orientation
    // and text: an A5 page upright, a Letter page across, and a sheet of
    // both; none of them turned.
    struct Sheet {
        std::string name;
        std::vector<PageSeen> pages;
    };
    std::vector<Sheet> WriteSheets() {
        const std::string folder = home.mkdir("install/www/pdfs");
        WriteSheet(folder + "/upright.pdf", {{QPageSize::A5, QPageLayout::Portrait, "Upright A5 sheet"}});
        WriteSheet(folder + "/across.pdf", {{QPageSize::Letter, QPageLayout::Landscape, "Letter sheet across"}});
        WriteSheet(folder + "/both.pdf", {{QPageSize::Letter, QPageLayout::Portrait, "Installation page"},
                                          {QPageSize::A4, QPageLayout::Landscape, "Rough-in page across"}});
        return {{"upright.pdf", {{Size(420, 595), "Upright A5 sheet", 0}}},
                {"across.pdf", {{Size(792, 612), "Letter sheet across", 0}}},
                {"both.pdf", {{Size(612, 792), "Installation page", 0}, {Size(842, 595), "Rough-in page across", 0}}}};
    }
};

// The pages of a PDF's text, as pdftotext separates them (layout kept).
std::vector<std::string> PdfPages(const std::string& path) {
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
    ASSERT_GE(pdfs.size(), 3u);
    app.dbProjectFolder.execute(
        "INSERT INTO TableInfo (Name, \"Address 1\", City, State, Zip, Voice, Email) VALUES ('Harbor Plumbing "
        "Supply', '12 Dock Road', 'Portland', 'ME', '04101', '207-555-0142', 'orders@harbor.example')");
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
    const std::vector<Row> rows = {
        {"Kitchen", 1, "V-1101-00", nullptr, "White", "Undercounter Kitchen Sink", "$412.50", "$412.50", "1", pdfs[0]},
        {"Kitchen", 2, "V-7001-00", "REQ ACC", nullptr, "Basket Strainer", "$38.00", "$76.00", "1", pdfs[1]},
        {"Master Bath", 1, "V-1102-04", nullptr, "Bone", "Pedestal Lavatory", "$1,236.00", "$1,236.00", "3", pdfs[2]},
        {"Master Bath", 1, "V-1103-00", nullptr, "White", "Whirlpool Bath", "Note: quoted on request",
         "Note: quoted on request", "4", ""},
        {"Powder Room", 3, "V-1104-00", nullptr, "Polished Chrome", "Wall-hung Lavatory", "289.95", "$869.85", "5",
         pdfs[0]},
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
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
    const std::vector<PageSeen> pages = PagesOf(report);
    // The report across its pages, then the four sheets in the grid's order,
    // each as it stands.
    const std::vector<std::string> sheetNames = {pdfs[0], pdfs[1], pdfs[2], pdfs[0]};
    ASSERT_GT(pages.size(), sheetNames.size());
    const size_t reportPages = pages.size() - sheetNames.size();
    std::string text;
    for (size_t i = 0; i < reportPages; ++i) {
        EXPECT_TRUE(Across(pages[i].size)) << pages[i].size;
        text += pages[i].text + "\n";
    }
    for (const char* expected :
         {"Project Report", "Harbor Plumbing Supply", "Portland, ME 04101", "Voice: 207-555-0142", "Demo House",
          "Undercounter Kitchen Sink", "Required Accessory", "Basket Strainer", "$488.50", "Total For Kitchen",
          "$ 488.50", "Note: quoted on request: Please contact your Varnel distributor", "Total For Master Bath",
          "$ 1,236.00*", "Polished Chrome", "Total For Powder Room", "$ 869.85", "Project Total", "$ 2,594.35*",
          "*This total does not include noted items.", "These prices supercede", "not include shipping."}) {
        EXPECT_THAT(text, HasSubstr(expected));
    }
    // A list price prints as its text reads: without a dollar sign here. A
    // colour too long for its column widens it: a gap stands between it and
    // the description (a text cut at its cell's end would run into it).
    EXPECT_THAT(PdfText(report), ::testing::ContainsRegex("Polished Chrome +Wall-hung Lavatory +289\\.95 +\\$869\\.85"));
    // Each sheet page as it stands in its file: its size, text and turn.
    for (size_t i = 0; i < sheetNames.size(); ++i) {
        const std::vector<PageSeen> sheet = PagesOf(std::string(VARNEL_DEMO_DATA_DIR) + "/www/pdfs/" + sheetNames[i]);
        ASSERT_EQ(sheet.size(), 1u);
        EXPECT_EQ(pages[reportPages + i], sheet[0]) << sheetNames[i];
    }
    RunTool("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", QString::fromStdString(report),
                         Picture("reports-project")});

    // Export writes a workbook that opens again; drawn for a look.
    dialogs.saveNames = {app.settings.HDLocPath + "/Demo House.xlsx"};
    ASSERT_TRUE(ExportProjectReport(app, ports(), "Demo House"));
    const ReportDocument back = ReadWorkbook(app.settings.HDLocPath + "/Demo House.xlsx");
    EXPECT_EQ(back.text(8, 6), "Demo House");
    for (const auto& [at, cell] : back.cells()) EXPECT_LE(at.second, 7) << "model cell at row " << at.first;
    QtReportPrinter look(jobs);
    ReportDocument shown = back;
    shown.page.gridlines = true;
    shown.SetPrintRange({1, 1, 30, 7});
    look.Print(shown, IntoFile(home.path() + "/out/workbook.pdf", true));
    RunTool("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile",
                         QString::fromStdString(home.path() + "/out/workbook.pdf"), Picture("reports-workbook")});
}

TEST_F(ReportPrintGuiTest, ThePickListPrintsAndExports) {
    std::vector<PickListLine> rows;
    for (int i = 1; i <= 12; ++i)
        rows.push_back({std::to_string(i), "Bath & Shower Faucets", "SP-" + std::to_string(4400 + i),
                        i % 3 ? "Cartridge assembly" : std::to_string(88000 + i), std::to_string(i % 4 + 1)});
    dialogs.printChoice->landscape = false;  // as the dialog opens on the pick list
    ASSERT_TRUE(PrintPickList(app, ports(), rows));
    const std::string text = PdfText(report);
    for (const char* expected : {"Pick List", "Date: ", "SNo.", "SP-4401", "Cartridge assembly", "# 88003", "Total", "30"})
        EXPECT_THAT(text, HasSubstr(expected));
    RunTool("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", QString::fromStdString(report),
                     Picture("reports-picklist")});
    dialogs.saveNames = {app.settings.HDLocPath + "/picks.xlsx"};
    ASSERT_TRUE(ExportPickList(app, ports(), rows));
    EXPECT_EQ(ReadWorkbook(app.settings.HDLocPath + "/picks.xlsx").text(27, 2), "30");
}

TEST_F(ReportPrintGuiTest, ALongReportBreaksIntoPagesAtRowBoundaries) {
    std::vector<PickListLine> rows;
    for (int i = 1; i <= 150; ++i) rows.push_back({std::to_string(i), "Baths", "SP-" + std::to_string(i), "Seal", "1"});
    ASSERT_TRUE(PrintPickList(app, ports(), rows));
    const std::string info = RunTool("pdfinfo", {QString::fromStdString(report)});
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
    QtDialogs real;
    app.ports.dialogs = &real;
    const std::string chosen = home.path() + "/out/Smith.pdf";
    bool answered = false;
    PrintToFileInTheDialog(QString::fromStdString(chosen), &answered);
    ASSERT_TRUE(PrintProjectReport(app, ports(), "Smith", true));
    EXPECT_TRUE(answered);
    const std::vector<std::string> pages = PdfPages(chosen);
    ASSERT_EQ(pages.size(), 2u);
    for (const char* expected : {"Project Report", "Smith", "V-1101", "V-1102", "Project Total", "$ 2,837.70", "Page 1 of 1"})
        EXPECT_THAT(pages[0], HasSubstr(expected));
    EXPECT_THAT(pages[0], ::testing::ContainsRegex("Undercounter Sink +1,418\\.85 +\\$1,418\\.85"));
    EXPECT_THAT(pages[1], HasSubstr("V-1101"));  // the sheet, after the report in the same file
    EXPECT_EQ(std::distance(fs::directory_iterator(home.path() + "/out"), fs::directory_iterator()), 1);
}

// Data sheets after a landscape report, into a PDF file with two copies:
// the report's pages twice, then each sheet twice, every sheet page in its
// own size and orientation with its text and unturned (pdfinfo's "rot"), the
// report across.
TEST_F(ReportPrintGuiTest, TheSheetsFollowALandscapeReportIntoAFileAsThemselves) {
    const std::vector<Sheet> own = WriteSheets();
    for (size_t i = 0; i < own.size(); ++i) AddGroup("Smith", static_cast<int>(i) + 1, own[i].name);
    dialogs.printChoice->copies = 2;
    ASSERT_TRUE(PrintProjectReport(app, ports(), "Smith", true));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
    const std::vector<PageSeen> pages = PagesOf(report);
    std::vector<PageSeen> expected;
    const PageSeen& first = pages.at(0);
    EXPECT_TRUE(Across(first.size)) << first.size;
    EXPECT_EQ(first.rotation, 0);
    EXPECT_THAT(first.text, HasSubstr("Project Report"));
    expected.push_back(first);
    expected.push_back(first);
    for (const Sheet& sheet : own)
        for (int copy = 0; copy < 2; ++copy) expected.insert(expected.end(), sheet.pages.begin(), sheet.pages.end());
    EXPECT_EQ(pages, expected);
    RunTool("pdftoppm", {"-png", "-r", "40", QString::fromStdString(report), Picture("reports-sheets-file")});
}

// The same on a printer of the print system: one job for the report and one
// for each sheet, each with the copies, collation and binding edge chosen;
// the report drawn across, each sheet handed over as its own file.
TEST_F(ReportPrintGuiTest, TheSheetsFollowALandscapeReportOnAPrinterAsThemselves) {
    PrivateCups cups;
    ASSERT_TRUE(cups.ready()) << cups.ErrorLog();
    const std::vector<Sheet> own = WriteSheets();
    for (size_t i = 0; i < own.size(); ++i) AddGroup("Smith", static_cast<int>(i) + 1, own[i].name);
    PrintSettings office;
    office.printerName = PrivateCups::kPrinter;
    office.copies = 2;
    office.duplex = Duplex::LongEdge;
    office.landscape = true;
    dialogs.printChoice = office;
    ASSERT_TRUE(PrintProjectReport(app, ports(), "Smith", true));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;

    const std::vector<PrivateCups::Job> jobs = cups.Jobs();
    ASSERT_EQ(jobs.size(), 1 + own.size()) << cups.ErrorLog();
    for (const PrivateCups::Job& job : jobs) {
        EXPECT_EQ(job.copies, "2") << job.id;
        EXPECT_EQ(job.sides, "two-sided-long-edge") << job.id;
        EXPECT_EQ(job.handling, "separate-documents-collated-copies") << job.id;
    }
    const std::vector<PageSeen> drawn = PagesOf(cups.DocumentPath(jobs[0].id));
    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(Across(drawn[0].size)) << drawn[0].size;
    EXPECT_EQ(drawn[0].rotation, 0);
    EXPECT_THAT(drawn[0].text, HasSubstr("Project Report"));
    for (size_t i = 0; i < own.size(); ++i) {
        const std::string spooled = cups.DocumentPath(jobs[i + 1].id);
        EXPECT_EQ(ReadBytes(spooled), ReadBytes(app.settings.HDLocPath + "/www/pdfs/" + own[i].name)) << own[i].name;
        EXPECT_EQ(PagesOf(spooled), own[i].pages) << own[i].name;
    }
    // The printer was told to bind on the long edge (the last job has two pages).
    ASSERT_TRUE(cups.WaitUntilPrinted()) << cups.ErrorLog();
    EXPECT_THAT(ReadBytes(cups.Output()), HasSubstr("*Duplex DuplexNoTumble"));
}

// The copies, collation and binding edge chosen in the print dialog reach
// the job as chosen, the dialog opened on the report across or upright.
TEST_F(ReportPrintGuiTest, TheBindingEdgeChosenInTheDialogReachesThePrinterInBothOrientations) {
    PrivateCups cups;
    ASSERT_TRUE(cups.ready()) << cups.ErrorLog();
    QtDialogs real;
    app.ports.dialogs = &real;
    AddGroup("Smith", 1);
    const std::vector<PickListLine> rows = {{"1", "Baths", "SP-1", "Seal", "1"}};
    struct Case {
        bool pickList;
        const char* choice;  // the dialog's button
        const char* sides;
        int copies;
        bool collate;
        const char* handling;
    } cases[] = {
        {false, "duplexLong", "two-sided-long-edge", 3, false, "separate-documents-uncollated-copies"},
        {false, "duplexShort", "two-sided-short-edge", 2, true, "separate-documents-collated-copies"},
        {true, "duplexShort", "two-sided-short-edge", 3, false, "separate-documents-uncollated-copies"},
        {true, "duplexLong", "two-sided-long-edge", 2, true, "separate-documents-collated-copies"},
        {false, "noDuplex", "one-sided", 1, true, "separate-documents-collated-copies"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice + std::string(c.pickList ? " pick list" : " project report"));
        bool answered = false;
        PrintOnThePrinterInTheDialog(QString::fromLatin1(PrivateCups::kPrinter), c.copies, c.collate,
                                     QString::fromLatin1(c.choice), &answered);
        ASSERT_TRUE(c.pickList ? PrintPickList(app, ports(), rows) : PrintProjectReport(app, ports(), "Smith", false));
        ASSERT_TRUE(answered);
        const std::vector<PrivateCups::Job> jobs = cups.Jobs();
        ASSERT_FALSE(jobs.empty());
        EXPECT_EQ(jobs.back().sides, c.sides);
        EXPECT_EQ(jobs.back().copies, std::to_string(c.copies));
        EXPECT_EQ(jobs.back().handling, c.handling);
        EXPECT_EQ(Across(PagesOf(cups.DocumentPath(jobs.back().id)).at(0).size), !c.pickList);
    }
}

// Blocks of the reports stay on one page: a room's total with its last
// line, the project total and the closing lines with the last room.
TEST_F(ReportPrintGuiTest, TotalsPrintOnThePagesOfTheirLines) {
    for (int rooms = 1; rooms <= 9; ++rooms) {
        SCOPED_TRACE(rooms);
        const std::string project = "P" + std::to_string(rooms);
        for (int r = 1; r <= rooms; ++r) {
            const std::string room = "Room 0" + std::to_string(r);
            for (int g = 1; g <= 2; ++g) AddGroup(project, r * 10 + g, "", room);
        }
        dialogs.printChoice->outputFile = home.path() + "/out/" + project + ".pdf";
        ASSERT_TRUE(PrintProjectReport(app, ports(), project, false));
        const std::vector<std::string> pages = PdfPages(dialogs.printChoice->outputFile);
        ASSERT_FALSE(pages.empty());
        for (size_t i = 0; i < pages.size(); ++i) {
            const std::string footer = "Page " + std::to_string(i + 1) + " of " + std::to_string(pages.size());
            EXPECT_THAT(pages[i], HasSubstr(footer));
            const bool last = i + 1 == pages.size();
            EXPECT_EQ(pages[i].find("Project Total") != std::string::npos, last) << pages[i];
            EXPECT_EQ(pages[i].find("not include shipping.") != std::string::npos, last) << pages[i];
            for (int r = 1; r <= rooms; ++r) {
                // The room's last product (its second group) is where its total is.
                const bool total = pages[i].find("Total For Room 0" + std::to_string(r)) != std::string::npos;
                if (total) {
                    EXPECT_THAT(pages[i], HasSubstr("V-" + std::to_string(1100 + r * 10 + 2)));
                }
            }
        }
        if (rooms == 9)
            RunTool("pdftoppm", {"-png", "-r", "60", "-singlefile", "-f", "2", "-l", "2",
                                 QString::fromStdString(dialogs.printChoice->outputFile), Picture("reports-closing")});
    }
    // A pick list's total with its last parts, whatever its length: lengths around the page
    // breaks of an upright page (37 parts fill one) and of a page across (18 and 51).
    struct PickListCase {
        bool across;
        int parts;
        std::size_t pages;
    };
    for (const auto& [across, parts, pageCount] : std::vector<PickListCase>{
             {false, 6, 1}, {false, 37, 1}, {false, 38, 2}, {false, 39, 2}, {false, 40, 2},
             {true, 18, 1}, {true, 19, 2}, {true, 20, 2}, {true, 51, 2}, {true, 52, 3}, {true, 53, 3}}) {
        SCOPED_TRACE(std::to_string(parts) + (across ? " across" : " upright"));
        dialogs.printChoice->landscape = across;
        std::vector<PickListLine> rows;
        for (int i = 1; i <= parts; ++i) rows.push_back({std::to_string(i), "Baths", "SP-" + std::to_string(i), "Seal", "1"});
        dialogs.printChoice->outputFile =
            home.path() + "/out/picks" + std::to_string(parts) + (across ? "a" : "u") + ".pdf";
        ASSERT_TRUE(PrintPickList(app, ports(), rows));
        const std::vector<std::string> pages = PdfPages(dialogs.printChoice->outputFile);
        ASSERT_FALSE(pages.empty());
        EXPECT_THAT(pages.back(), ::testing::ContainsRegex("Total +" + std::to_string(parts)));
        EXPECT_THAT(pages.back(), HasSubstr("SP-" + std::to_string(parts)));
        EXPECT_THAT(pages.back(), HasSubstr("SP-" + std::to_string(parts - 1)));
        EXPECT_EQ(pages.size(), pageCount);
    }
}

// An accessory heading prints on the page of the accessory under it, a
// group's total on the page of the group's last line: projects of rooms
// with three products and their required accessories each (six lines a
// room), whose headings and totals fall at every place of a page.
TEST_F(ReportPrintGuiTest, AccessoryHeadingsPrintOnThePagesOfTheirLines) {
    const std::regex line("V-(\\d+)");
    for (int rooms = 1; rooms <= 6; ++rooms) {
        SCOPED_TRACE(std::to_string(rooms) + " rooms");
        const std::string project = "H" + std::to_string(rooms);
        for (int r = 1; r <= rooms; ++r) {
            const std::string room = "Room 0" + std::to_string(r);
            for (int g = 1; g <= 3; ++g) {
                AddGroup(project, r * 10 + g, "", room);
                AddAccessory(project, r * 10 + g, room);
            }
        }
        dialogs.printChoice->outputFile = home.path() + "/out/" + project + ".pdf";
        ASSERT_TRUE(PrintProjectReport(app, ports(), project, false));
        const std::vector<std::string> pages = PdfPages(dialogs.printChoice->outputFile);
        ASSERT_FALSE(pages.empty());
        std::size_t headings = 0;
        for (size_t i = 0; i < pages.size(); ++i) {
            // The page's lines with text, in order.
            std::vector<std::string> lines;
            std::istringstream in(pages[i]);
            for (std::string l; std::getline(in, l);)
                if (l.find_first_not_of(" \t") != std::string::npos) lines.push_back(l);
            for (size_t k = 0; k < lines.size(); ++k) {
                if (lines[k].find("Required Accessory") == std::string::npos) continue;
                ++headings;
                // The next line is the accessory itself.
                std::smatch model;
                ASSERT_LT(k + 1, lines.size()) << "page " << i + 1 << " ends with a heading:\n" << pages[i];
                ASSERT_TRUE(std::regex_search(lines[k + 1], model, line)) << "page " << i + 1 << ":\n" << pages[i];
                EXPECT_GE(std::stoi(model[1]), 7000) << "page " << i + 1 << ":\n" << pages[i];
            }
            // A page after the first never begins its lines with a group's
            // total: a line of a product comes before any amount alone.
            if (i > 0) {
                for (const std::string& l : lines) {
                    if (l.find("Project Report") != std::string::npos) continue;
                    if (std::regex_search(l, line) || l.find("Required Accessory") != std::string::npos) break;
                    EXPECT_EQ(l.find("$"), std::string::npos) << "page " << i + 1 << " begins with a total:\n"
                                                              << pages[i];
                }
            }
        }
        EXPECT_EQ(headings, static_cast<std::size_t>(rooms * 3));
        if (rooms == 1)
            RunTool("pdftoppm", {"-png", "-r", "50", QString::fromStdString(dialogs.printChoice->outputFile),
                                 Picture("reports-headings")});
    }
}

}  // namespace
}  // namespace varnel
