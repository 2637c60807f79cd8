// The dispatcher: one pass over every navigation of the main browser.
#include "mainwindow/Dispatcher.h"

#include <string_view>
#include <utility>

#include "app/Acrobat.h"
#include "app/App.h"
#include "app/Databases.h"
#include "contracts/LinkHelpers.h"
#include "contracts/LinkProtocol.h"
#include "contracts/MainWindowLink.h"
#include "contracts/PriceUpdate.h"
#include "rules/ItemTypes.h"
#include "toolbox/Text.h"

namespace varnel {

// The state of one pass.
struct Dispatcher::Pass {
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
    // The step Back as this pass meets it (begun on the page, ended with the
    // pass); null until the pass reaches it.
    Navigation::Pass* back = nullptr;
    // The tool windows this page keeps; the tail hides the others.
    bool keepSelector = false;
    bool keepAddTo = false;
    bool keepProjectFolder = false;

    NavigationDecision Decision() const { return cancel ? NavigationDecision::Cancel : NavigationDecision::Proceed; }
};

struct Dispatcher::KeyRow {
    std::string_view key;
    // A page builder, given the address inside the folder, whose answer the
    // pass applies, and what follows it (`then`); or, without a builder, a
    // step of the dispatcher's own, which answers what follows itself.
    PageShown (PageBuilders::*build)(const std::string&);
    Then then;
    Then (Dispatcher::*action)(Pass&);
};

// The keys of the link protocol and what each does, compared exactly with
// the key word of the address.
const Dispatcher::KeyRow Dispatcher::kKeyTable[] = {
    {"BKEY", &PageBuilders::CreateBathAccessGroupThumbnails, Then::Ends, nullptr},
    {"CKEY", nullptr, Then::Kind, &Dispatcher::KeyCKEY},
    {"CFDKEY", &PageBuilders::CreateCFDThumbnails, Then::Ends, nullptr},
    {"FVKEY", &PageBuilders::CreateFablewoodThumbnails, Then::Ends, nullptr},
    {"FBWDKEY", &PageBuilders::CreateFablewoodGroupThumbnails, Then::Ends, nullptr},
    {"DKEY", nullptr, Then::Ends, &Dispatcher::KeyDKEY},
    {"FKEY", &PageBuilders::CreateFaucetFamilyThumbs, Then::Ends, nullptr},
    {"F1KEY", &PageBuilders::CreateFaucetFamily, Then::Ends, nullptr},
    {"GKEY", nullptr, Then::Ends, &Dispatcher::KeyGKEY},
    {"IKEY", nullptr, Then::Kind, &Dispatcher::KeyIKEY},
    {"Z8KEY", nullptr, Then::Ends, &Dispatcher::KeyZ8KEY},
    {"LKEY", nullptr, Then::Ends, &Dispatcher::KeySimilarList},
    {"MKEY", nullptr, Then::Ends, &Dispatcher::KeyMKEY},
    {"NKEY", nullptr, Then::Ends, &Dispatcher::KeySimilarList},
    {"OKEY", nullptr, Then::Ends, &Dispatcher::KeyOKEY},
    {"OXXKEY", &PageBuilders::CreateOtherPatterns, Then::Ends, nullptr},
    {"PKEY", nullptr, Then::Kind, &Dispatcher::KeyPKEY},
    {"SP_PKEY", nullptr, Then::Kind, &Dispatcher::KeySP_PKEY},
    {"SKEY", nullptr, Then::Kind, &Dispatcher::KeySKEY},
    {"SCKEY", nullptr, Then::Kind, &Dispatcher::KeySCKEY},
    {"TKEY", &PageBuilders::CreateTechDocs, Then::Ends, nullptr},
    {"VKEY", &PageBuilders::CreateVariationsList, Then::Kind, nullptr},
    {"ZKEY", &PageBuilders::CreateSuiteCollectionThumbnails, Then::Kind, nullptr},
};

struct Dispatcher::KindRow {
    std::string_view text;  // what the page part of the address holds
    Match match;
    // The kind's name: `text` itself when null.
    const char* kind;
    bool servicePartsOnly;  // the kind holds only in Parts & Service; else ""
    // What the kind does; it answers whether the tail runs.
    bool (Dispatcher::*action)(Pass&);

