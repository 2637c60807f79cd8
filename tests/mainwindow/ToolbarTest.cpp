// The toolbar, the window buttons, the main window's layout and the
// placement and closing of the tool windows.
#include <filesystem>

#include "tests/mainwindow/MainWindowFixture.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fixture for the toolbar and window tests: each test starts on the home page of a loaded main
// window, with nothing recorded yet from that start-up.
class ToolbarTest : public MainWindowTest {
protected:
    // Load() runs first because loading the home page makes browser passes and may show dialogs.
    // Clearing both afterwards means each test sees only the passes and messages that its own
    // clicks cause.
    void SetUp() override {
        Load();
        browser.ClearPasses();
        dialogs.shown.clear();
    }
    // Loads and shows the selector, add-to-project and project-folder windows. The pick list is
    // left alone. Tests use this to put every window the toolbar closes on show before pressing a
    // button.
    void ShowAll() {
        // Each window is loaded before it is shown.
        for (auto* w : std::initializer_list<ToolWindow*>{&selector, &addToProject, &projectFolder}) w->Load();
        selector.Show("s");
        addToProject.Show("a");
        projectFolder.Show("p");
    }
    // Clicking this page is what puts the navigator into Parts & Service mode. Later tests rely on
    // that, for example when they expect ServicePartsMode() to stay true.
    void ToPartsAndService() { Click(Www("SP_Page2f.html")); }
    // Hover pictures live in the rollovers folder. The window-button pictures that WinPicture
    // builds sit one level up, in toolbarimages itself.
    std::string Rollover(const std::string& name) const {
        return data.path() + "/www/toolbarimages/rollovers/" + name;
    }
    std::string WinPicture(const std::string& name) const { return data.path() + "/www/toolbarimages/" + name; }
};

// ---------------------------------------------------------------- Back

TEST_F(ToolbarTest, BackOnTheHomePageDoesNothing) {
    // Button 0 is Back. On the home page there is nothing to go back to, so Back makes no browser
    // pass and leaves no Back in progress.
    Toolbar(0);
    EXPECT_THAT(browser.passes, IsEmpty());
    EXPECT_FALSE(nav.GoingBack());
}

// With three pages visited and three tool windows shown, each Back press closes one window. The
// order is the project folder first, then the pick list, then add-to-project.
TEST_F(ToolbarTest, BackClosesOneToolWindowPerClickInItsOrder) {
    Click(Www("Literature.html"));
    Click(Www("NewSelector.html"));
    Click(Www("PickList.html"));
    ShowAll();
    Toolbar(0);
    // After the first press only the project folder is closed. The pick list must still be open,
    // which shows that one press closes one window.
    EXPECT_THAT(projectFolder.log, ::testing::Contains("CloseProjectFolder"));
    EXPECT_THAT(pickList.log, ::testing::Not(::testing::Contains("ClosePickList")));
    Toolbar(0);
    EXPECT_THAT(pickList.log, ::testing::Contains("ClosePickList"));
    EXPECT_THAT(addToProject.log, ::testing::Not(::testing::Contains("CancelAddToProject")));
    // Back from the pick list's placeholder (not a step the window's own
    // Back counts as going Back) landed on NewSelector.html, whose tail hid
    // the others. Show the add-to-project window again.
    addToProject.Show("a");
    // With add-to-project the only window shown again, this press must cancel it.
    Toolbar(0);
    EXPECT_THAT(addToProject.log, ::testing::Contains("CancelAddToProject"));
}

// Clicking PKEY LAVATORIES reaches ProductSelector.html. Back from NewSelector.html returns there
// and the selector shows again. The Back state must be over once the navigation has landed.
TEST_F(ToolbarTest, BackWithTheSelectorShowingHidesItAndGoesBack) {
    ClickInFrame("PKEY LAVATORIES");
    Click(Www("NewSelector.html"));
    selector.Show("again");
    Toolbar(0);
    EXPECT_EQ(browser.LocationURL(), Www("ProductSelector.html"));
    EXPECT_TRUE(selector.IsVisible());  // the placeholder shows it again
    EXPECT_FALSE(nav.GoingBack());
}

