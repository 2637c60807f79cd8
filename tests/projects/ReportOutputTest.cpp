// Printing and exporting the two reports through their entry points: the
// dialogs, the refusals and failures, the product data sheets, and the
// exported workbook read back by openpyxl.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "projects/PickListReport.h"
#include "projects/ProjectReport.h"
#include "tests/projects/ReportFixture.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Builds a product line in the Kitchen with quantity 1, colour White, a description of "Lavatory "
// plus the model, and $100.00 list and extended prices. The pdf argument names its data sheet, and
// parent groups it with its accessories. A type such as "REQ ACC" makes the line an accessory.
ProjectLine Line(const std::string& model, const std::optional<std::string>& pdf, const std::string& parent,
                 const std::optional<std::string>& type = std::nullopt) {
    return {"Kitchen", 1, model, type, "White", "Lavatory " + model, "$100.00", "$100.00", parent, pdf};
}

class ReportOutputTest : public ReportFixture {
protected:
    // Writes a file starting with a PDF header under www/pdfs and returns the path writeFile
    // gives. The tests compare that path with what the PDF fake recorded as printed.
    std::string Sheet(const std::string& name) { return fx.writeFile("www/pdfs/" + name, "%PDF-1.4"); }
    // Reads the whole file as bytes. A file that cannot be opened reads as an empty string,
    // because the stream fails and the iterator range is empty.
    std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// Lines print their sheets in the order they were added, one sheet per line, so b.pdf is printed
// twice. The accessory has no sheet and adds nothing. A single print setup serves the report and
// all its sheets.
TEST_F(ReportOutputTest, PrintsTheReportThenTheSheetsInTheProjectsOrder) {
    const std::string a = Sheet("a.pdf"), b = Sheet("b.pdf");
    AddLines("Smith", {Line("V-1", "b.pdf", "1"), Line("V-7", std::nullopt, "1", "REQ ACC"), Line("V-2", "a.pdf", "2"),
                       Line("V-3", "b.pdf", "3")});
    EXPECT_TRUE(PrintProjectReport(app, ports(), "Smith", true));
    ASSERT_EQ(printer.printed.size(), 1u);
    EXPECT_EQ(printer.printed[0].printRange(), (CellRange{1, 1, 31, 7}));
    EXPECT_THAT(pdf.printed, ElementsAre(b, a, b));
    EXPECT_THAT(dialogs.shown, IsEmpty());
    EXPECT_EQ(dialogs.printSetups, 1);
}

// The empty name is skipped silently. Each other name that is missing or reaches outside www/pdfs
// (here "../secret.pdf", which exists) is listed in line order in one closing message. The call
// still returns true because the report printed.
TEST_F(ReportOutputTest, SheetsMissingOrNamedOutsideTheirFolderAreSkippedAndNamedAtTheEnd) {
    const std::string a = Sheet("a.pdf");
    fx.writeFile("secret.pdf", "%PDF-1.4");
    AddLines("Smith", {Line("V-1", "gone.pdf", "1"), Line("V-2", "../secret.pdf", "2"), Line("V-3", "", "3"),
                       Line("V-4", "a.pdf", "4"), Line("V-5", "a.txt", "5")});
    EXPECT_TRUE(PrintProjectReport(app, ports(), "Smith", true));
    EXPECT_THAT(pdf.printed, ElementsAre(a));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "These product data sheets were not found and were not printed:\ngone.pdf\n../secret.pdf\na.txt");
}

// With the sheets flag off, the named sheet exists but is never sent to the PDF service.
TEST_F(ReportOutputTest, WithoutTheSheetsOnlyTheReportPrints) {
    Sheet("a.pdf");
    AddLines("Smith", {Line("V-1", "a.pdf", "1")});
    EXPECT_TRUE(PrintProjectReport(app, ports(), "Smith", false));
    EXPECT_EQ(printer.printed.size(), 1u);
    EXPECT_THAT(pdf.printed, IsEmpty());
}

