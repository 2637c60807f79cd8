#pragma once
// The catalogue's main window: the borderless window with the toolbar, the
// window buttons, the wait indicator and the browser in which every page of
// the catalogue is shown. This class holds the window's state and procedures;
// a thin view (views/main) draws it through MainWindowChrome and forwards its
// events here through MainWindowEvents. Every navigation of the browser
// passes the dispatcher (varnelBrowser_BeforeNavigate2) before it starts.
//
// Tool windows reach the main window through MainWindowLink, the page
// builders through PageBuilderLink and its view through MainWindowEvents, all
// implemented here; only the dispatcher's own parts and the composition see
// the class whole. The window owns the run's Navigation: the dispatcher and
// the toolbar change it through its operations, and apply what builders and
// tool windows answer they changed (Apply).
#include <functional>
#include <memory>
#include <string>

#include "contracts/MainWindowEvents.h"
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

// What a pass of the dispatcher answers the browser.
enum class NavigationDecision { Proceed, Cancel };

class frmMain : public PageBuilderLink, public MainWindowEvents {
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
    // The events of the window's view (MainWindowEvents).
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    void Form_KeyPress(int keyAscii) override;
    void Form_MouseDown() override;
    void Form_MouseMove() override;
    void lbl256ColorMode_Click() override;

    // Fills the desktop's work area / back to 640 x 480, centred.
    void MaximumSize();
    void RestoreSize();

    // The wait indicator: the animated view, or the still one.
    void StartWaitAnim() override;
    void StopWaitAnim() override;
    void VarnelBrowser_DownloadBegin() override;
    void VarnelBrowser_DownloadComplete() override;

    // The next visit of the add-to-project placeholder becomes a step Back
    // (the add-to-project window calls it after opening an accessories page).
    void SetSkip() override { nav_.SkipNextPlaceholder(); }

    // ------------------------------------------------------------ MainWindowLink
    void Navigate(const std::string& url) override { browser().Navigate(url); }
    void BrowserBack() override { browser().GoBack(); }
    const Navigation& Nav() const override { return nav_; }
    void Apply(const NavigationChange& change) override { nav_.Apply(change); }
    // The owner's own access: the selector shares the state for its part, and
    // the main window's tests set it up.
    Navigation& Nav() { return nav_; }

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
    // The catalogue's Back and Print (the toolbar's, the keys', the page
    // menu's, the browser's own history step).
    void GoBack() override;
    void Print() override;
    void lblToolBar_Click(int index) override;
    void lblToolBar_MouseMove(int index) override;
    void lblWinState_Click(int index) override;
    void lblWinState_MouseMove(int index) override;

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
    // The pass itself; the caller ends it (Navigation::EndPass).
    NavigationDecision RunPass(const std::string& address);
    void DetailPage(Pass& p, const std::string& url);
    void Tail(Pass& p);

    // The keys that are a step of the window's own.
    Then KeyCKEY(Pass& p);
    Then KeyDKEY(Pass& p);
    Then KeyGKEY(Pass& p);
    Then KeyIKEY(Pass& p);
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