// The colour view is an in-page jump on ColorChart.html. Back lands on Literature.html rather than
// ColorGuide.html. Redraw is turned off and then on around the move, and nothing is added to the
// visited-page record.
TEST_F(ToolbarTest, BackFromAColourViewLeavesThePageItWasShownOn) {
    Click(Www("Literature.html"));
    Click(Www("ColorGuide.html"));
    Click(Www("ColorChart.html#ViewColor"));
    // Cleared so that only redraw changes caused by Back are checked.
    chrome.redraw.clear();
    Toolbar(0);
    EXPECT_EQ(browser.LocationURL(), Www("Literature.html"));
    EXPECT_THAT(chrome.redraw, ElementsAre(false, true));
    EXPECT_THAT(link.pages().VisitedPages(), IsEmpty());
}

// The page file is written and its recordset cached so that thumbnailtemp1.html counts as a
// generated page. The SKEY click then opens the detail frame page from it.
TEST_F(ToolbarTest, BackFromADetailPageShownWithAnInPageJump) {
    install.write("thumbnailtemp1.html");
    link.pages().CachePageRecordset(db::MakeRef(db::Recordset()), "thumbnailtemp1.html");
    Click(Hd("thumbnailtemp1.html"));
    Click(Www("SKEY 0300-01"));
    // The top frame's link jumps inside the frame page: a history entry of
    // its own that the browser does not ask about.
    f.dispatcher().VarnelBrowser_InPageJump(Hd("frameTemp0.html#ViewColor"));
    browser.Click(Hd("frameTemp0.html#ViewColor"));
    Toolbar(0);
    EXPECT_EQ(browser.LocationURL(), Hd("thumbnailtemp1.html"));
}

// A generated page that Back leaves must have its file deleted. The browser goes to page2f.html,
// the page Home also returns to.
TEST_F(ToolbarTest, BackDeletesTheGeneratedPageItLeaves) {
    install.write("SearchByModNum1.html");
    link.pages().CachePageRecordset(db::MakeRef(db::Recordset()), "SearchByModNum1.html");
    Click(Hd("SearchByModNum1.html"));
    Toolbar(0);
    EXPECT_FALSE(fs::exists(install.path() + "/SearchByModNum1.html"));
    EXPECT_EQ(browser.LocationURL(), Www("page2f.html"));
}

// Uses the bare fixture, without ToolbarTest's SetUp, so the window is not loaded onto the home
// page first.
class FirstPageTest : public MainWindowTest {};

// Back at the start of the history changes nothing. The generated page's file survives, no Back is
// in progress and the location is unchanged.
TEST_F(FirstPageTest, BackAtTheStartOfTheHistoryChangesNothing) {
    install.write("thumbnailtemp1.html");
    link.pages().CachePageRecordset(db::MakeRef(db::Recordset()), "thumbnailtemp1.html");
    Click(Hd("thumbnailtemp1.html"));
    Toolbar(0);
    EXPECT_TRUE(fs::exists(install.path() + "/thumbnailtemp1.html"));
    EXPECT_FALSE(nav.GoingBack());
    EXPECT_EQ(browser.LocationURL(), Hd("thumbnailtemp1.html"));
}

// ---------------------------------------------------------------- home and the other buttons

TEST_F(ToolbarTest, HomeOnTheHomePageOnlySwitchesToTheCatalogue) {
    // Button 1 is Home. On the home page in Parts & Service mode it only switches back to the
    // catalogue and its toolbar picture. There is no navigation and no redraw.
    nav.SetServicePartsMode(true);
    chrome.background.clear();
    chrome.redraw.clear();
    Toolbar(1);
    EXPECT_FALSE(nav.ServicePartsMode());
    EXPECT_EQ(chrome.background, data.path() + "/www/images/toolbar_picklistz800.bmp");
    EXPECT_THAT(browser.passes, IsEmpty());
    EXPECT_THAT(chrome.redraw, IsEmpty());
}

