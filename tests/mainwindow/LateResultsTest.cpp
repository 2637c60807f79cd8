// What comes of a page still being made off the window's thread when the user goes elsewhere
// first: the main window with its real page builders and selector on the demo catalogue, every
// job held by the test. A click starts the work, the user moves on (the toolbar's Search), then
// the work is let go: the page the user went to stays, and nothing of the late one is shown.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Databases.h"
#include "tests/fakes/HeadlessMainWindow.h"
#include "tests/support/TempDir.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

// The folder the window's pages go to, made before the window.
struct InstallFolder {
    TempDir install;
};

// The main window as the program puts it together, headless, on the demo catalogue, every job
// held by the test, and what a job posts waiting for its end as in the window's event loop.
class LateResultsTest : public ::testing::Test, protected InstallFolder, public HeadlessMainWindow<HeldJobs> {
protected:
    LateResultsTest() : HeadlessMainWindow(VARNEL_DEMO_DATA_DIR, install.path()) {
        jobs.postsWait = true;
        // The catalogue opened: its texts begin to be read (the first job).
        pages->CatalogueChanged();
        Home();
    }
    ~LateResultsTest() override { app.work.Closing(); }

    // A click on a link of the page on show (the catalogue's pages address their links to the
    // data folder), and what it led to.
    void Click(const std::string& name) { HeadlessMainWindow::Click(name, true); }

    void Home() {
        form->lblToolBar_Click(1);
        browser.AfterHandler();
    }
    // The user goes elsewhere: the toolbar's Search.
    void ToSearchPage() {
        form->lblToolBar_Click(2);
        browser.AfterHandler();
    }
    bool OnSearchPage() const { return browser.LocationURL() == Www("Page2a_frame.html"); }
    // The jobs started from `from` on: each work, then each completion, then what they asked of
    // the browser.
    void WorkFrom(std::size_t from) {
        for (std::size_t i = from; i < jobs.held.size(); ++i) jobs.Work(i);
    }
    void FinishFrom(std::size_t from) {
        for (std::size_t i = from; i < jobs.held.size(); ++i) jobs.Finish(i);
        browser.AfterHandler();
    }
    // The install folder's generated pages whose names begin with `prefix`.
    std::vector<std::string> PagesNamed(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(install.path()))
            if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path().filename().string());
        return found;
    }
    std::size_t KeptFiles(const std::string& kind) const {
        std::size_t n = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(KeptIndexFolder(app), ec))
            n += e.path().filename().string().rfind(kind + "-", 0) == 0;
        return n;
    }

};

// What the user waits for, and the pages it would write.
enum class Late { KeywordPage, SearchDuringTheReading, SelectorFirstBuild, AvailableOptions };
// When the user moves on: before the work has run, or once it has (its completion waiting).
enum class Moment { BeforeTheWork, WithTheCompletionWaiting };

struct LateCase {
    const char* name;
    Late late;
    const char* pages;  // the names of the pages it writes begin so
    Moment moment;
};

void PrintTo(const LateCase& c, std::ostream* os) { *os << c.name; }

class LateResultTest : public LateResultsTest, public ::testing::WithParamInterface<LateCase> {
protected:
    // The click that starts the work the user then waits for; answers the first job of it.
    std::size_t StartTheWork() {
        switch (GetParam().late) {
            case Late::KeywordPage: Click("Z8KEY 5006"); break;
            case Late::SearchDuringTheReading: Click("DKEY children's wall-mount"); break;
            case Late::SelectorFirstBuild: Click("PKEY LAVATORIES"); break;
            case Late::AvailableOptions: {
                // The group's page first, its cells found and kept.
                Click("Z8KEY 5006");
                WorkFrom(1);
                FinishFrom(1);
                long largest = 0;
                const std::string options = LargestOptionsLink(largest);
                EXPECT_FALSE(options.empty()) << "the group's page has no Available Options";
                const std::size_t first = jobs.held.size();
                Click(options);
                return first;
            }
        }
        return 1;
    }
};

