// The real main window with Qt WebEngine on the demo pages, driven by real
// mouse clicks: pseudo-links reach the dispatcher decoded and are cancelled,
// a frame page switches the catalogue mode, Back passes over the
// add-to-project placeholder, and No to the exit question keeps the program.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QScreen>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <csignal>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>
#include <fstream>
#include <functional>
#include <memory>

#include "app/App.h"
#include "app/Setup.h"
#include "mainwindow/frmMain.h"
#include "adapters/qt/CataloguePage.h"
#include "composition/Catalogue.h"
#include "views/main/MainWindowChrome.h"
#include "adapters/qt/QtBrowser.h"
#include "composition/QtPorts.h"
#include "tests/fakes/FakePageBuilders.h"
#include "tests/fakes/FakeToolWindows.h"
#include "tests/gui/support/WebSupport.h"

namespace varnel {
namespace {

// Links of every kind on one ordinary page, so that a real click can reach
// each from the main frame.
constexpr const char* kLinkPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Links</title>
<style>a { display: block; margin: 6px; padding: 6px; width: 300px; background: #eee; }</style></head>
<body>
<a id="bkey" href="BKEY Mireval Bath">Mireval bath accessories</a>
<a id="escaped" href="OXXKEY%201234%20A">Other patterns</a>
<a id="addproj" href="KEY ADDPROJ 3402">Add to project</a>
<a id="literature" href="Literature.html">Literature</a>
<a id="service" href="SP_Page2f.html" target="_top">Parts and Service</a>
<a id="exit" href="Exit">Exit</a>
<a id="blank" href="FKEY 7101" target="_blank">Faucet family in a new window</a>
</body></html>
)";

class MainWindowGuiTest : public ::testing::Test, protected QtPorts {
protected:
    MainWindowGuiTest() {
        MakeDataFolder(data.path());
        std::ofstream(data.path() + "/www/GuiLinks.html") << kLinkPage;
        EXPECT_TRUE(RunSetup(home.SettingsFile(), data.path(), home.InstallFolder()).ok);
        app = std::make_unique<App>(ports(), home.SettingsFile());
        // Recording builders and add-to-project window in place of the program's own.
        MainWindowStandIns standIns;
        standIns.builders = [this](varnel::Browser& browser) {
            auto made = std::make_unique<FakePageBuilders>(browser, "file://" + home.InstallFolder());
            builders = made.get();
            return made;
        };
        standIns.addToProject = [this](varnel::Browser& browser) {
            auto made = std::make_unique<FakeAddToProject>(browser);
            addToProject = made.get();
            return made;
        };
        view = MakeMainWindow(*app, &dialogs, standIns);
        view->onQuit = [this] { ++quits; };
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        WaitForPage("page2f.html");
    }

    ~MainWindowGuiTest() override { view.reset(); }

    QWebEngineView* Browser() const { return view->browser(); }
    QWebEnginePage* Page() const { return view->browser()->page(); }
    std::string Location() const { return view->browserPort().LocationURL(); }

    // Waits until the browser shows the page `name`, loaded: the page's own
    // document says so (the engine's report of a finished load does not
    // always come after a refused link).
    void WaitForPage(const std::string& name) {
        ASSERT_TRUE(WaitUntil(
            [&] {
                return EndsWith(Location(), "/" + name) &&
                       EndsWith(CataloguePage::AddressOf(LoadedDocument(Browser())), "/" + name);
            },
            15000))
            << Location();
        QTest::qWait(150);
    }

    // Shows a page by a link of its own from the link page (a real click).
    void OpenLinkPage() {
        view->browserPort().Navigate(FileUrl(data.path() + "/www/GuiLinks.html"));
        WaitForPage("GuiLinks.html");
    }

    // A real mouse click where the page shows the element of id `id`.
    void Click(const QString& id) {
        const QPoint at = SettledCentre(Browser(), QStringLiteral("document"), Quoted(QLatin1Char('#') + id));
        ASSERT_GE(at.x(), 0) << id.toStdString();
        ClickAt(Browser(), at);
    }

    // The add-to-project placeholder shown from the link page, then left for
    // Literature.html: the history a Back passes over. Answers how many
    // entries the window's log had by then.
    std::size_t PastThePlaceholder() {
        Click(QStringLiteral("addproj"));
        WaitForPage("ProjectFolderAdd.html");
        EXPECT_TRUE(WaitUntil([&] { return addToProject->IsVisible(); }, 10000));
        addToProject->Hide();
        view->browserPort().Navigate(FileUrl(data.path() + "/www/Literature.html"));
        WaitForPage("Literature.html");
        return addToProject->log.size();
    }

