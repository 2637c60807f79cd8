// The dispatcher: one pass over every navigation of the main browser.
#include <string_view>
#include <type_traits>
#include <utility>

#include "app/App.h"
#include "app/Databases.h"
#include "contracts/LinkHelpers.h"
#include "contracts/LinkProtocol.h"
#include "contracts/PageBuilders.h"
#include "contracts/PriceUpdate.h"
#include "mainwindow/frmMain.h"
#include "rules/ItemTypes.h"
#include "app/Acrobat.h"
#include "toolbox/Text.h"

namespace varnel {

// The state of one pass.
struct frmMain::Pass {
    const std::string& address;  // the decoded address, as the browser gave it
    bool cancel;                 // the browser stays where it is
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

    NavigationDecision Decision() const { return cancel ? NavigationDecision::Cancel : NavigationDecision::Proceed; }
};

namespace {

// A builder as a key row calls it: what it answers it changed of the
// navigation state is what the row answers.
template <auto builder>
NavigationChange Build(PageBuilders& builders, const std::string& address) {
    using Answer = decltype((builders.*builder)(address));
    if constexpr (std::is_void_v<Answer>) {
        (builders.*builder)(address);
        return {};
    } else if constexpr (std::is_same_v<Answer, NavigationChange>) {
        return (builders.*builder)(address);
    } else if constexpr (requires { std::declval<Answer&>().change; }) {
        return (builders.*builder)(address).change;
    } else {
        (builders.*builder)(address);  // it changes nothing: the rest of its answer is not read
        return {};
    }
}

}  // namespace

struct frmMain::KeyRow {
    std::string_view key;
    // A page builder's step, given the address inside the folder, which
    // answers what it changed, and what follows it (`then`); or, without a
    // builder, a step of the window's own, which answers what follows itself.
    NavigationChange (*build)(PageBuilders&, const std::string&);
    Then then;
    Then (frmMain::*action)(Pass&);
};

// The keys of the link protocol and what each does, compared exactly with
// the key word of the address.
const frmMain::KeyRow frmMain::kKeyTable[] = {
    {"BKEY", &Build<&PageBuilders::CreateBathAccessGroupThumbnails>, Then::Ends, nullptr},
    {"CKEY", nullptr, Then::Kind, &frmMain::KeyCKEY},
    {"CFDKEY", &Build<&PageBuilders::CreateCFDThumbnails>, Then::Ends, nullptr},
    {"FVKEY", &Build<&PageBuilders::CreateFablewoodThumbnails>, Then::Ends, nullptr},
    {"FBWDKEY", &Build<&PageBuilders::CreateFablewoodGroupThumbnails>, Then::Ends, nullptr},
    {"DKEY", nullptr, Then::Ends, &frmMain::KeyDKEY},
    {"FKEY", &Build<&PageBuilders::CreateFaucetFamilyThumbs>, Then::Ends, nullptr},
    {"F1KEY", &Build<&PageBuilders::CreateFaucetFamily>, Then::Ends, nullptr},
    {"GKEY", nullptr, Then::Ends, &frmMain::KeyGKEY},
    {"IKEY", nullptr, Then::Kind, &frmMain::KeyIKEY},
    {"Z8KEY", &Build<&PageBuilders::CreateKeyWordThumbnails>, Then::Ends, nullptr},
    {"LKEY", &Build<&PageBuilders::CreateSimilarList>, Then::Ends, nullptr},
    {"MKEY", nullptr, Then::Ends, &frmMain::KeyMKEY},
    {"NKEY", &Build<&PageBuilders::CreateSimilarList>, Then::Ends, nullptr},
    {"OKEY", nullptr, Then::Ends, &frmMain::KeyOKEY},
    {"OXXKEY", &Build<&PageBuilders::CreateOtherPatterns>, Then::Ends, nullptr},
    {"PKEY", nullptr, Then::Kind, &frmMain::KeyPKEY},
    {"SP_PKEY", nullptr, Then::Kind, &frmMain::KeySP_PKEY},
    {"SKEY", nullptr, Then::Kind, &frmMain::KeySKEY},
    {"SCKEY", nullptr, Then::Kind, &frmMain::KeySCKEY},
    {"TKEY", &Build<&PageBuilders::CreateTechDocs>, Then::Ends, nullptr},
    {"VKEY", &Build<&PageBuilders::CreateVariationsList>, Then::Kind, nullptr},
    {"ZKEY", &Build<&PageBuilders::CreateSuiteCollectionThumbnails>, Then::Kind, nullptr},
};

struct frmMain::KindRow {
    std::string_view text;  // what the page part of the address holds
    Match match;
    // The kind's name: `text` itself when null.
    const char* kind;
    bool servicePartsOnly;  // the kind holds only in Parts & Service; else ""
    // What the kind does; it answers whether the tail runs.
    bool (frmMain::*action)(Pass&);

