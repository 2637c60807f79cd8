// The dispatcher, driven through a Chromium-like browser: every key and page
// kind of the dispatch table, the mode switch, Back over the placeholders and
// the exit link.
#include <filesystem>

#include "contracts/LinkProtocol.h"
#include "tests/mainwindow/MainWindowFixture.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fixture for the dispatcher tests. SetUp loads the main window first and then clears the builder
// calls, browser passes and dialogs. Loading already reaches the home page, so clearing afterwards
// leaves each test's expectations with only what its own clicks cause.
class DispatcherTest : public MainWindowTest {
protected:
    void SetUp() override {
        Load();
        builders.calls.clear();
        browser.ClearPasses();
        dialogs.shown.clear();
    }
    // Reads the newest recorded pass without checking for one, so a test must cause at least one
    // pass before calling it.
    const FakeBrowser::PassRecord& LastPass() const { return browser.passes.back(); }
};

// ---------------------------------------------------------------- load

TEST_F(DispatcherTest, LoadShowsTheHomePageInTheCatalogueMode) {
    // After Load the browser sits on the catalogue home page and start-up has finished. The
    // remaining checks cover the window chrome, the start-up sound and the three databases opened
    // at load.
    EXPECT_EQ(browser.LocationURL(), Www("page2f.html"));
    EXPECT_FALSE(nav.ServicePartsMode());
    EXPECT_FALSE(app.StartingUp);
    EXPECT_EQ(chrome.windowText, "Varnel Company CD");
    EXPECT_EQ(chrome.window, (Rect{320, 272, 640, 480}));
    EXPECT_EQ(chrome.animatedPage, "file://" + data.path() + "/www/aniFrame.html");
    EXPECT_EQ(chrome.stoppedPage, "file://" + data.path() + "/www/aniFrameStopped.html");
    // Tooltip 0 belongs to the Back button, the one Toolbar(0) presses in later tests. Button 5
    // starts hidden in catalogue mode and becomes visible in Parts & Service.
    EXPECT_EQ(chrome.toolTips[0], "Click to go back one page");
    EXPECT_EQ(chrome.toolTips[5], "Click to view or add to your personal list of parts");
    EXPECT_FALSE(chrome.buttonVisible[5]);
    EXPECT_THAT(machine.sound.played, ElementsAre(data.path() + "/sounds/startup.wav"));
    EXPECT_EQ(app.dbCatalog.path(), data.path() + "/VarnelCD.dta");
    EXPECT_TRUE(app.dbProjectFolder.isOpen());
    EXPECT_TRUE(app.dbPrices.isOpen());
}

// Has no SetUp of its own, so each test can arrange files in the install folder before calling
// Load itself.
class LoadTest : public MainWindowTest {};

// A generated page left by an earlier run (thumbnailtemp prefix) is deleted at load, while an
// unrelated file in the same folder stays.
TEST_F(LoadTest, PagesOfAnEarlierRunAreRemovedAtLoad) {
    install.write("thumbnailtemp4.html");
    install.write("keep.html");
    Load();
    EXPECT_FALSE(fs::exists(install.path() + "/thumbnailtemp4.html"));
    EXPECT_TRUE(fs::exists(install.path() + "/keep.html"));
}

// Without this database the program quits once after showing at least one dialog. No navigation
// pass is recorded, so the home page is never reached.
TEST_F(LoadTest, WithoutTheProjectFolderDatabaseTheProgramEnds) {
    fs::remove(install.path() + "/VarnelProjFolder.dta");
    Load();
    EXPECT_EQ(chrome.quits, 1);
    EXPECT_FALSE(dialogs.shown.empty());
    EXPECT_THAT(browser.passes, IsEmpty());
}

// ---------------------------------------------------------------- keys that end the pass

struct BuilderCase {
    std::string link;
    // The one builder call expected, recorded by the fake as the call name with its argument in
    // brackets.
    std::string call;
};

class EndingKeyTest : public DispatcherTest, public ::testing::WithParamInterface<BuilderCase> {};

TEST_P(EndingKeyTest, CancelsRunsItsBuilderAndEndsThePass) {
    // A tool window on show stays: these keys end before the tail.
    link.PositionSubForm(selector);
    selector.Show("shown");
    selector.background.clear();
    nav.BeginBack();
    const int entries = static_cast<int>(browser.history().size());
    // A false return means the dispatcher cancelled the navigation. Back was begun just before so
    // the test can show that an ending key clears the going-back flag.
    EXPECT_FALSE(ClickInFrame(GetParam().link));
    EXPECT_THAT(builders.calls, ElementsAre(GetParam().call));
    EXPECT_FALSE(nav.GoingBack());
    EXPECT_TRUE(selector.IsVisible());
    // The history size taken before the click proves that the cancelled link added no entry.
    EXPECT_EQ(static_cast<int>(browser.history().size()), entries);
    EXPECT_TRUE(selector.background.empty());  // no empty kind ran
}

// Each argument is the link with a /www/ prefix. The OKEY builder alone also gets a trailing "|":
// "OKEY 1234,16!!!LAVATORIES^^^" arrives as "/www/OKEY 1234,16!!!LAVATORIES^^^|".
INSTANTIATE_TEST_SUITE_P(
    Keys, EndingKeyTest,
    ::testing::Values(
        BuilderCase{"BKEY Towel Bars", "CreateBathAccessGroupThumbnails(/www/BKEY Towel Bars)"},
        BuilderCase{"CFDKEY 1234 #%DG=Alba", "CreateCFDThumbnails(/www/CFDKEY 1234 #%DG=Alba)"},
        BuilderCase{"FVKEY 2201", "CreateFablewoodThumbnails(/www/FVKEY 2201)"},
        BuilderCase{"FBWDKEY Fablewood Bath", "CreateFablewoodGroupThumbnails(/www/FBWDKEY Fablewood Bath)"},
        BuilderCase{"DKEY oval bowl:White", "CreateSearchByDesc(/www/DKEY oval bowl:White)"},
        BuilderCase{"FKEY 5010", "CreateFaucetFamilyThumbs(/www/FKEY 5010)"},
        BuilderCase{"F1KEY 5010", "CreateFaucetFamily(/www/F1KEY 5010)"},
        BuilderCase{"Z8KEY 3001", "CreateKeyWordThumbnails(/www/Z8KEY 3001)"},
        BuilderCase{"LKEY bowl.jpg  ##bowl.jpg||##Alba||", "CreateSimilarList(/www/LKEY bowl.jpg  ##bowl.jpg||##Alba||)"},
        BuilderCase{"NKEY bowl.jpg,NOTPRODSEL", "CreateSimilarList(/www/NKEY bowl.jpg,NOTPRODSEL)"},
        BuilderCase{"OKEY 1234,16!!!LAVATORIES^^^", "CreateRelationshipThumbnails(/www/OKEY 1234,16!!!LAVATORIES^^^|)"},
        BuilderCase{"OXXKEY 1234", "CreateOtherPatterns(/www/OXXKEY 1234)"},
        BuilderCase{"TKEY 0300-01", "CreateTechDocs(/www/TKEY 0300-01)"}));

