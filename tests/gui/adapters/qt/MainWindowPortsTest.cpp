// The Qt ports of the main window: the printer, PDF printing and the
// tool-window host.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPainter>
#include <QPrinterInfo>
#include <QTest>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <filesystem>
#include <thread>

#include "adapters/print/CupsPrintJobs.h"
#include "contracts/HostedToolWindow.h"
#include "adapters/qt/QtPdfService.h"
#include "adapters/qt/QtPrinter.h"
#include "adapters/qt/QtTimers.h"
#include "adapters/qt/QtToolWindowHost.h"
#include "tests/gui/support/GuiSupport.h"
#include "tests/gui/support/PdfReaders.h"
#include "tests/gui/support/PrintSetupDriver.h"
#include "tests/support/TempDir.h"
#include "app/Printing.h"
#include "app/WindowRegistry.h"

namespace varnel {
namespace {

int PageCount(const std::string& pdf) {
    QPdfDocument doc;
    if (doc.load(QString::fromStdString(pdf)) != QPdfDocument::Error::None) return -1;
    return doc.pageCount();
}

TEST(QtPrinterTest, TextAtPositionsOnPages) {
    TempDir dir;
    CupsPrintJobs jobs;
    QtPrinter printer(jobs);
    printer.PrintToFile(dir.path() + "/out.pdf");
    ASSERT_TRUE(printer.IsAvailable());
    EXPECT_EQ(printer.DeviceName(), "PDF file");
    PrintAt(printer, "Varnel Company", 1440, 720, "DejaVu Sans", 14, true);
    PrintLines(printer, "12 Mill Road\rSpringfield", 1440, 0);
    EXPECT_EQ(printer.CurrentX(), 0);
    EXPECT_GT(printer.CurrentY(), 720);
    printer.NewPage();
    PrintAt(printer, "Page two", 0, 0, "", 0);
    printer.EndDoc();
    EXPECT_EQ(PageCount(dir.path() + "/out.pdf"), 2);
    const std::string text = PdfText(dir.path() + "/out.pdf");
    EXPECT_NE(text.find("Varnel Company"), std::string::npos) << text;
    EXPECT_NE(text.find("12 Mill Road"), std::string::npos) << text;
    EXPECT_NE(text.find("Page two"), std::string::npos) << text;

    // A job dropped halfway leaves the file of the last job as it was.
    const std::string before = ReadBytes(dir.path() + "/out.pdf");
    PrintAt(printer, "Dropped", 0, 0, "", 0);
    printer.AbortDoc();
    EXPECT_EQ(ReadBytes(dir.path() + "/out.pdf"), before);
}

TEST(QtPrinterTest, WithoutAPrinterOnlyAPdfFileTakesAPrint) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    CupsPrintJobs jobs;
    QtPrinter printer(jobs);
    // The print-setup dialog offers a PDF file, so there is something to
    // print on; but nothing is printed before it is chosen.
    EXPECT_TRUE(printer.IsAvailable());
    EXPECT_EQ(printer.DeviceName(), "");
    EXPECT_DOUBLE_EQ(PrinterOffsetX(printer), 0.0);
    try {
        PrintAt(printer, "x", 1, 1, "", 0);
        FAIL() << "printed without a printer";
    } catch (const PrintFailure& e) {
        EXPECT_STREQ(e.what(), "No printer is installed.");
        EXPECT_EQ(e.number(), 482);
    }
    QtPdfService pdf(jobs);
    EXPECT_THROW(pdf.Print("/nonexistent.pdf", {}), PrintFailure);
    TempDir dir;
    const std::string sheet =
        WriteSheet(dir.path() + "/sheet.pdf", {{QPageSize::A4, QPageLayout::Portrait, "Sheet"}});
    try {
        pdf.Print(sheet, {});
        FAIL() << "printed a sheet without a printer";
    } catch (const PrintFailure& e) {
        EXPECT_STREQ(e.what(), "No printer is installed.");
    }
}

TEST(QtPdfServiceTest, ADocumentPrintsIntoAFileWithItsOwnPages) {
    TempDir dir;
    // An upright A5 page and a Letter page across.
    const std::string source =
        WriteSheet(dir.path() + "/sheet.pdf", {{QPageSize::A5, QPageLayout::Portrait, "Installation guide"},
                                               {QPageSize::Letter, QPageLayout::Landscape, "Parts list"}});
    CupsPrintJobs jobs;
    QWebEngineProfile profile;
    QtPdfService pdf(jobs, &profile);
    PrintSettings file;
    file.outputFile = dir.path() + "/printed.pdf";
    file.landscape = true;  // a report's orientation changes nothing of a sheet
    pdf.Print(source, file);
    std::vector<PageSeen> pages = PagesOf(file.outputFile);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].size, "420 x 595");
    EXPECT_EQ(pages[0].text, "Installation guide");
    EXPECT_EQ(pages[1].size, "792 x 612");
    EXPECT_EQ(pages[1].text, "Parts list");

    // Copies collated, then not collated, each after what the file holds.
    file.copies = 2;
    file.appendToFile = true;
    pdf.Print(source, file);
    file.collate = false;
    pdf.Print(source, file);
    std::vector<std::string> texts;
    for (const PageSeen& p : PagesOf(file.outputFile)) texts.push_back(p.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Installation guide", "Parts list", "Installation guide", "Parts list",
                                               "Installation guide", "Parts list", "Installation guide",
                                               "Installation guide", "Parts list", "Parts list"}));

    // A file that is no PDF document is refused and the file stays.
    const std::string before = ReadBytes(file.outputFile);
    std::ofstream(dir.path() + "/broken.pdf") << "%PDF-1.4 nothing else";
    EXPECT_THROW(pdf.Print(dir.path() + "/broken.pdf", file), PrintFailure);
    EXPECT_EQ(ReadBytes(file.outputFile), before);

    // The browser's own viewer is the reader while it is switched on.
    profile.settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    profile.settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    EXPECT_FALSE(pdf.ReaderPath().empty());
    profile.settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    EXPECT_EQ(pdf.ReaderPath(), "");
}