// With sheets asked, the refusal comes before anything reaches the printer. PrintPickList has no
// sheets flag, yet it refuses too and prints nothing.
TEST_F(ReportOutputTest, AnOpenReaderWindowRefusesOnlyWhenSheetsAreAsked) {
    AddLines("Smith", {Line("V-1", "a.pdf", "1")});
    pdf.windowOpen = true;
    EXPECT_FALSE(PrintProjectReport(app, ports(), "Smith", true));
    EXPECT_THAT(printer.printed, IsEmpty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Printing Application Currently Open");
    EXPECT_EQ(dialogs.shown[0].text,
              "Adobe Reader application is needed to print Varnel products' specification sheets.  Currently a "
              "session of Adobe Reader is active on your computer.  To print Varnel product information, first "
              "finish/close the current Adobe Reader session, and then return to Varnel application to print "
              "specification information.");
    EXPECT_TRUE(PrintProjectReport(app, ports(), "Smith", false));
    EXPECT_EQ(printer.printed.size(), 1u);
    EXPECT_FALSE(PrintPickList(app, ports(), {}));
    EXPECT_EQ(printer.printed.size(), 1u);
    ASSERT_EQ(dialogs.shown.size(), 2u);  // the pick list says the same
    EXPECT_EQ(dialogs.shown[1].text, dialogs.shown[0].text);
}

// The fake printer records a sheet only after its failure check, so printed stays empty in all
// three cases. "No printer is installed." appears while fails is still set, which shows
// availability is checked before Print is called.
TEST_F(ReportOutputTest, APrintThatDidNotHappenIsNeverDone) {
    AddLines("Smith", {Line("V-1", std::nullopt, "1")});
    dialogs.printSetupAnswers = {false};
    EXPECT_FALSE(PrintProjectReport(app, ports(), "Smith", false));  // cancelled: nothing shown
    EXPECT_THAT(dialogs.shown, IsEmpty());

    printer.fails = true;
    EXPECT_FALSE(PrintPickList(app, ports(), {}));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "The report was not printed: The printer is out of paper.");

    printer.available = false;
    EXPECT_FALSE(PrintProjectReport(app, ports(), "Smith", false));
    EXPECT_EQ(dialogs.shown.back().text, "No printer is installed.");
    EXPECT_THAT(printer.printed, IsEmpty());
}

// Only one message follows, and it is for a.pdf with the PDF service's own failure text, so the
// sheets stop at the first failure. The call returns true because the report itself printed.
TEST_F(ReportOutputTest, AFailingSheetStopsTheSheetsWithAMessage) {
    Sheet("a.pdf");
    Sheet("b.pdf");
    AddLines("Smith", {Line("V-1", "a.pdf", "1"), Line("V-2", "b.pdf", "2")});
    pdf.printFails = true;
    EXPECT_TRUE(PrintProjectReport(app, ports(), "Smith", true));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "The product data sheet a.pdf was not printed: No printer is installed.");
}

// Without the pick list template nothing is printed, and the message names the missing file.
TEST_F(ReportOutputTest, AMissingTemplateIsToldAndNothingPrints) {
    fs::remove(fx.dataFolder() + "/www/f2Report.vts");
    EXPECT_FALSE(PrintPickList(app, ports(), {}));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_THAT(dialogs.shown[0].text, HasSubstr("f2Report.vts"));
    EXPECT_THAT(printer.printed, IsEmpty());
}