    static bool EndsWith(const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    PrivateHome home;
    TempDir data;
    std::unique_ptr<App> app;
    std::unique_ptr<MainWindow> view;
    FakePageBuilders* builders = nullptr;
    FakeAddToProject* addToProject = nullptr;
    int quits = 0;
};

TEST_F(MainWindowGuiTest, APseudoLinkReachesTheDispatcherDecodedAndIsCancelled) {
    OpenLinkPage();
    const int entries = Page()->history()->count();

    Click(QStringLiteral("bkey"));
    ASSERT_TRUE(WaitUntil([&] { return builders->calls.size() == std::size_t(1); }, 10000));
    EXPECT_EQ(builders->calls[0], "CreateBathAccessGroupThumbnails(/www/BKEY Mireval Bath)");

    Click(QStringLiteral("escaped"));  // written with %20 in the page
    ASSERT_TRUE(WaitUntil([&] { return builders->calls.size() == std::size_t(2); }, 10000));
    EXPECT_EQ(builders->calls[1], "CreateOtherPatterns(/www/OXXKEY 1234 A)");

    Click(QStringLiteral("blank"));  // a link that asks for a window of its own
    ASSERT_TRUE(WaitUntil([&] { return builders->calls.size() == std::size_t(3); }, 10000));
    EXPECT_EQ(builders->calls[2], "CreateFaucetFamilyThumbs(/www/FKEY 7101)");

    QTest::qWait(300);
    EXPECT_TRUE(EndsWith(Location(), "/GuiLinks.html"));
    EXPECT_EQ(Page()->history()->count(), entries);  // cancelled: no entry
}

TEST_F(MainWindowGuiTest, AFramePageSwitchesTheModeAndTheToolbar) {
    SaveScreenshot(view.get(), QStringLiteral("home-catalogue"));
    EXPECT_FALSE(view->link().Nav().ServicePartsMode());
    EXPECT_FALSE(view->toolbarButton(5)->isVisible());
    OpenLinkPage();

    Click(QStringLiteral("service"));
    WaitForPage("SP_Page2f.html");
    // The mode follows the frame sp_page1.html of the frame page.
    ASSERT_TRUE(WaitUntil([&] { return view->link().Nav().ServicePartsMode(); }, 10000));
    EXPECT_TRUE(EndsWith(app->dbCatalog.path(), "/SPVarnelCD.dta"));
    EXPECT_TRUE(view->toolbarButton(5)->isVisible());
    EXPECT_EQ(view->toolbarButton(2)->toolTip(), QStringLiteral("Click to go to the Parts & Service main page"));
    QTest::qWait(400);
    SaveScreenshot(view.get(), QStringLiteral("home-parts-and-service"));

    // The toolbar's home button, a real click, leads back to the catalogue.
    QTest::mouseClick(view->toolbarButton(1), Qt::LeftButton);
    WaitForPage("page2f.html");
    ASSERT_TRUE(WaitUntil([&] { return !view->link().Nav().ServicePartsMode(); }, 10000));
    EXPECT_TRUE(EndsWith(app->dbCatalog.path(), "/VarnelCD.dta"));
    EXPECT_FALSE(view->toolbarButton(5)->isVisible());
}

TEST_F(MainWindowGuiTest, BackPassesOverTheAddToProjectPlaceholder) {
    OpenLinkPage();
    view->link().Nav().ChooseColor("N/A");
    Click(QStringLiteral("addproj"));
    WaitForPage("ProjectFolderAdd.html");
    ASSERT_TRUE(WaitUntil([&] { return addToProject->IsVisible(); }, 10000));
    EXPECT_EQ(addToProject->log.back(), "ShowPage 3402 N/A");
    addToProject->Hide();

    view->browserPort().Navigate(FileUrl(data.path() + "/www/Literature.html"));
    WaitForPage("Literature.html");
    const auto shown = addToProject->log.size();

    QTest::mouseClick(view->toolbarButton(0), Qt::LeftButton);
    WaitForPage("GuiLinks.html");
    QTest::qWait(300);
    EXPECT_TRUE(EndsWith(Location(), "/GuiLinks.html"));
    EXPECT_EQ(addToProject->log.size(), shown);  // never shown again
    EXPECT_FALSE(view->link().Nav().GoingBack());
}

// The page's own menu holds only the catalogue's commands, and its Back, like
// the browser's own Back key, takes the toolbar's Back with its bookkeeping.
TEST_F(MainWindowGuiTest, ThePageMenuAndTheBrowsersOwnBackTakeTheCataloguesBack) {
    OpenLinkPage();
    view->link().Nav().ChooseColor("N/A");
    const auto shown = PastThePlaceholder();

    // A right click shows the catalogue's menu, nothing that shows or saves the page.
    QWidget* input = Input(Browser());
    QTest::mouseClick(input, Qt::RightButton, {}, QPoint(200, 200));
    QMenu* menu = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (menu = Browser()->findChild<QMenu*>("pageMenu")) && menu->isVisible(); }));
    QStringList labels;
    for (QAction* a : menu->actions()) labels << a->text();
    EXPECT_EQ(labels, (QStringList{"Back", "Print", "Copy"}));
    SaveScreenshot(view.get(), QStringLiteral("page-menu"));
    menu->actions().first()->trigger();
    menu->close();
    SCOPED_TRACE("the menu's Back");
    WaitForPage("GuiLinks.html");  // the placeholder passed over, as with the toolbar
    QTest::qWait(300);
    EXPECT_TRUE(EndsWith(Location(), "/GuiLinks.html"));
    EXPECT_EQ(addToProject->log.size(), shown);
    EXPECT_FALSE(view->link().Nav().GoingBack());