    std::string_view Name() const { return kind ? std::string_view(kind) : text; }
};

// The page kinds in their order: the first whose test holds gives the kind.
// No kind ("") runs KindEmpty.
const frmMain::KindRow frmMain::kKindTable[] = {
    {"KEY GOBACK", Match::Exact, nullptr, false, &frmMain::KindGoBack},
    {"ProductSelector", Match::Exact, nullptr, false, &frmMain::KindProductSelector},
    {"TProducts.html", Match::Exact, nullptr, false, &frmMain::KindTProducts},
    {"GlossaryFrame.htm", Match::Exact, nullptr, false, &frmMain::KindGlossary},
    {"KEY ADDPROJ", Match::Exact, nullptr, false, &frmMain::KindAddProj},
    {"KEY VIEWPROJ", Match::Exact, nullptr, false, &frmMain::KindViewProj},
    {"ProjectFolderAdd.html", Match::Exact, nullptr, false, &frmMain::KindProjectFolderAdd},
    {"NewSelector.html", Match::Exact, nullptr, false, &frmMain::KindNewSelector},
    {"ProjectFolderView.html", Match::Exact, nullptr, false, &frmMain::KindProjectFolderView},
    {"PickList.html", Match::Exact, nullptr, false, &frmMain::KindPickList},
    {"sp_literature.html", Match::LowerCased, "", false, &frmMain::KindEmpty},
    {"literature.html", Match::LowerCased, "Literature.html", true, &frmMain::KindLiterature},
    {"SP_TechTerms.html", Match::Exact, "TechTerms.html", false, &frmMain::KindGlossary},
    {"LOOKUP", Match::Exact, nullptr, false, &frmMain::KindLookup},
    {"INFO NA", Match::Exact, nullptr, false, &frmMain::KindInfoNA},
    {".PDF", Match::UpperCased, nullptr, false, &frmMain::KindPdf},
};

namespace {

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

const frmMain::KindRow* frmMain::FindKind(const std::string& address, bool servicePartsMode) {
    const std::string lower = LCase(address);
    const std::string upper = UCase(address);
    for (const KindRow& row : kKindTable) {
        const std::string& subject = row.match == Match::LowerCased ? lower
                                     : row.match == Match::UpperCased ? upper
                                                                      : address;
        if (!Contains(subject, row.text)) continue;
        if (row.servicePartsOnly && !servicePartsMode) return nullptr;
        return &row;
    }
    return nullptr;
}

std::string GetNavigationKind(const std::string& address, bool servicePartsMode) {
    const frmMain::KindRow* row = frmMain::FindKind(address, servicePartsMode);
    return row ? std::string(row->Name()) : std::string();
}

// ---------------------------------------------------------------- the pass

NavigationDecision frmMain::varnelBrowser_BeforeNavigate2(const std::string& address) {
    const NavigationDecision decision = RunPass(address);
    // A step Back under way ends with the pass, unless the pass sent the
    // browser back.
    nav_.EndPass();
    return decision;
}

NavigationDecision frmMain::RunPass(const std::string& address) {
    const FolderAddress where = SplitFolderAddress(address, app.settings.CDLocPath, app.paths.InstallFolder());

    if (where.folder == FolderAddress::Folder::None) {
        // Another place (a web site): let through untouched. A step Back
        // passes over the partner's home page.
        switch (nav_.OnPage(address, Navigation::Place::Elsewhere)) {
            case Navigation::BackAction::StepOn: browser().GoBack(); break;
            case Navigation::BackAction::Arrive: pages_.SelectPageRecordset(address); break;
            case Navigation::BackAction::None: break;
        }
        return NavigationDecision::Proceed;
    }

    Pass p{address, false, where.path, where.path};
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

    // 5, 6: a step Back passes over the placeholders of the add-to-project
    // window and the pick list (the browser goes there and on, one step
    // further, still going Back), and brings back the result set of the page
    // it arrives at.
    switch (nav_.OnPage(p.page, Navigation::Place::Folder)) {
        case Navigation::BackAction::StepOn: browser().GoBack(); return p.Decision();
        case Navigation::BackAction::Arrive: pages_.SelectPageRecordset(p.page); break;
        case Navigation::BackAction::None: break;
    }

    // 7: the exit link asks, after the pass, whether to end the program.
    if (EndsWith(p.page, std::string("/") + std::string(kExitLink))) {
        p.cancel = true;
        browser().Later([this] { AskToExit(*this); });
    }

    // 8: a key runs its builder (its answer applied at once) or tool.
    if (key) {
        p.cancel = true;
        Then then = key->then;
        if (!key->build)
            then = (this->*key->action)(p);
        else if (ports.builders)
            nav_.Apply(key->build(*ports.builders, p.path));
        if (then == Then::Ends) return p.Decision();
    }

    // 9, 10: the page kind, and the tail.
    const KindRow* row = FindKind(p.page, nav_.ServicePartsMode());
    if ((this->*(row ? row->action : &frmMain::KindEmpty))(p)) Tail(p);
    return p.Decision();
}

void frmMain::VarnelBrowser_InPageJump(const std::string& address) {
    const FolderAddress where = SplitFolderAddress(address, app.settings.CDLocPath, app.paths.InstallFolder());
    if (where.folder == FolderAddress::Folder::None) return;
    const std::size_t view = where.path.find(kViewColorMark);
    if (view != std::string::npos) pages_.AddVisitedPage(where.path, view + 1);
}

void frmMain::Tail(Pass& p) { CloseSubForms(*this, p.keepSelector, p.keepAddTo, p.keepProjectFolder, false); }

// ---------------------------------------------------------------- catalogue mode

void frmMain::SwitchToCatalogue() {
    nav_.SetServicePartsMode(false);
    ReopenCatalog("");
    SetToolbarBackground(false);
    chrome().SetToolbarPicture(app.GetFilePath("\\www\\toolbarimages\\rollovers\\Z800_wholeUP.bmp"));
    chrome().SetToolTip(2, "Click to search by model number, name or category");
    chrome().SetToolTip(3, "Click to go to the Project Folder");
    chrome().SetToolbarButtonVisible(5, false);
}

void frmMain::SwitchToServiceParts() {
    nav_.SetServicePartsMode(true);
    ReopenCatalog("SPVarnelCD.dta");
    SetToolbarBackground(true);
    chrome().SetToolbarPicture(app.GetFilePath("\\www\\toolbarimages\\rollovers\\PS_wholeUP.bmp"));
    chrome().SetToolTip(2, "Click to go to the Parts & Service main page");
    chrome().SetToolTip(3, "Click to search Parts & Service by model #, name, category or keyword");
    chrome().SetToolbarButtonVisible(5, true);
}

// ---------------------------------------------------------------- keys

void frmMain::DetailPage(Pass& p, const std::string& url) {
    PageBuilders* b = ports.builders;
    if (!b) return;
    b->CreateFrameTemp(DetailPageNumber);
    nav_.Apply(b->ShowDetailPage(url, DetailPageNumber).change);
    ++DetailPageNumber;
}

frmMain::Then frmMain::KeyCKEY(Pass& p) {
    nav_.ChooseColor(TextAfterKey(p.path, "CKEY"));
    return Then::Kind;
}

// The description search of the catalogue on show. The search keeps the
// hourglass up until it is answered, which may be after the pass (when the
// catalogue's texts are still being read): the pass ends at once, and the
// result page comes later as a navigation of its own.
frmMain::Then frmMain::KeyDKEY(Pass& p) {
    if (!ports.builders) return Then::Ends;
    nav_.Apply(nav_.ServicePartsMode() ? ports.builders->CreateSearchByDescWithSpecSheets(p.path)
                                       : ports.builders->CreateSearchByDesc(p.path));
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
            prices->UpdatePrices({}, [this] { ReopenCatalog(nav_.ServicePartsMode() ? kServicePartsDbName : ""); });
        });
    }
    return Then::Kind;
}

