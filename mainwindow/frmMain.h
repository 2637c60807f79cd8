#pragma once
// The catalogue's main window: the borderless window with the toolbar, the
// window buttons, the wait indicator and the browser in which every page of
// the catalogue is shown. This class holds the window's state and procedures;
// a thin view (platform/qt) draws it through MainWindowChrome and forwards
// its events here. Every navigation of the browser passes the dispatcher
// (varnelBrowser_BeforeNavigate2) before it starts.
//
// Tool windows reach the main window through MainWindowLink and the page
// builders through PageBuilderLink, both implemented here; only the
// dispatcher's own parts and the composition see the class whole.
#include <functional>
#include <memory>
#include <string>

#include "contracts/Navigation.h"
#include "contracts/PageBuilderLink.h"
#include "contracts/PageBook.h"
#include "contracts/ToolWindows.h"
#include "ports/Browser.h"
#include "ports/MainWindowChrome.h"
#include "db/Database.h"

namespace varnel {

struct App;
class PageBuilders;
class PriceUpdate;
class Printer;
class PdfService;

// What the main window works through. The builders, the tool windows and the
// price update may be missing while their subsystem is not part of the
// program: their links then do nothing.
struct MainWindowPorts {
    Browser* browser = nullptr;
    MainWindowChrome* chrome = nullptr;
    PageBuilders* builders = nullptr;
    ToolWindows tools;
    PriceUpdate* prices = nullptr;
    Printer* printer = nullptr;
    PdfService* pdf = nullptr;
};

// The window's fixed sizes in pixels.
inline constexpr int kMainWidth = 640;
inline constexpr int kMainHeight = 480;
// Toolbar hot spots (lblToolBar 0..7) and window buttons (lblWinState 0..2).
inline constexpr int kToolbarButtons = 8;
// The toolbar's Back and Print.
inline constexpr int kToolbarBack = 0;
inline constexpr int kToolbarPrint = 4;
inline constexpr int kWindowButtons = 3;

// What a pass of the dispatcher answers the browser.
enum class NavigationDecision { Proceed, Cancel };

class frmMain : public PageBuilderLink {
public:
    frmMain(App& app, MainWindowPorts ports);
    frmMain(const frmMain&) = delete;
    frmMain& operator=(const frmMain&) = delete;

    App& app;
    MainWindowPorts ports;

    // ------------------------------------------------------------ form state
    // The number n of the next detail page frameTemp<n>, topTemp<n>,
    // botTemp<n>: 0 at load, raised after every detail-page request.
    int DetailPageNumber = 0;
    // The window fills the desktop's work area.
    bool IsMaximized = false;
    // The tag of the three window buttons: "Maximize" at normal size,
    // "Minimize" while maximised.
    std::string WinStateTag = "Maximize";

    // The generated pages of the run and their result sets.
    PageBook& pages() override { return pages_; }
    const PageBook& pages() const { return pages_; }

    Browser& browser() { return *ports.browser; }
    MainWindowChrome& chrome() { return *ports.chrome; }

    // ------------------------------------------------------------ the window
    // Loads the window: settings, databases, size and place, sounds, the
    // wait indicator and the catalogue home page.
    void Form_Load();
    // Every activation: the splash window goes, the normal pointer returns.
    void Form_Activate();
    // The end of the program by Esc or by the system closing the windows.
    void Form_Unload();
    // Esc (27) closes the program, unless a tool window is on show; other
    // keys do nothing.
    void Form_KeyPress(int keyAscii);
    // A press on the window's own surface drags the window (not while
    // maximised).
    void Form_MouseDown();
    // The mouse over the window's own surface: normal toolbar and
    // window-button pictures.
    void Form_MouseMove();
    // The 256-colour notice: advice about colours.
    void lbl256ColorMode_Click();

    // Fills the desktop's work area / back to 640 x 480, centred.
    void MaximumSize();
    void RestoreSize();

    // The wait indicator: the animated view, or the still one.
    void StartWaitAnim() override;
    void StopWaitAnim() override;
    // A download of the browser begins / completes.
    void VarnelBrowser_DownloadBegin();
    void VarnelBrowser_DownloadComplete();

    // The next visit of the add-to-project placeholder becomes a step Back
    // (the add-to-project window calls it after opening an accessories page).
    void SetSkip() override { nav_.SkipNextPlaceholder(); }

    // ------------------------------------------------------------ MainWindowLink
    void Navigate(const std::string& url) override { browser().Navigate(url); }
    void GoBack() override { browser().GoBack(); }
    Navigation& Nav() override { return nav_; }
    const Navigation& Nav() const { return nav_; }

    // ------------------------------------------------------------ PageBuilderLink
    void StopNavigation() override { browser().Stop(); }
    void SetRedraw(bool on) override { chrome().SetRedraw(on); }