// Away from home, Home returns to page2f.html and deletes the cached generated page. It unloads
// add-to-project and the project folder, but keeps the selector loaded and hidden. Redraw goes off
// and then on.
TEST_F(ToolbarTest, HomeClearsThePagesAndClosesTheToolWindows) {
    install.write("grouptemp1.html");
    link.pages().CachePageRecordset(db::MakeRef(db::Recordset()), "grouptemp1.html");
    Click(Www("Literature.html"));
    ShowAll();
    chrome.redraw.clear();
    Toolbar(1);
    EXPECT_EQ(browser.LocationURL(), Www("page2f.html"));
    EXPECT_FALSE(fs::exists(install.path() + "/grouptemp1.html"));
    EXPECT_FALSE(addToProject.IsLoaded());
    EXPECT_FALSE(projectFolder.IsLoaded());
    EXPECT_TRUE(selector.IsLoaded());
    EXPECT_FALSE(selector.IsVisible());
    EXPECT_THAT(chrome.redraw, ElementsAre(false, true));
}

// With the pick list open, Home only closes the list. The mode and the Parts & Service page stay
// as they were.
TEST_F(ToolbarTest, HomeWithThePickListOpenOnlyClosesIt) {
    ToPartsAndService();
    Click(Www("PickList.html"));
    Toolbar(1);
    EXPECT_THAT(pickList.log, ::testing::Contains("ClosePickList"));
    EXPECT_TRUE(nav.ServicePartsMode());  // still the pages of Parts & Service
    EXPECT_EQ(browser.LocationURL(), Www("SP_Page2f.html"));
}

// One toolbar button press. It records whether the test starts in Parts & Service, the page of the
// first pass ("" for no pass), whether the generated page is deleted, and whether redraw is
// toggled, which shows as two redraw entries against none.
struct ButtonCase {
    int button;
    bool servicePartsMode;
    std::string page;         // where the button sends the browser ("" for nowhere)
    bool clearsPages;
    bool redraw;
};

class ToolbarButtonTest : public ToolbarTest, public ::testing::WithParamInterface<ButtonCase> {};

// Every button in the table closes the tool windows the same way: add-to-project is unloaded, and
// the selector is hidden but kept loaded. What differs per case is the page asked for, the page
// deletion and the redraw.
TEST_P(ToolbarButtonTest, RequestsItsPageAfterClosingTheToolWindows) {
    const ButtonCase& c = GetParam();
    if (c.servicePartsMode) ToPartsAndService();
    install.write("relTemp1.html");
    link.pages().CachePageRecordset(db::MakeRef(db::Recordset()), "relTemp1.html");
    ShowAll();
    // Cleared again after the mode switch and ShowAll, so passes[0] is the button's own request.
    browser.ClearPasses();
    chrome.redraw.clear();
    const std::string before = browser.LocationURL();
    Toolbar(c.button);
    if (c.page.empty()) {
        EXPECT_THAT(browser.passes, IsEmpty());
    } else {
        ASSERT_FALSE(browser.passes.empty());
        EXPECT_EQ(browser.passes[0].address, Www(c.page));
    }
    // relTemp1.html, cached as a generated page, must survive unless the case clears the pages.
    EXPECT_EQ(fs::exists(install.path() + "/relTemp1.html"), !c.clearsPages);
    EXPECT_EQ(chrome.redraw.size(), c.redraw ? 2u : 0u);
    EXPECT_FALSE(addToProject.IsLoaded());
    EXPECT_FALSE(selector.IsVisible());
    EXPECT_TRUE(selector.IsLoaded());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ToolbarButtonTest,
    ::testing::Values(ButtonCase{2, false, "Page2a_frame.html", false, false},
                      ButtonCase{2, true, "SP_Page2f.html", false, true},
                      ButtonCase{3, true, "sp_quickfinder.html", false, false},
                      ButtonCase{6, false, "SP_Page2f.html", true, true},
                      ButtonCase{6, true, "SP_Page2f.html", true, true},
                      ButtonCase{7, false, "", false, false},
                      ButtonCase{7, true, "sp_quickfinder.html", false, false}));

// Button 3 in catalogue mode goes to ProjectFolderView.html. The log is cleared first so that only
// the button's unload and the placeholder's reload and show are seen.
TEST_F(ToolbarTest, ProjectFolderButtonShowsTheFolderAfreshOverItsPlaceholder) {
    ShowAll();
    projectFolder.log.clear();
    Toolbar(3);
    EXPECT_EQ(browser.LocationURL(), Www("ProjectFolderView.html"));
    // Unloaded by the button, then loaded and shown by the placeholder's pass.
    EXPECT_THAT(projectFolder.log, ElementsAre("Unload", "Load", "ShowPage"));
    EXPECT_TRUE(projectFolder.IsVisible());
}