    std::string_view Name() const { return kind ? std::string_view(kind) : text; }
};

// The page kinds in their order: the first whose test holds gives the kind.
// No kind ("") runs KindEmpty.
const Dispatcher::KindRow Dispatcher::kKindTable[] = {
    {"KEY GOBACK", Match::Exact, nullptr, false, &Dispatcher::KindGoBack},
    {"ProductSelector", Match::Exact, nullptr, false, &Dispatcher::KindProductSelector},
    {"TProducts.html", Match::Exact, nullptr, false, &Dispatcher::KindTProducts},
    {"GlossaryFrame.htm", Match::Exact, nullptr, false, &Dispatcher::KindGlossary},
    {"KEY ADDPROJ", Match::Exact, nullptr, false, &Dispatcher::KindAddProj},
    {"KEY VIEWPROJ", Match::Exact, nullptr, false, &Dispatcher::KindViewProj},
    {"ProjectFolderAdd.html", Match::Exact, nullptr, false, &Dispatcher::KindProjectFolderAdd},
    {"NewSelector.html", Match::Exact, nullptr, false, &Dispatcher::KindNewSelector},
    {"ProjectFolderView.html", Match::Exact, nullptr, false, &Dispatcher::KindProjectFolderView},
    {"PickList.html", Match::Exact, nullptr, false, &Dispatcher::KindPickList},
    {"sp_literature.html", Match::LowerCased, "", false, &Dispatcher::KindEmpty},
    {"literature.html", Match::LowerCased, "Literature.html", true, &Dispatcher::KindLiterature},
    {"SP_TechTerms.html", Match::Exact, "TechTerms.html", false, &Dispatcher::KindGlossary},
    {"LOOKUP", Match::Exact, nullptr, false, &Dispatcher::KindLookup},
    {"INFO NA", Match::Exact, nullptr, false, &Dispatcher::KindInfoNA},
    {".PDF", Match::UpperCased, nullptr, false, &Dispatcher::KindPdf},
};

namespace {

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

Dispatcher::Dispatcher(App& app, Navigation& nav, PageBook& pages, PageBuilders& builders, const ToolWindows& tools,
                       Browser& browser, MainWindowLink& link, Window& window, PriceUpdate& prices, PdfService& pdf)
    : app_(app),
      nav_(nav),
      pages_(pages),
      builders_(builders),
      tools_(tools),
      browser_(browser),
      link_(link),
      window_(window),
      prices_(prices),
      pdf_(pdf) {}

void Dispatcher::TellAfterPass(std::string message, MsgIcon icon, std::string title) {
    browser_.Later([this, message = std::move(message), icon, title = std::move(title)] {
        app_.dialogs().MsgBox(message, MsgButtons::OK, icon, title);
    });
}

PageCompletion Dispatcher::Later() {
    return PageCompletion([this](PageShown shown) { Apply(shown); });
}

const Dispatcher::KindRow* Dispatcher::FindKind(const std::string& address, bool servicePartsMode) {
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

std::string Dispatcher::GetNavigationKind(const std::string& address, bool servicePartsMode) {
    const KindRow* row = FindKind(address, servicePartsMode);
    return row ? std::string(row->Name()) : std::string();
}

// ---------------------------------------------------------------- the pass

NavigationDecision Dispatcher::varnelBrowser_BeforeNavigate2(const std::string& address) { return RunPass(address); }

NavigationDecision Dispatcher::RunPass(const std::string& address) {
    // The user has moved on: a page, a search, a step Back or a tool window asked for. What was
    // still being made off the window's thread for the page left is dropped (app/BackgroundWork.h).
    // The page a key went on to is the same click (the selector's page after its category was
    // made ready): what the key started stays.
    const std::string goingOnTo = std::exchange(goingOnTo_, {});
    if (goingOnTo.empty() || address != goingOnTo) app_.work.MovedOn();
    const FolderAddress where = SplitFolderAddress(address, app_.settings.CDLocPath, app_.paths.InstallFolder());

    if (where.folder == FolderAddress::Folder::None) {
        // Another place (a web site): let through untouched. A step Back
        // passes over the partner's home page.
        const Navigation::Pass back(nav_, address, Navigation::Place::Elsewhere);
        switch (back.AtPage()) {
            case Navigation::BackAction::StepOn: browser_.GoBack(); break;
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
    if (!app_.StartingUp && Contains(p.page, "page2f.html")) pages_.ClearPageCaches();

    // 5, 6: a step Back passes over the placeholders of the add-to-project
    // window and the pick list (the browser goes there and on, one step
    // further, still going Back), and brings back the result set of the page
    // it arrives at. The step ends with the pass (when `back` goes), unless
    // the pass sent the browser back.
    Navigation::Pass back(nav_, p.page, Navigation::Place::Folder);
    p.back = &back;
    switch (back.AtPage()) {
        case Navigation::BackAction::StepOn: browser_.GoBack(); return p.Decision();
        case Navigation::BackAction::Arrive: pages_.SelectPageRecordset(p.page); break;
        case Navigation::BackAction::None: break;
    }

    // 7: the exit link asks, after the pass, whether to end the program.
    if (EndsWith(p.page, std::string("/") + std::string(kExitLink))) {
        p.cancel = true;
        browser_.Later([this] { window_.AskToExit(); });
    }

    // 8: a key runs its builder (its answer applied at once) or its step.
    if (key) {
        p.cancel = true;
        Then then = key->then;
        if (key->build)
            Apply((builders_.*key->build)(p.path));
        else
            then = (this->*key->action)(p);
        if (then == Then::Ends) return p.Decision();
    }

    // 9, 10: the page kind, and the tail.
    const KindRow* row = FindKind(p.page, nav_.ServicePartsMode());
    if ((this->*(row ? row->action : &Dispatcher::KindEmpty))(p)) Tail(p);
    return p.Decision();
}

void Dispatcher::VarnelBrowser_InPageJump(const std::string& address) {
    const FolderAddress where = SplitFolderAddress(address, app_.settings.CDLocPath, app_.paths.InstallFolder());
    if (where.folder == FolderAddress::Folder::None) return;
    const std::size_t view = where.path.find(kViewColorMark);
    if (view != std::string::npos) pages_.AddVisitedPage(where.path, view + 1);
}

void Dispatcher::Tail(Pass& p) { CloseSubForms(tools_, p.keepSelector, p.keepAddTo, p.keepProjectFolder, false); }

void CloseSubForms(const ToolWindows& tools, bool keepSelector, bool keepAddTo, bool keepProjectFolder, bool unload) {
    const std::pair<ToolWindow*, bool> windows[] = {
        {&tools.selector, keepSelector},
        {&tools.addToProject, keepAddTo},
        {&tools.projectFolder, keepProjectFolder},
    };
    for (const auto& [window, keep] : windows) {
        if (keep) continue;
        if (unload) {
            if (window->IsLoaded()) window->Unload();
        } else {
            window->Hide();
        }
    }
}

// ---------------------------------------------------------------- catalogue mode

void Dispatcher::SwitchToCatalogue() {
    nav_.SetServicePartsMode(false);
    ReopenCatalog("");
    window_.ShowToolbarOf(false);
}

void Dispatcher::SwitchToServiceParts() {
    nav_.SetServicePartsMode(true);
    ReopenCatalog(kServicePartsDbName);
    window_.ShowToolbarOf(true);
}

void Dispatcher::ReopenCatalog(const std::string& fileName) {
    // A catalogue switch (also one outside a pass: a price update's new catalogue).
    app_.work.MovedOn();
    if (ReopenDatabase(app_, app_.dbCatalog, fileName)) builders_.CatalogueChanged();
}

// ---------------------------------------------------------------- keys

void Dispatcher::DetailPage(const std::string& address) {
    Apply(builders_.CreateFrameTemp(detailPageNumber_));
    Apply(builders_.ShowDetailPage(address, detailPageNumber_));
    ++detailPageNumber_;
}

Dispatcher::Then Dispatcher::KeyCKEY(Pass& p) {
    nav_.ChooseColor(TextAfterKey(p.path, "CKEY"));
    return Then::Kind;
}

// The description search of the catalogue on show. The search keeps the
// hourglass up until it is answered, which may be after the pass (when the
// catalogue's texts are still being read): the pass ends at once, and the
// result page comes later as a navigation of its own, its change through the
// completion.
Dispatcher::Then Dispatcher::KeyDKEY(Pass& p) {
    Apply(nav_.ServicePartsMode() ? builders_.CreateSearchByDescWithSpecSheets(p.path, Later())
                                  : builders_.CreateSearchByDesc(p.path, Later()));
    return Then::Ends;
}

Dispatcher::Then Dispatcher::KeyGKEY(Pass& p) {
    DetailPage(p.path);
    return Then::Ends;
}

Dispatcher::Then Dispatcher::KeyIKEY(Pass&) {
    // A new catalogue database opens in place of the one in use.
    browser_.Later([this] {
        prices_.UpdatePrices({}, [this] { ReopenCatalog(nav_.ServicePartsMode() ? kServicePartsDbName : ""); });
    });
    return Then::Kind;
}

// The products that share one picture (LKEY, NKEY). Those of a keyword
// group's picture show later, as a navigation of their own, their change
// through the completion.
Dispatcher::Then Dispatcher::KeySimilarList(Pass& p) {
    Apply(builders_.CreateSimilarList(p.path, Later()));
    return Then::Ends;
}

Dispatcher::Then Dispatcher::KeyMKEY(Pass& p) {
    nav_.SetCurrentCategory("");
    const PageShown search = builders_.CreateSearchByModNum(p.path);
    Apply(search);
    switch (search.outcome) {
        case PageShown::Outcome::Page: return Then::Kind;
        case PageShown::Outcome::Product:
            nav_.ChooseColor("");
            DetailPage(UCase("SKEY " + search.product));
            return Then::Ends;
        case PageShown::Outcome::Nothing: return Then::Ends;
    }
    return Then::Ends;
}

Dispatcher::Then Dispatcher::KeyOKEY(Pass& p) {
    Apply(builders_.CreateRelationshipThumbnails(p.path, ""));
    return Then::Ends;
}

void Dispatcher::GoOnTo(const std::string& url) {
    goingOnTo_ = url;
    browser_.Navigate(url);
}

Dispatcher::Then Dispatcher::KeyPKEY(Pass& p) {
    nav_.SetCurrentCategory(TextAfterKey(p.path, "PKEY"));
    if (nav_.CurrentCategory() == nav_.LastSelectorCategory()) {
        ProductSelectWindow& selector = tools_.selector;
        if (!selector.IsLoaded()) selector.Load();
        nav_.Apply(selector.ClearChoices());
    }
    nav_.SetLastSelectorCategory(nav_.CurrentCategory());
    nav_.EndBack();
    nav_.SetServicePartsMode(false);
    window_.SetToolbarBackground(false);
    GoOnTo(CDLocURL(app_) + "/www/" + "ProductSelector.html");
    return Then::Kind;
}

Dispatcher::Then Dispatcher::KeySP_PKEY(Pass& p) {
    nav_.SetCurrentCategory(TextAfterKey(p.path, "SP_PKEY"));
    ProductSelectWindow& selector = tools_.selector;
    if (selector.IsLoaded()) selector.Unload();
    selector.Load();
    nav_.Apply(selector.ClearChoices());
    nav_.SetLastSelectorCategory(nav_.CurrentCategory());
    nav_.SetVesselsSelected(false);
    if (nav_.CurrentCategory() == kVesselsCategory) {
        nav_.SetCurrentCategory(std::string(kLavatoriesCategory));
        nav_.SetVesselsSelected(true);
    }
    nav_.EndBack();
    nav_.SetServicePartsMode(true);
    window_.SetToolbarBackground(true);
    GoOnTo(CDLocURL(app_) + "/www/" + "sp_ProductSelector.html");
    return Then::Kind;
}

Dispatcher::Then Dispatcher::KeySKEY(Pass& p) {
    std::string product = p.path;
    if (EqualsNoCase(GetItemType(nav_.CurrentCategory()), "Group")) {
        const PageShown group = builders_.CreateGroupThumbnails(p.path);
        Apply(group);
        if (group.outcome != PageShown::Outcome::Product) return Then::Kind;
        product = group.product;
    }
    nav_.ChooseColor("");
    DetailPage(UCase(product));
    return Then::Kind;
}

Dispatcher::Then Dispatcher::KeySCKEY(Pass& p) {
    Apply(builders_.CreateGroupThumbnails(p.path));
    return Then::Kind;
}

// The keyword page. A group whose cells are found in the background shows
// later, as a navigation of its own, its change through the completion.
Dispatcher::Then Dispatcher::KeyZ8KEY(Pass& p) {
    Apply(builders_.CreateKeyWordThumbnails(p.path, Later()));
    return Then::Ends;
}

// ---------------------------------------------------------------- page kinds

bool Dispatcher::KindEmpty(Pass&) {
    SetSelectorBackground(app_, nav_.ServicePartsMode(), tools_.selector);
    return false;
}

bool Dispatcher::KindGoBack(Pass& p) {
    // The link names no page: the browser stays and steps Back; the step goes
    // on into the pass of the entry it reaches.
    p.cancel = true;
    p.back->GoBackLink();
    browser_.GoBack();
    return true;
}

bool Dispatcher::KindProductSelector(Pass& p) {
    p.keepSelector = true;

    // The category trail: coming Back to the selector steps the trail back;
    // with the trail used up the catalogue goes home.
    if (!p.back->SelectorPage()) browser_.Navigate(CDLocURL(app_) + "/www/" + "page2f.html");

    // The category's products: whether it has one is found from its first; the set, read when
    // first used, is what the selector's page holds before any choice.
    const bool vessels = IsVesselsCase(nav_.ServicePartsMode(), nav_.VesselsSelected(), nav_.CurrentCategory());
    bool found = false;
    try {
        found = SelectorCategoryHasProducts(app_.dbCatalog, nav_.CurrentCategory(), vessels);
    } catch (const db::DbError& e) {
        p.cancel = true;
        TellAfterPass(e.what(), MsgIcon::Exclamation, kAppTitle);
        return true;
    }
    const db::RecordsetRef products =
        db::MakeRef(SelectorCategoryProducts(app_.dbCatalog, nav_.CurrentCategory(), vessels));
    nav_.ShowSelectorResults(products);

    if (found) {
        nav_.SetCategoryProducts(products);
        ProductSelectWindow& selector = tools_.selector;
        SetSelectorBackground(app_, nav_.ServicePartsMode(), selector);
        selector.SetTitle(nav_.CurrentCategory());
        // The selector is handed the current category itself, as it stands when the page shows;
        // what the user's choices change comes back through the completion.
        browser_.Later([this, &selector] {
            link_.PositionSubForm(selector);
            selector.ShowPage(nav_.CurrentCategory(), link_,
                              PageCompletion([this](PageShown shown) { Apply(shown); }));
        });
        return true;
    }

    p.cancel = true;
    if (!nav_.CurrentCategory().empty()) {
        TellAfterPass("No " + nav_.CurrentCategory() + " found.", MsgIcon::Information, kAppTitle);
    } else {
        browser_.Navigate(CDLocURL(app_) + "/www/" + "page2f.html");
    }
    return true;
}

bool Dispatcher::KindTProducts(Pass& p) {
    p.cancel = true;
    Apply(builders_.CreateFrameTemp(detailPageNumber_));
    return true;
}

bool Dispatcher::KindGlossary(Pass& p) {
    p.cancel = true;
    Apply(builders_.CreateGlossaryFrame());
    return true;
}

bool Dispatcher::KindAddProj(Pass& p) {
    p.cancel = true;
    p.keepAddTo = true;
    p.keepProjectFolder = true;
    nav_.SetAddToProjectItem(TextAfterKey(p.page, kAddToProjectPhrase));
    browser_.Navigate(CDLocURL(app_) + "/www/ProjectFolderAdd.html");
    nav_.KeepNextPlaceholder();
    return true;
}

bool Dispatcher::KindViewProj(Pass& p) {
    p.cancel = true;
    browser_.Navigate(CDLocURL(app_) + "/www/ProjectFolderView.html");
    return true;
}

bool Dispatcher::KindProjectFolderAdd(Pass& p) {
    p.keepAddTo = true;
    if (p.back->AddToProjectPlaceholder()) {
        // The window has handed over to an accessories page: the placeholder
        // is passed over like a step Back, which goes on into the next pass.
        browser_.GoBack();
        return true;
    }
    if (nav_.SelectedColorCode().empty()) {
        p.cancel = true;
        TellAfterPass("Please select a color for this product before adding it to the project folder.",
                      MsgIcon::Information, "Pick A Color");
        return true;
    }
    // The accessories page the window may open hands over its change, and
    // its placeholder is passed over at the next visit.
    browser_.Later([this, item = nav_.AddToProjectItem(), color = nav_.SelectedColorCode()] {
        link_.PositionSubForm(tools_.addToProject);
        tools_.addToProject.ShowPage(item, color, link_, PageCompletion([this](PageShown shown) {
                                         Apply(shown);
                                         nav_.SkipNextPlaceholder();
                                     }));
    });
    return true;
}

bool Dispatcher::KindNewSelector(Pass&) { return true; }

bool Dispatcher::KindProjectFolderView(Pass& p) {
    p.keepProjectFolder = true;
    browser_.Later([this] {
        link_.PositionSubForm(tools_.projectFolder);
        tools_.projectFolder.ShowPage(link_);
    });
    return true;
}

bool Dispatcher::KindPickList(Pass&) {
    browser_.Later([this] {
        link_.PositionSubForm(tools_.pickList);
        tools_.pickList.ShowPage(link_);
    });
    return true;
}

bool Dispatcher::KindLiterature(Pass& p) {
    p.cancel = true;
    browser_.Navigate(CDLocURL(app_) + "/www/sp_literature.html");
    return false;
}

bool Dispatcher::KindLookup(Pass& p) {
    p.cancel = true;
    const std::string glossary = WithoutTrailingSeparator(app_.paths.InstallFolder()) + "/glosTemp.html";
    if (!app_.FileExists(glossary)) Apply(builders_.CreateGlossaryFrame());
    Apply(builders_.CreateDefinitions(TextAfterKey(p.page, kLookupPhrase)));
    return true;
}

bool Dispatcher::KindInfoNA(Pass& p) {
    p.cancel = true;
    TellAfterPass("Feature not yet implemented", MsgIcon::Information, kAppTitle);
    return true;
}

bool Dispatcher::KindPdf(Pass& p) {
    if (CheckAcrobat(app_, &pdf_, true) != kReaderReady) {
        p.cancel = true;
        browser_.Later([this] { CheckAcrobat(app_, &pdf_); });
    }
    return true;
}

}  // namespace varnel
