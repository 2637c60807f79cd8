// The navigation state on its own: a step Back as a table of passes, the
// category trail at the selector, and what a builder's answer changes.
#include "contracts/Navigation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace varnel {
namespace {

using ::testing::ElementsAre;
using Action = Navigation::BackAction;
using Place = Navigation::Place;

// ---------------------------------------------------------------- a step Back, pass by pass

// The state between two passes: a step Back under way, the placeholder skip armed.
enum class State { Idle, Back, Armed, BackArmed };

// The page a pass is for, as the dispatcher tells it apart.
enum class Kind {
    Page,         // a page of the folders that only shows itself
    GoBackLink,   // "KEY GOBACK"
    AddToProject, // the add-to-project window's placeholder page
    Elsewhere,    // a web site
    PartnerHome,  // the partner's home page
};

struct BackCase {
    State before;
    Kind kind;
    bool placeholder;  // a page only holding a tool window's place
    Action atPage;     // what the pass does when it begins
    bool stepsBack;    // the page kind sends the browser back
    State after;
};

std::ostream& operator<<(std::ostream& os, const BackCase& c) {
    return os << "state " << static_cast<int>(c.before) << ", kind " << static_cast<int>(c.kind)
              << (c.placeholder ? ", placeholder" : "");
}

// The state as the catalogue reaches it: a step Back begun by the main window's Back
// (outside any pass), the skip armed by the add-to-project window.
Navigation InState(State s) {
    Navigation nav;
    if (s == State::Armed || s == State::BackArmed) nav.SkipNextPlaceholder();
    if (s == State::Back || s == State::BackArmed) nav.BeginBack();
    return nav;
}

State StateOf(const Navigation& nav) {
    if (nav.GoingBack()) return nav.SkipsNextPlaceholder() ? State::BackArmed : State::Back;
    return nav.SkipsNextPlaceholder() ? State::Armed : State::Idle;
}

std::string AddressOf(Kind kind, bool placeholder) {
    switch (kind) {
        case Kind::Page: return placeholder ? "/www/PickList.html" : "/www/thumbnailtemp3.html";
        case Kind::GoBackLink: return "/www/KEY GOBACK";
        case Kind::AddToProject: return "/www/ProjectFolderAdd.html";
        case Kind::Elsewhere: return "http://www.example.com/";
        case Kind::PartnerHome: return "http://www.varnel.example/";
    }
    return {};
}

// One pass as the dispatcher makes it: a Navigation::Pass on the page, the page kind's own
// step (which the Pass itself leaves out on a page passed over), and the end when it goes.
// Answers whether the page kind sent the browser back.
bool RunPass(Navigation& nav, const BackCase& c, Action& atPage) {
    const bool elsewhere = c.kind == Kind::Elsewhere || c.kind == Kind::PartnerHome;
    Navigation::Pass pass(nav, AddressOf(c.kind, c.placeholder), elsewhere ? Place::Elsewhere : Place::Folder);
    atPage = pass.AtPage();
    switch (c.kind) {
        case Kind::GoBackLink:
            pass.GoBackLink();
            return !pass.PassedOver();
        case Kind::AddToProject: return pass.AddToProjectPlaceholder();
        case Kind::Page:
        case Kind::Elsewhere:
        case Kind::PartnerHome: return false;
    }
    return false;
}

class BackTableTest : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackTableTest, APassDoesWhatTheTableSays) {
    const BackCase& c = GetParam();
    Navigation nav = InState(c.before);
    EXPECT_EQ(Navigation::IsPlaceholderPage(AddressOf(c.kind, c.placeholder)), c.placeholder);
    Action atPage = Action::None;
    EXPECT_EQ(RunPass(nav, c, atPage), c.stepsBack);
    EXPECT_EQ(atPage, c.atPage);
    EXPECT_EQ(StateOf(nav), c.after);
}

constexpr auto None = Action::None;
constexpr auto Arrive = Action::Arrive;
constexpr auto StepOn = Action::StepOn;

