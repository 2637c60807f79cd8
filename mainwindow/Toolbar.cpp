// The toolbar and the window buttons of the main window.
#include "app/App.h"
#include "contracts/LinkHelpers.h"
#include "mainwindow/frmMain.h"
#include "ports/Printer.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

constexpr const char* kRollovers = "\\www\\toolbarimages\\rollovers\\";

// The toolbar's pictures, normal and with the mouse over button i, in the
// product catalogue and in Parts & Service ("" for none).
struct ToolbarPictures {
    const char* normal;
    const char* rollover[kToolbarButtons];
};

constexpr ToolbarPictures kCataloguePictures = {
    "Z800_wholeUP.bmp",
    {"Z800_backDN.bmp", "Z800_homeDN.bmp", "Z800_searchDN.bmp", "Z800_saveDN.bmp", "Z800_printDN.bmp", "", "", ""}};
constexpr ToolbarPictures kServicePartsPictures = {
    "PS_wholeUP.bmp",
    {"PS_backDN.bmp", "PS_Z800homeDN.bmp", "PS_PShomeDN.bmp", "PS_searchDN.bmp", "PS_printDN.bmp",
     "PS_picklistDN.bmp", "", ""}};

const ToolbarPictures& PicturesOf(bool serviceParts) {
    return serviceParts ? kServicePartsPictures : kCataloguePictures;
}

// The window buttons' pictures come from the data folder itself.
std::string WindowButtonPicture(const App& app, const std::string& name) {
    return Paths::Resolve(WithoutTrailingSeparator(Trim(app.settings.CDLocPath)), "www/toolbarimages/" + name);
}

// The name of the page on show: its file name, without query or fragment.
std::string PageName(const std::string& url) {
    std::string name = url;
    const std::size_t cut = name.find_first_of("?#");
    if (cut != std::string::npos) name.erase(cut);
    const std::size_t sep = name.find_last_of("\\/");
    return sep == std::string::npos ? name : name.substr(sep + 1);
}

bool Showing(const ToolWindow* w) { return w && w->IsLoaded() && w->IsVisible(); }

}  // namespace

// ---------------------------------------------------------------- clicks

void frmMain::lblToolBar_Click(int index) {
    static_assert(kToolbarButtons == 8, "one case per toolbar button");
    // A switch rather than a table of member pointers: GCC's sanitizer build
    // reads the indexed pointer table as possibly uninitialized.
    switch (index) {
        case 0: return GoBack();
        case 1: return ToolbarHome();
        case 2: return ToolbarSearch();
        case 3: return ToolbarProjectFolder();
        case 4: return Print();
        case 5: return ToolbarPickList();
        case 6: return ToolbarPartsAndService();
        case 7: return ToolbarQuickFinder();
        default: return;  // no such button
    }
}

void frmMain::Request(const std::string& path) { browser().Navigate(CDLocURL(app) + path); }

bool frmMain::PickListCheck() {
    if (!Showing(ports.tools.pickList)) return false;
    ports.tools.pickList->ClosePickList();
    return true;
}

// The catalogue's Back: nothing on the home page; a tool window on show
// closes (leaving its page); otherwise a step Back begins (Navigation.h), over
// a colour view two entries at once.
void frmMain::GoBack() {
    const std::string name = PageName(browser().LocationURL());
    if (name == "page2f.html" || EqualsNoCase(name, "PAGE2F")) return;  // the home page has no Back
    if (Showing(ports.tools.projectFolder)) return ports.tools.projectFolder->CloseProjectFolder();
    if (Showing(ports.tools.pickList)) return ports.tools.pickList->ClosePickList();
    if (Showing(ports.tools.addToProject)) return ports.tools.addToProject->CancelAddToProject();
    if (!browser().CanGoBack()) return;  // the start of the history: nothing to leave
    if (Showing(ports.tools.selector)) {
        browser().GoBack();
        nav_.BeginBack();
        ports.tools.selector->Hide();
        return;
    }
    pages_.DeleteTempPage(name);
    nav_.BeginBack();
    // A frame page is recorded under its top page's name.
    std::string visited = name;
    ReplaceInPlace(visited, "frame", "top");
    if (pages_.RemoveVisitedPage(visited)) {
        // A colour view: back over the view and the page it was shown on.
        RedrawOff redraw(*this);
        pages_.DeleteTempPage(PageName(browser().HistoryURL(-1)));
        browser().GoBack(browser().CanGoBack(2) ? 2 : 1);
    } else {
        browser().GoBack();
    }
}

void frmMain::SetToolbarBackground(bool serviceParts) {
    chrome().SetBackgroundPicture(app.GetFilePath(serviceParts ? "\\www\\images\\toolbar_picklist ps.bmp"
                                                               : "\\www\\images\\toolbar_picklistz800.bmp"));
}

