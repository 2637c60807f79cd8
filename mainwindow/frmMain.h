#pragma once
// The catalogue's main window: the borderless window with the toolbar, the
// window buttons, the wait indicator and the browser in which every page of
// the catalogue is shown. This class holds the window's state and procedures
// (its load, its size, its toolbar and keys, its end); a thin view
// (views/main) draws it through MainWindowChrome and forwards its events here
// through MainWindowEvents. It owns the dispatcher, which every navigation of
// the browser passes before it starts.
//
// The composition makes everything it works through first, in one order:
// the WindowLink (the run's navigation state and generated pages, which the
// page builders and tool windows see), the page builders, the tool windows
// and the price update, then this window, which makes its dispatcher over
// them.
#include <functional>
#include <string>

#include "contracts/MainWindowEvents.h"
#include "contracts/ToolWindows.h"
#include "mainwindow/Dispatcher.h"
#include "mainwindow/WindowLink.h"
#include "ports/Browser.h"
#include "ports/MainWindowChrome.h"

namespace varnel {

struct App;
class PageBuilders;
class PriceUpdate;
class PdfService;

// What the main window works through, all made before it.
struct MainWindowPorts {
    Browser& browser;
    MainWindowChrome& chrome;
    PageBuilders& builders;
    ToolWindows tools;
    PriceUpdate& prices;
    PdfService& pdf;
};

// The start-up's windows, which the start-up sequence owns: the splash goes
// at the window's first activation, and Esc ends the program through the
// backdrop window's unload, which unloads every window.
struct StartupWindows {
    std::function<void()> unloadSplash;
    std::function<void()> unloadBackground;
};

// The window commands of the window buttons.
enum class WinState { Minimize, AskToExit, Maximize, Restore };
// The tag of the three window buttons: Maximize at normal size, Minimize
// while maximised.
enum class WinStateTag { Maximize, Minimize };

class frmMain final : public MainWindowEvents, private Dispatcher::Window {
public:
    frmMain(App& app, WindowLink& link, MainWindowPorts ports, StartupWindows startup);
    frmMain(const frmMain&) = delete;
    frmMain& operator=(const frmMain&) = delete;

    // Every navigation of the browser passes it.
    Dispatcher& dispatcher() { return dispatcher_; }

    // ------------------------------------------------------------ the window
    // The events of the window's view (MainWindowEvents).
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    void Form_KeyPress(int keyAscii) override;
    void Form_MouseDown() override;
    void Form_MouseMove() override;
    void lbl256ColorMode_Click() override;

    // The window fills the desktop's work area.
    bool IsMaximized() const { return maximized_; }
    WinStateTag Tag() const { return tag_; }
    // Minimises, maximises, restores, or asks whether to exit.
    void WinStateCommand(WinState command);

    // The wait indicator: the animated view, or the still one.
    void StartWaitAnim() { link_.StartWaitAnim(); }
    void StopWaitAnim() { link_.StopWaitAnim(); }
    void VarnelBrowser_DownloadBegin() override;
    void VarnelBrowser_DownloadComplete() override;

    // ------------------------------------------------------------ toolbar
    // The catalogue's Back and Print (the toolbar's, the keys', the page
    // menu's, the browser's own history step).
    void GoBack() override;
    void Print() override;
    void lblToolBar_Click(int index) override;
    void lblToolBar_MouseMove(int index) override;
    void lblWinState_Click(int index) override;
    void lblWinState_MouseMove(int index) override;

    // ------------------------------------------------------------ ending
    // Ends the program in order: stops sounds, closes the databases, quits.
    void EndProgram();
    // The same after a silent sound has cut off any sound still playing.
    void EndProgramSilently();

private:
    // What a pass asks of the window (Dispatcher::Window).
    void ShowToolbarOf(bool serviceParts) override;
    void SetToolbarBackground(bool serviceParts) override;
    // The exit question; Yes deletes the pages of the run and ends the program.
    void AskToExit() override;

    // The databases of the window's load (false: the project folder cannot be
    // opened and the program ends).
    bool OpenDatabases();

    // Fills the desktop's work area / back to 640 x 480, centred.
    void MaximumSize();
    void RestoreSize();

    // Toolbar commands (Back and Print are GoBack and Print).
    void ToolbarHome();
    void ToolbarSearch();
    void ToolbarProjectFolder();
    void ToolbarPickList();
    void ToolbarPartsAndService();
    void ToolbarQuickFinder();
    bool PickListCheck();
    void Request(const std::string& path);
    void ShowNormalPictures();
    // The toolbar's clean-up: unloads the add-to-project window and the
    // project folder, hides the selector.
    void HideSubForms();

    App& app_;
    WindowLink& link_;
    Navigation& nav_;
    PageBook& pages_;
    Browser& browser_;
    MainWindowChrome& chrome_;
    PageBuilders& builders_;
    const ToolWindows tools_;
    const StartupWindows startup_;
    bool maximized_ = false;
    WinStateTag tag_ = WinStateTag::Maximize;
    Dispatcher dispatcher_;
};

}  // namespace varnel