INSTANTIATE_TEST_SUITE_P(
    Passes, BackTableTest,
    ::testing::Values(
        // No step under way: pages show themselves; "KEY GOBACK" begins one.
        BackCase{State::Idle, Kind::Page, false, None, false, State::Idle},
        BackCase{State::Idle, Kind::Page, true, None, false, State::Idle},
        BackCase{State::Idle, Kind::AddToProject, true, None, false, State::Idle},
        BackCase{State::Idle, Kind::GoBackLink, false, None, true, State::Back},
        BackCase{State::Idle, Kind::Elsewhere, false, None, false, State::Idle},
        BackCase{State::Idle, Kind::PartnerHome, false, None, false, State::Idle},
        // A step under way arrives at a page, and passes over placeholders and the partner's
        // home page; a "KEY GOBACK" reached begins the next step.
        BackCase{State::Back, Kind::Page, false, Arrive, false, State::Idle},
        BackCase{State::Back, Kind::Page, true, StepOn, false, State::Back},
        BackCase{State::Back, Kind::AddToProject, true, StepOn, false, State::Back},
        BackCase{State::Back, Kind::GoBackLink, false, Arrive, true, State::Back},
        BackCase{State::Back, Kind::Elsewhere, false, Arrive, false, State::Idle},
        BackCase{State::Back, Kind::PartnerHome, false, StepOn, false, State::Back},
        // The skip armed: only the add-to-project placeholder takes it, becoming a step Back.
        BackCase{State::Armed, Kind::Page, false, None, false, State::Armed},
        BackCase{State::Armed, Kind::Page, true, None, false, State::Armed},
        BackCase{State::Armed, Kind::AddToProject, true, None, true, State::Back},
        BackCase{State::Armed, Kind::GoBackLink, false, None, true, State::BackArmed},
        BackCase{State::Armed, Kind::Elsewhere, false, None, false, State::Armed},
        // A step under way with the skip armed passes over the placeholder as over any, and
        // leaves the skip armed.
        BackCase{State::BackArmed, Kind::Page, false, Arrive, false, State::Armed},
        BackCase{State::BackArmed, Kind::Page, true, StepOn, false, State::BackArmed},
        BackCase{State::BackArmed, Kind::AddToProject, true, StepOn, false, State::BackArmed},
        BackCase{State::BackArmed, Kind::PartnerHome, false, StepOn, false, State::BackArmed},
        BackCase{State::BackArmed, Kind::Elsewhere, false, Arrive, false, State::Armed}));

TEST(BackStepTest, OneStepPassesOverSeveralPlaceholdersAndArrivesOnce) {
    Navigation nav;
    nav.BeginBack();
    std::vector<Action> actions;
    for (const char* page : {"/www/PickList.html", "/www/ProjectFolderAdd.html", "/www/relTemp2.html"})
        actions.push_back(Navigation::Pass(nav, page, Place::Folder).AtPage());
    EXPECT_THAT(actions, ElementsAre(StepOn, StepOn, Arrive));
    EXPECT_FALSE(nav.GoingBack());
    // The next page is no step Back.
    EXPECT_EQ(Navigation::Pass(nav, "/www/relTemp2.html", Place::Folder).AtPage(), None);
}

TEST(BackStepTest, TheAddToProjectLinkAndTheLoadDisarmTheSkip) {
    Navigation nav;
    auto placeholderPassedOver = [&nav] {
        return Navigation::Pass(nav, "/www/ProjectFolderAdd.html", Place::Folder).AddToProjectPlaceholder();
    };
    nav.SkipNextPlaceholder();
    nav.KeepNextPlaceholder();
    EXPECT_FALSE(placeholderPassedOver());
    EXPECT_FALSE(nav.GoingBack());
    // Armed, it is taken once.
    nav.SkipNextPlaceholder();
    EXPECT_TRUE(placeholderPassedOver());
    EXPECT_FALSE(placeholderPassedOver());
}

TEST(BackStepTest, AStepGivenUpEndsAtOnce) {
    Navigation nav;
    nav.BeginBack();
    nav.EndBack();
    EXPECT_FALSE(nav.GoingBack());
    EXPECT_EQ(Navigation::Pass(nav, "/www/PickList.html", Place::Folder).AtPage(), None);
}

TEST(BackStepTest, ThePlaceholderPages) {
    for (const char* page : {"/www/ProjectFolderAdd.html", "/www/PickList.html", "/ProjectFolderAdd.html#x"})
        EXPECT_TRUE(Navigation::IsPlaceholderPage(page)) << page;
    for (const char* page : {"/www/ProjectFolderView.html", "/www/picklist.html", "/www/page2f.html", ""})
        EXPECT_FALSE(Navigation::IsPlaceholderPage(page)) << page;
}

// ---------------------------------------------------------------- the trail at the selector

struct TrailCase {
    const char* name;
    bool goingBack;
    std::string current;
    std::vector<std::string> trail;  // newest first
    bool shown;                      // false: the catalogue goes home
    std::string currentAfter;
    std::vector<std::string> trailAfter;
};

void PrintTo(const TrailCase& c, std::ostream* os) { *os << c.name; }