// In Parts & Service, buttons 2, 3, 6 and 7 each close a showing pick list first. The list is
// reopened before every button. The ASSERTs stop at the first button that fails, and the button
// number is printed with each check.
TEST_F(ToolbarTest, ButtonsCloseAShowingPickListFirst) {
    ToPartsAndService();
    for (int button : {2, 3, 6, 7}) {
        Click(Www("PickList.html"));
        ASSERT_TRUE(pickList.IsVisible());
        browser.ClearPasses();
        Toolbar(button);
        EXPECT_FALSE(pickList.IsVisible()) << button;
        ASSERT_EQ(browser.passes.size(), 2u) << button;  // Back off the placeholder, and its frame
        EXPECT_EQ(browser.passes[0].kind, FakeBrowser::Kind::BackForward);
    }
}

// Button 5, the pick list, does nothing in the catalogue. In Parts & Service it loads the list and
// shows it modally at (0, 29). The last pass is still one made while entering Parts & Service, so
// no page was requested.
TEST_F(ToolbarTest, PickListButtonShowsTheListModallyInPartsAndServiceOnly) {
    Toolbar(5);
    EXPECT_THAT(pickList.log, IsEmpty());
    ToPartsAndService();
    Toolbar(5);
    EXPECT_THAT(pickList.log, ElementsAre("Load", "ShowModal"));
    EXPECT_EQ(pickList.position, (Point{0, 29}));
    EXPECT_THAT(browser.passes.back().address, Www("sp_page1.html"));  // no page was asked for
}

// Indexes past either end of the toolbar are ignored: no pass is made.
TEST_F(ToolbarTest, ButtonsBeyondTheToolbarDoNothing) {
    Toolbar(8);
    Toolbar(-1);
    EXPECT_THAT(browser.passes, IsEmpty());
}

// ---------------------------------------------------------------- print

TEST_F(ToolbarTest, PrintChoosesWhatIsOnShow) {
    // Button 4 prints whatever is on show. With no tool window it is the browser page, so prints
    // becomes 1. Each window shown afterwards takes the print instead (images for the selector and
    // add-to-project, a report for the project folder), so the browser count stays at 1.
    Toolbar(4);
    EXPECT_EQ(browser.prints, 1);
    selector.Load();
    selector.Show("s");
    Toolbar(4);
    EXPECT_THAT(selector.log, ::testing::Contains("PrintImage"));
    addToProject.Load();
    addToProject.Show("a");
    Toolbar(4);
    EXPECT_THAT(addToProject.log, ::testing::Contains("PrintImage"));
    projectFolder.Load();
    projectFolder.Show("p");
    Toolbar(4);
    EXPECT_THAT(projectFolder.log, ::testing::Contains("PrintReport"));
    EXPECT_EQ(browser.prints, 1);
    EXPECT_THAT(Messages(), IsEmpty());
}

// A failing print from the selector shows one message titled "Varnel CD". The browser does not
// print in its place.
TEST_F(ToolbarTest, AFailedPrintIsReportedAndNothingElsePrints) {
    selector.Load();
    selector.Show("s");
    selector.printFails = true;
    Toolbar(4);
    ASSERT_THAT(Messages(), ElementsAre("No printer is installed.482"));
    EXPECT_EQ(dialogs.shown[0].title, "Varnel CD");
    EXPECT_EQ(browser.prints, 0);
}

// ---------------------------------------------------------------- roll-overs

