#include "mainwindow/frmMain.h"

#include <cmath>

#include "app/App.h"
#include "app/Startup.h"
#include "contracts/LinkHelpers.h"
#include "contracts/PageBuilders.h"
#include "app/SystemHelpers.h"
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

frmMain::frmMain(App& a, MainWindowPorts p) : app(a), ports(p), pages_(a.paths) {}

// ---------------------------------------------------------------- load

void frmMain::Form_Load() {
    // A display of 256 colours or fewer: say so, and keep the notice up.
    {
        const std::optional<double> depth = GetColorDepth(app);
        if (depth && *depth <= 256) {
            const long colors = std::lround(*depth);
            app.dialogs().MsgBox("This program was designed for more than 256 colors. Your system can currently only "
                                 "display " +
                                     std::to_string(colors) +
                                     " colors. Please check your Windows Setup and manuals for information on "
                                     "displaying more colors.",
                                 MsgButtons::OK, MsgIcon::Information, "Minimum Color Requirements");
            chrome().ShowColorNotice(true);
        }
    }

    LoadSettings(app.settings, app.SettingsFile);
    if (!OpenDatabases()) {
        // Without the project folder the program cannot go on; the user has
        // been told why.
        EndProgram();
        return;
    }
    if (LoadBackground) LoadBackground();

    // The window: its text, 640 x 480 centred on the screen, the controls at
    // their places and the pictures of the product catalogue.
    chrome().SetWindowText(kProductTitle);
    const Rect screen = chrome().ScreenGeometry();
    chrome().SetWindowGeometry({screen.left + (screen.width - kMainWidth) / 2,
                                screen.top + (screen.height - kMainHeight) / 2, kMainWidth, kMainHeight});
    chrome().SetBrowserGeometry(kBrowserAtLoad);
    chrome().MoveWaitIndicators(kIndicatorAtLoad.x, kIndicatorAtLoad.y);
    chrome().MoveWindowButtons(kWindowButtonsAtLoad.x, kWindowButtonsAtLoad.y);
    for (int i = 0; i < kToolbarButtons; ++i) chrome().SetToolTip(i, kToolTipsAtLoad[i]);
    chrome().SetToolbarButtonVisible(5, false);
    SetToolbarBackground(false);
    ShowNormalPictures();

    // Sounds.
    app.ClickSoundFile = app.GetFilePath("sounds\\click.wav");
    app.StartupSoundFile = app.GetFilePath("sounds\\startup.wav");
    PlayStartupSound(app);

    // Pages an earlier run left behind go before this run writes its own.
    PageBook::RemoveLeftoverPages(app.paths.InstallFolder());

    chrome().LoadWaitIndicators(CDLocURL(app) + "/www/aniFrame.html", CDLocURL(app) + "/www/aniFrameStopped.html");
    StartWaitAnim();
    browser().Navigate(CDLocURL(app) + "/www/" + "page2f.html");

    nav_.KeepNextPlaceholder();
    app.StartingUp = false;
    nav_.SetServicePartsMode(false);
}

void frmMain::Form_Activate() {
    if (UnloadSplash) UnloadSplash();
    RestoreCursor(app);
}

void frmMain::Form_Unload() {
    // A silent sound cuts off any sound still playing.
    PlaySoundFile(app, app.GetFilePath("sounds\\null.wav"));
    EndProgram();
}

void frmMain::Form_KeyPress(int keyAscii) {
    if (keyAscii != 27) return;
    if (UnloadBackground)
        UnloadBackground();
    else
        Form_Unload();
}

void frmMain::Form_MouseDown() {
    if (!IsMaximized) chrome().StartDrag();
}

void frmMain::Form_MouseMove() { ShowNormalPictures(); }

void frmMain::lbl256ColorMode_Click() {
    // There is no display-settings panel to open on this system: the answer
    // only closes the advice.
    app.dialogs().MsgBox(
        "This program contains pictures with very rich colors, but your display is currently set to display only a "
        "256-color palette. Colors may become distorted in this limited-color mode.\r\n\r\n"
        "Your computer may be able to display more colors and allow all of your programs to show rich colors. You can "
        "change your Color Palette on the Control Panel Display Settings tab. If you do not see the option for more "
        "colors, you may need an updated display driver.\r\n\r\n"
        "Would you like to change your Color Palette now?",
        MsgButtons::YesNo, MsgIcon::Question, "Would you like to see richer colors?");
}

