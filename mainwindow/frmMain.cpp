/*
 * Runs the main window's own life: its load and its end, its keys and mouse, its switch between
 * the fixed 640 x 480 size and the work area, and the wait indicator during downloads. The
 * navigation state and generated pages are the WindowLink's, taken by reference, so the toolbar,
 * the dispatcher and the page builders see one state. Form_Load opens the databases before it lays
 * out the window and asks for the home page. EndProgram stops background work before it closes the
 * databases and quits. maximized_ is set by the two layout methods and read by the mouse-down
 * drag.
 */
#include "mainwindow/frmMain.h"

#include <cmath>

#include "app/App.h"
#include "app/Startup.h"
#include "app/Databases.h"
#include "app/SystemHelpers.h"
#include "contracts/LinkHelpers.h"
#include "contracts/PageBuilders.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

// The controls' places at load, in window pixels.
constexpr Rect kBrowserAtLoad{-4, 28, 645, 452};
constexpr Point kIndicatorAtLoad{609, 0};
constexpr Point kWindowButtonsAtLoad{540, 2};

// Tool tips of the toolbar hot spots at load; 6 and 7 have none.
constexpr const char* kToolTipsAtLoad[kToolbarButtons] = {
    "Click to go back one page",
    "Click to go to the main page",
    "Click to search by model number, name or category",
    "Click to go to the Project Folder",
    "Click to Print",
    "Click to view or add to your personal list of parts",
    "",
    "",
};

}  // namespace

// The dispatcher gets the same navigation, pages and link the window uses, and the window itself
// for its toolbar and exit question.
frmMain::frmMain(App& app, WindowLink& link, MainWindowPorts ports, StartupWindows startup)
    : app_(app),
      link_(link),
      nav_(link.Nav()),
      pages_(link.pages()),
      browser_(ports.browser),
      chrome_(ports.chrome),
      builders_(ports.builders),
      tools_(ports.tools),
      startup_(std::move(startup)),
      dispatcher_(app_, nav_, pages_, builders_, tools_, browser_, link, *this, ports.prices, ports.pdf) {}

// ---------------------------------------------------------------- load

void frmMain::Form_Load() {
    // A display of 256 colours or fewer: say so, and keep the notice up.
    {
        // When no depth is known, no notice is shown. The depth is rounded for the message, so a
        // 256-colour display reads 256, and the notice stays on from here.
        const std::optional<double> depth = GetColorDepth(app_);
        if (depth && *depth <= 256) {
            const long colors = std::lround(*depth);
            app_.dialogs().MsgBox("This program was designed for more than 256 colors. Your system can currently only "
                                 "display " +
                                     std::to_string(colors) +
                                     " colors. Please check your Windows Setup and manuals for information on "
                                     "displaying more colors.",
                                 MsgButtons::OK, MsgIcon::Information, "Minimum Color Requirements");
            chrome_.ShowColorNotice(true);
        }
    }

    LoadSettings(app_.settings, app_.SettingsFile);
    // On failure nothing below runs: no layout, no sounds, no home page.
    if (!OpenDatabases()) {
        // Without the project folder the program cannot go on; the user has
        // been told why.
        EndProgram();
        return;
    }

    // The window: its text, 640 x 480 centred on the screen, the controls at
    // their places and the pictures of the product catalogue.
    chrome_.SetWindowText(kProductTitle);
    const Rect screen = chrome_.ScreenGeometry();
    // The window is centred on the screen: a 1920 x 1080 screen at (0, 0) places it at (640, 300).
    chrome_.SetWindowGeometry({screen.left + (screen.width - kMainWidth) / 2,
                                screen.top + (screen.height - kMainHeight) / 2, kMainWidth, kMainHeight});
    chrome_.SetBrowserGeometry(kBrowserAtLoad);
    chrome_.MoveWaitIndicators(kIndicatorAtLoad.x, kIndicatorAtLoad.y);
    chrome_.MoveWindowButtons(kWindowButtonsAtLoad.x, kWindowButtonsAtLoad.y);
    for (int i = 0; i < kToolbarButtons; ++i) chrome_.SetToolTip(i, kToolTipsAtLoad[i]);
    // Button 5 is the pick list, shown only with the Parts & Service toolbar, and the run starts
    // in the product catalogue.
    chrome_.SetToolbarButtonVisible(5, false);
    SetToolbarBackground(false);
    ShowNormalPictures();

    // Sounds.
    app_.ClickSoundFile = app_.GetFilePath("sounds\\click.wav");
    app_.StartupSoundFile = app_.GetFilePath("sounds\\startup.wav");
    PlayStartupSound(app_);

    // Pages an earlier run left behind go before this run writes its own.
    PageBook::RemoveLeftoverPages(app_.paths.InstallFolder());

    // The indicator pages are loaded and the animation started before the home page is asked for.
    chrome_.LoadWaitIndicators(CDLocURL(app_) + "/www/aniFrame.html", CDLocURL(app_) + "/www/aniFrameStopped.html");
    StartWaitAnim();
    browser_.Navigate(CDLocURL(app_) + "/www/" + "page2f.html");

    nav_.KeepNextPlaceholder();
    app_.StartingUp = false;
    nav_.SetServicePartsMode(false);
}