// Opening the frame page sp_page1.html puts the window in Parts & Service mode, where DKEY goes to
// the spec-sheet variant of the search. The "|" in the typed text reaches the builder unchanged.
TEST_F(DispatcherTest, DescriptionSearchInPartsAndServiceUsesTheSpecSheets) {
    ClickInFrame("sp_page1.html");  // a frame page of Parts & Service
    builders.calls.clear();
    ClickInFrame("DKEY valve|seat washer");
    EXPECT_THAT(builders.calls, ElementsAre("CreateSearchByDescWithSpecSheets(/www/DKEY valve|seat washer)"));
}

// ---------------------------------------------------------------- a page that comes later

// A description search or keyword page answered after its pass (the catalogue's texts or the
// group's cells found in the background) hands its change to the completion the pass gave it.
TEST_F(DispatcherTest, APageThatComesAfterItsPassHandsItsChangeToTheCompletion) {
    // Both keys have builders that can answer after their pass, through the completion stored in
    // builders.later.
    for (const char* link : {"DKEY oval bowl", "Z8KEY 3001"}) {
        SCOPED_TRACE(link);
        ClickInFrame(link);
        // The category is set after the click, so the later answer must overwrite state changed
        // after the pass, not only before it.
        nav.SetCurrentCategory("BEFORE");
        const db::ConstRecordsetRef found = db::MakeRef(db::Recordset({"ITEM_NUMBER"}, {{db::Value("0300")}}));
        builders.later(PageShown{{.results = found, .category = "LATER"}});
        EXPECT_EQ(nav.ThumbnailRecordset(), found);
        EXPECT_EQ(nav.CurrentCategory(), "LATER");
    }
}

// ---------------------------------------------------------------- a builder's answer

class BuilderChangeTest : public DispatcherTest, public ::testing::WithParamInterface<BuilderCase> {};

// What a key's builder answers it changed is the navigation state when the pass has ended,
// whatever the dispatcher set before calling it.
TEST_P(BuilderChangeTest, TheDispatcherAppliesWhatTheBuilderAnswers) {
    // builders.change is what the fake builder answers it changed. Every field differs from the
    // state set next, so each check proves the answer was applied.
    const db::ConstRecordsetRef found = db::MakeRef(db::Recordset({"ITEM_NUMBER"}, {{db::Value("0300")}}));
    builders.change = {.results = found, .entered = {"Entered"}, .category = "ANSWERED", .color = "C9"};
    nav.SetCurrentCategory("BEFORE");
    nav.ChooseColor("W");
    ClickInFrame(GetParam().link);
    // Contains rather than ElementsAre, because the GKEY and SKEY cases also record
    // CreateFrameTemp before ShowDetailPage.
    EXPECT_THAT(builders.calls, ::testing::Contains(GetParam().call));
    EXPECT_EQ(nav.ThumbnailRecordset(), found);
    // The answer's entered list puts "Entered" on the category trail as its newest entry.
    EXPECT_EQ(nav.Categories().Newest(), "Entered");
    EXPECT_EQ(nav.CurrentCategory(), "ANSWERED");
    EXPECT_EQ(nav.SelectedColorCode(), "C9");
}

// GKEY reaches ShowDetailPage with a lowercase /www/ prefix, SKEY with /WWW/. Both get ",0"
// appended, the detail page number then in use.
INSTANTIATE_TEST_SUITE_P(
    Keys, BuilderChangeTest,
    ::testing::Values(
        BuilderCase{"BKEY Towel Bars", "CreateBathAccessGroupThumbnails(/www/BKEY Towel Bars)"},
        BuilderCase{"DKEY oval bowl:White", "CreateSearchByDesc(/www/DKEY oval bowl:White)"},
        BuilderCase{"FKEY 5010", "CreateFaucetFamilyThumbs(/www/FKEY 5010)"},
        BuilderCase{"Z8KEY 3001", "CreateKeyWordThumbnails(/www/Z8KEY 3001)"},
        BuilderCase{"LKEY bowl.jpg  ##bowl.jpg||##Alba||", "CreateSimilarList(/www/LKEY bowl.jpg  ##bowl.jpg||##Alba||)"},
        BuilderCase{"NKEY bowl.jpg,NOTPRODSEL", "CreateSimilarList(/www/NKEY bowl.jpg,NOTPRODSEL)"},
        BuilderCase{"OKEY 1234,16", "CreateRelationshipThumbnails(/www/OKEY 1234,16|)"},
        BuilderCase{"MKEY 0300", "CreateSearchByModNum(/www/MKEY 0300)"},
        BuilderCase{"GKEY 0300-01", "ShowDetailPage(/www/GKEY 0300-01,0)"},
        BuilderCase{"SKEY 0300-01", "ShowDetailPage(/WWW/SKEY 0300-01,0)"},
        BuilderCase{"ZKEY ALBA SUITE", "CreateSuiteCollectionThumbnails(/www/ZKEY ALBA SUITE)"}));

TEST_F(DispatcherTest, AFolderNamedLikeAKeyChangesNothing) {
    // The key word is found after the folder's address: the builder receives
    // the link alone.
    ClickInFrame("OXXKEY 88");
    EXPECT_THAT(builders.calls, ElementsAre("CreateOtherPatterns(/www/OXXKEY 88)"));
}

// ---------------------------------------------------------------- the detail page

TEST_F(DispatcherTest, ProductLinkBuildsTheDetailPageAndItsFramesPassQuietly) {
    // A colour is chosen first so the test can show that opening a detail page clears it.
    nav.ChooseColor("W");
    link.PositionSubForm(addToProject);
    addToProject.Show("shown");
    EXPECT_FALSE(Click(Www("SKEY 0300-01")));
    // The frame template is built before the detail page, both with number 0. The number then
    // advances to 1, as checked next.
    EXPECT_THAT(builders.calls, ElementsAre("CreateFrameTemp(0)", "ShowDetailPage(/WWW/SKEY 0300-01,0)"));
    EXPECT_EQ(nav.SelectedColorCode(), "");
    EXPECT_EQ(f.dispatcher().DetailPageNumber(), 1);
    // The frame page and its two frames: three passes of the empty kind,
    // which leave the tool windows alone.
    EXPECT_THAT(browser.addresses(), ElementsAre(Www("SKEY 0300-01"), Hd("frameTemp0.html"), Hd("topTemp0.html"),
                                                 Hd("botTemp0.html")));
    EXPECT_EQ(browser.LocationURL(), Hd("frameTemp0.html"));
    EXPECT_TRUE(addToProject.IsVisible());
}

