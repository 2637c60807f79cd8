#pragma once
// What the main window's view hands the main window (frmMain): the user's
// events on the window's own surface, its toolbar and window buttons and its
// keys, and the loads of its browser. The view sees the main window through
// this and draws it through MainWindowChrome (ports/MainWindowChrome.h); it
// never sees frmMain whole. The browser's navigations reach the dispatcher
// through the composition, which wires the catalogue's page to it.
namespace varnel {

// Toolbar hot spots (lblToolBar 0..7) and window buttons (lblWinState 0..2).
inline constexpr int kToolbarButtons = 8;
inline constexpr int kWindowButtons = 3;

class MainWindowEvents {
public:
    // Loads the window: settings, databases, size and place, sounds, the
    // wait indicator and the catalogue home page.
    virtual void Form_Load() = 0;
    // Every activation: the splash window goes, the normal pointer returns.
    virtual void Form_Activate() = 0;
    // The end of the program by Esc or by the system closing the windows.
    virtual void Form_Unload() = 0;
    // Esc (27) closes the program, unless a tool window is on show; other
    // keys do nothing.
    virtual void Form_KeyPress(int keyAscii) = 0;
    // A press on the window's own surface drags the window (not while
    // maximised).
    virtual void Form_MouseDown() = 0;
    // The mouse over the window's own surface: normal toolbar and
    // window-button pictures.
    virtual void Form_MouseMove() = 0;
    // The 256-colour notice: advice about colours.
    virtual void lbl256ColorMode_Click() = 0;

    // The catalogue's Back: the toolbar's first hot spot, the Back keys and
    // the mouse's back button, the page's menu and the browser's own history
    // step all come here.
    virtual void GoBack() = 0;
    // The catalogue's Print: the toolbar's fifth hot spot and the page's menu.
    virtual void Print() = 0;

    // The toolbar's hot spots and the window buttons.
    virtual void lblToolBar_Click(int index) = 0;
    virtual void lblToolBar_MouseMove(int index) = 0;
    virtual void lblWinState_Click(int index) = 0;
    virtual void lblWinState_MouseMove(int index) = 0;

    // A download of the browser begins / completes.
    virtual void VarnelBrowser_DownloadBegin() = 0;
    virtual void VarnelBrowser_DownloadComplete() = 0;

protected:
    ~MainWindowEvents() = default;
};

}  // namespace varnel