TEST_F(ReportOutputTest, TheDialogsPrinterAndSettingsReachTheReportAndItsSheets) {
    const std::string a = Sheet("a.pdf"), b = Sheet("b.pdf");
    AddLines("Smith", {Line("V-1", "a.pdf", "1"), Line("V-2", "b.pdf", "2")});
    // Builds settings from the five chosen fields and leaves the rest at their defaults, so
    // appendToFile stays false in these expectations.
    auto choice = [](std::string printer, std::string file, int copies, Duplex duplex, bool landscape) {
        PrintSettings s;
        s.printerName = std::move(printer);
        s.outputFile = std::move(file);
        s.copies = copies;
        s.duplex = duplex;
        s.landscape = landscape;
        return s;
    };
    const PrintSettings office = choice("Office Laser", "", 3, Duplex::ShortEdge, false);
    dialogs.printChoice = office;
    // The project report's dialog opens landscape, and the chosen settings reach the report and
    // each sheet unchanged.
    ASSERT_TRUE(PrintProjectReport(app, ports(), "Smith", true));
    ASSERT_EQ(dialogs.printSetupsOpenedOn.size(), 1u);
    EXPECT_TRUE(dialogs.printSetupsOpenedOn[0].landscape);  // the dialog opens on the report's orientation
    EXPECT_THAT(printer.printedWith, ElementsAre(office));
    EXPECT_THAT(pdf.printedWith, ElementsAre(office, office));

    // Into a PDF file: the sheets into the same file, each after what the
    // jobs before it wrote there.
    const PrintSettings file = choice("", "/home/user/Smith.pdf", 2, Duplex::None, true);
    dialogs.printChoice = file;
    ASSERT_TRUE(PrintProjectReport(app, ports(), "Smith", true));
    EXPECT_EQ(printer.printedWith.back(), file);
    // The report gets the file settings as chosen. Each sheet gets the same settings with
    // appendToFile set, so it adds to the file rather than overwriting it.
    PrintSettings after = file;
    after.appendToFile = true;
    ASSERT_EQ(pdf.printedWith.size(), 4u);
    EXPECT_EQ(pdf.printedWith[2], after);
    EXPECT_EQ(pdf.printedWith[3], after);

    // The pick list too, opened on its own (upright) orientation.
    dialogs.printChoice = office;
    ASSERT_TRUE(PrintPickList(app, ports(), {{"1", "Baths", "P-1", "Drain", "2"}}));
    EXPECT_FALSE(dialogs.printSetupsOpenedOn.back().landscape);
    EXPECT_EQ(printer.printedWith.back(), office);
}

// Dialogs that note whether the wait cursor shows with each message.
class CursorAtMessages : public FakeDialogs {
public:
    // Keeps a reference to the cursor, so the cursor must outlive these dialogs.
    explicit CursorAtMessages(const FakeCursor& cursor) : cursor_(cursor) {}
    // Records whether the cursor waits before passing the call on, so the base class still records
    // the message and gives its scripted answer.
    MsgAnswer MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title) override {
        waitingAtMessage.push_back(cursor_.waiting);
        return FakeDialogs::MsgBox(text, buttons, icon, title);
    }
    std::vector<bool> waitingAtMessage;

private:
    const FakeCursor& cursor_;
};

// Each print sets the wait cursor once and clears it once. The closing list of missing sheets and
// the failure message both come with the cursor cleared.
TEST_F(ReportOutputTest, TheSheetsPrintUnderTheWaitCursorRestoredBeforeAnyMessage) {
    Sheet("a.pdf");
    AddLines("Smith", {Line("V-1", "a.pdf", "1"), Line("V-2", "gone.pdf", "2")});
    FakeCursor cursor;
    CursorAtMessages told(cursor);
    app.ports.cursor = &cursor;
    app.ports.dialogs = &told;
    ASSERT_TRUE(PrintProjectReport(app, ports(), "Smith", true));  // a sheet missing: named at the end
    EXPECT_THAT(cursor.history, ElementsAre(true, false));
    ASSERT_EQ(told.shown.size(), 1u);
    pdf.printFails = true;
    ASSERT_TRUE(PrintProjectReport(app, ports(), "Smith", true));  // a sheet failing: told at once
    EXPECT_THAT(cursor.history, ElementsAre(true, false, true, false));
    ASSERT_EQ(told.shown.size(), 2u);
    EXPECT_THAT(told.waitingAtMessage, ElementsAre(false, false));
}