void frmMain::ToolbarHome() {
    if (PickListCheck()) return;
    nav_.SetServicePartsMode(false);
    SetToolbarBackground(false);
    if (PageName(browser().LocationURL()) == "page2f.html") return;
    RedrawOff redraw(*this);
    pages_.ClearPageCaches();
    Request("/www/page2f.html");
    HideSubForms(*this);
}

void frmMain::ToolbarSearch() {
    if (PickListCheck()) return;
    if (!nav_.ServicePartsMode()) {
        Request("/www/Page2a_frame.html");
        HideSubForms(*this);
        return;
    }
    RedrawOff redraw(*this);
    Request("/www/SP_Page2f.html");
    HideSubForms(*this);
}

void frmMain::ToolbarProjectFolder() {
    if (PickListCheck()) return;
    Request(nav_.ServicePartsMode() ? "/www/sp_quickfinder.html" : "/www/ProjectFolderView.html");
    HideSubForms(*this);
}

// The catalogue's Print: the project folder's report, the picture of the
// add-to-project window or of the selector, else the page on show.
void frmMain::Print() {
    ToolWindow* image = nullptr;
    try {
        if (Showing(ports.tools.projectFolder)) return ports.tools.projectFolder->PrintReport();
        if (Showing(ports.tools.addToProject)) image = ports.tools.addToProject;
        else if (Showing(ports.tools.selector)) image = ports.tools.selector;
        if (image) return image->PrintImage();
    } catch (const PrintFailure& e) {
        app.dialogs().MsgBox(std::string(e.what()) + std::to_string(e.number()), MsgButtons::OK, MsgIcon::None,
                             kAppTitle);
        return;
    }
    browser().Print();
}

void frmMain::ToolbarPickList() {
    if (!nav_.ServicePartsMode() || !ports.tools.pickList) return;
    PositionSubForm(*ports.tools.pickList);
    ports.tools.pickList->ShowModal();
}

void frmMain::ToolbarPartsAndService() {
    if (PickListCheck()) return;
    RedrawOff redraw(*this);
    pages_.ClearPageCaches();
    Request("/www/SP_Page2f.html");
    HideSubForms(*this);
}

void frmMain::ToolbarQuickFinder() {
    if (PickListCheck()) return;
    if (nav_.ServicePartsMode()) Request("/www/sp_quickfinder.html");
    HideSubForms(*this);
}

// ---------------------------------------------------------------- roll-overs

void frmMain::lblToolBar_MouseMove(int index) {
    if (index < 0 || index >= kToolbarButtons) return;
    const char* picture = PicturesOf(nav_.ServicePartsMode()).rollover[index];
    if (*picture) chrome().SetToolbarPicture(app.GetFilePath(std::string(kRollovers) + picture));
}

void frmMain::lblWinState_MouseMove(int index) {
    if (index < 0 || index >= kWindowButtons) return;
    const std::string n = std::to_string(index + 1);
    chrome().SetWindowButtonsPicture(
        WindowButtonPicture(app, WinStateTag == "Maximize" ? "minmaxclos_" + n + "a.bmp" : "minresclos_" + n + "b.bmp"));
}

void frmMain::ShowNormalPictures() {
    chrome().SetWindowButtonsPicture(
        WindowButtonPicture(app, WinStateTag == "Maximize" ? "minmaxclos.bmp" : "minresclos.bmp"));
    chrome().SetToolbarPicture(app.GetFilePath(std::string(kRollovers) + PicturesOf(nav_.ServicePartsMode()).normal));
}

// ---------------------------------------------------------------- window buttons

void frmMain::lblWinState_Click(int index) {
    switch (index) {
        case 0:
            WinStateCommand(*this, WinState::Minimize);
            break;
        case 1:
            if (WinStateTag == "Minimize") {
                WinStateTag = "Maximize";
                WinStateCommand(*this, WinState::Restore);
            } else {
                WinStateTag = "Minimize";
                WinStateCommand(*this, WinState::Maximize);
            }
            break;
        case 2:
            WinStateCommand(*this, WinState::AskToExit);
            break;
        default:
            break;
    }
}

void WinStateCommand(frmMain& f, WinState command) {
    switch (command) {
        case WinState::Minimize:
            f.chrome().Minimize();
            break;
        case WinState::Maximize:
            f.MaximumSize();
            f.chrome().SetWindowButtonsPicture(WindowButtonPicture(f.app, "minresclos.bmp"));
            break;
        case WinState::Restore:
            f.RestoreSize();
            f.chrome().SetWindowButtonsPicture(WindowButtonPicture(f.app, "minmaxclos.bmp"));
            break;
        case WinState::AskToExit:
            AskToExit(f);
            break;
    }
}

void AskToExit(frmMain& f) {
    if (f.app.dialogs().MsgBox("Are you sure you want to Exit?", MsgButtons::YesNo, MsgIcon::None, kAppTitle) ==
        MsgAnswer::Yes) {
        f.pages().DeleteTempPages();
        f.pages().DeleteFixedTempPages();
        f.EndProgram();
    }
}

}  // namespace varnel