// The order is catalogue, project folder, prices. The result is false only when the project-folder
// opener asks to end, which leaves the prices unopened. The builders are told only on success.
bool frmMain::OpenDatabases() {
    app_.dbCatalog = OpenDatabaseFile(app_, "");
    ProjectFolderDb projects = OpenProjectFolderDB(app_);
    if (projects.mustEnd) return false;
    app_.dbProjectFolder = projects.database;
    app_.dbPrices = OpenDatabaseFile(app_, kPricesDbName);
    builders_.CatalogueChanged();
    return true;
}

// The splash goes only when startup supplied a way to unload it; the cursor is restored either
// way.
void frmMain::Form_Activate() {
    if (startup_.unloadSplash) startup_.unloadSplash();
    RestoreCursor(app_);
}

void frmMain::Form_Unload() { EndProgramSilently(); }

void frmMain::EndProgramSilently() {
    // A silent sound cuts off any sound still playing.
    PlaySoundFile(app_, app_.GetFilePath("sounds\\null.wav"));
    EndProgram();
}

void frmMain::Form_KeyPress(int keyAscii) {
    // Only Esc counts. A visible tool window, the pick list included, takes it. Otherwise a
    // startup background, when one is supplied, is unloaded instead, and the program ends only
    // when none is.
    if (keyAscii != 27) return;
    // A tool window on show holds the user's work (pending rows, an edit):
    // Esc there belongs to that window and never ends the program.
    for (const ToolWindow* window : {static_cast<const ToolWindow*>(&tools_.selector),
                                     static_cast<const ToolWindow*>(&tools_.addToProject),
                                     static_cast<const ToolWindow*>(&tools_.projectFolder),
                                     static_cast<const ToolWindow*>(&tools_.pickList)})
        if (window->IsVisible()) return;
    if (startup_.unloadBackground)
        startup_.unloadBackground();
    else
        EndProgramSilently();
}

void frmMain::Form_MouseDown() {
    // Dragging works only at normal size; a maximised window stays where it is.
    if (!maximized_) chrome_.StartDrag();
}

// Moving onto the form itself drops any roll-over picture.
void frmMain::Form_MouseMove() { ShowNormalPictures(); }

// The answer is not read: Yes and No both just close the box.
void frmMain::lbl256ColorMode_Click() {
    // There is no display-settings panel to open on this system: the answer
    // only closes the advice.
    app_.dialogs().MsgBox(
        "This program contains pictures with very rich colors, but your display is currently set to display only a "
        "256-color palette. Colors may become distorted in this limited-color mode.\r\n\r\n"
        "Your computer may be able to display more colors and allow all of your programs to show rich colors. You can "
        "change your Color Palette on the Control Panel Display Settings tab. If you do not see the option for more "
        "colors, you may need an updated display driver.\r\n\r\n"
        "Would you like to change your Color Palette now?",
        MsgButtons::YesNo, MsgIcon::Question, "Would you like to see richer colors?");
}