    // The browser's own Back (its key, its mouse button) goes the same way.
    view->browserPort().Navigate(FileUrl(data.path() + "/www/Literature.html"));
    WaitForPage("Literature.html");
    SCOPED_TRACE("the browser's own Back");
    Page()->triggerAction(QWebEnginePage::Back);
    WaitForPage("GuiLinks.html");
    QTest::qWait(300);
    EXPECT_EQ(addToProject->log.size(), shown);
    EXPECT_FALSE(view->link().Nav().GoingBack());
}

// Alt+Left, the Back key and the mouse's Back button, delivered to the window as
// the window system does, take the toolbar's Back over the placeholder page.
// Each press runs on a window of its own, so no press starts from the
// history another press left behind.
class BackPressTest : public MainWindowGuiTest, public ::testing::WithParamInterface<int> {};

TEST_P(BackPressTest, TheBackKeyAndTheMousesBackButtonTakeTheCataloguesBack) {
    struct Case {
        const char* name;
        std::function<void()> press;
    };
    QWindow* window = view->windowHandle();
    const QPoint inPage = Browser()->mapTo(view.get(), QPoint(200, 200));
    const Case cases[] = {
        {"Alt+Left", [&] { QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier); }},
        {"the Back key", [&] { QTest::keyClick(window, Qt::Key_Back); }},
        {"the mouse's Back button", [&] { QTest::mouseClick(window, Qt::BackButton, {}, inPage); }},
    };
    const Case& c = cases[GetParam()];
    SCOPED_TRACE(c.name);
    OpenLinkPage();
    view->link().Nav().ChooseColor("N/A");
    const auto shown = PastThePlaceholder();
    Browser()->setFocus();
    c.press();
    WaitForPage("GuiLinks.html");  // over the placeholder, as the toolbar's Back goes
    QTest::qWait(300);
    EXPECT_TRUE(EndsWith(Location(), "/GuiLinks.html"));
    EXPECT_EQ(addToProject->log.size(), shown);
    EXPECT_FALSE(view->link().Nav().GoingBack());
}

INSTANTIATE_TEST_SUITE_P(Presses, BackPressTest, ::testing::Values(0, 1, 2));

// A link the program refuses and answers with a page of its own (the
// add-to-project placeholder), then a step Back, time after time: Alt+Left
// (which the window takes), the browser's own Back and a page script's
// history.back() (which the browser starts and the catalogue's Back takes
// over). Each lands one page back, on the page of the link. The engine does
// not always tell that it has loaded such a page; a step must count from the
// page on show all the same.
TEST_F(MainWindowGuiTest, BackAfterARefusedLinkStepsOnePageBackEachTime) {
    const std::function<void()> steps[] = {
        [&] { QTest::keyClick(view->windowHandle(), Qt::Key_Left, Qt::AltModifier); },
        [&] { Page()->triggerAction(QWebEnginePage::Back); },
        [&] { Page()->runJavaScript(QStringLiteral("history.back()")); },
    };
    OpenLinkPage();
    view->link().Nav().ChooseColor("N/A");
    const int linkPage = Page()->history()->currentItemIndex();
    for (int press = 0; press < 9; ++press) {
        SCOPED_TRACE(press);
        Click(QStringLiteral("addproj"));
        WaitForPage("ProjectFolderAdd.html");
        ASSERT_TRUE(WaitUntil([&] { return addToProject->IsVisible(); }, 10000));
        addToProject->Hide();
        Browser()->setFocus();
        steps[press % 3]();
        WaitForPage("GuiLinks.html");
        QTest::qWait(300);
        ASSERT_TRUE(EndsWith(Location(), "/GuiLinks.html")) << Location();
        ASSERT_EQ(Page()->history()->currentItemIndex(), linkPage);
        EXPECT_FALSE(view->link().Nav().GoingBack());
    }
}

