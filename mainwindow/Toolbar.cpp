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

bool Showing(const ToolWindow& window) { return window.IsLoaded() && window.IsVisible(); }

}  // namespace

// ---------------------------------------------------------------- clicks

void frmMain::lblToolBar_Click(int index) {
    static_assert(kToolbarButtons == 8, "one case per toolbar button");
    // Every button but Print takes the user elsewhere (a page, Back, a tool window): what was
    // still being made for the page left is no longer wanted (app/BackgroundWork.h). The
    // navigation a button asks for passes the dispatcher only later.
    if (index != 4) app_.work.MovedOn();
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

void frmMain::Request(const std::string& path) { browser_.Navigate(CDLocURL(app_) + path); }

bool frmMain::PickListCheck() {
    if (!Showing(tools_.pickList)) return false;
    tools_.pickList.ClosePickList();
    return true;
}

// The catalogue's Back: nothing on the home page; a tool window on show
// closes (leaving its page); otherwise a step Back begins (Navigation.h), over
// a colour view two entries at once.
void frmMain::GoBack() {
    app_.work.MovedOn();
    const std::string name = PageName(browser_.LocationURL());
    if (name == "page2f.html" || EqualsNoCase(name, "PAGE2F")) return;  // the home page has no Back
    if (Showing(tools_.projectFolder)) return tools_.projectFolder.CloseProjectFolder();
    if (Showing(tools_.pickList)) return tools_.pickList.ClosePickList();
    if (Showing(tools_.addToProject)) return tools_.addToProject.CancelAddToProject();
    if (!browser_.CanGoBack()) return;  // the start of the history: nothing to leave
    if (Showing(tools_.selector)) {
        browser_.GoBack();
        nav_.BeginBack();
        tools_.selector.Hide();
        return;
    }
    pages_.DeleteTempPage(name);
    nav_.BeginBack();
    // A frame page is recorded under its top page's name.
    std::string visited = name;
    ReplaceInPlace(visited, "frame", "top");
    if (pages_.RemoveVisitedPage(visited)) {
        // A colour view: back over the view and the page it was shown on.
        PageBuilderLink::RedrawOff redraw(link_);
        pages_.DeleteTempPage(PageName(browser_.HistoryURL(-1)));
        browser_.GoBack(browser_.CanGoBack(2) ? 2 : 1);
    } else {
        browser_.GoBack();
    }
}

void frmMain::ShowToolbarOf(bool serviceParts) {
    SetToolbarBackground(serviceParts);
    chrome_.SetToolbarPicture(app_.GetFilePath(std::string(kRollovers) + PicturesOf(serviceParts).normal));
    if (serviceParts) {
        chrome_.SetToolTip(2, "Click to go to the Parts & Service main page");
        chrome_.SetToolTip(3, "Click to search Parts & Service by model #, name, category or keyword");
    } else {
        chrome_.SetToolTip(2, "Click to search by model number, name or category");
        chrome_.SetToolTip(3, "Click to go to the Project Folder");
    }
    chrome_.SetToolbarButtonVisible(5, serviceParts);
}

void frmMain::SetToolbarBackground(bool serviceParts) {
    chrome_.SetBackgroundPicture(app_.GetFilePath(serviceParts ? "\\www\\images\\toolbar_picklist ps.bmp"
                                                               : "\\www\\images\\toolbar_picklistz800.bmp"));
}

void frmMain::ToolbarHome() {
    if (PickListCheck()) return;
    nav_.SetServicePartsMode(false);
    SetToolbarBackground(false);
    if (PageName(browser_.LocationURL()) == "page2f.html") return;
    PageBuilderLink::RedrawOff redraw(link_);
    pages_.ClearPageCaches();
    Request("/www/page2f.html");
    HideSubForms();
}

void frmMain::ToolbarSearch() {
    if (PickListCheck()) return;
    if (!nav_.ServicePartsMode()) {
        Request("/www/Page2a_frame.html");
        HideSubForms();
        return;
    }
    PageBuilderLink::RedrawOff redraw(link_);
    Request("/www/SP_Page2f.html");
    HideSubForms();
}

void frmMain::ToolbarProjectFolder() {
    if (PickListCheck()) return;
    Request(nav_.ServicePartsMode() ? "/www/sp_quickfinder.html" : "/www/ProjectFolderView.html");
    HideSubForms();
}

// The catalogue's Print: the project folder's report, the picture of the
// add-to-project window or of the selector, else the page on show.
void frmMain::Print() {
    ToolWindow* image = nullptr;
    try {
        if (Showing(tools_.projectFolder)) return tools_.projectFolder.PrintReport();
        if (Showing(tools_.addToProject)) image = &tools_.addToProject;
        else if (Showing(tools_.selector)) image = &tools_.selector;
        if (image) return image->PrintImage();
    } catch (const PrintFailure& e) {
        app_.dialogs().MsgBox(std::string(e.what()) + std::to_string(e.number()), MsgButtons::OK, MsgIcon::None,
                             kAppTitle);
        return;
    }
    browser_.Print();
}

void frmMain::ToolbarPickList() {
    if (!nav_.ServicePartsMode()) return;
    link_.PositionSubForm(tools_.pickList);
    tools_.pickList.ShowModal();
}

void frmMain::ToolbarPartsAndService() {
    if (PickListCheck()) return;
    PageBuilderLink::RedrawOff redraw(link_);
    pages_.ClearPageCaches();
    Request("/www/SP_Page2f.html");
    HideSubForms();
}

void frmMain::ToolbarQuickFinder() {
    if (PickListCheck()) return;
    if (nav_.ServicePartsMode()) Request("/www/sp_quickfinder.html");
    HideSubForms();
}

// ---------------------------------------------------------------- roll-overs

void frmMain::lblToolBar_MouseMove(int index) {
    if (index < 0 || index >= kToolbarButtons) return;
    const char* picture = PicturesOf(nav_.ServicePartsMode()).rollover[index];
    if (*picture) chrome_.SetToolbarPicture(app_.GetFilePath(std::string(kRollovers) + picture));
}

void frmMain::lblWinState_MouseMove(int index) {
    if (index < 0 || index >= kWindowButtons) return;
    const std::string n = std::to_string(index + 1);
    chrome_.SetWindowButtonsPicture(
        WindowButtonPicture(app_, tag_ == WinStateTag::Maximize ? "minmaxclos_" + n + "a.bmp" : "minresclos_" + n + "b.bmp"));
}

void frmMain::ShowNormalPictures() {
    chrome_.SetWindowButtonsPicture(
        WindowButtonPicture(app_, tag_ == WinStateTag::Maximize ? "minmaxclos.bmp" : "minresclos.bmp"));
    chrome_.SetToolbarPicture(app_.GetFilePath(std::string(kRollovers) + PicturesOf(nav_.ServicePartsMode()).normal));
}

// ---------------------------------------------------------------- window buttons

void frmMain::lblWinState_Click(int index) {
    switch (index) {
        case 0:
            WinStateCommand(WinState::Minimize);
            break;
        case 1:
            if (tag_ == WinStateTag::Minimize) {
                tag_ = WinStateTag::Maximize;
                WinStateCommand(WinState::Restore);
            } else {
                tag_ = WinStateTag::Minimize;
                WinStateCommand(WinState::Maximize);
            }
            break;
        case 2:
            WinStateCommand(WinState::AskToExit);
            break;
        default:
            break;
    }
}

void frmMain::WinStateCommand(WinState command) {
    switch (command) {
        case WinState::Minimize:
            chrome_.Minimize();
            break;
        case WinState::Maximize:
            MaximumSize();
            chrome_.SetWindowButtonsPicture(WindowButtonPicture(app_, "minresclos.bmp"));
            break;
        case WinState::Restore:
            RestoreSize();
            chrome_.SetWindowButtonsPicture(WindowButtonPicture(app_, "minmaxclos.bmp"));
            break;
        case WinState::AskToExit:
            AskToExit();
            break;
    }
}

void frmMain::AskToExit() {
    if (app_.dialogs().MsgBox("Are you sure you want to Exit?", MsgButtons::YesNo, MsgIcon::None, kAppTitle) ==
        MsgAnswer::Yes) {
        pages_.DeleteTempPages();
        pages_.DeleteFixedTempPages();
        EndProgram();
    }
}

}  // namespace varnel