// Even when no product is found, the number is used up: the next GKEY builds CreateFrameTemp(1).
// builders.calls[2] is that call, since the first click recorded two.
TEST_F(DispatcherTest, ADetailPageNotFoundStillUsesUpItsNumber) {
    builders.detailFound = false;
    ClickInFrame("GKEY 99999");
    EXPECT_THAT(builders.calls, ElementsAre("CreateFrameTemp(0)", "ShowDetailPage(/www/GKEY 99999,0)"));
    EXPECT_EQ(f.dispatcher().DetailPageNumber(), 1);
    ClickInFrame("GKEY 1");
    EXPECT_EQ(builders.calls[2], "CreateFrameTemp(1)");
}

// In a group category a product link first tries the group. Here one is found, so no detail page
// is built and the number stays 0.
TEST_F(DispatcherTest, ProductLinkInAGroupCategoryShowsTheGroupFirst) {
    nav.SetCurrentCategory("SUITES & COLLECTIONS");
    builders.groupFound = true;
    ClickInFrame("SKEY ALBA");
    EXPECT_THAT(builders.calls, ElementsAre("CreateGroupThumbnails(/www/SKEY ALBA)"));
    EXPECT_EQ(f.dispatcher().DetailPageNumber(), 0);
    // An empty group falls back to the detail page.
    builders.calls.clear();
    // With no group found, the same link falls through to the detail page and records all three
    // calls in order.
    builders.groupFound = false;
    ClickInFrame("SKEY ALBA");
    EXPECT_THAT(builders.calls, ElementsAre("CreateGroupThumbnails(/www/SKEY ALBA)", "CreateFrameTemp(0)",
                                            "ShowDetailPage(/WWW/SKEY ALBA,0)"));
}

// One outcome of the model search. It holds the builder's answer, the calls expected after
// CreateSearchByModNum, and the detail page number expected afterwards.
struct ModelCase {
    PageShown answer;
    std::vector<std::string> calls;
    int detailNumber;
};

class ModelSearchTest : public DispatcherTest, public ::testing::WithParamInterface<ModelCase> {};

// Every outcome cancels the pass, clears the current category to "" and clears the going-back flag
// begun before the click.
TEST_P(ModelSearchTest, HasThreeOutcomes) {
    nav.SetCurrentCategory("LAVATORIES");
    nav.ChooseColor("W");
    nav.BeginBack();
    builders.modNum = GetParam().answer;
    EXPECT_FALSE(ClickInFrame("MKEY 0300"));
    std::vector<std::string> expected{"CreateSearchByModNum(/www/MKEY 0300)"};
    // The expected list always starts with the search call and then appends the case's own calls.
    expected.insert(expected.end(), GetParam().calls.begin(), GetParam().calls.end());
    EXPECT_EQ(builders.calls, expected);
    EXPECT_EQ(nav.CurrentCategory(), "");
    EXPECT_EQ(f.dispatcher().DetailPageNumber(), GetParam().detailNumber);
    EXPECT_FALSE(nav.GoingBack());
}

// With the Product outcome, product "0300" becomes the detail address "SKEY 0300" with no /www/
// prefix. It is built as page 0, and the number moves on to 1.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ModelSearchTest,
    ::testing::Values(ModelCase{{.outcome = PageShown::Outcome::Nothing}, {}, 0},  // no match
                      ModelCase{{.outcome = PageShown::Outcome::Page}, {}, 0},     // a result page
                      ModelCase{{.outcome = PageShown::Outcome::Product, .product = "0300"},
                                {"CreateFrameTemp(0)", "ShowDetailPage(SKEY 0300,0)"}, 1}));

TEST_F(DispatcherTest, TypedTextIsNeverTakenForAPageName) {
    // A model number typed as "PickList.html" shows a result page, not the
    // pick list; words ending in "Exit" search, they do not end the program.
    builders.modNum = {.outcome = PageShown::Outcome::Page};
    // An empty pick list log shows the pick list window was never opened.
    ClickInFrame("MKEY PickList.html");
    EXPECT_THAT(pickList.log, IsEmpty());
    // No message and no quit show that the word "Exit" inside typed text is not the exit link.
    ClickInFrame("DKEY Emergency Exit");
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_EQ(chrome.quits, 0);
    // A page name in search text does not switch the mode either way. The mode stays in the
    // catalogue here and stays in Parts & Service after sp_page1.html.
    ClickInFrame("DKEY page2.html");
    EXPECT_FALSE(nav.ServicePartsMode());
    ClickInFrame("sp_page1.html");
    ClickInFrame("DKEY page2.html");
    EXPECT_TRUE(nav.ServicePartsMode());
}

// ---------------------------------------------------------------- keys that go on with the page kind

TEST_F(DispatcherTest, ColourLinkRecordsTheColour) {
    // Everything after the key word and its space becomes the colour code, spaces and "&"
    // included. The link itself is cancelled.
    EXPECT_FALSE(ClickInFrame("CKEY W&B 01"));
    EXPECT_EQ(nav.SelectedColorCode(), "W&B 01");
    // A bare key clears the colour to an empty code.
    ClickInFrame("CKEY");
    EXPECT_EQ(nav.SelectedColorCode(), "");
}

// Each of these keys cancels its link, clears the going-back flag begun before it and ends by
// setting the selector background.
TEST_F(DispatcherTest, KindKeysEndWithTheEmptyKind) {
    for (const std::string link : {"CKEY 11", "SCKEY Faucets", "VKEY 1234", "ZKEY ALBA SUITE"}) {
        nav.BeginBack();
        selector.background.clear();
        EXPECT_FALSE(ClickInFrame(link)) << link;
        EXPECT_FALSE(nav.GoingBack()) << link;
        EXPECT_FALSE(selector.background.empty()) << link;  // SetSelectorBackground ran
    }
    // Only three calls are listed because CKEY runs no builder. SCKEY goes to the group builder.
    EXPECT_THAT(builders.calls, ElementsAre("CreateGroupThumbnails(/www/SCKEY Faucets)",
                                            "CreateVariationsList(/www/VKEY 1234)",
                                            "CreateSuiteCollectionThumbnails(/www/ZKEY ALBA SUITE)"));
}

// The price update is counted exactly once, and the fake browser's laterDuringPass counter stays
// at zero while the pass is open.
TEST_F(DispatcherTest, PriceUpdateRunsAfterThePass) {
    EXPECT_FALSE(ClickInFrame("IKEY"));
    EXPECT_EQ(prices.updates, 1);
    EXPECT_EQ(browser.laterDuringPass, 0);
}