class TrailTest : public ::testing::TestWithParam<TrailCase> {};

TEST_P(TrailTest, TheSelectorPageStepsTheTrail) {
    const TrailCase& c = GetParam();
    Navigation nav;
    for (auto it = c.trail.rbegin(); it != c.trail.rend(); ++it) nav.EnterCategory(*it);
    nav.SetCurrentCategory(c.current);
    if (c.goingBack) nav.BeginBack();
    {
        Navigation::Pass pass(nav, "/www/ProductSelector.html", Place::Folder);
        EXPECT_EQ(pass.SelectorPage(), c.shown);
    }
    EXPECT_EQ(nav.CurrentCategory(), c.currentAfter);
    std::vector<std::string> trail;
    for (int i = 0; i < nav.Categories().ListCount(); ++i) trail.push_back(nav.Categories().List(i));
    EXPECT_EQ(trail, c.trailAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Trails, TrailTest,
    ::testing::Values(
        TrailCase{"ForwardSameCategory", false, "LAVATORIES", {"LAVATORIES"}, true, "LAVATORIES", {"LAVATORIES"}},
        TrailCase{"ForwardNewCategory", false, "TOILETS", {"LAVATORIES"}, true, "TOILETS", {"TOILETS", "LAVATORIES"}},
        TrailCase{"ForwardFirstCategory", false, "TOILETS", {}, true, "TOILETS", {"TOILETS"}},
        TrailCase{"BackToTheNewest", true, "KITCHEN SINKS", {"LAVATORIES", "TOILETS"}, true, "LAVATORIES",
                  {"TOILETS"}},
        TrailCase{"BackWithTheTrailUsedUp", true, "LAVATORIES", {}, false, "", {}},
        TrailCase{"BackToTheSameCategory", true, "LAVATORIES", {"LAVATORIES"}, true, "LAVATORIES", {"LAVATORIES"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- what a builder's answer changes

TEST(NavigationChangeTest, AnEmptyAnswerChangesNothing) {
    Navigation nav;
    const db::ConstRecordsetRef results = db::MakeRef(db::Recordset());
    nav.SetCurrentCategory("TOILETS");
    nav.EnterCategory("TOILETS");
    nav.RememberResults(results);
    nav.ChooseColor("7");
    nav.Apply(NavigationChange{});
    EXPECT_EQ(nav.CurrentCategory(), "TOILETS");
    EXPECT_EQ(nav.Categories().ListCount(), 1);
    EXPECT_EQ(nav.ThumbnailRecordset(), results);
    EXPECT_EQ(nav.SelectedColorCode(), "7");
}

TEST(NavigationChangeTest, AnAnswerChangesWhatItSaysAndNothingElse) {
    Navigation nav;
    nav.SetServicePartsMode(true);
    nav.SetCurrentCategory("TOILETS");
    nav.EnterCategory("TOILETS");
    nav.ChooseColor("7");
    const db::ConstRecordsetRef selector = db::MakeRef(db::Recordset());
    nav.ShowSelectorResults(selector);

    const db::ConstRecordsetRef found = db::MakeRef(db::Recordset({"ITEM_NUMBER"}, {{db::Value("3402")}}));
    nav.Apply({.results = found, .entered = {"Mireval", "Similar Products Exception"}, .category = ""});
    EXPECT_EQ(nav.ThumbnailRecordset(), found);
    EXPECT_EQ(nav.CurrentCategory(), "");  // an empty category is a category said
    EXPECT_EQ(nav.Categories().List(0), "Similar Products Exception");
    EXPECT_EQ(nav.Categories().List(1), "Mireval");
    EXPECT_EQ(nav.Categories().List(2), "TOILETS");
    EXPECT_EQ(nav.SelectedColorCode(), "7");
    EXPECT_TRUE(nav.ServicePartsMode());
    EXPECT_EQ(nav.SelectorRecordset(), selector);

    nav.Apply({.color = "N/A"});
    EXPECT_EQ(nav.SelectedColorCode(), "N/A");
    EXPECT_EQ(nav.ThumbnailRecordset(), found);

    // The selector's results are a field of their own.
    const db::ConstRecordsetRef chosen = db::MakeRef(db::Recordset({"ITEM_NUMBER"}, {{db::Value("3403")}}));
    nav.Apply({.selectorResults = chosen});
    EXPECT_EQ(nav.SelectorRecordset(), chosen);
    EXPECT_EQ(nav.ThumbnailRecordset(), found);
}

}  // namespace
}  // namespace varnel