// With no save names scripted, the save dialog is cancelled, and each export returns false without
// a message. The proposed name is a bare file name: the project name plus .xlsx, with each "/"
// turned into "-".
TEST_F(ReportOutputTest, ExportProposesTheNameOutsideTheInstallFolderAndCancelWritesNothing) {
    EXPECT_FALSE(ExportPickList(app, ports(), {}));
    EXPECT_FALSE(ExportProjectReport(app, ports(), "Smith"));
    EXPECT_FALSE(ExportProjectReport(app, ports(), "Attic/../Loft"));
    ASSERT_EQ(dialogs.saveRequests.size(), 3u);
    EXPECT_EQ(dialogs.saveRequests[0].title, "Export Pick List");
    EXPECT_EQ(dialogs.saveRequests[0].startPath, "Pick List.xlsx");
    EXPECT_EQ(dialogs.saveRequests[1].title, "Export Project Folder");
    EXPECT_EQ(dialogs.saveRequests[1].startPath, "Smith.xlsx");
    EXPECT_EQ(dialogs.saveRequests[1].filter, "Microsoft Excel Workbook (*.xlsx)");
    EXPECT_EQ(dialogs.saveRequests[2].startPath, "Attic-..-Loft.xlsx");  // a bare name, never a path
    EXPECT_THAT(dialogs.shown, IsEmpty());
}

TEST_F(ReportOutputTest, AWorkbookIsWrittenAsXlsxWhateverTheTypedExtension) {
    // An .xls extension in any case becomes .xlsx. A missing extension, another extension, or a
    // trailing dot gets ".xlsx" appended. An .xlsx name keeps its case. A dot in a folder name is
    // not taken as the extension.
    const std::pair<const char*, const char*> cases[] = {
        {"/d/report.xls", "/d/report.xlsx"},    {"/d/report.XLS", "/d/report.xlsx"},
        {"/d/report", "/d/report.xlsx"},        {"/d/report.xlsx", "/d/report.xlsx"},
        {"/d/report.XLSX", "/d/report.XLSX"},   {"/d/notes.txt", "/d/notes.txt.xlsx"},
        {"/d/Smith Jr.", "/d/Smith Jr..xlsx"},  {"/d.xls/report", "/d.xls/report.xlsx"},
    };
    for (const auto& [typed, written] : cases) EXPECT_EQ(WorkbookPath(typed), written) << typed;

    const std::string folder = fx.installFolder() + "/out";
    fs::create_directories(folder);
    // The name typed as report.xls is written only as report.xlsx.
    dialogs.saveNames = {folder + "/report.xls"};
    ASSERT_TRUE(ExportPickList(app, ports(), {{"1", "Baths", "P-1", "Drain", "2"}}));
    EXPECT_TRUE(fs::exists(folder + "/report.xlsx"));
    EXPECT_FALSE(fs::exists(folder + "/report.xls"));
    EXPECT_THAT(dialogs.shown, IsEmpty());

    // The dialog asked about "report.xls": replacing "report.xlsx" is asked.
    const std::string before = ReadFile(folder + "/report.xlsx");
    // The first export takes the first name and answers No, so it ends with one message and leaves
    // the file unchanged without reopening the dialog. The next export takes the second name,
    // answers Yes and replaces the file.
    dialogs.saveNames = {folder + "/report.xls", folder + "/report.xls"};
    dialogs.answers = {MsgAnswer::No, MsgAnswer::Yes};
    EXPECT_FALSE(ExportPickList(app, ports(), {{"1", "Baths", "P-2", "Seal", "5"}}));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, folder + "/report.xlsx already exists.\nDo you want to replace it?");
    EXPECT_EQ(ReadFile(folder + "/report.xlsx"), before);
    EXPECT_TRUE(ExportPickList(app, ports(), {{"1", "Baths", "P-2", "Seal", "5"}}));
    EXPECT_NE(ReadFile(folder + "/report.xlsx"), before);
}