// ---------------------------------------------------------------- the selector

TEST_F(DispatcherTest, CatalogueSelectorLinkOpensTheSelectorOverItsPlaceholder) {
    // A selector link lands the browser on the selector page. It sets the category as current, as
    // the last selector category and as the newest trail entry.
    ClickInFrame("PKEY LAVATORIES");
    EXPECT_EQ(browser.LocationURL(), Www("ProductSelector.html"));
    EXPECT_EQ(nav.CurrentCategory(), "LAVATORIES");
    EXPECT_EQ(nav.LastSelectorCategory(), "LAVATORIES");
    EXPECT_THAT(selector.log, ElementsAre("Load", "ShowPage LAVATORIES"));
    EXPECT_EQ(selector.title, "LAVATORIES");
    EXPECT_EQ(selector.position, (Point{0, 29}));
    EXPECT_EQ(nav.Categories().Newest(), "LAVATORIES");
    ASSERT_TRUE(nav.SelectorRecordset());
    // The fixture's catalogue holds three LAVATORIES products. The base recordset is expected to
    // be the same reference as the selector's.
    EXPECT_EQ(nav.SelectorRecordset()->recordCount(), 3);
    EXPECT_EQ(nav.BaseRecordset(), nav.SelectorRecordset());
    EXPECT_EQ(selector.background, data.path() + "/www/images/z800_bkgrnlogolrg.jpg");
}

// What the selector's choices change later (its results, its results page's change) reaches the
// navigation state through the completion its showing was given; what its reset changes, the
// dispatcher applies where it asks for the reset.
TEST_F(DispatcherTest, TheSelectorHandsItsChangesToTheMainWindow) {
    ClickInFrame("PKEY LAVATORIES");
    const db::ConstRecordsetRef chosen = db::MakeRef(db::Recordset({"ITEM_NUMBER"}, {{db::Value("0300")}}));
    // selector.changed is the completion given when the selector was shown. Calling it later with
    // new selector results replaces the selector recordset.
    selector.changed(PageShown{{.category = "LAVATORIES", .selectorResults = chosen}});
    EXPECT_EQ(nav.SelectorRecordset(), chosen);

    const db::ConstRecordsetRef cleared = db::MakeRef(db::Recordset({"ITEM_NUMBER"}, {{db::Value("0301")}}));
    // selector.cleared is what the selector's reset answers. Going home and clicking the same
    // category again asks for that reset (see the next test).
    selector.cleared = {.selectorResults = cleared};
    Toolbar(1);  // home
    // The selector set is emptied so the final check can only pass if the reset's answer was
    // applied.
    nav.ShowSelectorResults(nullptr);
    browser.dispatcher = [this](std::string& address, bool& cancel) {
        // The selector page's own pass is left out: its products would take the cleared set's place.
        if (address.find("ProductSelector.html") == std::string::npos)
            cancel = f.dispatcher().varnelBrowser_BeforeNavigate2(address) == NavigationDecision::Cancel;
    };
    ClickInFrame("PKEY LAVATORIES");
    EXPECT_THAT(selector.log, ::testing::Contains("ClearChoices"));
    EXPECT_EQ(nav.SelectorRecordset(), cleared);
}

// A new category shows its page without a reset. The same category again clears the choices before
// showing it.
TEST_F(DispatcherTest, TheSameCategoryAgainResetsTheSelectorFirst) {
    ClickInFrame("PKEY LAVATORIES");
    Toolbar(1);  // home
    selector.log.clear();
    ClickInFrame("PKEY KITCHEN SINKS");
    EXPECT_THAT(selector.log, ElementsAre("ShowPage KITCHEN SINKS"));
    Toolbar(1);
    selector.log.clear();
    ClickInFrame("PKEY KITCHEN SINKS");
    EXPECT_THAT(selector.log, ElementsAre("ClearChoices", "ShowPage KITCHEN SINKS"));
    // Two entries, LAVATORIES and KITCHEN SINKS: the repeated KITCHEN SINKS added none.
    EXPECT_EQ(nav.Categories().ListCount(), 2);  // recorded once per change
    // An unloaded selector is loaded before it is reset.
    Toolbar(1);
    // After Unload the selector is loaded again before ClearChoices and ShowPage.
    selector.Unload();
    selector.log.clear();
    ClickInFrame("PKEY KITCHEN SINKS");
    EXPECT_THAT(selector.log, ElementsAre("Load", "ClearChoices", "ShowPage KITCHEN SINKS"));
}

// A category with no products shows an information message and cancels the pass. The browser stays
// home and the selector never shows a page.
TEST_F(DispatcherTest, ACategoryWithoutProductsIsRefused) {
    ClickInFrame("PKEY GARDEN HOSES");
    EXPECT_EQ(browser.LocationURL(), Www("page2f.html"));
    EXPECT_THAT(Messages(), ElementsAre("No GARDEN HOSES found."));
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(dialogs.shown[0].title, "Varnel CD");
    EXPECT_TRUE(LastPass().cancelled);
    EXPECT_THAT(selector.log, ::testing::Not(::testing::Contains(::testing::StartsWith("ShowPage"))));
}

// An empty category gives no message. After the link's own pass at index 0, the selector page's
// pass is cancelled and the next pass goes to the home page.
TEST_F(DispatcherTest, AnEmptyCategorySendsTheBrowserHome) {
    ClickInFrame("PKEY ");
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_EQ(browser.passes[1].address, Www("ProductSelector.html"));
    EXPECT_TRUE(browser.passes[1].cancelled);
    EXPECT_EQ(browser.passes[2].address, Www("page2f.html"));
}

TEST_F(DispatcherTest, PartsAndServiceSelectorStartsAfreshAndKnowsVessels) {
    ClickInFrame("sp_page1.html");
    // The selector is loaded beforehand: a Parts & Service selector link unloads it and loads it
    // again, so it starts afresh.
    selector.Load();
    ClickInFrame("SP_PKEY VESSELS");
    EXPECT_EQ(selector.unloads, 1);
    // VESSELS is shown as the LAVATORIES category with the vessels flag set, on the Parts &
    // Service selector page.
    EXPECT_THAT(selector.log, ElementsAre("Load", "Unload", "Load", "ClearChoices", "ShowPage LAVATORIES"));
    EXPECT_EQ(nav.CurrentCategory(), "LAVATORIES");
    EXPECT_TRUE(nav.VesselsSelected());
    EXPECT_TRUE(nav.ServicePartsMode());
    EXPECT_EQ(browser.LocationURL(), Www("sp_ProductSelector.html"));
    // The vessels: two, less the decorated one that is left out.
    EXPECT_EQ(nav.SelectorRecordset()->recordCount(), 1);
    EXPECT_EQ(selector.background, data.path() + "/www/images/SP_bkgrnLogosm.jpg");
    Toolbar(6);
    ClickInFrame("SP_PKEY LAVATORIES");
    EXPECT_FALSE(nav.VesselsSelected());
    // Choosing LAVATORIES itself clears the vessels flag and brings back all three records.
    EXPECT_EQ(nav.SelectorRecordset()->recordCount(), 3);
}