frmMain::Then frmMain::KeyMKEY(Pass& p) {
    nav_.SetCurrentCategory("");
    if (!ports.builders) return Then::Ends;
    const BuilderAnswer<ModelSearch> answer = ports.builders->CreateSearchByModNum(p.path);
    nav_.Apply(answer.change);
    const ModelSearch& search = answer.value;
    if (search.found == ModelSearch::Found::Grid) return Then::Kind;
    if (search.found == ModelSearch::Found::OneProduct) {
        nav_.ChooseColor("");
        DetailPage(p, UCase("SKEY " + search.model));
    }
    return Then::Ends;
}

frmMain::Then frmMain::KeyOKEY(Pass& p) {
    if (ports.builders) nav_.Apply(ports.builders->CreateRelationshipThumbnails(p.path, "").change);
    return Then::Ends;
}

frmMain::Then frmMain::KeyPKEY(Pass& p) {
    nav_.SetCurrentCategory(TextAfterKey(p.path, "PKEY"));
    if (nav_.CurrentCategory() == nav_.LastSelectorCategory() && ports.tools.selector) {
        ProductSelectWindow& selector = *ports.tools.selector;
        if (!selector.IsLoaded()) selector.Load();
        selector.ClearChoices();
    }
    nav_.SetLastSelectorCategory(nav_.CurrentCategory());
    nav_.EndBack();
    nav_.SetServicePartsMode(false);
    SetToolbarBackground(false);
    browser().Navigate(CDLocURL(app) + "/www/" + "ProductSelector.html");
    return Then::Kind;
}