// The catalogue has no Forward: the browser's own Forward and the mouse's
// Forward button leave the page where it is (and never take a step Back).
TEST_F(MainWindowGuiTest, TheBrowsersOwnForwardStaysOnThePage) {
    OpenLinkPage();
    view->browserPort().Navigate(FileUrl(data.path() + "/www/Literature.html"));
    WaitForPage("Literature.html");
    QTest::mouseClick(view->toolbarButton(0), Qt::LeftButton);
    WaitForPage("GuiLinks.html");
    const int linkPage = Page()->history()->currentItemIndex();
    const QPoint inPage = Browser()->mapTo(view.get(), QPoint(200, 200));
    const std::function<void()> steps[] = {
        [&] { Page()->triggerAction(QWebEnginePage::Forward); },
        [&] { QTest::mouseClick(view->windowHandle(), Qt::ForwardButton, {}, inPage); },
    };
    for (const auto& step : steps) {
        step();
        QTest::qWait(1500);
        EXPECT_TRUE(EndsWith(Location(), "/GuiLinks.html")) << Location();
        EXPECT_EQ(Page()->history()->currentItemIndex(), linkPage);
        EXPECT_FALSE(view->link().Nav().GoingBack());
    }
}

// A page whose render process dies: the user is told, and the home page comes back
// in a window that still works.
TEST_F(MainWindowGuiTest, AKilledRenderProcessBringsTheHomePageBack) {
    OpenLinkPage();
    const qint64 pid = Page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    MessageBoxes boxes(QStringLiteral("page-ended-"));
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    WaitForPage("page2f.html");
    ASSERT_TRUE(WaitUntil([&] { return !boxes.seen().empty(); }));
    EXPECT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen().front().text,
              "The page could not be shown any longer. The catalogue shows its home page again.");
    OpenLinkPage();  // still usable
    EXPECT_TRUE(EndsWith(Location(), "/GuiLinks.html"));
}

TEST_F(MainWindowGuiTest, NoToTheExitQuestionKeepsTheProgramRunning) {
    OpenLinkPage();
    QString asked;
    std::function<void()> answer = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(20, answer);
            return;
        }
        asked = box->text();
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    };
    QTimer::singleShot(0, answer);
    Click(QStringLiteral("exit"));
    ASSERT_TRUE(WaitUntil([&] { return !asked.isEmpty(); }, 10000));
    EXPECT_EQ(asked, QStringLiteral("Are you sure you want to Exit?"));
    QTest::qWait(300);
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(EndsWith(Location(), "/GuiLinks.html"));
    EXPECT_TRUE(app->dbCatalog.isOpen());
}

TEST_F(MainWindowGuiTest, TheSearchFormsSendWhatWasTypedUnchanged) {
    view->browserPort().Navigate(FileUrl(data.path() + "/www/Page2a_search.html"));
    WaitForPage("Page2a_search.html");
    QWidget* keys = Browser()->focusProxy();
    builders->modNum = {};

    Click(QStringLiteral("model"));
    QTest::keyClicks(keys, QStringLiteral("34/02 a?b#c 50%"));
    QTest::keyClick(keys, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return !builders->calls.empty(); }));
    EXPECT_EQ(builders->calls[0], "CreateSearchByModNum(/www/MKEY 34/02 a?b#c 50%)");

    Click(QStringLiteral("words"));
    QTest::keyClicks(keys, QStringLiteral("elongated & round"));
    Click(QStringLiteral("findWords"));
    ASSERT_TRUE(WaitUntil([&] { return builders->calls.size() == 2; }));
    EXPECT_EQ(builders->calls[1], "CreateSearchByDesc(/www/DKEY elongated & round)");
    EXPECT_TRUE(EndsWith(Location(), "/Page2a_search.html"));
    SaveScreenshot(view.get(), QStringLiteral("search-page"));
}