// The bottom frame's Back link returns from the product to the selector. The category is restored
// and the trail keeps its one entry.
TEST_F(DispatcherTest, BackToTheSelectorStepsTheTrailBack) {
    ClickInFrame("PKEY LAVATORIES");
    Click(Www("SKEY 0300-01"));  // a product from its results
    ClickInFrame("KEY GOBACK");  // the bottom frame's Back link
    EXPECT_EQ(browser.LocationURL(), Www("ProductSelector.html"));
    EXPECT_EQ(nav.CurrentCategory(), "LAVATORIES");
    EXPECT_EQ(nav.Categories().ListCount(), 1);
    // A later page put its own entry on the trail: coming Back takes the
    // selector to that entry and off the trail.
    selector.Hide();
    Click(Www("SKEY 0300-01"));
    // Trail before Back: LAVATORIES, then KITCHEN SINKS. Back makes KITCHEN SINKS current and
    // takes it off the trail, leaving LAVATORIES newest with a count of 1.
    nav.EnterCategory("KITCHEN SINKS");
    selector.log.clear();
    Toolbar(0);
    EXPECT_EQ(browser.LocationURL(), Www("ProductSelector.html"));
    EXPECT_EQ(nav.CurrentCategory(), "KITCHEN SINKS");
    EXPECT_EQ(nav.Categories().Newest(), "LAVATORIES");
    EXPECT_EQ(nav.Categories().ListCount(), 1);
    EXPECT_THAT(selector.log, ElementsAre("ShowPage KITCHEN SINKS"));
    EXPECT_FALSE(nav.GoingBack());
}

// Back to the selector with an empty trail goes to the home page instead and clears the current
// category.
TEST_F(DispatcherTest, BackToTheSelectorWithAnEmptyTrailGoesHome) {
    ClickInFrame("PKEY LAVATORIES");
    Click(Www("SKEY 0300-01"));
    while (nav.Categories().ListCount() > 0) nav.LeaveNewestCategory();
    nav.SetCurrentCategory("LAVATORIES");
    Toolbar(0);
    EXPECT_EQ(browser.LocationURL(), Www("page2f.html"));
    EXPECT_EQ(nav.CurrentCategory(), "");
}

// ---------------------------------------------------------------- page kinds

TEST_F(DispatcherTest, GoBackLinkIsCancelledAndStepsBack) {
    Click(Www("Literature.html"));
    Click(Www("NewSelector.html"));
    builders.calls.clear();
    // The Back link is cancelled and the browser steps back.
    EXPECT_FALSE(Click(Www("KEY GOBACK")));
    EXPECT_EQ(browser.LocationURL(), Www("Literature.html"));
    // Three entries remain: home, Literature and NewSelector. The cancelled link added none, and
    // the last pass was the back step.
    EXPECT_EQ(browser.history().size(), 3u);  // no entry for the link
    EXPECT_EQ(browser.passes.back().kind, FakeBrowser::Kind::BackForward);
    EXPECT_FALSE(nav.GoingBack());  // the step Back cleared it
}

TEST_F(DispatcherTest, FramePageTemplateAndGlossaryPagesAreBuilt) {
    // The GKEY click uses detail number 0, so the next number is 1.
    ClickInFrame("GKEY 0300");  // the next detail page is the second
    builders.calls.clear();
    EXPECT_FALSE(Click(Www("TProducts.html")));
    EXPECT_FALSE(ClickInFrame("GlossaryFrame.htm"));
    EXPECT_FALSE(ClickInFrame("SP_TechTerms.html"));
    // TProducts builds the frame template with number 1 but does not advance the number, which
    // stays 1. Both glossary pages rebuild the glossary frame.
    EXPECT_THAT(builders.calls, ElementsAre("CreateFrameTemp(1)", "CreateGlossaryFrame()", "CreateGlossaryFrame()"));
    EXPECT_EQ(f.dispatcher().DetailPageNumber(), 1);
}

TEST_F(DispatcherTest, LookupBuildsTheGlossaryOnlyWhenItIsMissing) {
    // The first lookup finds no glosTemp.html, so the glossary is built before the definitions.
    // Once the file exists, only the definitions are built.
    EXPECT_FALSE(ClickInFrame("LOOKUP b"));
    install.write("glosTemp.html");
    EXPECT_FALSE(ClickInFrame("LOOKUP%20c"));
    // The text after the key word is passed as written: "%20c" is not decoded.
    EXPECT_THAT(builders.calls, ElementsAre("CreateGlossaryFrame()", "CreateDefinitions(b)", "CreateDefinitions(%20c)"));
}

TEST_F(DispatcherTest, FeatureNotAvailable) {
    // INFO NA cancels its link and shows one information message.
    EXPECT_FALSE(ClickInFrame("INFO NA"));
    ASSERT_THAT(Messages(), ElementsAre("Feature not yet implemented"));
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
}

TEST_F(DispatcherTest, PdfLinksNeedAReader) {
    data.write("www/pdfs/0300-01.PDF", "%PDF-1.4");
    pdf.reader = data.write("viewer", "#!");
    // With a reader set, the PDF link is allowed. Toolbar(0) then steps back before the reader is
    // removed.
    EXPECT_TRUE(Click(Www("pdfs/0300-01.PDF")));
    Toolbar(0);
    pdf.reader.clear();
    // Without a reader a lowercase .pdf link is cancelled with a message. Both letter cases reach
    // the same PDF handling.
    EXPECT_FALSE(Click(Www("pdfs/0300-01.pdf")));
    EXPECT_THAT(Messages(),
                ElementsAre("Adobe Acrobat is required to view this document. Acrobat could not be found on your "
                            "computer."));
    EXPECT_EQ(dialogs.shown[0].title, "Adobe Acrobat not installed");
}

// The page clicked, the expected return of Click, and which of the three tool windows should still
// be visible after the tail has run.
struct KeepCase {
    std::string page;
    bool allowed;
    bool selectorVisible, addVisible, folderVisible;
};