TEST_P(LateResultTest, TheUsersLaterPageStaysAndNothingOfTheLateOneShows) {
    const LateCase& c = GetParam();
    const std::vector<std::string> before = PagesNamed(c.pages);
    const std::size_t first = StartTheWork();
    ASSERT_GT(jobs.held.size(), first) << "the click started no work";
    EXPECT_TRUE(machine.cursor.waiting) << "the hourglass while the page is made";
    if (c.moment == Moment::WithTheCompletionWaiting) WorkFrom(first);

    ToSearchPage();
    EXPECT_TRUE(OnSearchPage());
    EXPECT_FALSE(machine.cursor.waiting) << "the hourglass goes with the move";
    WorkFrom(first);
    FinishFrom(first);

    EXPECT_TRUE(OnSearchPage()) << browser.LocationURL();
    EXPECT_EQ(PagesNamed(c.pages), before) << "a page of the late result was written";
    EXPECT_FALSE(machine.cursor.waiting);
    EXPECT_THAT(dialogs.shown, IsEmpty());
    EXPECT_FALSE(selector->IsVisible());
    EXPECT_THAT(selectorView.rows, IsEmpty()) << "the selector shows no rows of the late build";
    if (c.moment == Moment::BeforeTheWork) {
        // Dropped before it began: it kept nothing either.
        if (c.late == Late::KeywordPage) {
            EXPECT_EQ(KeptFiles("cells"), 0u);
        }
        if (c.late == Late::SelectorFirstBuild) {
            EXPECT_EQ(KeptFiles("selector"), 0u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Late, LateResultTest,
    ::testing::Values(
        LateCase{"KeywordPageBeforeItsWork", Late::KeywordPage, "keywordtemp", Moment::BeforeTheWork},
        LateCase{"KeywordPageWithItsCompletionWaiting", Late::KeywordPage, "keywordtemp",
                 Moment::WithTheCompletionWaiting},
        LateCase{"SearchBeforeItsWork", Late::SearchDuringTheReading, "SearchByDesc", Moment::BeforeTheWork},
        LateCase{"SearchWithItsCompletionWaiting", Late::SearchDuringTheReading, "SearchByDesc",
                 Moment::WithTheCompletionWaiting},
        LateCase{"SelectorBeforeItsBuild", Late::SelectorFirstBuild, "thumbnailtemp", Moment::BeforeTheWork},
        LateCase{"SelectorWithItsCompletionWaiting", Late::SelectorFirstBuild, "thumbnailtemp",
                 Moment::WithTheCompletionWaiting},
        LateCase{"AvailableOptionsBeforeItsWork", Late::AvailableOptions, "simTemp", Moment::BeforeTheWork},
        LateCase{"AvailableOptionsWithItsCompletionWaiting", Late::AvailableOptions, "simTemp",
                 Moment::WithTheCompletionWaiting}),
    [](const auto& info) { return std::string(info.param.name); });

// Each way the user moves on, as the window meets it: a page's work started before it is
// dropped (its completion never runs, its hourglass goes at once); a work that is no page's
// lasts until the window closes. Print takes the user nowhere.
enum class Move { Link, ToolbarSearch, Home, Back, ToolWindow, PartsAndService, NewCatalogue, Closing, Print };

struct MoveCase {
    const char* name;
    Move move;
    BackgroundWork::Lasts lasts;
    bool completes;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveTest : public LateResultsTest, public ::testing::WithParamInterface<MoveCase> {
protected:
    // What comes before the work: a page with one before it, so that Back has a step to take;
    // for an update's new catalogue, the update begun.
    void Before(Move move) {
        Click("Page2a_frame.html");
        browser.AfterHandler();
        ASSERT_TRUE(browser.CanGoBack());
        if (move == Move::NewCatalogue) {
            Click("IKEY");
            browser.AfterHandler();
            ASSERT_TRUE(prices.catalogueInstalled) << "no price update began";
        }
    }
    void MoveOn(Move move) {
        switch (move) {
            case Move::Link: Click("Page2a_frame.html"); break;
            case Move::ToolbarSearch: form->lblToolBar_Click(2); break;
            case Move::Home: form->lblToolBar_Click(1); break;
            case Move::Back: form->lblToolBar_Click(0); break;
            case Move::ToolWindow: form->lblToolBar_Click(3); break;
            case Move::PartsAndService: form->lblToolBar_Click(6); break;
            case Move::NewCatalogue: prices.catalogueInstalled(); break;  // the user stays on the page
            case Move::Closing: form->EndProgram(); break;
            case Move::Print: form->lblToolBar_Click(4); break;
        }
        browser.AfterHandler();
    }
};

TEST_P(MoveTest, AWorkStartedBeforeTheMoveCompletesOnlyWhenItLastsBeyondIt) {
    const MoveCase& c = GetParam();
    Before(c.move);
    const std::size_t first = jobs.held.size();
    int completed = 0;
    BackgroundWork::Work work =
        app.work.StartWork({c.lasts, true}, [](BackgroundWork::Worker&) {}, [&completed] { ++completed; });
    ASSERT_EQ(jobs.held.size(), first + 1);
    EXPECT_TRUE(machine.cursor.waiting);

    MoveOn(c.move);
    EXPECT_EQ(work.Running(), c.completes) << "dropped at the move";
    jobs.Work(first);
    jobs.Finish(first);
    EXPECT_EQ(completed, c.completes ? 1 : 0);
    EXPECT_FALSE(work.Running());
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MoveTest,
    ::testing::Values(
        MoveCase{"ALinkOfThePage", Move::Link, BackgroundWork::Lasts::UntilMovedOn, false},
        MoveCase{"TheToolbarsSearch", Move::ToolbarSearch, BackgroundWork::Lasts::UntilMovedOn, false},
        MoveCase{"TheToolbarsHome", Move::Home, BackgroundWork::Lasts::UntilMovedOn, false},
        MoveCase{"Back", Move::Back, BackgroundWork::Lasts::UntilMovedOn, false},
        MoveCase{"AToolWindow", Move::ToolWindow, BackgroundWork::Lasts::UntilMovedOn, false},
        MoveCase{"TheServicePartsCatalogue", Move::PartsAndService, BackgroundWork::Lasts::UntilMovedOn, false},
        MoveCase{"AnUpdatesNewCatalogue", Move::NewCatalogue, BackgroundWork::Lasts::UntilMovedOn, false},
        MoveCase{"TheWindowsClosing", Move::Closing, BackgroundWork::Lasts::UntilMovedOn, false},
        MoveCase{"PrintIsNoMove", Move::Print, BackgroundWork::Lasts::UntilMovedOn, true},
        MoveCase{"NoPagesWorkOutlastsALink", Move::Link, BackgroundWork::Lasts::UntilClosing, true},
        MoveCase{"NoPagesWorkOutlastsACatalogueSwitch", Move::PartsAndService, BackgroundWork::Lasts::UntilClosing,
                 true},
        MoveCase{"NoPagesWorkEndsWithTheWindow", Move::Closing, BackgroundWork::Lasts::UntilClosing, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a move the same clicks end on their pages: the late page is the user's own.
TEST_F(LateResultsTest, WithoutAMoveThePagesCome) {
    Click("Z8KEY 5006");
    WorkFrom(1);
    FinishFrom(1);
    EXPECT_THAT(browser.LocationURL(), ::testing::HasSubstr("/keywordtemp"));
    long largest = 0;
    const std::string options = LargestOptionsLink(largest);
    ASSERT_FALSE(options.empty());
    const std::size_t listed = jobs.held.size();
    Click(options);
    WorkFrom(listed);
    FinishFrom(listed);
    EXPECT_THAT(browser.LocationURL(), ::testing::HasSubstr("/simTemp"));

    Home();
    const std::size_t searched = jobs.held.size();
    Click("DKEY children's wall-mount");
    WorkFrom(searched);
    FinishFrom(searched);
    EXPECT_THAT(browser.LocationURL(), ::testing::HasSubstr("/SearchByDesc"));

    Home();
    const std::size_t built = jobs.held.size();
    Click("PKEY LAVATORIES");
    EXPECT_TRUE(selector->IsVisible());
    WorkFrom(built);
    FinishFrom(built);
    EXPECT_THAT(selectorView.rows, ::testing::Not(IsEmpty()));
    EXPECT_FALSE(machine.cursor.waiting);
    EXPECT_THAT(dialogs.shown, IsEmpty());
}

// The category shown last, opened again once its kept index is gone (a new catalogue version):
// its tile makes the category ready and the selector's page follows, one click. The build the
// tile started goes on through the page's own pass, and is the only one.
TEST_F(LateResultsTest, TheSelectorsPageGoesOnWithTheBuildItsTileStarted) {
    Click("PKEY LAVATORIES");
    WorkFrom(1);
    FinishFrom(1);
    ASSERT_THAT(selectorView.rows, ::testing::Not(IsEmpty()));
    Home();
    ASSERT_EQ(KeptFiles("selector"), 1u);
    for (const auto& e : fs::directory_iterator(KeptIndexFolder(app))) fs::remove(e.path());

    const std::size_t built = jobs.held.size();
    Click("PKEY LAVATORIES");
    EXPECT_TRUE(selector->IsVisible());
    ASSERT_EQ(jobs.held.size(), built + 1) << "one build of the category";
    EXPECT_FALSE(jobs.held[built]->cancelled) << "the selector's page dropped the build";
    WorkFrom(built);
    FinishFrom(built);
    EXPECT_THAT(selectorView.rows, ::testing::Not(IsEmpty()));
    EXPECT_EQ(KeptFiles("selector"), 1u);
    EXPECT_FALSE(machine.cursor.waiting);
    EXPECT_THAT(dialogs.shown, IsEmpty());
}

}  // namespace
}  // namespace varnel