// A small window on the window contract: its view shows a caption and a
// count; the core counts its loads and resets.
class CounterView {
public:
    virtual ~CounterView() = default;
    virtual void SetCaption(const std::string& text) = 0;
};

class Window : public HostedToolWindow<ToolWindow, CounterView> {
public:
    using HostedToolWindow::HostedToolWindow;
    using HostedToolWindow::Show;
    using HostedToolWindow::ShowModalWindow;
    using HostedToolWindow::view;
    int loads = 0, resets = 0;

protected:
    void Form_Load() override {
        ++loads;
        view()->SetCaption("Loaded " + std::to_string(loads));
    }
    void Form_Unload() override { ++resets; }
};

// Destroys the host's views when it goes, before the cores they draw (the
// program does the same at its end); declared after the cores. Without it
// the views, children of the main widget, would outlive their cores.
struct ViewsGoFirst {
    QtToolWindowHost& host;
    ~ViewsGoFirst() { host.DestroyViews(); }
};

// The Qt view: draws what the core sets, attaches itself when made.
class QtCounterView : public QLabel, public CounterView {
public:
    QtCounterView(Window& core, QWidget* parent) : QLabel(parent), core_(core) { core_.AttachView(this); }
    ~QtCounterView() override { core_.DetachView(this); }
    void SetCaption(const std::string& text) override { setText(QString::fromStdString(text)); }

private:
    Window& core_;
};

TEST(QtToolWindowHostTest, PlacesEmbedsHidesAndUnloads) {
    WindowRegistry registry;  // outlives the windows registered in it
    QWidget main;
    main.resize(640, 480);
    main.show();
    CupsPrintJobs jobs;
    QtPrinter printer(jobs);
    QtToolWindowHost host(&main, printer, &registry);
    int made = 0;
    Window w(host, "frmPickList");
    ViewsGoFirst viewsGoFirst{host};
    host.Register("frmPickList", [&](QWidget* parent) {
        ++made;
        auto* view = new QtCounterView(w, parent);
        view->resize(300, 200);
        return view;
    });
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(w.OuterSize(), (Size{}));
    w.Move({0, 29});  // placed before it exists: it lands there
    w.Load();
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_FALSE(w.IsVisible());
    EXPECT_TRUE(registry.IsFormLoaded("frmPickList"));
    EXPECT_EQ(w.loads, 1);  // the core's own load ran, through its view
    EXPECT_EQ(qobject_cast<QLabel*>(host.View("frmPickList"))->text(), QStringLiteral("Loaded 1"));
    EXPECT_EQ(w.OuterSize(), (Size{300, 200}));
    w.Show();
    EXPECT_TRUE(w.IsVisible());
    EXPECT_EQ(host.View("frmPickList")->parentWidget(), &main);
    EXPECT_EQ(host.View("frmPickList")->pos(), QPoint(0, 29));
    w.Move({170, 140});
    EXPECT_EQ(host.View("frmPickList")->pos(), QPoint(170, 140));
    w.Hide();
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_FALSE(w.IsVisible());
    w.Unload();
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(w.resets, 1);
    EXPECT_EQ(w.view(), nullptr);
    QTest::qWait(50);
    EXPECT_FALSE(registry.IsFormLoaded("frmPickList"));
    w.Load();
    EXPECT_EQ(made, 2);  // afresh
    EXPECT_EQ(w.loads, 2);
}