frmMain::Then frmMain::KeySP_PKEY(Pass& p) {
    nav_.SetCurrentCategory(TextAfterKey(p.path, "SP_PKEY"));
    if (ProductSelectWindow* selector = ports.tools.selector) {
        if (selector->IsLoaded()) selector->Unload();
        selector->Load();
        selector->ClearChoices();
    }
    nav_.SetLastSelectorCategory(nav_.CurrentCategory());
    nav_.SetVesselsSelected(false);
    if (nav_.CurrentCategory() == kVesselsCategory) {
        nav_.SetCurrentCategory(std::string(kLavatoriesCategory));
        nav_.SetVesselsSelected(true);
    }
    nav_.EndBack();
    nav_.SetServicePartsMode(true);
    SetToolbarBackground(true);
    browser().Navigate(CDLocURL(app) + "/www/" + "sp_ProductSelector.html");
    return Then::Kind;
}

frmMain::Then frmMain::KeySKEY(Pass& p) {
    std::string product = p.path;
    if (ports.builders && EqualsNoCase(GetItemType(nav_.CurrentCategory()), "Group")) {
        GroupPage group = ports.builders->CreateGroupThumbnails(p.path);
        if (group.shown) return Then::Kind;
        product = std::move(group.group);
    }
    nav_.ChooseColor("");
    DetailPage(p, UCase(product));
    return Then::Kind;
}

frmMain::Then frmMain::KeySCKEY(Pass& p) {
    if (ports.builders) ports.builders->CreateGroupThumbnails(p.path);
    return Then::Kind;
}

// ---------------------------------------------------------------- page kinds

