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

#include "mainwindow/HostedToolWindow.h"
#include "platform/qt/QtPdfService.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtToolWindowHost.h"
#include "tests/support/TempDir.h"
#include "toolbox/Printing.h"
#include "toolbox/WindowRegistry.h"

namespace varnel {
namespace {

// Loads the PDF and answers its page count, or -1 when loading fails for any reason, so a missing
// or unreadable file never passes for an empty one.
int PageCount(const std::string& pdf) {
    QPdfDocument doc;
    if (doc.load(QString::fromStdString(pdf)) != QPdfDocument::Error::None) return -1;
    return doc.pageCount();
}

TEST(QtPrinterTest, TextAtPositionsOnPages) {
    TempDir dir;
    QtPrinter printer;
    // The test does not skip when no printer exists, so pointing the printer at a file must by
    // itself make IsAvailable true.
    printer.PrintToFile(dir.path() + "/out.pdf");
    ASSERT_TRUE(printer.IsAvailable());
    PrintAt(printer, "Varnel Company", 1440, 720, "DejaVu Sans", 14, true);
    // The text holds two lines split by a carriage return; the checks below expect the cursor to
    // end at x 0 and lower than the 720 where the first line began.
    PrintLines(printer, "12 Mill Road\rSpringfield", 1440, 0);
    EXPECT_EQ(printer.CurrentX(), 0);
    EXPECT_GT(printer.CurrentY(), 720);
    // One NewPage gives the two pages counted below; the file is read only after EndDoc has closed
    // the document.
    printer.NewPage();
    PrintAt(printer, "Page two", 0, 0, "", 0);
    printer.EndDoc();
    EXPECT_EQ(PageCount(dir.path() + "/out.pdf"), 2);
}

TEST(QtPrinterTest, NoPrinterIsSaidAndNothingIsPrinted) {
    // The expectations here hold only when no printer at all is installed, so any machine with one
    // skips.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    QtPrinter printer;
    EXPECT_FALSE(printer.IsAvailable());
    EXPECT_EQ(printer.DeviceName(), "");
    EXPECT_DOUBLE_EQ(PrinterOffsetX(printer), 0.0);
    // PrintAt must throw a PrintFailure carrying this message and number; reaching FAIL means
    // something was printed.
    try {
        PrintAt(printer, "x", 1, 1, "", 0);
        FAIL() << "printed without a printer";
    } catch (const PrintFailure& e) {
        EXPECT_STREQ(e.what(), "No printer is installed.");
        EXPECT_EQ(e.number(), 482);
    }
    QtPdfService pdf;
    // With neither a printer nor a file target, printing a PDF throws as well.
    EXPECT_THROW(pdf.Print("/nonexistent.pdf", ""), PrintFailure);
}

TEST(QtPdfServiceTest, PrintsEveryPageOfADocument) {
    TempDir dir;
    const std::string source = dir.path() + "/sheet.pdf";
    {
        QPdfWriter writer(QString::fromStdString(source));
        QPainter p(&writer);
        p.drawText(100, 100, QStringLiteral("Installation guide"));
        writer.newPage();
        p.drawText(100, 100, QStringLiteral("Parts list"));
        writer.newPage();
        p.drawText(100, 100, QStringLiteral("Warranty"));
    }
    // The service is given this profile so that ReaderPath can follow the settings switched below.
    QWebEngineProfile profile;
    QtPdfService pdf(&profile);
    pdf.PrintToFile(dir.path() + "/printed.pdf");
    pdf.Print(source, "");
    EXPECT_EQ(PageCount(dir.path() + "/printed.pdf"), 3);
    // The browser's own viewer is the reader while it is switched on.
    profile.settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    profile.settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    EXPECT_FALSE(pdf.ReaderPath().empty());
    // Switching the viewer off empties ReaderPath even though plugins stay enabled.
    profile.settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    EXPECT_EQ(pdf.ReaderPath(), "");
}

// A test-only window that inherits the host-backed constructors and makes Show and ShowModalWindow
// callable from the tests.
class Window : public HostedToolWindow<ToolWindow> {
public:
    using HostedToolWindow::HostedToolWindow;
    using HostedToolWindow::Show;
    using HostedToolWindow::ShowModalWindow;
};

TEST(QtToolWindowHostTest, PlacesEmbedsHidesAndUnloads) {
    WindowRegistry registry;  // outlives the windows registered in it
    QWidget main;
    main.resize(640, 480);
    main.show();
    QtPrinter printer;
    QtToolWindowHost host(&main, printer, &registry);
    // Counts the factory's calls, so the test can show that a Load after Unload builds a new view
    // instead of reusing the old one.
    int made = 0;
    host.Register("frmPickList", [&](QWidget* parent) {
        ++made;
        auto* view = new QLabel(QStringLiteral("Pick list"), parent);
        view->resize(300, 200);
        return view;
    });
    Window w(host, "frmPickList");
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(w.OuterSize(), (Size{}));
    // The position is kept while no view exists and applied when Load creates it, as checked once
    // it is shown.
    w.Move({0, 29});  // placed before it exists: it lands there
    w.Load();
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_FALSE(w.IsVisible());
    EXPECT_TRUE(registry.IsFormLoaded("frmPickList"));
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
    // The registry is checked only after the event loop has run for 50 ms; the test expects the
    // form to be gone from it by then, not at once.
    QTest::qWait(50);
    EXPECT_FALSE(registry.IsFormLoaded("frmPickList"));
    w.Load();
    EXPECT_EQ(made, 2);  // afresh
    registry.HideFormByName("frmPickList");
    EXPECT_FALSE(w.IsVisible());
}

TEST(QtToolWindowHostTest, AModalWindowReturnsWhenItsOwnButtonHidesIt) {
    QWidget main;
    main.resize(640, 480);
    main.show();
    QtPrinter printer;
    QtToolWindowHost host(&main, printer);
    host.Register("frmPickList", [](QWidget* parent) { return new QLabel(QStringLiteral("Pick list"), parent); });
    Window w(host, "frmPickList");
    w.Move({0, 29});
    bool wasModal = false;
    // Fires while ShowModalWindow is still waiting: it records whether the view is an
    // application-modal top-level window, then hides it, which is what lets ShowModalWindow
    // return.
    QTimer::singleShot(100, [&] {
        QWidget* v = host.View("frmPickList");
        wasModal = v && v->isVisible() && v->isWindow() && v->windowModality() == Qt::ApplicationModal;
        v->hide();
    });
    w.ShowModalWindow();
    EXPECT_TRUE(wasModal);
    QWidget* v = host.View("frmPickList");
    ASSERT_NE(v, nullptr);
    // After the modal run the view must be a hidden child of the main widget again.
    EXPECT_FALSE(v->isWindow());  // back over the browser
    EXPECT_EQ(v->parentWidget(), &main);
    EXPECT_FALSE(v->isVisible());
}

TEST(QtToolWindowHostTest, PrintingAPictureWithoutPrinterFails) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    QWidget main;
    QtPrinter printer;
    QtToolWindowHost host(&main, printer);
    host.Register("frmProductSelect", [](QWidget* parent) { return new QLabel(QStringLiteral("Selector"), parent); });
    host.Load("frmProductSelect");
    // The host prints through the same printer it was given, so once that printer is pointed at a
    // file the same call succeeds and writes one page.
    EXPECT_THROW(host.PrintImage("frmProductSelect"), PrintFailure);
    TempDir dir;
    printer.PrintToFile(dir.path() + "/selector.pdf");
    host.PrintImage("frmProductSelect");
    EXPECT_EQ(PageCount(dir.path() + "/selector.pdf"), 1);
}

}  // namespace
}  // namespace varnel
