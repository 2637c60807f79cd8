#pragma once
// The dispatcher: one pass over every navigation of the main browser, before
// the browser loads anything. A pass reads the address, follows the
// catalogue's mode, keeps the step Back (Navigation::Pass), runs the row of
// the key table whose key word the address holds (a page builder, whose
// answer it applies, or a step of its own), and then the step of the page
// kind whose text the page part of the address holds (the kind table), which
// says whether the browser goes on and which tool windows the page keeps;
// the tail hides the others.
//
// The main window (frmMain) owns it and gives it what a pass works on: the
// navigation state and the generated pages (the window's WindowLink), the
// page builders, the tool windows, the browser, the price update, the PDF
// service, and the window itself for its toolbar and the exit question.
// Messages, tool windows and the price update run after the pass returns
// (Browser::Later); every navigation a pass asks for comes back as a pass of
// its own.
#include <string>
#include <string_view>

#include "contracts/Navigation.h"
#include "contracts/PageBook.h"
#include "contracts/PageBuilders.h"
#include "contracts/ToolWindows.h"
#include "ports/Browser.h"
#include "ports/Dialogs.h"

namespace varnel {

struct App;
class MainWindowLink;
class PdfService;
class PriceUpdate;

// What a pass answers the browser.
enum class NavigationDecision { Proceed, Cancel };

class Dispatcher {
public:
    // What a pass asks of the window around the browser.
    class Window {
    public:
        // The toolbar of the catalogue on show: its strip, pictures, tips and
        // the pick list's button, of the product catalogue or of Parts &
        // Service.
        virtual void ShowToolbarOf(bool serviceParts) = 0;
        // The toolbar's background strip alone.
        virtual void SetToolbarBackground(bool serviceParts) = 0;
        // The exit question; Yes ends the program.
        virtual void AskToExit() = 0;

    protected:
        ~Window() = default;
    };

    Dispatcher(App& app, Navigation& nav, PageBook& pages, PageBuilders& builders, const ToolWindows& tools,
               Browser& browser, MainWindowLink& link, Window& window, PriceUpdate& prices, PdfService& pdf);
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // One pass over a navigation: `address` is the decoded address the
    // browser is about to load; Cancel keeps the browser where it is.
    NavigationDecision varnelBrowser_BeforeNavigate2(const std::string& address);
    // The main frame jumped inside its page without loading (an in-page
    // link): only the colour-view bookkeeping sees it.
    void VarnelBrowser_InPageJump(const std::string& address);

    // The number n of the next detail page frameTemp<n>, topTemp<n>,
    // botTemp<n>: 0 at load, raised after every detail-page request.
    int DetailPageNumber() const { return detailPageNumber_; }

    // The page kind of an address: the first test of the page-kind table that
    // holds (KEY GOBACK, ProductSelector, TProducts.html, ... .PDF), or "".
    static std::string GetNavigationKind(const std::string& address, bool servicePartsMode);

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

    // The pass itself.
    NavigationDecision RunPass(const std::string& address);
    // The catalogue mode follows the main page of each catalogue.
    void SwitchToCatalogue();
    void SwitchToServiceParts();
    // The catalogue opened again on a change of mode (the old connection
    // stays when the new one fails).
    void ReopenCatalog(const std::string& fileName);
    // A page builder's answer, applied at once.
    void Apply(const PageShown& shown) { nav_.Apply(shown.change); }
    // The completion of a page that comes after this pass: what it hands over
    // is applied then.
    PageCompletion Later();
    void DetailPage(const std::string& address);
    void Tail(Pass& p);
    // Tells the user after the pass (an OK box).
    void TellAfterPass(std::string message, MsgIcon icon, std::string title);
    // A key's own next page: the browser asked for `url`, whose pass is the same click going on,
    // not a move of the user.
    void GoOnTo(const std::string& url);

    // The keys that are a step of the dispatcher's own.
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
    Then KeySimilarList(Pass& p);
    Then KeyZ8KEY(Pass& p);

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

    App& app_;
    Navigation& nav_;
    PageBook& pages_;
    PageBuilders& builders_;
    const ToolWindows tools_;
    Browser& browser_;
    MainWindowLink& link_;
    Window& window_;
    PriceUpdate& prices_;
    PdfService& pdf_;
    int detailPageNumber_ = 0;
    // The page a key went on to, until its pass comes ("" when none is awaited).
    std::string goingOnTo_;
};

// Hides (or, with `unload`, unloads) the selector, the add-to-project window
// and the project folder, except those kept. The pick list is never touched.
void CloseSubForms(const ToolWindows& tools, bool keepSelector, bool keepAddTo, bool keepProjectFolder, bool unload);

}  // namespace varnel