bool frmMain::KindEmpty(Pass&) {
    SetSelectorBackground(app, nav_.ServicePartsMode(), ports.tools.selector);
    return false;
}

bool frmMain::KindGoBack(Pass& p) {
    // The link names no page: the browser stays and steps Back; the step goes
    // on into the pass of the entry it reaches.
    p.cancel = true;
    nav_.BeginBack();
    browser().GoBack();
    return true;
}

bool frmMain::KindProductSelector(Pass& p) {
    p.keepSelector = true;

    // The category trail: coming Back to the selector steps the trail back;
    // with the trail used up the catalogue goes home.
    if (!nav_.ReachSelector()) browser().Navigate(CDLocURL(app) + "/www/" + "page2f.html");

    // The category's products: whether it has one is found from its first; the set, read when
    // first used, is what the selector's page holds before any choice.
    const bool vessels = IsVesselsCase(nav_.ServicePartsMode(), nav_.VesselsSelected(), nav_.CurrentCategory());
    bool found = false;
    try {
        found = SelectorCategoryHasProducts(app.dbCatalog, nav_.CurrentCategory(), vessels);
    } catch (const db::DbError& e) {
        p.cancel = true;
        TellAfterPass(*this, e.what(), MsgIcon::Exclamation);
        return true;
    }
    const db::RecordsetRef products =
        db::MakeRef(SelectorCategoryProducts(app.dbCatalog, nav_.CurrentCategory(), vessels));
    nav_.ShowSelectorResults(products);

    if (found) {
        nav_.SetCategoryProducts(products);
        if (ProductSelectWindow* selector = ports.tools.selector) {
            SetSelectorBackground(app, nav_.ServicePartsMode(), selector);
            selector->SetTitle(nav_.CurrentCategory());
            // The selector is handed the current category itself, as it stands when the page shows.
            browser().Later([this, selector] {
                PositionSubForm(*selector);
                selector->ShowPage(nav_.CurrentCategory(), *this);
            });
        }
        return true;
    }

    p.cancel = true;
    if (!nav_.CurrentCategory().empty()) {
        TellAfterPass(*this, "No " + nav_.CurrentCategory() + " found.", MsgIcon::Information);
    } else {
        browser().Navigate(CDLocURL(app) + "/www/" + "page2f.html");
    }
    return true;
}

bool frmMain::KindTProducts(Pass& p) {
    p.cancel = true;
    if (ports.builders) ports.builders->CreateFrameTemp(DetailPageNumber);
    return true;
}

bool frmMain::KindGlossary(Pass& p) {
    p.cancel = true;
    if (ports.builders) ports.builders->CreateGlossaryFrame();
    return true;
}

bool frmMain::KindAddProj(Pass& p) {
    p.cancel = true;
    p.keepAddTo = true;
    p.keepProjectFolder = true;
    nav_.SetAddToProjectItem(TextAfterKey(p.page, kAddToProjectPhrase));
    browser().Navigate(CDLocURL(app) + "/www/ProjectFolderAdd.html");
    nav_.KeepNextPlaceholder();
    return true;
}

bool frmMain::KindViewProj(Pass& p) {
    p.cancel = true;
    browser().Navigate(CDLocURL(app) + "/www/ProjectFolderView.html");
    return true;
}

bool frmMain::KindProjectFolderAdd(Pass& p) {
    p.keepAddTo = true;
    if (nav_.TakeSkippedPlaceholder()) {
        // The window has handed over to an accessories page: the placeholder
        // is passed over like a step Back, which goes on into the next pass.
        browser().GoBack();
        return true;
    }
    if (nav_.SelectedColorCode().empty()) {
        p.cancel = true;
        TellAfterPass(*this, "Please select a color for this product before adding it to the project folder.",
                      MsgIcon::Information, "Pick A Color");
        return true;
    }
    if (AddToProjectFolderWindow* window = ports.tools.addToProject)
        ShowAfterPass(*this, window, nav_.AddToProjectItem(), nav_.SelectedColorCode());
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

}  // namespace varnel