TEST_F(ToolbarTest, RollOversFollowTheMode) {
    // Catalogue mode has pictures for buttons 0 to 4.
    const char* catalogue[] = {"Z800_backDN.bmp", "Z800_homeDN.bmp", "Z800_searchDN.bmp", "Z800_saveDN.bmp",
                               "Z800_printDN.bmp"};
    for (int i = 0; i < 5; ++i) {
        f.lblToolBar_MouseMove(i);
        EXPECT_EQ(chrome.toolbar, Rollover(catalogue[i])) << i;
    }
    // Button 5 has no catalogue picture, so the print button's picture stays. Moving over the form
    // shows the whole toolbar unpressed again.
    f.lblToolBar_MouseMove(5);  // no picture: the last one stays
    EXPECT_EQ(chrome.toolbar, Rollover("Z800_printDN.bmp"));
    f.Form_MouseMove();
    EXPECT_EQ(chrome.toolbar, Rollover("Z800_wholeUP.bmp"));

    ToPartsAndService();
    // Parts & Service has six pictures, with two home buttons (Z800 and PS) at indexes 1 and 2.
    // Index 7 has none, so the pick-list picture stays.
    const char* parts[] = {"PS_backDN.bmp", "PS_Z800homeDN.bmp", "PS_PShomeDN.bmp", "PS_searchDN.bmp",
                           "PS_printDN.bmp", "PS_picklistDN.bmp"};
    for (int i = 0; i < 6; ++i) {
        f.lblToolBar_MouseMove(i);
        EXPECT_EQ(chrome.toolbar, Rollover(parts[i])) << i;
    }
    f.lblToolBar_MouseMove(7);
    EXPECT_EQ(chrome.toolbar, Rollover("PS_picklistDN.bmp"));
    f.Form_MouseMove();
    EXPECT_EQ(chrome.toolbar, Rollover("PS_wholeUP.bmp"));
}

// Hovering button 2 shows the close picture. Clicking button 1 maximises and swaps in the restore
// set. Hovering and leaving work within that set. A second click restores the max set, and Tag
// again says the next click maximises.
TEST_F(ToolbarTest, WindowButtonPicturesFollowTheWindowsSize) {
    f.lblWinState_MouseMove(2);
    EXPECT_EQ(chrome.windowButtons, WinPicture("minmaxclos_3a.bmp"));
    f.lblWinState_Click(1);
    EXPECT_EQ(chrome.windowButtons, WinPicture("minresclos.bmp"));
    f.lblWinState_MouseMove(0);
    EXPECT_EQ(chrome.windowButtons, WinPicture("minresclos_1b.bmp"));
    f.Form_MouseMove();
    EXPECT_EQ(chrome.windowButtons, WinPicture("minresclos.bmp"));
    f.lblWinState_Click(1);
    EXPECT_EQ(chrome.windowButtons, WinPicture("minmaxclos.bmp"));
    EXPECT_EQ(f.Tag(), WinStateTag::Maximize);
}

// ---------------------------------------------------------------- window commands and layout

TEST_F(ToolbarTest, MaximiseFillsTheWorkAreaAndRestoreCentresAgain) {
    // Maximising fills the 1280×994 work area. The browser keeps the toolbar's 27 pixels: 994 − 27
    // = 967. The indicators sit 32 pixels from the right edge (1248) and the window buttons 100
    // pixels from it (1180).
    chrome.workArea = {0, 30, 1280, 994};
    addToProject.size = {500, 400};
    f.lblWinState_Click(1);
    EXPECT_TRUE(f.IsMaximized());
    EXPECT_EQ(f.Tag(), WinStateTag::Minimize);
    EXPECT_EQ(chrome.window, (Rect{0, 30, 1280, 994}));
    EXPECT_EQ(chrome.browser, (Rect{0, 27, 1280, 967}));
    EXPECT_EQ(chrome.indicators, (Point{1248, 0}));
    EXPECT_EQ(chrome.windowButtonsAt, (Point{1180, 0}));
    // The three tool windows are loaded and centred on the window.
    EXPECT_EQ(addToProject.position, (Point{390, 297}));
    EXPECT_TRUE(selector.IsLoaded());
    EXPECT_TRUE(projectFolder.IsLoaded());
    // Only the three tool windows are loaded by maximising; the pick list is not.
    EXPECT_FALSE(pickList.IsLoaded());
    // No dragging while maximised.
    f.Form_MouseDown();
    EXPECT_EQ(chrome.drags, 0);

    f.lblWinState_Click(1);
    EXPECT_FALSE(f.IsMaximized());
    // Restored, the 640-wide window keeps the same right-edge offsets (640 − 32 = 608 and 640 −
    // 100 = 540). The tool windows go back to (0, 29), and dragging works again.
    EXPECT_EQ(chrome.window, (Rect{320, 272, 640, 480}));
    EXPECT_EQ(chrome.browser, (Rect{-1, 27, 642, 454}));
    EXPECT_EQ(chrome.indicators, (Point{608, 0}));
    EXPECT_EQ(chrome.windowButtonsAt, (Point{540, 0}));
    EXPECT_EQ(addToProject.position, (Point{0, 29}));
    f.Form_MouseDown();
    EXPECT_EQ(chrome.drags, 1);
}