class KeptWindowsTest : public DispatcherTest, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(KeptWindowsTest, TheTailHidesWhatThePageDoesNotKeep) {
    // A colour and a category are set so that KEY ADDPROJ has a colour and opens its window rather
    // than asking for one.
    nav.ChooseColor("N/A");
    nav.SetCurrentCategory("LAVATORIES");
    for (ToolWindow* w : std::initializer_list<ToolWindow*>{&selector, &addToProject, &projectFolder, &pickList}) {
        w->Load();
    }
    selector.Show("s");
    addToProject.Show("a");
    projectFolder.Show("p");
    pickList.Show("l");
    // Ending Back first makes sure no going-back flag changes what the tail does.
    nav.EndBack();
    EXPECT_EQ(Click(Www(GetParam().page)), GetParam().allowed);
    EXPECT_EQ(selector.IsVisible(), GetParam().selectorVisible);
    EXPECT_EQ(addToProject.IsVisible(), GetParam().addVisible);
    EXPECT_EQ(projectFolder.IsVisible(), GetParam().folderVisible);
    EXPECT_TRUE(pickList.IsVisible());  // out of the tail's reach
    EXPECT_EQ(selector.unloads + addToProject.unloads + projectFolder.unloads, 0);  // hidden, not unloaded
}

// An ordinary page runs no tail. The placeholder and selector pages each keep only their own
// window; the cancelled kinds hide all three unless their action opens one afterwards.
INSTANTIATE_TEST_SUITE_P(
    Pages, KeptWindowsTest,
    ::testing::Values(KeepCase{"page2.html", true, true, true, true},              // an ordinary page: no tail
                      KeepCase{"NewSelector.html", true, false, false, false},
                      KeepCase{"ProjectFolderView.html", true, false, false, true},
                      KeepCase{"PickList.html", true, false, false, false},
                      KeepCase{"INFO NA", false, false, false, false},
                      KeepCase{"GlossaryFrame.htm", false, false, false, false},
                      KeepCase{"TProducts.html", false, false, false, false},
                      KeepCase{"LOOKUP a", false, false, false, false},
                      KeepCase{"KEY VIEWPROJ", false, false, false, true},     // the project folder opens after
                      KeepCase{"KEY ADDPROJ 1234", false, false, true, false},  // the add-to-project window opens
                      KeepCase{"ProjectFolderAdd.html", true, false, true, false},
                      KeepCase{"ProductSelector.html", true, true, false, false}));

TEST_F(DispatcherTest, LiteratureOfPartsAndServiceHasItsOwnPage) {
    // In catalogue mode the Literature page is allowed as it is.
    EXPECT_TRUE(Click(Www("Literature.html")));  // the catalogue's
    ClickInFrame("sp_page1.html");
    // Back is begun before the Parts & Service click so the test can show the flag is handed
    // through the redirect and cleared on arrival.
    nav.BeginBack();
    browser.ClearPasses();
    // In Parts & Service the link is cancelled and the browser goes to sp_literature.html instead,
    // recording two passes.
    EXPECT_FALSE(Click(Www("Literature.html")));
    EXPECT_EQ(browser.LocationURL(), Www("sp_literature.html"));
    EXPECT_THAT(browser.addresses(), ElementsAre(Www("Literature.html"), Www("sp_literature.html")));
    EXPECT_FALSE(nav.GoingBack());  // handed on, then cleared by the page it led to
}

// ---------------------------------------------------------------- the project folder and add-to-project

TEST_F(DispatcherTest, AddToProjectShowsTheWindowForTheProductInItsColour) {
    Click(Www("SKEY 0300-01"));
    ClickInFrame("CKEY 01");
    // The skip flag is set before the request to show that a fresh add-to-project request clears
    // it.
    nav.SkipNextPlaceholder();
    EXPECT_FALSE(ClickInFrame("KEY ADDPROJ 0300-01"));
    EXPECT_EQ(nav.AddToProjectItem(), "0300-01");
    EXPECT_FALSE(nav.SkipsNextPlaceholder());
    EXPECT_EQ(browser.LocationURL(), Www("ProjectFolderAdd.html"));
    // The window gets the item and the colour chosen by CKEY 01, separated by a space.
    EXPECT_THAT(addToProject.log, ElementsAre("Load", "ShowPage 0300-01 01"));
    EXPECT_EQ(addToProject.position, (Point{0, 29}));
}

// A cleared colour keeps the browser on the detail frame page. A message asks for a colour and the
// window is never loaded.
TEST_F(DispatcherTest, AddToProjectWithoutAColourAsksForOne) {
    Click(Www("SKEY 0300-01"));
    ClickInFrame("CKEY");
    ClickInFrame("KEY ADDPROJ 0300-01");
    EXPECT_EQ(browser.LocationURL(), Hd("frameTemp0.html"));
    ASSERT_THAT(Messages(), ElementsAre("Please select a color for this product before adding it to the project folder."));
    EXPECT_EQ(dialogs.shown[0].title, "Pick A Color");
    EXPECT_THAT(addToProject.log, IsEmpty());
}

TEST_F(DispatcherTest, ViewProjectOpensTheFolderInThePassOfItsPlaceholder) {
    // The folder is loaded and shown while the browser is on its placeholder page. laterDuringPass
    // stays at zero.
    ClickInFrame("KEY VIEWPROJ");
    EXPECT_EQ(browser.LocationURL(), Www("ProjectFolderView.html"));
    EXPECT_THAT(projectFolder.log, ElementsAre("Load", "ShowPage"));
    EXPECT_EQ(browser.laterDuringPass, 0);
}

// ---------------------------------------------------------------- Back over the placeholders

TEST_F(DispatcherTest, TheAddToProjectWindowsHandOverSkipsItsPlaceholder) {
    Click(Www("SKEY 0300-01"));
    ClickInFrame("CKEY 01");
    ClickInFrame("KEY ADDPROJ 0300-01");
    // The window opens an accessories page and hands it over through the
    // completion its showing was given.
    std::string accessories = "/www/OKEY 0300-01,16";
    // The fake browser moves to the accessories page, and its completion is called with the
    // relationship builder's answer. AfterHandler then finishes the pass.
    browser.Navigate(Hd("relTemp1.html"));
    addToProject.accessoriesShown(builders.CreateRelationshipThumbnails(accessories, ""));
    browser.AfterHandler();
    ASSERT_TRUE(addToProject.IsVisible());
    addToProject.log.clear();

    // Back closes the window, whose cancel steps Back onto the placeholder:
    // that is passed over, and the detail page is reached.
    Toolbar(0);
    EXPECT_EQ(browser.LocationURL(), Hd("frameTemp0.html"));
    EXPECT_THAT(addToProject.log, ElementsAre("CancelAddToProject", "Hide"));
    EXPECT_FALSE(nav.SkipsNextPlaceholder());
    EXPECT_FALSE(nav.GoingBack());
    // The placeholder still appears among the addresses: Back passed through it rather than
    // avoiding it.
    EXPECT_THAT(browser.addresses(), ::testing::Contains(Www("ProjectFolderAdd.html")));
}

