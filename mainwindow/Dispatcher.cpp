// The dispatcher: one pass over every navigation of the main browser.
#include <string_view>

#include "app/App.h"
#include "app/Databases.h"
#include "contracts/LinkHelpers.h"
#include "contracts/LinkProtocol.h"
#include "contracts/PageBuilders.h"
#include "contracts/PriceUpdate.h"
#include "mainwindow/frmMain.h"
#include "rules/ItemTypes.h"
#include "app/Acrobat.h"
#include "app/SystemHelpers.h"
#include "toolbox/Text.h"

namespace varnel {

// The home page of the partner web site that a step Back passes over.
inline constexpr std::string_view kPartnerHomePage = "http://www.varnel.example/";

// The state of one pass.
struct frmMain::Pass {
    std::string& address;  // the decoded address, as the browser gave it
    bool& cancel;
    // The address inside the data or install folder ("/www/SKEY 1234"): what
    // the builders receive.
    std::string path;
    // The page part of the path: the whole path, or for a key link the text
    // before its key word. Mode, home, Back, exit and page-kind tests read it,
    // so a link's argument (often the user's own words) is never taken for a
    // page name.
    std::string page;
    // The tool windows this page keeps; the tail hides the others.
    bool keepSelector = false;
    bool keepAddTo = false;
    bool keepProjectFolder = false;
    // The tail leaves GoingBack on: a step Back follows this pass.
    bool backFollows = false;
};

struct frmMain::KeyRow {
    std::string_view key;
    Then (frmMain::*action)(Pass&);
};

// The keys of the link protocol and what each does, compared exactly with
// the key word of the address.
const frmMain::KeyRow frmMain::kKeyTable[] = {
    {"BKEY", &frmMain::KeyBKEY},     {"CKEY", &frmMain::KeyCKEY},       {"CFDKEY", &frmMain::KeyCFDKEY},
    {"FVKEY", &frmMain::KeyFVKEY},   {"FBWDKEY", &frmMain::KeyFBWDKEY}, {"DKEY", &frmMain::KeyDKEY},
    {"FKEY", &frmMain::KeyFKEY},     {"F1KEY", &frmMain::KeyF1KEY},     {"GKEY", &frmMain::KeyGKEY},
    {"IKEY", &frmMain::KeyIKEY},     {"Z8KEY", &frmMain::KeyZ8KEY},     {"LKEY", &frmMain::KeyLKEY},
    {"MKEY", &frmMain::KeyMKEY},     {"NKEY", &frmMain::KeyLKEY},       {"OKEY", &frmMain::KeyOKEY},
    {"OXXKEY", &frmMain::KeyOXXKEY}, {"PKEY", &frmMain::KeyPKEY},       {"SP_PKEY", &frmMain::KeySP_PKEY},
    {"SKEY", &frmMain::KeySKEY},     {"SCKEY", &frmMain::KeySCKEY},     {"TKEY", &frmMain::KeyTKEY},
    {"VKEY", &frmMain::KeyVKEY},     {"ZKEY", &frmMain::KeyZKEY},
};

struct frmMain::KindRow {
    std::string_view kind;
    bool (frmMain::*action)(Pass&);
};

// What each page kind does; each answers whether the tail runs.
const frmMain::KindRow frmMain::kKindTable[] = {
    {"", &frmMain::KindEmpty},
    {"KEY GOBACK", &frmMain::KindGoBack},
    {"ProductSelector", &frmMain::KindProductSelector},
    {"TProducts.html", &frmMain::KindTProducts},
    {"GlossaryFrame.htm", &frmMain::KindGlossary},
    {"KEY ADDPROJ", &frmMain::KindAddProj},
    {"KEY VIEWPROJ", &frmMain::KindViewProj},
    {"ProjectFolderAdd.html", &frmMain::KindProjectFolderAdd},
    {"NewSelector.html", &frmMain::KindNewSelector},
    {"ProjectFolderView.html", &frmMain::KindProjectFolderView},
    {"PickList.html", &frmMain::KindPickList},
    {"Literature.html", &frmMain::KindLiterature},
    {"TechTerms.html", &frmMain::KindGlossary},
    {"LOOKUP", &frmMain::KindLookup},
    {"INFO NA", &frmMain::KindInfoNA},
    {".PDF", &frmMain::KindPdf},
};

namespace {

enum class Match { Exact, LowerCased, UpperCased };

// The page-kind tests in their order: the first that holds gives the kind.
struct KindTest {
    std::string_view text;
    Match match;
    std::string_view kind;
    bool servicePartsOnly;  // the kind holds only in Parts & Service; else ""
};

constexpr KindTest kKindTests[] = {
    {"KEY GOBACK", Match::Exact, "KEY GOBACK", false},
    {"ProductSelector", Match::Exact, "ProductSelector", false},
    {"TProducts.html", Match::Exact, "TProducts.html", false},
    {"GlossaryFrame.htm", Match::Exact, "GlossaryFrame.htm", false},
    {"KEY ADDPROJ", Match::Exact, "KEY ADDPROJ", false},
    {"KEY VIEWPROJ", Match::Exact, "KEY VIEWPROJ", false},
    {"ProjectFolderAdd.html", Match::Exact, "ProjectFolderAdd.html", false},
    {"NewSelector.html", Match::Exact, "NewSelector.html", false},
    {"ProjectFolderView.html", Match::Exact, "ProjectFolderView.html", false},
    {"PickList.html", Match::Exact, "PickList.html", false},
    {"sp_literature.html", Match::LowerCased, "", false},
    {"literature.html", Match::LowerCased, "Literature.html", true},
    {"SP_TechTerms.html", Match::Exact, "TechTerms.html", false},
    {"LOOKUP", Match::Exact, "LOOKUP", false},
    {"INFO NA", Match::Exact, "INFO NA", false},
    {".PDF", Match::UpperCased, ".PDF", false},
};

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Tells the user after the pass (an OK box).
void TellAfterPass(frmMain& f, std::string message, MsgIcon icon, std::string title = kAppTitle) {
    f.browser().Later([&f, message = std::move(message), icon, title = std::move(title)] {
        f.app.dialogs().MsgBox(message, MsgButtons::OK, icon, title);
    });
}

// Shows a tool window's page at its place over the browser, after the pass.
template <typename Window, typename... Args>
void ShowAfterPass(frmMain& f, Window* window, Args... args) {
    f.browser().Later([&f, window, args...] {
        f.PositionSubForm(*window);
        window->ShowPage(args..., static_cast<MainWindowLink&>(f));
    });
}

}  // namespace

std::string GetNavigationKind(const std::string& address, bool servicePartsMode) {
    const std::string lower = LCase(address);
    const std::string upper = UCase(address);
    for (const KindTest& t : kKindTests) {
        const std::string& subject = t.match == Match::LowerCased ? lower
                                     : t.match == Match::UpperCased ? upper
                                                                    : address;
        if (!Contains(subject, t.text)) continue;
        if (t.servicePartsOnly && !servicePartsMode) return {};
        return std::string(t.kind);
    }
    return {};
}

// ---------------------------------------------------------------- the pass

void frmMain::varnelBrowser_BeforeNavigate2(std::string& address, bool& cancel) {
    const FolderAddress where = SplitFolderAddress(address, app.settings.CDLocPath, app.paths.InstallFolder());

    if (where.folder == FolderAddress::Folder::None) {
        // Another place (a web site): let through untouched. A step Back
        // passes over the partner's home page.
        if (GoingBack && address == kPartnerHomePage) {
            browser().GoBack();
            return;
        }
        if (GoingBack) pages_.SelectPageRecordset(address);
        GoingBack = false;
        return;
    }

    Pass p{address, cancel, where.path, where.path};
    const std::string word = KeyWord(p.path);
    const KeyRow* key = nullptr;
    for (const KeyRow& row : kKeyTable)
        if (row.key == word) key = &row;
    if (key) {
        const std::size_t mark = p.path.find("KEY") + 3;
        p.page = p.path.substr(0, mark - word.size());
    }

    // 1, 2: the catalogue mode follows the main page of each catalogue.
    const std::string lower = LCase(p.page);
    if (Contains(lower, "page2.html")) SwitchToCatalogue();
    if (Contains(lower, "sp_page1.html")) SwitchToServiceParts();

    // 3: a colour view is remembered for the toolbar's Back.
    const std::size_t view = p.page.find(kViewColorMark);
    pages_.AddVisitedPage(p.page, view == std::string::npos ? 0 : view + 1);

    // 4: the catalogue home page clears the generated pages of the run.
    if (!app.StartingUp && Contains(p.page, "page2f.html")) pages_.ClearPageCaches();

    // 5: a step Back passes over the placeholders of the add-to-project
    // window and the pick list: the browser goes there and on, one step
    // further, still going Back.
    if (GoingBack && (Contains(p.page, "ProjectFolderAdd.html") || Contains(p.page, "PickList.html"))) {
        browser().GoBack();
        return;
    }

    // 6: Back to a page brings back the result set it was built from.
    if (GoingBack) pages_.SelectPageRecordset(p.page);

    // 7: the exit link asks, after the pass, whether to end the program.
    if (EndsWith(p.page, std::string("/") + std::string(kExitLink))) {
        cancel = true;
        browser().Later([this] { AskToExit(*this); });
    }

    // 8: a key runs its builder or tool.
    if (key) {
        cancel = true;
        if ((this->*key->action)(p) == Then::Ends) {
            GoingBack = false;
            return;
        }
    }

    // 9, 10: the page kind, and the tail.
    const std::string kind = GetNavigationKind(p.page, app.ServicePartsMode);
    for (const KindRow& row : kKindTable) {
        if (row.kind != kind) continue;
        if ((this->*row.action)(p)) Tail(p, kind);
        return;
    }
}

void frmMain::VarnelBrowser_InPageJump(const std::string& address) {
    const FolderAddress where = SplitFolderAddress(address, app.settings.CDLocPath, app.paths.InstallFolder());
    if (where.folder == FolderAddress::Folder::None) return;
    const std::size_t view = where.path.find(kViewColorMark);
    if (view != std::string::npos) pages_.AddVisitedPage(where.path, view + 1);
}

void frmMain::Tail(Pass& p, const std::string& kind) {
    CloseSubForms(*this, p.keepSelector, p.keepAddTo, p.keepProjectFolder, false);
    if (kind != "KEY GOBACK" && !p.backFollows) GoingBack = false;
}

// ---------------------------------------------------------------- catalogue mode

void frmMain::SwitchToCatalogue() {
    app.ServicePartsMode = false;
    ReopenCatalog("");
    SetToolbarBackground(false);
    chrome().SetToolbarPicture(app.GetFilePath("\\www\\toolbarimages\\rollovers\\Z800_wholeUP.bmp"));
    chrome().SetToolTip(2, "Click to search by model number, name or category");
    chrome().SetToolTip(3, "Click to go to the Project Folder");
    chrome().SetToolbarButtonVisible(5, false);
}

void frmMain::SwitchToServiceParts() {
    app.ServicePartsMode = true;
    ReopenCatalog("SPVarnelCD.dta");
    SetToolbarBackground(true);
    chrome().SetToolbarPicture(app.GetFilePath("\\www\\toolbarimages\\rollovers\\PS_wholeUP.bmp"));
    chrome().SetToolTip(2, "Click to go to the Parts & Service main page");
    chrome().SetToolTip(3, "Click to search Parts & Service by model #, name, category or keyword");
    chrome().SetToolbarButtonVisible(5, true);
}

// ---------------------------------------------------------------- keys

void frmMain::DetailPage(Pass& p, std::string& url) {
    PageBuilders* b = ports.builders;
    if (!b) return;
    const std::string shown = p.address;
    b->CreateFrameTemp(DetailPageNumber);
    bool found = false;
    b->ShowDetailPage(url, DetailPageNumber, found);
    if (found) LastDetailURL = shown;
    ++DetailPageNumber;
}

#define VARNEL_BUILD(call) \
    do {                   \
        if (ports.builders) ports.builders->call; \
    } while (0)

frmMain::Then frmMain::KeyBKEY(Pass& p) {
    VARNEL_BUILD(CreateBathAccessGroupThumbnails(p.path));
    return Then::Ends;
}

frmMain::Then frmMain::KeyCKEY(Pass& p) {
    SelectedColorCode = TextAfterKey(p.path, "CKEY");
    return Then::Kind;
}

frmMain::Then frmMain::KeyCFDKEY(Pass& p) {
    VARNEL_BUILD(CreateCFDThumbnails(p.path));
    return Then::Ends;
}

frmMain::Then frmMain::KeyFVKEY(Pass& p) {
    VARNEL_BUILD(CreateFablewoodThumbnails(p.path));
    return Then::Ends;
}

frmMain::Then frmMain::KeyFBWDKEY(Pass& p) {
    VARNEL_BUILD(CreateFablewoodGroupThumbnails(p.path));
    return Then::Ends;
}

frmMain::Then frmMain::KeyDKEY(Pass& p) {
    ShowHourglass(app);
    if (app.ServicePartsMode)
        VARNEL_BUILD(CreateSearchByDescWithSpecSheets(p.path));
    else
        VARNEL_BUILD(CreateSearchByDesc(p.path));
    RestoreCursor(app);
    return Then::Ends;
}

frmMain::Then frmMain::KeyFKEY(Pass& p) {
    VARNEL_BUILD(CreateFaucetFamilyThumbs(p.path));
    return Then::Ends;
}

frmMain::Then frmMain::KeyF1KEY(Pass& p) {
    VARNEL_BUILD(CreateFaucetFamily(p.path));
    return Then::Ends;
}

frmMain::Then frmMain::KeyGKEY(Pass& p) {
    DetailPage(p, p.path);
    return Then::Ends;
}

frmMain::Then frmMain::KeyIKEY(Pass&) {
    if (ports.prices) {
        PriceUpdate* prices = ports.prices;
        // A new catalogue database opens in place of the one in use.
        browser().Later([this, prices] {
            prices->UpdatePrices({}, [this] { ReopenCatalog(app.ServicePartsMode ? kServicePartsDbName : ""); });
        });
    }
    return Then::Kind;
}

frmMain::Then frmMain::KeyZ8KEY(Pass& p) {
    KeyWordSearchActive = true;
    VARNEL_BUILD(CreateKeyWordThumbnails(p.path));
    KeyWordSearchActive = false;
    return Then::Ends;
}

frmMain::Then frmMain::KeyLKEY(Pass& p) {
    VARNEL_BUILD(CreateSimilarList(p.path));
    return Then::Ends;
}

frmMain::Then frmMain::KeyMKEY(Pass& p) {
    app.CurrentCategory.clear();
    if (!ports.builders) return Then::Ends;
    bool found = false;
    ports.builders->CreateSearchByModNum(p.path, found);
    if (found) return Then::Kind;
    if (Contains(p.path, "SKEY")) {
        SelectedColorCode.clear();
        std::string upper = UCase(p.path);
        DetailPage(p, upper);
    }
    return Then::Ends;
}

frmMain::Then frmMain::KeyOKEY(Pass& p) {
    VARNEL_BUILD(CreateRelationshipThumbnails(p.path, ""));
    return Then::Ends;
}

frmMain::Then frmMain::KeyOXXKEY(Pass& p) {
    VARNEL_BUILD(CreateOtherPatterns(p.path));
    return Then::Ends;
}

frmMain::Then frmMain::KeyPKEY(Pass& p) {
    app.CurrentCategory = TextAfterKey(p.path, "PKEY");
    if (app.CurrentCategory == LastSelectorCategory && ports.tools.selector) {
        ProductSelectWindow& selector = *ports.tools.selector;
        if (!selector.IsLoaded()) selector.Load();
        selector.imgClear_Click();
    }
    LastSelectorCategory = app.CurrentCategory;
    GoingBack = false;
    app.ServicePartsMode = false;
    SetToolbarBackground(false);
    browser().Navigate(CDLocURL(app) + "/www/" + "ProductSelector.html");
    return Then::Kind;
}

frmMain::Then frmMain::KeySP_PKEY(Pass& p) {
    app.CurrentCategory = TextAfterKey(p.path, "SP_PKEY");
    if (ProductSelectWindow* selector = ports.tools.selector) {
        if (selector->IsLoaded()) selector->Unload();
        selector->Load();
        selector->imgClear_Click();
    }
    LastSelectorCategory = app.CurrentCategory;
    app.VesselsSelected = false;
    if (app.CurrentCategory == kVesselsCategory) {
        app.CurrentCategory = std::string(kLavatoriesCategory);
        app.VesselsSelected = true;
    }
    GoingBack = false;
    app.ServicePartsMode = true;
    SetToolbarBackground(true);
    browser().Navigate(CDLocURL(app) + "/www/" + "sp_ProductSelector.html");
    return Then::Kind;
}

frmMain::Then frmMain::KeySKEY(Pass& p) {
    if (ports.builders && EqualsNoCase(GetItemType(app.CurrentCategory), "Group")) {
        if (ports.builders->CreateGroupThumbnails(p.path)) return Then::Kind;
    }
    SelectedColorCode.clear();
    std::string upper = UCase(p.path);
    DetailPage(p, upper);
    return Then::Kind;
}

frmMain::Then frmMain::KeySCKEY(Pass& p) {
    if (ports.builders) ports.builders->CreateGroupThumbnails(p.path);
    return Then::Kind;
}

frmMain::Then frmMain::KeyTKEY(Pass& p) {
    VARNEL_BUILD(CreateTechDocs(p.path));
    return Then::Ends;
}

frmMain::Then frmMain::KeyVKEY(Pass& p) {
    VARNEL_BUILD(CreateVariationsList(p.path));
    return Then::Kind;
}

frmMain::Then frmMain::KeyZKEY(Pass& p) {
    VARNEL_BUILD(CreateSuiteCollectionThumbnails(p.path));
    return Then::Kind;
}

// ---------------------------------------------------------------- page kinds

bool frmMain::KindEmpty(Pass&) {
    GoingBack = false;
    SetSelectorBackground(app, app.ServicePartsMode, ports.tools.selector);
    return false;
}

bool frmMain::KindGoBack(Pass& p) {
    // The link names no page: the browser stays and steps Back.
    p.cancel = true;
    GoingBack = true;
    browser().GoBack();
    return true;
}

bool frmMain::KindProductSelector(Pass& p) {
    p.keepSelector = true;

    // The category trail: coming Back to the selector steps the trail back.
    const std::string newest = categoryList.Newest();
    if (GoingBack && newest != app.CurrentCategory) {
        app.CurrentCategory = newest;
        if (newest.empty())
            browser().Navigate(CDLocURL(app) + "/www/" + "page2f.html");
        else
            categoryList.RemoveItem(0);
    } else if (newest != app.CurrentCategory) {
        categoryList.AddItem(app.CurrentCategory, 0);
    }

    // The category's products.
    const std::string itemType = GetItemType(app.CurrentCategory);
    db::RecordsetRef products;
    try {
        if (IsVesselsCase(app.ServicePartsMode, app.VesselsSelected, app.CurrentCategory)) {
            products = db::MakeRef(VesselsSelection(app.dbCatalog, itemType));
        } else {
            db::QueryDef q = app.dbCatalog.queryDef("ProductSelectorGetProductCountRV");
            q.setParam("Key Word Value", app.CurrentCategory);
            q.setParam("Item Type", itemType);
            products = db::MakeRef(q.openSnapshot());
        }
    } catch (const db::DbError& e) {
        p.cancel = true;
        TellAfterPass(*this, e.what(), MsgIcon::Exclamation);
        return true;
    }
    app.SelectorRecordset = products;

    if (products->recordCount() > 0) {
        app.BaseRecordset = products;
        if (ProductSelectWindow* selector = ports.tools.selector) {
            SetSelectorBackground(app, app.ServicePartsMode, selector);
            selector->SetTitle(app.CurrentCategory);
            // The selector is handed the current category itself, as it stands when the page shows.
            browser().Later([this, selector] {
                PositionSubForm(*selector);
                selector->ShowPage(app.CurrentCategory, *this);
            });
        }
        return true;
    }

    p.cancel = true;
    if (!app.CurrentCategory.empty()) {
        TellAfterPass(*this, "No " + app.CurrentCategory + " found.", MsgIcon::Information);
    } else {
        browser().Navigate(CDLocURL(app) + "/www/" + "page2f.html");
    }
    return true;
}

bool frmMain::KindTProducts(Pass& p) {
    p.cancel = true;
    VARNEL_BUILD(CreateFrameTemp(DetailPageNumber));
    return true;
}

bool frmMain::KindGlossary(Pass& p) {
    p.cancel = true;
    VARNEL_BUILD(CreateGlossaryFrame());
    return true;
}

bool frmMain::KindAddProj(Pass& p) {
    p.cancel = true;
    p.keepAddTo = true;
    p.keepProjectFolder = true;
    AddToProjectItem = TextAfterKey(p.page, kAddToProjectPhrase);
    browser().Navigate(CDLocURL(app) + "/www/ProjectFolderAdd.html");
    SkipAddToProjectPage = false;
    return true;
}

bool frmMain::KindViewProj(Pass& p) {
    p.cancel = true;
    browser().Navigate(CDLocURL(app) + "/www/ProjectFolderView.html");
    return true;
}

bool frmMain::KindProjectFolderAdd(Pass& p) {
    p.keepAddTo = true;
    if (SkipAddToProjectPage) {
        // The window has handed over to an accessories page: the placeholder
        // is passed over like a step Back.
        SkipAddToProjectPage = false;
        GoingBack = true;
        p.backFollows = true;
        browser().GoBack();
        return true;
    }
    if (SelectedColorCode.empty()) {
        p.cancel = true;
        TellAfterPass(*this, "Please select a color for this product before adding it to the project folder.",
                      MsgIcon::Information, "Pick A Color");
        return true;
    }
    if (AddToProjectFolderWindow* window = ports.tools.addToProject)
        ShowAfterPass(*this, window, AddToProjectItem, SelectedColorCode);
    return true;
}

bool frmMain::KindNewSelector(Pass&) { return true; }

bool frmMain::KindProjectFolderView(Pass& p) {
    p.keepProjectFolder = true;
    if (ProjectFolderWindow* window = ports.tools.projectFolder) ShowAfterPass(*this, window);
    return true;
}

bool frmMain::KindPickList(Pass&) {
    if (PickListWindow* window = ports.tools.pickList) ShowAfterPass(*this, window);
    return true;
}

bool frmMain::KindLiterature(Pass& p) {
    p.cancel = true;
    browser().Navigate(CDLocURL(app) + "/www/sp_literature.html");
    return false;
}

bool frmMain::KindLookup(Pass& p) {
    p.cancel = true;
    if (ports.builders) {
        const std::string glossary = WithoutTrailingSeparator(app.paths.InstallFolder()) + "/glosTemp.html";
        if (!app.FileExists(glossary)) ports.builders->CreateGlossaryFrame();
        ports.builders->CreateDefinitions(TextAfterKey(p.page, kLookupPhrase));
    }
    return true;
}

bool frmMain::KindInfoNA(Pass& p) {
    p.cancel = true;
    TellAfterPass(*this, "Feature not yet implemented", MsgIcon::Information);
    return true;
}

bool frmMain::KindPdf(Pass& p) {
    if (CheckAcrobat(app, ports.pdf, true) != kReaderReady) {
        p.cancel = true;
        browser().Later([this] { CheckAcrobat(app, ports.pdf); });
    }
    return true;
}

#undef VARNEL_BUILD

}  // namespace varnel