// When the work area is no bigger than the 640×480 window, maximising leaves the window size and
// position alone. Only the button pictures and Tag flip. Tool windows keep (0, 29) and dragging
// still works.
TEST_F(ToolbarTest, MaximiseOnASmallScreenOnlyFlipsTheButtons) {
    chrome.workArea = {0, 0, 640, 480};
    f.lblWinState_Click(1);
    EXPECT_FALSE(f.IsMaximized());
    EXPECT_EQ(f.Tag(), WinStateTag::Minimize);
    EXPECT_EQ(chrome.windowButtons, WinPicture("minresclos.bmp"));
    EXPECT_EQ(chrome.window, (Rect{320, 272, 640, 480}));
    link.PositionSubForm(selector);
    EXPECT_EQ(selector.position, (Point{0, 29}));
    f.Form_MouseDown();
    EXPECT_EQ(chrome.drags, 1);
    f.lblWinState_Click(1);
    EXPECT_EQ(f.Tag(), WinStateTag::Maximize);
}

// Minimising is counted once and leaves Tag and the maximised state as they were.
TEST_F(ToolbarTest, MinimiseKeepsTheState) {
    f.lblWinState_Click(0);
    EXPECT_EQ(chrome.minimized, 1);
    EXPECT_EQ(f.Tag(), WinStateTag::Maximize);
    EXPECT_FALSE(f.IsMaximized());
}