// The skip flag set just before does not stop the request from reaching its placeholder and
// showing the window.
TEST_F(DispatcherTest, AFreshAddToProjectRequestIsNeverSkipped) {
    Click(Www("SKEY 0300-01"));
    ClickInFrame("CKEY 01");
    nav.SkipNextPlaceholder();
    ClickInFrame("KEY ADDPROJ 0300-01");
    EXPECT_EQ(browser.LocationURL(), Www("ProjectFolderAdd.html"));
    EXPECT_TRUE(addToProject.IsVisible());
}

// Run once for each placeholder page: the add-to-project page and the pick list.
class PlaceholderBackTest : public DispatcherTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(PlaceholderBackTest, ToolbarBackSkipsThePlaceholderAndSelectsTheSetOfThePageReached) {
    // thumbnailtemp1 -> placeholder -> another page; Back lands on the
    // thumbnail page with its own set current again.
    install.write("thumbnailtemp1.html");
    // Each thumbnail page caches its own one-row set ("one" and "two"), so the check after Back
    // can tell which set is current.
    link.pages().CachePageRecordset(db::MakeRef(db::Recordset({"T"}, {{"one"}})), "thumbnailtemp1.html");
    Click(Hd("thumbnailtemp1.html"));
    Click(Www(GetParam()));
    link.pages().CachePageRecordset(db::MakeRef(db::Recordset({"T"}, {{"two"}})), "thumbnailtemp2.html");
    Click(Hd("thumbnailtemp2.html"));
    addToProject.Hide();
    pickList.Hide();
    projectFolder.Hide();
    // The log sizes are kept so Back can be shown not to reopen either window while passing the
    // placeholder.
    const auto addShown = addToProject.log.size();
    const auto pickShown = pickList.log.size();

    Toolbar(0);
    EXPECT_EQ(browser.LocationURL(), Hd("thumbnailtemp1.html"));
    EXPECT_EQ(link.pages().CurrentPageRecordset()->row(0)[0].text(), "one");
    EXPECT_FALSE(nav.GoingBack());
    EXPECT_EQ(addToProject.log.size(), addShown);
    EXPECT_EQ(pickList.log.size(), pickShown);
    // The page left by Back cached a set: it is deleted.
    EXPECT_FALSE(fs::exists(install.path() + "/thumbnailtemp2.html"));
}

INSTANTIATE_TEST_SUITE_P(Placeholders, PlaceholderBackTest,
                         ::testing::Values("ProjectFolderAdd.html", "PickList.html"));

// Back from NewSelector skips the outside home page and lands on Literature.
TEST_F(DispatcherTest, BackOverThePartnersHomePage) {
    Click(Www("Literature.html"));
    Click("http://www.varnel.example/");
    Click(Www("NewSelector.html"));
    Toolbar(0);
    EXPECT_EQ(browser.LocationURL(), Www("Literature.html"));
}

// Back onto the folder's placeholder shows the hidden folder again.
TEST_F(DispatcherTest, BackToTheProjectFolderPlaceholderOpensTheFolderAgain) {
    ClickInFrame("KEY VIEWPROJ");
    projectFolder.Hide();
    Click(Www("NewSelector.html"));
    Toolbar(0);
    EXPECT_EQ(browser.LocationURL(), Www("ProjectFolderView.html"));
    EXPECT_TRUE(projectFolder.IsVisible());
}

// ---------------------------------------------------------------- outside addresses

TEST_F(DispatcherTest, OtherPlacesAreLetThroughUntouched) {
    // Addresses outside the data folder pass through even when they contain a key, end in Exit or
    // name a known page. They cause no builder call, message, pick list or mode change.
    for (const std::string& a : {std::string("http://www.varnel.example/SKEY 1"), std::string("http://x.example/Exit"),
                                std::string("file:///elsewhere/www/PickList.html"),
                                std::string("file:///elsewhere/www/page2.html")}) {
        EXPECT_TRUE(Click(a)) << a;
    }
    EXPECT_THAT(builders.calls, IsEmpty());
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_THAT(pickList.log, IsEmpty());
    EXPECT_FALSE(nav.ServicePartsMode());
}

// ---------------------------------------------------------------- catalogue mode

TEST_F(DispatcherTest, PartsAndServiceMainPageSwitchesModeDatabaseAndToolbar) {
    // The Parts & Service main page switches the mode, the catalogue database, the toolbar images,
    // two tooltips and button 5 together.
    Click(Www("SP_Page2f.html"));
    EXPECT_TRUE(nav.ServicePartsMode());
    EXPECT_EQ(app.dbCatalog.path(), data.path() + "/SPVarnelCD.dta");
    EXPECT_EQ(chrome.background, data.path() + "/www/images/toolbar_picklist ps.bmp");
    EXPECT_EQ(chrome.toolbar, data.path() + "/www/toolbarimages/rollovers/PS_wholeUP.bmp");
    EXPECT_EQ(chrome.toolTips[2], "Click to go to the Parts & Service main page");
    EXPECT_EQ(chrome.toolTips[3], "Click to search Parts & Service by model #, name, category or keyword");
    EXPECT_TRUE(chrome.buttonVisible[5]);
    // Back to the catalogue, through the frame of its main page, in any case.
    Click(Www("Page2.HTML"));
    // "Page2.HTML" in upper case still switches back here, unlike the page kinds, where letter
    // case counts.
    EXPECT_FALSE(nav.ServicePartsMode());
    EXPECT_EQ(app.dbCatalog.path(), data.path() + "/VarnelCD.dta");
    EXPECT_EQ(chrome.toolbar, data.path() + "/www/toolbarimages/rollovers/Z800_wholeUP.bmp");
    EXPECT_EQ(chrome.toolTips[2], "Click to search by model number, name or category");
    EXPECT_FALSE(chrome.buttonVisible[5]);
}

// The builders hear of every opening of a catalogue (at start-up, at each switch) and of its
// closing at the end, the catalogue database already as it is then: they start and stop what
// they read of it in the background.
TEST_F(DispatcherTest, TheBuildersHearOfEachCatalogueOpenedAndClosed) {
    // At least one change has already been counted, from start-up.
    EXPECT_GE(builders.catalogueChanges, 1);
    std::vector<std::string> seen;
    // Records the database path at the moment of each notice, or "closed" if it is not open.
    builders.onCatalogueChanged = [&] { seen.push_back(app.dbCatalog.isOpen() ? app.dbCatalog.path() : "closed"); };
    Click(Www("SP_Page2f.html"));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), data.path() + "/SPVarnelCD.dta");
    Click(Www("Page2.HTML"));
    EXPECT_EQ(seen.back(), data.path() + "/VarnelCD.dta");
    // Unloading the form closes the catalogue, and the last notice sees it closed.
    f.Form_Unload();
    EXPECT_EQ(seen.back(), "closed");
}