// Background work is stopped first so that nothing lands while the databases close. Each close is
// tried on its own, so one failure still lets the others close. The builders then hear of the
// change before the window quits.
void frmMain::EndProgram() {
    // Nothing made off the window's thread lands any more.
    app_.work.Closing();
    for (db::Database* d : {&app_.dbCatalog, &app_.dbProjectFolder, &app_.dbPrices}) {
        try {
            d->close();
        } catch (...) {
        }
    }
    builders_.CatalogueChanged();
    chrome_.Quit();
}

// ---------------------------------------------------------------- layout

void frmMain::MaximumSize() {
    const Rect work = chrome_.WorkArea();
    // The window maximises only when the work area is larger than 640 x 480 in either direction;
    // otherwise nothing changes and maximized_ keeps its value. A 1280 x 984 work area gives the
    // browser (0, 27, 1280, 957).
    if (!(work.width > kMainWidth || work.height > kMainHeight)) return;
    chrome_.SetWindowGeometry(work);
    chrome_.SetBrowserGeometry({0, 27, work.width, work.height - 27});
    chrome_.MoveWaitIndicators(work.width - chrome_.WaitIndicatorWidth(), 0);
    // The window buttons sit just left of the wait indicator at the right edge.
    chrome_.MoveWindowButtons(work.width - chrome_.WindowButtonsWidth() - chrome_.WaitIndicatorWidth(), 0);
    // The three tool windows are placed again for the new size, and any not yet loaded are loaded;
    // the pick list is left where it is.
    for (ToolWindow* window : {static_cast<ToolWindow*>(&tools_.addToProject),
                               static_cast<ToolWindow*>(&tools_.projectFolder),
                               static_cast<ToolWindow*>(&tools_.selector)})
        link_.PositionSubForm(*window);
    maximized_ = true;
}

void frmMain::RestoreSize() {
    const Rect screen = chrome_.ScreenGeometry();
    chrome_.SetWindowGeometry({screen.left + (screen.width - kMainWidth) / 2,
                                screen.top + (screen.height - kMainHeight) / 2, kMainWidth, kMainHeight});
    // The browser overhangs one pixel on each side: 642 wide, from y 27, with height 454.
    chrome_.SetBrowserGeometry({-1, 27, kMainWidth + 2, kMainHeight - 26});
    chrome_.MoveWaitIndicators(kMainWidth - chrome_.WaitIndicatorWidth(), 0);
    chrome_.MoveWindowButtons(kMainWidth - chrome_.WindowButtonsWidth() - chrome_.WaitIndicatorWidth(), 0);
    for (ToolWindow* window : {static_cast<ToolWindow*>(&tools_.addToProject),
                               static_cast<ToolWindow*>(&tools_.projectFolder),
                               static_cast<ToolWindow*>(&tools_.selector)})
        link_.PositionSubForm(*window);
    maximized_ = false;
}

// ---------------------------------------------------------------- wait indicator

void frmMain::VarnelBrowser_DownloadBegin() {
    // Paired with DownloadComplete, which stops the animation and restores the cursor.
    ShowHourglass(app_);
    StartWaitAnim();
}

void frmMain::VarnelBrowser_DownloadComplete() {
    StopWaitAnim();
    RestoreCursor(app_);
}

// ---------------------------------------------------------------- tool windows

void frmMain::HideSubForms() {
    // Unloads the add-to-project window and the project folder and keeps the selector, which is
    // then hidden only if loaded; the pick list stays as it is.
    CloseSubForms(tools_, true, false, false, true);
    if (tools_.selector.IsLoaded()) tools_.selector.Hide();
}

}  // namespace varnel