TEST(QtToolWindowHostTest, AModalWindowEndsWhenItsOwnButtonHidesIt) {
    QWidget main;
    main.resize(640, 480);
    main.show();
    CupsPrintJobs jobs;
    QtPrinter printer(jobs);
    QtToolWindowHost host(&main, printer);
    Window w(host, "frmPickList");
    ViewsGoFirst viewsGoFirst{host};
    host.Register("frmPickList", [&](QWidget* parent) { return new QtCounterView(w, parent); });
    w.Move({0, 29});
    bool closed = false;
    w.ShowModalWindow([&] { closed = true; });  // returns at once: no loop of its own
    QWidget* v = host.View("frmPickList");
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible() && v->isWindow() && v->windowModality() == Qt::ApplicationModal);
    EXPECT_FALSE(closed);
    v->hide();  // the window's own button
    EXPECT_TRUE(WaitUntil([&] { return closed; }));
    v = host.View("frmPickList");
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->isWindow());  // back over the browser
    EXPECT_EQ(v->parentWidget(), &main);
    EXPECT_FALSE(v->isVisible());
}

TEST(QtToolWindowHostTest, ADialogWindowIsAWindowOfItsOwn) {
    QWidget main;
    main.resize(640, 480);
    main.show();
    CupsPrintJobs jobs;
    QtPrinter printer(jobs);
    QtToolWindowHost host(&main, printer);
    Window w(host, "frmCustText");
    ViewsGoFirst viewsGoFirst{host};
    host.Register(
        "frmCustText", [&](QWidget* parent) { return new QtCounterView(w, parent); },
        QtToolWindowHost::Placement::OwnWindow);
    w.Show();
    QWidget* v = host.View("frmCustText");
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isWindow());
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->objectName(), QStringLiteral("frmCustText"));
    EXPECT_EQ(v->parentWidget(), &main);
}

// A window whose timer and background job run through the ports while the
// event loop keeps going: progress and completion arrive on the window's own
// thread, in order.
TEST(QtToolWindowHostTest, TimerAndJobReachTheWindowOnItsThread) {
    QWidget main;
    main.resize(640, 480);
    main.show();
    CupsPrintJobs printJobs;
    QtPrinter printer(printJobs);
    QtToolWindowHost host(&main, printer);
    Window w(host, "frmTransfer");
    ViewsGoFirst viewsGoFirst{host};
    host.Register("frmTransfer", [&](QWidget* parent) { return new QtCounterView(w, parent); });
    w.Show();
    QtTimers timers;
    QtJobs jobs;
    int ticks = 0;
    Timer caption(timers, [&] { w.view()->SetCaption("Tick " + std::to_string(++ticks)); });
    caption.SetInterval(20);
    caption.SetEnabled(true);

    const auto uiThread = std::this_thread::get_id();
    std::vector<int> progress;
    bool allOnUi = true, finished = false;
    auto job = jobs.Start(
        [&](JobControl& control) {
            for (int step = 1; step <= 5 && !control.Cancelled(); ++step) {
                std::this_thread::sleep_for(std::chrono::milliseconds(15));
                control.Post([&, step] {
                    allOnUi = allOnUi && std::this_thread::get_id() == uiThread;
                    progress.push_back(step);
                    w.view()->SetCaption("Step " + std::to_string(step));
                });
            }
        },
        [&] {
            allOnUi = allOnUi && std::this_thread::get_id() == uiThread;
            finished = true;
        });
    EXPECT_TRUE(WaitUntil([&] { return finished; }));
    EXPECT_TRUE(job->Done());
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(allOnUi);
    EXPECT_TRUE(WaitUntil([&] { return ticks >= 2; }));  // the timer keeps firing
    caption.SetEnabled(false);
    const int stoppedAt = ticks;
    QTest::qWait(80);
    EXPECT_EQ(ticks, stoppedAt);
}

// The picture of a tool window: without a printer the print fails; into a
// PDF file it is one upright page of the desktop's paper with the window's
// picture at its top left corner, at the window's size on the screen.
TEST(QtToolWindowHostTest, APictureOfAWindowPrintsAtItsSizeOrFailsWithoutPrinter) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    QWidget main;
    CupsPrintJobs jobs;
    QtPrinter printer(jobs);
    QtToolWindowHost host(&main, printer);
    host.Register("frmProductSelect", [](QWidget* parent) {
        auto* window = new QLabel(QStringLiteral("Selector"), parent);
        window->setStyleSheet(QStringLiteral("background: rgb(200, 30, 30); color: white;"));
        window->setFixedSize(240, 160);
        return window;
    });
    host.Load("frmProductSelect");
    EXPECT_THROW(host.PrintImage("frmProductSelect"), PrintFailure);
    TempDir dir;
    const std::string pdf = dir.path() + "/selector.pdf";
    printer.PrintToFile(pdf);
    host.PrintImage("frmProductSelect");

    const std::vector<PageSeen> pages = PagesOf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(OnTheDesktopsPaper(pages[0])) << pages[0].size;
    // 240 x 160 pixels of the screen (96 to the inch) are 180 x 120 points.
    const QRect picture = AreaOf(PageAsPicture(pdf, 1), QColor(200, 30, 30));
    EXPECT_NEAR(picture.width(), 180, 3);
    EXPECT_NEAR(picture.height(), 120, 3);
    EXPECT_LT(picture.left(), 72);  // within the page's margin of the corner
    EXPECT_LT(picture.top(), 72);
}

}  // namespace
}  // namespace varnel