// The second export's folder does not exist, so it fails under the "Varnel CD" title and leaves
// the first file as it was. An export of no lines still writes a workbook, and the third name
// gains .xlsx.
TEST_F(ReportOutputTest, AFailedExportIsToldAndLeavesTheEarlierFile) {
    const std::string good = fx.installFolder() + "/list.xlsx";
    dialogs.saveNames = {good, fx.installFolder() + "/nofolder/list.xlsx", fx.installFolder() + "/second"};
    ASSERT_TRUE(ExportPickList(app, ports(), {{"1", "Baths", "P-1", "Drain", "2"}}));
    const std::string before = ReadFile(good);
    EXPECT_FALSE(ExportPickList(app, ports(), {}));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_THAT(dialogs.shown[0].text, HasSubstr("nofolder/list.xlsx could not be written"));
    EXPECT_EQ(dialogs.shown[0].title, "Varnel CD");
    EXPECT_EQ(ReadFile(good), before);
    EXPECT_TRUE(ExportPickList(app, ports(), {}));  // a later export to another name works
    EXPECT_TRUE(fs::exists(fx.installFolder() + "/second.xlsx"));
}

// The cells of a workbook as openpyxl reads them: "A14=str:Kitchen" per cell
// with a value, "A14 fmt=..." for a number's format, "merge=E17:F17" per
// merged range, then "print=..." and "maxcol=N".
std::vector<std::string> ReadWithOpenpyxl(const std::string& path) {
    const std::string script =
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
        "for row in ws.iter_rows():\n"
        "    for c in row:\n"
        "        if c.value is None or c.value == '': continue\n"
        "        kind = 'num' if isinstance(c.value, (int, float)) else 'str'\n"
        "        print(f'{c.coordinate}={kind}:{c.value}')\n"
        "        if kind == 'num': print(f'{c.coordinate} fmt={c.number_format}')\n"
        "for m in sorted(str(r) for r in ws.merged_cells.ranges): print(f'merge={m}')\n"
        "print(f'print={ws.print_area}')\n"
        "print(f'maxcol={ws.max_column}')\n";
    // The script is written beside the workbook under the workbook's name with .py added.
    const std::string scriptPath = path + ".py";
    std::ofstream(scriptPath) << script;
    // Stderr is merged into the pipe, so a Python error comes back among the lines and breaks the
    // comparison instead of passing unseen.
    FILE* pipe = ::popen(("/usr/bin/python3 '" + scriptPath + "' '" + path + "' 2>&1").c_str(), "r");
    std::vector<std::string> lines;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) {
        std::string line = buffer;
        // Drops the newline that fgets keeps, so each entry matches an expected string exactly.
        if (!line.empty() && line.back() == '\n') line.pop_back();
        lines.push_back(line);
    }
    if (pipe) ::pclose(pipe);
    return lines;
}