TEST_F(DispatcherTest, BothMarkersEndInPartsAndService) {
    // The address holds both markers, page2.html in its path and sp_page1.html in its query. Parts
    // & Service wins.
    Click(Www("page2.html?from=sp_page1.html"));
    EXPECT_TRUE(nav.ServicePartsMode());
}

// With the Parts & Service database missing, the mode still switches but the catalogue that was
// open stays open.
TEST_F(DispatcherTest, AFailedReopenKeepsTheCatalogueThatWasOpen) {
    fs::remove(data.path() + "/SPVarnelCD.dta");
    Click(Www("SP_Page2f.html"));
    EXPECT_TRUE(nav.ServicePartsMode());
    EXPECT_TRUE(app.dbCatalog.isOpen());
    EXPECT_EQ(app.dbCatalog.path(), data.path() + "/VarnelCD.dta");
    ASSERT_EQ(Messages().size(), 2u);  // the main page and its frame each tried
    EXPECT_THAT(Messages()[0], ::testing::StartsWith("File not found"));
}

// Returning home empties the list of generated pages and deletes the files on disk.
TEST_F(DispatcherTest, TheHomePageClearsTheGeneratedPages) {
    install.write("thumbnailtemp1.html");
    link.pages().CachePageRecordset(db::MakeRef(db::Recordset()), "thumbnailtemp1.html");
    Click(Hd("thumbnailtemp1.html"));
    Click(Www("page2f.html"));
    EXPECT_TRUE(link.pages().TempPages().empty());
    EXPECT_FALSE(fs::exists(install.path() + "/thumbnailtemp1.html"));
}

TEST_F(DispatcherTest, ColourViewsAreRecorded) {
    // The anchor is dropped and only the page name is recorded.
    Click(Www("ColorGuide.html#ViewColor"));
    EXPECT_THAT(link.pages().VisitedPages(), ElementsAre("ColorGuide.html"));
    // A jump inside the frame page numbered 3 records the top page with the same number,
    // topTemp3.html.
    f.dispatcher().VarnelBrowser_InPageJump(Hd("frameTemp3.html#ViewColor"));
    EXPECT_THAT(link.pages().VisitedPages(), ElementsAre("ColorGuide.html", "topTemp3.html"));
}

// ---------------------------------------------------------------- the exit link

TEST_F(DispatcherTest, ExitLinkNoKeepsEverything) {
    // Answering No cancels the link and leaves everything in place: no quit, the registered page
    // kept, the browser still home.
    install.write("thumbnailtemp1.html");
    link.pages().RegisterTempPage("thumbnailtemp1.html");
    dialogs.answers = {MsgAnswer::No};
    EXPECT_FALSE(ClickInFrame("Exit"));
    ASSERT_THAT(Messages(), ElementsAre("Are you sure you want to Exit?"));
    EXPECT_EQ(dialogs.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::None);
    EXPECT_EQ(dialogs.shown[0].title, "Varnel CD");
    EXPECT_EQ(chrome.quits, 0);
    EXPECT_TRUE(fs::exists(install.path() + "/thumbnailtemp1.html"));
    EXPECT_EQ(browser.LocationURL(), Www("page2f.html"));
    EXPECT_EQ(browser.laterDuringPass, 0);
}

// Answering Yes deletes both kinds of registered pages, closes the catalogue and quits once.
TEST_F(DispatcherTest, ExitLinkYesDeletesThePagesAndEnds) {
    install.write("thumbnailtemp1.html");
    install.write("defs.html");
    link.pages().RegisterTempPage("thumbnailtemp1.html");
    link.pages().RegisterFixedTempPage("defs.html");
    dialogs.answers = {MsgAnswer::Yes};
    ClickInFrame("Exit");
    EXPECT_EQ(chrome.quits, 1);
    EXPECT_FALSE(fs::exists(install.path() + "/thumbnailtemp1.html"));
    EXPECT_FALSE(fs::exists(install.path() + "/defs.html"));
    EXPECT_FALSE(app.dbCatalog.isOpen());
}

// ---------------------------------------------------------------- the classification

struct KindCase {
    std::string address;
    // Whether the window is in Parts & Service mode when the address is classified.
    bool servicePartsMode;
    // The expected kind; an empty string means none of the special kinds applies.
    std::string kind;
};

// No window fixture, since GetNavigationKind is static and needs only the address and the mode
// flag.
class NavigationKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(NavigationKindTest, FirstTestThatHoldsGivesTheKind) {
    EXPECT_EQ(Dispatcher::GetNavigationKind(GetParam().address, GetParam().servicePartsMode), GetParam().kind);
}

// Both selector pages give "ProductSelector", and either letter case of pdf gives ".PDF".
// Literature is redirected only in Parts & Service, and SP_Literature itself gives "" there.
INSTANTIATE_TEST_SUITE_P(
    Addresses, NavigationKindTest,
    ::testing::Values(KindCase{"/www/KEY GOBACK", false, "KEY GOBACK"},
                      KindCase{"/www/ProductSelector.html", false, "ProductSelector"},
                      KindCase{"/www/sp_ProductSelector.html", true, "ProductSelector"},
                      KindCase{"/www/TProducts.html", false, "TProducts.html"},
                      KindCase{"/www/GlossaryFrame.htm", false, "GlossaryFrame.htm"},
                      KindCase{"/www/KEY ADDPROJ 1234", false, "KEY ADDPROJ"},
                      KindCase{"/www/KEY VIEWPROJ", false, "KEY VIEWPROJ"},
                      KindCase{"/www/ProjectFolderAdd.html", false, "ProjectFolderAdd.html"},
                      KindCase{"/www/NewSelector.html", false, "NewSelector.html"},
                      KindCase{"/www/ProjectFolderView.html", false, "ProjectFolderView.html"},
                      KindCase{"/www/PickList.html", false, "PickList.html"},
                      KindCase{"/www/SP_Literature.html", true, ""},  // never loops back to itself
                      KindCase{"/www/Literature.html", true, "Literature.html"},
                      KindCase{"/www/LITERATURE.HTML", true, "Literature.html"},
                      KindCase{"/www/Literature.html", false, ""},
                      KindCase{"/www/SP_TechTerms.html", false, "TechTerms.html"},
                      KindCase{"/www/LOOKUP a", false, "LOOKUP"},
                      KindCase{"/www/INFO NA", false, "INFO NA"},
                      KindCase{"/www/pdfs/a.pdf", false, ".PDF"},
                      KindCase{"/www/pdfs/a.PDF", false, ".PDF"},
                      KindCase{"/www/page2.html", false, ""},
                      KindCase{"/www/pickList.html", false, ""}));  // letter case counts

}  // namespace
}  // namespace varnel