TEST_F(MainWindowGuiTest, ABrochureOpensInTheBrowsersViewer) {
    view->browserPort().Navigate(FileUrl(data.path() + "/www/Literature.html"));
    WaitForPage("Literature.html");
    bool downloaded = false;
    QObject::connect(view->profile(), &QWebEngineProfile::downloadRequested, [&](QWebEngineDownloadRequest* d) {
        downloaded = true;
        d->cancel();
    });
    view->browserPort().Navigate(FileUrl(data.path() + "/www/pdfs/VarnelCatalogue2000.pdf"));
    WaitForPage("VarnelCatalogue2000.pdf");
    EXPECT_FALSE(downloaded);
    QTest::qWait(800);
    SaveScreenshot(view.get(), QStringLiteral("brochure"));
}

TEST_F(MainWindowGuiTest, WindowButtonsMaximiseAndRestoreRollOversFollowTheMouse) {
    QLabel* toolbar = nullptr;
    for (QLabel* l : view->findChildren<QLabel*>())
        if (l->geometry() == QRect(0, -2, 175, 28)) toolbar = l;
    ASSERT_NE(toolbar, nullptr);
    const qint64 normal = toolbar->pixmap().cacheKey();
    EXPECT_FALSE(toolbar->pixmap().isNull());
    EXPECT_EQ(view->toolbarButton(0)->toolTip(), QStringLiteral("Click to go back one page"));
    EXPECT_EQ(view->toolbarButton(0)->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseMove(view->toolbarButton(2), QPoint(14, 14));
    ASSERT_TRUE(WaitUntil([&] { return toolbar->pixmap().cacheKey() != normal; }));
    QTest::mouseMove(view->centralWidget(), QPoint(400, 14));  // the window's own surface
    ASSERT_TRUE(WaitUntil([&] { return toolbar->pixmap().cacheKey() == normal; }));
    EXPECT_EQ(toolbar->pixmap().toImage(), QPixmap(QString::fromStdString(
                                                       data.path() + "/www/toolbarimages/rollovers/Z800_wholeUP.bmp"))
                                               .toImage());

    const QRect work = view->screen()->availableGeometry();
    QTest::mouseClick(view->windowButton(1), Qt::LeftButton);
    if (work.width() > 640 || work.height() > 480) {
        EXPECT_TRUE(view->form().IsMaximized());
        EXPECT_EQ(view->geometry(), work);
        EXPECT_EQ(Browser()->geometry(), QRect(0, 27, work.width(), work.height() - 27));
        EXPECT_EQ(view->waitIndicator(true)->pos(), QPoint(work.width() - 32, 0));
        QTest::qWait(400);
        SaveScreenshot(view.get(), QStringLiteral("home-maximised"));
    }
    QTest::mouseClick(view->windowButton(1), Qt::LeftButton);
    EXPECT_FALSE(view->form().IsMaximized());
    EXPECT_EQ(view->size(), QSize(640, 480));
    EXPECT_EQ(Browser()->geometry(), QRect(-1, 27, 642, 454));
}

// A window wider than the toolbar strip's picture (maximised on a large
// screen): the bar runs on to the window's edge, no black band past the picture.
TEST_F(MainWindowGuiTest, TheToolbarStripFillsTheWindowsWidth) {
    const QImage strip(QString::fromStdString(data.path() + "/www/images/toolbar_picklistz800.bmp"));
    ASSERT_FALSE(strip.isNull());
    view->resize(strip.width() + 400, 600);
    ASSERT_TRUE(WaitUntil([&] { return view->centralWidget()->width() == strip.width() + 400; }));
    QWidget* surface = view->centralWidget();
    QImage bar(surface->size(), QImage::Format_RGB32);
    surface->render(&bar, {}, {}, QWidget::DrawWindowBackground);  // the surface alone, no controls
    for (int y = 0; y < strip.height(); ++y) {
        const QRgb edge = strip.pixel(strip.width() - 1, y);
        for (int x = strip.width(); x < bar.width(); x += 37)
            ASSERT_EQ(bar.pixel(x, y), edge) << x << "," << y;
    }
    EXPECT_EQ(bar.pixel(10, strip.height() + 5), qRgb(0, 0, 0));  // below the bar: black
}

}  // namespace
}  // namespace varnel