TEST_F(ReportOutputTest, TheExportedProjectReportReadsBackInAnotherReader) {
    // The list price without "$" reads back as 1234.5 with a plain thousands format. The extended
    // price "$2,469.00" reads back as 2469 with a dollar format.
    ProjectLine priced = Line("V-1", std::nullopt, "1");
    priced.quantity = 2;
    priced.list = "1,234.50";
    priced.ext = "$2,469.00";
    // An accessory without a price: its "$0.00" is no amount and stays out.
    const ProjectLine unpriced{"Kitchen", 1, "V-7001", "REQ ACC", std::nullopt, "Drain", "Price Not Found", "$0.00", "1"};
    AddLines("Smith",
             {priced, unpriced, {"Kitchen", 1, "V-9", std::nullopt, "Bone", "Special", "Note: call", "Note: call", "9"}});
    // ProjectLine holds an int quantity, so the fractional 1.5 is set afterwards as text. It reads
    // back as the number 1.5 with the format 0.00, while whole quantities get 0.
    app.dbProjectFolder.execute("UPDATE TableProjectFolder SET Quantity = '1.5' WHERE \"Model Number\" = 'V-9'");
    const std::string path = fx.installFolder() + "/smith.xlsx";
    dialogs.saveNames = {path};
    ASSERT_TRUE(ExportProjectReport(app, ports(), "Smith"));
    const std::vector<std::string> cells = ReadWithOpenpyxl(path);
    // The clock's 5 March 2026 shows as 03/05/26. The unpriced accessory keeps "Price Not Found"
    // as text and drops its "$0.00". The "Note: call" line shows "**", and a merged note row
    // follows it. The room total and project total are both 2469, the priced line's amount. The
    // print area spans A1:G29.
    EXPECT_THAT(cells, ElementsAre("A1=str:Project Report", "A2=str:Date: 03/05/26", "E8=str:Project:",
                                   "F8=str:Smith", "A13=str:Location", "B13=str:Qty", "C13=str:Model Number",
                                   "D13=str:Color", "E13=str:Description", "F13=str:List Price", "G13=str:Ext Price",
                                   "A14=str:Kitchen", "B14=num:2", "B14 fmt=0", "C14=str:V-1",
                                   "D14=str:White", "E14=str:Lavatory V-1", "F14=num:1234.5",
                                   "F14 fmt=#,##0.00", "G14=num:2469", "G14 fmt=$#,##0.00",
                                   "E15=str:Required Accessory", "A16=str:Kitchen", "B16=num:1", "B16 fmt=0",
                                   "C16=str:V-7001", "E16=str:Drain", "F16=str:Price Not Found",
                                   "G17=num:2469", "G17 fmt=$#,##0.00", "A19=str:Kitchen", "B19=num:1.5",
                                   "B19 fmt=0.00", "C19=str:V-9", "D19=str:Bone", "E19=str:Special",
                                   "F19=str:Note: call", "G19=str:**",
                                   std::string("A20=str:Note: call") + kNoPriceNoteText,
                                   "E22=str:Total For Kitchen ", "G22=num:2469", "G22 fmt=\"$ \"#,##0.00\"*\"",
                                   "E24=str:Project Total ", "G24=num:2469", "G24 fmt=\"$ \"#,##0.00\"*\"",
                                   std::string("A25=str:") + kNotedItemsLine,
                                   std::string("A27=str:") + kDisclaimer[0], std::string("A28=str:") + kDisclaimer[1],
                                   std::string("A29=str:") + kDisclaimer[2], "merge=A20:F20", "merge=E22:F22",
                                   "merge=E24:F24", "print=['$A$1:$G$29']", "maxcol=7"));
}

TEST_F(ReportOutputTest, TheExportedPickListReadsBackInAnotherReader) {
    const std::string path = fx.installFolder() + "/picks";
    dialogs.saveNames = {path};
    // Each pick line gives serial number, product type, part, description and quantity. The
    // all-digit description "4471" comes back as text with a " #  " prefix, while "Seal" is
    // unchanged. Quantities total 3.5 with the format 0.00, and the path typed without an
    // extension is written with .xlsx.
    ASSERT_TRUE(ExportPickList(app, ports(), {{"1", "Baths", "P-1", "4471", "2"}, {"2", "Baths", "P-2", "Seal", "1.5"}}));
    EXPECT_THAT(ReadWithOpenpyxl(path + ".xlsx"),
                ElementsAre("A1=str:Pick List", "A2=str:Date: 03/05/26", "A13=str:SNo.", "B13=str:Quantity",
                            "C13=str:Part #", "D13=str:Product Type", "E13=str:Description", "A14=num:1",
                            "A14 fmt=0", "B14=num:2", "B14 fmt=0", "C14=str:P-1", "D14=str:Baths", "E14=str: #  4471",
                            "A15=num:2", "A15 fmt=0", "B15=num:1.5", "B15 fmt=0.00", "C15=str:P-2", "D15=str:Baths",
                            "E15=str:Seal", "A17=str:Total", "B17=num:3.5", "B17 fmt=0.00",
                            "print=['$A$1:$E$17']", "maxcol=5"));
}

}  // namespace
}  // namespace varnel