void frmMain::EndProgram() {
    for (db::Database* d : {&app.dbCatalog, &app.dbProjectFolder, &app.dbPrices}) {
        try {
            d->close();
        } catch (...) {
        }
    }
    if (ports.builders) ports.builders->CatalogueChanged();
    chrome().Quit();
}

// ---------------------------------------------------------------- layout

void frmMain::MaximumSize() {
    const Rect work = chrome().WorkArea();
    if (!(work.width > kMainWidth || work.height > kMainHeight)) return;
    chrome().SetWindowGeometry(work);
    chrome().SetBrowserGeometry({0, 27, work.width, work.height - 27});
    chrome().MoveWaitIndicators(work.width - chrome().WaitIndicatorWidth(), 0);
    chrome().MoveWindowButtons(work.width - chrome().WindowButtonsWidth() - chrome().WaitIndicatorWidth(), 0);
    for (ToolWindow* w : {static_cast<ToolWindow*>(ports.tools.addToProject),
                          static_cast<ToolWindow*>(ports.tools.projectFolder),
                          static_cast<ToolWindow*>(ports.tools.selector)})
        if (w) PositionSubForm(*w);
    IsMaximized = true;
}

void frmMain::RestoreSize() {
    const Rect screen = chrome().ScreenGeometry();
    chrome().SetWindowGeometry({screen.left + (screen.width - kMainWidth) / 2,
                                screen.top + (screen.height - kMainHeight) / 2, kMainWidth, kMainHeight});
    chrome().SetBrowserGeometry({-1, 27, kMainWidth + 2, kMainHeight - 26});
    chrome().MoveWaitIndicators(kMainWidth - chrome().WaitIndicatorWidth(), 0);
    chrome().MoveWindowButtons(kMainWidth - chrome().WindowButtonsWidth() - chrome().WaitIndicatorWidth(), 0);
    for (ToolWindow* w : {static_cast<ToolWindow*>(ports.tools.addToProject),
                          static_cast<ToolWindow*>(ports.tools.projectFolder),
                          static_cast<ToolWindow*>(ports.tools.selector)})
        if (w) PositionSubForm(*w);
    IsMaximized = false;
}

// ---------------------------------------------------------------- wait indicator

void frmMain::StartWaitAnim() { chrome().ShowWaitIndicator(true); }

void frmMain::StopWaitAnim() { chrome().ShowWaitIndicator(false); }

void frmMain::VarnelBrowser_DownloadBegin() {
    ShowHourglass(app);
    StartWaitAnim();
}

void frmMain::VarnelBrowser_DownloadComplete() {
    StopWaitAnim();
    RestoreCursor(app);
}

// ---------------------------------------------------------------- tool windows

void frmMain::PositionSubForm(ToolWindow& frm) {
    if (!frm.IsLoaded()) frm.Load();
    const Rect main = chrome().WindowGeometry();
    if (main.width <= kMainWidth && main.height <= kMainHeight) {
        frm.Move({0, 29});
    } else {
        const Size size = frm.OuterSize();
        frm.Move({(main.width - size.width) / 2, (main.height - size.height) / 2});
    }
}

void CloseSubForms(frmMain& f, bool keepSelector, bool keepAddTo, bool keepProjectFolder, bool unload) {
    const std::pair<ToolWindow*, bool> windows[] = {
        {f.ports.tools.selector, keepSelector},
        {f.ports.tools.addToProject, keepAddTo},
        {f.ports.tools.projectFolder, keepProjectFolder},
    };
    for (const auto& [w, keep] : windows) {
        if (!w || keep) continue;
        if (unload) {
            if (w->IsLoaded()) w->Unload();
        } else {
            w->Hide();
        }
    }
}

void HideSubForms(frmMain& f) {
    CloseSubForms(f, true, false, false, true);
    if (f.ports.tools.selector && f.ports.tools.selector->IsLoaded()) f.ports.tools.selector->Hide();
}

}  // namespace varnel