    // ------------------------------------------------------------ dispatcher
    // One pass over a navigation: `address` is the decoded address the
    // browser is about to load; Cancel keeps the browser where it is.
    NavigationDecision varnelBrowser_BeforeNavigate2(const std::string& address);
    // The main frame jumped inside its page without loading (an in-page
    // link): only the colour-view bookkeeping sees it.
    void VarnelBrowser_InPageJump(const std::string& address);

    // ------------------------------------------------------------ toolbar
    void lblToolBar_Click(int index);
    void lblToolBar_MouseMove(int index);
    void lblWinState_Click(int index);
    void lblWinState_MouseMove(int index);

    // ------------------------------------------------------------ tool windows
    // Puts a tool window at its place over the browser (loading it hidden
    // first): under the toolbar at normal size, centred when maximised.
    void PositionSubForm(ToolWindow& frm) override;

    // ------------------------------------------------------------ ending
    // Ends the program in order: stops sounds, closes the databases, quits.
    void EndProgram();

    // The start-up windows, which the start-up sequence owns: the backdrop
    // window (its unload ends the program; Esc uses it) and the splash.
    std::function<void()> LoadBackground;
    std::function<void()> UnloadBackground;
    std::function<void()> UnloadSplash;

private:
    struct Pass;
    // After a key's step: the pass ends, or goes on to the page kind.
    enum class Then { Ends, Kind };
    // How a page kind's text is looked for in the page part of an address.
    enum class Match { Exact, LowerCased, UpperCased };
    struct KeyRow;
    struct KindRow;
    static const KeyRow kKeyTable[];
    static const KindRow kKindTable[];
    // The row of the first page kind whose test holds; null for none.
    static const KindRow* FindKind(const std::string& address, bool servicePartsMode);
    friend std::string GetNavigationKind(const std::string& address, bool servicePartsMode);

    // The databases of the window's load (false: the project folder cannot be
    // opened and the program ends), and the catalogue opened again on a
    // change of mode (the old connection stays when the new one fails).
    bool OpenDatabases();
    void ReopenCatalog(const std::string& fileName);

    // The steps of a pass.
    void SwitchToCatalogue();
    void SwitchToServiceParts();
    void DetailPage(Pass& p, const std::string& url);
    void Tail(Pass& p, const std::string& kind);

    // The keys that are a step of the window's own.
    Then KeyCKEY(Pass& p);
    Then KeyDKEY(Pass& p);
    Then KeyGKEY(Pass& p);
    Then KeyIKEY(Pass& p);
    Then KeyZ8KEY(Pass& p);
    Then KeyMKEY(Pass& p);
    Then KeyOKEY(Pass& p);
    Then KeyPKEY(Pass& p);
    Then KeySP_PKEY(Pass& p);
    Then KeySKEY(Pass& p);
    Then KeySCKEY(Pass& p);

    // Page kinds; each answers whether the tail runs.
    bool KindEmpty(Pass& p);
    bool KindGoBack(Pass& p);
    bool KindProductSelector(Pass& p);
    bool KindTProducts(Pass& p);
    bool KindGlossary(Pass& p);
    bool KindAddProj(Pass& p);
    bool KindViewProj(Pass& p);
    bool KindProjectFolderAdd(Pass& p);
    bool KindNewSelector(Pass& p);
    bool KindProjectFolderView(Pass& p);
    bool KindPickList(Pass& p);
    bool KindLiterature(Pass& p);
    bool KindLookup(Pass& p);
    bool KindInfoNA(Pass& p);
    bool KindPdf(Pass& p);

    // Toolbar commands.
    void ToolbarBack();
    void ToolbarHome();
    void ToolbarSearch();
    void ToolbarProjectFolder();
    void ToolbarPrint();
    void ToolbarPickList();
    void ToolbarPartsAndService();
    void ToolbarQuickFinder();
    bool PickListCheck();
    void Request(const std::string& path);
    void ShowNormalPictures();
    // The toolbar's background picture of the product catalogue or of Parts & Service.
    void SetToolbarBackground(bool serviceParts);

    PageBook pages_;
    Navigation nav_;
};

// The page kind of an address: the first test of the page-kind table that
// holds (KEY GOBACK, ProductSelector, TProducts.html, ... .PDF), or "".
std::string GetNavigationKind(const std::string& address, bool servicePartsMode);

// Hides (or, with `unload`, unloads) the selector, the add-to-project window
// and the project folder, except those kept. The pick list is never touched.
void CloseSubForms(frmMain& f, bool keepSelector, bool keepAddTo, bool keepProjectFolder, bool unload);
// The toolbar's clean-up: unloads the add-to-project window and the project
// folder, hides the selector.
void HideSubForms(frmMain& f);
// The window commands of the window buttons.
enum class WinState { Minimize, AskToExit, Maximize, Restore };
void WinStateCommand(frmMain& f, WinState command);
// The exit question; Yes deletes the pages of the run and ends the program.
void AskToExit(frmMain& f);

}  // namespace varnel