// The exit button asks a Yes/No question. Answering No quits nothing and keeps the registered
// generated page.
TEST_F(ToolbarTest, ExitButtonNoChangesNothing) {
    install.write("thumbnailtemp1.html");
    link.pages().RegisterTempPage("thumbnailtemp1.html");
    dialogs.answers = {MsgAnswer::No};
    f.lblWinState_Click(2);
    ASSERT_THAT(Messages(), ElementsAre("Are you sure you want to Exit?"));
    EXPECT_EQ(dialogs.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(chrome.quits, 0);
    EXPECT_TRUE(fs::exists(install.path() + "/thumbnailtemp1.html"));
}

// Answering Yes quits once and deletes both the ordinary and the fixed generated pages. No sound
// is played; the count is taken before the click to check this.
TEST_F(ToolbarTest, ExitButtonYesDeletesThePagesAndEndsQuietly) {
    install.write("thumbnailtemp1.html");
    install.write("tglos.html");
    link.pages().RegisterTempPage("thumbnailtemp1.html");
    link.pages().RegisterFixedTempPage("tglos.html");
    const auto played = machine.sound.played.size();
    dialogs.answers = {MsgAnswer::Yes};
    f.lblWinState_Click(2);
    EXPECT_EQ(chrome.quits, 1);
    EXPECT_FALSE(fs::exists(install.path() + "/thumbnailtemp1.html"));
    EXPECT_FALSE(fs::exists(install.path() + "/tglos.html"));
    EXPECT_EQ(machine.sound.played.size(), played);
}

TEST_F(ToolbarTest, EscEndsWithoutAQuestionAndKeepsThePages) {
    install.write("thumbnailtemp1.html");
    link.pages().RegisterTempPage("thumbnailtemp1.html");
    // Ordinary keys do nothing. Esc (27) quits at once, with no question, playing null.wav and
    // keeping the generated pages.
    f.Form_KeyPress('a');
    EXPECT_EQ(chrome.quits, 0);
    f.Form_KeyPress(27);
    EXPECT_EQ(chrome.quits, 1);
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_EQ(machine.sound.played.back(), data.path() + "/sounds/null.wav");
    EXPECT_TRUE(fs::exists(install.path() + "/thumbnailtemp1.html"));
    // With the start-up's backdrop window, Esc ends the program through its unload.
    int backgrounds = 0;
    // A window built with a start-up backdrop callback ends through that backdrop instead. The
    // callback counts how often it is reached.
    frmMain withBackdrop(app, link, WindowPorts(), StartupWindows{{}, [&] { ++backgrounds; }});
    withBackdrop.Form_KeyPress(27);
    EXPECT_EQ(backgrounds, 1);
}

TEST_F(ToolbarTest, EscWhileAToolWindowIsOnShowKeepsTheProgram) {
    selector.Unload();  // the home page's background loaded it
    // For each tool window: while it is loaded but hidden, Esc ends the program. While it is
    // shown, Esc goes to the window and the quit count stays at 1. The window is then hidden and
    // the count reset for the next window.
    auto check = [&](auto& w) {
        SCOPED_TRACE(w.Name());
        w.Load();
        f.Form_KeyPress(27);  // loaded but hidden: Esc ends the program
        EXPECT_EQ(chrome.quits, 1);
        w.Show("shown");
        f.Form_KeyPress(27);  // on show: the key is the window's
        EXPECT_EQ(chrome.quits, 1);
        w.Hide();
        chrome.quits = 0;
    };
    check(selector);
    check(addToProject);
    check(projectFolder);
    check(pickList);
}

// A download in progress animates the wait indicator and sets the waiting cursor. Completion turns
// both off.
TEST_F(ToolbarTest, WaitIndicatorFollowsTheDownloads) {
    f.VarnelBrowser_DownloadBegin();
    EXPECT_TRUE(chrome.waitAnimated);
    EXPECT_TRUE(machine.cursor.waiting);
    f.VarnelBrowser_DownloadComplete();
    EXPECT_FALSE(chrome.waitAnimated);
    EXPECT_FALSE(machine.cursor.waiting);
}

// As these calls read, the first three flags keep the selector, add-to-project and project folder
// respectively. The fourth unloads the windows that are not kept instead of hiding them. The pick
// list is never touched.
TEST_F(ToolbarTest, CloseSubFormsHidesOrUnloadsWhatIsNotKept) {
    selector.Unload();  // the home page's background loaded it
    // Zeroed after the Unload so the sum below counts only what CloseSubForms does.
    selector.loads = selector.unloads = 0;
    const ToolWindows tools = windows.Windows();
    CloseSubForms(tools, false, false, false, false);  // nothing loaded: nothing happens
    CloseSubForms(tools, false, false, false, true);
    // With no window loaded, even the unload flag causes no load or unload.
    EXPECT_EQ(selector.loads + selector.unloads + addToProject.unloads, 0);
    ShowAll();
    pickList.Load();
    pickList.Show("l");
    CloseSubForms(tools, true, false, true, false);
    EXPECT_TRUE(selector.IsVisible());
    EXPECT_TRUE(addToProject.IsLoaded());
    EXPECT_FALSE(addToProject.IsVisible());
    EXPECT_TRUE(projectFolder.IsVisible());
    CloseSubForms(tools, false, true, false, true);
    EXPECT_FALSE(selector.IsLoaded());
    EXPECT_TRUE(addToProject.IsLoaded());
    EXPECT_FALSE(projectFolder.IsLoaded());
    EXPECT_TRUE(pickList.IsVisible());  // never touched
}

// Bare fixture so the display depth can be set before Load() runs.
class ColorDepthTest : public MainWindowTest {};

// An 8-bit display gets the minimum-colour warning with its own title, and the colour notice is
// shown.
TEST_F(ColorDepthTest, A256ColourDisplayIsWarnedAbout) {
    machine.display.bitsPerPixel = 8;
    Load();
    ASSERT_THAT(Messages(), ::testing::Contains(::testing::HasSubstr("can currently only display 256 colors.")));
    EXPECT_EQ(dialogs.shown[0].title, "Minimum Color Requirements");
    EXPECT_TRUE(chrome.colorNotice);
}

// At 16 bits per pixel no message is shown and there is no notice.
TEST_F(ColorDepthTest, ARichDisplayIsNot) {
    machine.display.bitsPerPixel = 16;
    Load();
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_FALSE(chrome.colorNotice);
}

}  // namespace
}  // namespace varnel
