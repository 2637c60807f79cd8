/*
 * Tests the project-folder window, the address (customize) window and the free functions behind
 * them: grid height, total caption, quantity parsing and date reading. The fixture builds an App
 * on fake dialogs, clock and cursor and registers show and hide callbacks with the fake host, so a
 * window's fake view is attached only while it is shown. Each test writes its project lines into
 * the fixture database first, then calls Open() to hand the databases to the app, then ShowPage().
 * It then drives the window through its click and edit handlers and checks the fake views, the
 * dialog log and the stored rows.
 */
#include "projects/frmProjectFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/App.h"
#include "contracts/CategoryList.h"
#include "contracts/MainWindowLink.h"
#include "tests/fakes/FakeMainWindowLink.h"
#include "projects/frmCustText.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/fakes/FakeMachine.h"
#include "tests/fakes/FakeToolWindowHost.h"
#include "tests/projects/ProjectFolderFixture.h"
#include "tests/support/FixtureCatalog.h"
#include "tests/support/TempDir.h"

namespace varnel {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using testing::Line;

using FakeParent = FakeMainWindowLink;

// Records what the window pushes so tests can read it back. current starts at -2 and height at -1,
// so an untouched value can be told apart from the -1 "no project" index or a real height.
class FakeProjectFolderView : public ProjectFolderView {
public:
    void ShowProjects(const std::vector<std::string>& n, int c) override {
        names = n;
        current = c;
    }
    void ShowRows(const std::vector<ProjectRow>& r) override { rows = r; }
    // A fixed row height makes expected grid heights plain arithmetic, e.g. 4 rows give 4*20+18 =
    // 98.
    int GridRowHeight() const override { return 20; }
    void SetGridHeight(int h) override { height = h; }
    void SetTotal(const std::string& c) override { total = c; }
    void SetPriceNoteVisible(bool v) override { priceNote = v; }
    void SetReqAccessVisible(bool v) override { reqAccess = v; }
    // Tests set printSpecs to choose what the window reads when it prints.
    bool PrintSpecsChecked() const override { return printSpecs; }

    std::vector<std::string> names;
    int current = -2;
    std::vector<ProjectRow> rows;
    int height = -1;
    std::string total;
    bool priceNote = false, reqAccess = false, printSpecs = false;
};

// Holds the texts the address window sets and hands them back as if the user had edited them. The
// two counters record how often the window asked to focus the name box and the date box.
class FakeCustTextView : public CustTextView {
public:
    void SetTexts(const CustTexts& t) override { texts = t; }
    CustTexts Texts() const override { return texts; }
    void FocusName() override { ++focused; }
    void FocusDate() override { ++dateFocused; }
    CustTexts texts{};
    int focused = 0, dateFocused = 0;
};

// Members are built in declaration order, so settings, dialogs, clock and cursor exist before app
// takes pointers to them. custText is built before folder because folder is given a reference to
// it.
class ProjectFolderTest : public ::testing::Test {
protected:
    // The settings file lives in a temporary folder, so each test starts from fresh settings.
    ProjectFolderTest() : app(Ports{&dialogs, nullptr, &clock, nullptr, &cursor}, settings.path() + "/VarnelCD.INI") {
        app.settings.CDLocPath = fx.dataFolder();
        app.settings.HDLocPath = fx.installFolder();
        // A fixed instant makes "today" reproducible; the address tests expect it to show as
        // 02/13/2000.
        clock.now = std::chrono::system_clock::from_time_t(0) + std::chrono::hours(24 * 11000 + 12);  // 02/13/2000, noon
        // Showing a window by this name attaches its fake view and hiding it detaches it. Updates
        // made while a window is hidden therefore do not reach the view.
        host.Register("frmProjectFolder", [this] { folder.AttachView(&view); }, [this] { folder.DetachView(&view); });
        host.Register("frmCustText", [this] { custText.AttachView(&custView); }, [this] { custText.DetachView(&custView); });
        // Product 100 has three colours: priced, unpriced (no value) and a note instead of a
        // price. Product 200 has two priced colours. The colour and accessory tests read these
        // rows.
        fx.addPrice("100", "01", "White", "$1,234.50");
        fx.addPrice("100", "02", "Black", std::nullopt);
        fx.addPrice("100", "03", "Bone", "Note: call for price");
        fx.addPrice("200", "01", "White", "$10.00");
        fx.addPrice("200", "02", "Black", "$12.00");
    }

    // Opens the databases as the program does, after the test wrote its rows.
    void Open() {
        app.dbProjectFolder = fx.open(FixtureCatalog::File::ProjectFolder);
        app.dbPrices = fx.open(FixtureCatalog::File::Prices);
    }
    // Returns the stored index of each written line in the order written. Tests use these indexes
    // to find rows whatever order the grid shows them in.
    std::vector<long long> Write(const std::vector<Line>& lines) { return testing::WriteLines(fx.projectFolder(), lines); }
    void SetLast(const std::string& name) {
        // Seeds the "last project" record before Open, so ShowPage starts on that project instead
        // of the first one.
        fx.projectFolder().execute("INSERT INTO TableLastProject (LastProject) VALUES (?1)", {name});
    }
    std::string Last() const {
        const db::Recordset rs = fx.projectFolder().openSnapshot("SELECT LastProject FROM TableLastProject");
        return rs.recordCount() ? rs.row(0)[0].text() : "<none>";
    }
    // Maps a stored index to its grid position, giving -1 when the line is not in the project
    // shown.
    int RowOf(long long index) const {
        for (std::size_t i = 0; i < folder.Rows().size(); ++i)
            if (folder.Rows()[i].index == index) return static_cast<int>(i);
        return -1;
    }
    // The fake parent logs the help page and browser-back calls that the help test checks.
    void ShowPage() { folder.ShowPage(parent); }

    FixtureCatalog fx;
    TempDir settings;
    FakeDialogs dialogs;
    FakeClock clock;
    FakeCursor cursor;
    App app;
    FakeToolWindowHost host;
    FakeParent parent;
    frmCustText custText{app, host};
    frmProjectFolder folder{app, host, custText};
    FakeProjectFolderView view;
    FakeCustTextView custView;
};

// A project of a product with two required accessories and a second product.
std::vector<Line> Kitchen() {
    // Fields run project, room, quantity, product, colour code, accessory type, list price, ext
    // price, and an optional parent marker. The two "^" lines are the product's required
    // accessories; the colour test expects all three rows to share one Parent. The total is
    // 2*1234.50 + 10 + 10 + 12 = 2501.00.
    return {
        {"Smith", "Kitchen", 2, "100", "01", "", "$1,234.50", "$2,469.00"},
        {"Smith", "Kitchen", 1, "200", "01", "REQ ACC", "$10.00", "$10.00", "^"},
        {"Smith", "Kitchen", 1, "200", "01", "REQ ACC", "$10.00", "$10.00", "^"},
        {"Smith", "Bath", 1, "200", "02", "", "$12.00", "$12.00"},
    };
}

// With no lines at all the window shows no names, index -1, a 40-pixel grid (GridHeight of 0 rows)
// and the zero caption. The zero caption has four spaces before "$" and no trailing mark.
TEST_F(ProjectFolderTest, WithoutProjectsTheWindowIsEmptyAndRecordsNothing) {
    Open();
    ShowPage();
    EXPECT_TRUE(folder.IsVisible());
    EXPECT_TRUE(view.names.empty());
    EXPECT_EQ(view.current, -1);
    EXPECT_TRUE(view.rows.empty());
    EXPECT_EQ(view.height, 40);
    EXPECT_EQ(view.total, " Total Price:    $ 0.00");
    EXPECT_EQ(Last(), "<none>");
    // Nothing to clear, nothing to delete: no question.
    folder.imgClearAll_Click();
    folder.imgDelete_Click();
    EXPECT_TRUE(dialogs.shown.empty());
}

// Smith was written first and no last project was seeded, so it is shown and recorded.
TEST_F(ProjectFolderTest, TheFirstProjectIsAdoptedWhenNoneIsRecorded) {
    Write(Kitchen());
    Write({{"Jones", "Hall", 1, "200", "01", "", "$10.00", "$10.00"}});
    Open();
    ShowPage();
    EXPECT_THAT(view.names, ElementsAre("Smith", "Jones"));
    EXPECT_EQ(view.current, 0);
    EXPECT_EQ(view.rows.size(), 4u);
    EXPECT_EQ(Last(), "Smith");
    // The total is 2469.00 + 10.00 + 10.00 + 12.00 = 2501.00. A fully priced total ends with a
    // space instead of "*".
    EXPECT_EQ(view.total, " Total Price:   $ 2,501.00 ");
    EXPECT_EQ(view.height, 4 * 20 + 18);
    // The "REQ ACC" lines make the required-accessory note visible.
    EXPECT_TRUE(view.reqAccess);
    EXPECT_FALSE(view.priceNote);
}

TEST_F(ProjectFolderTest, ChoosingAProjectShowsItAndRecordsIt) {
    Write(Kitchen());
    Write({{"Jones", "Hall", 1, "100", "03", "", "Note: call for price", "Note: call for price"}});
    SetLast("Smith");
    Open();
    ShowPage();
    // Choosing index 1 shows Jones and records it as the last project at once, not only when the
    // window closes.
    folder.comboProjectName_Click(1);
    EXPECT_EQ(folder.ShownProject(), "Jones");
    EXPECT_EQ(Last(), "Jones");
    EXPECT_EQ(view.current, 1);
    ASSERT_EQ(view.rows.size(), 1u);
    // Jones' only line carries a note instead of a price, so the sum stays 0.00 and is marked "*"
    // with the price note shown.
    EXPECT_EQ(view.total, " Total Price:   $ 0.00 *");
    EXPECT_TRUE(view.priceNote);
    EXPECT_FALSE(view.reqAccess);
    folder.comboProjectName_Click(0);
    EXPECT_FALSE(view.priceNote);
    // Shown again later: the project recorded last.
    folder.imgOK_Click();
    EXPECT_FALSE(folder.IsVisible());
    ShowPage();
    EXPECT_EQ(folder.ShownProject(), "Smith");
}

TEST_F(ProjectFolderTest, GridHeightFollowsTheRows) {
    // From 1 to 6 rows the height is rows*20+18 (1 row gives 38, 6 give 138). From 7 rows on it
    // stays at 156 (7*20+16), so 30 rows give the same height as 7. An empty grid gives 40.
    for (const auto& [rows, height] : std::vector<std::pair<int, int>>{{0, 40}, {1, 38}, {6, 138}, {7, 156}, {30, 156}})
        EXPECT_EQ(GridHeight(rows, 20), height) << rows;
}

struct TotalCase {
    const char* name;
    // Each pair is a line's quantity and its list-price text; no value stands for a line without a
    // price.
    std::vector<std::pair<long long, std::optional<std::string>>> lines;  // quantity, list price
    std::string caption;
};

class ProjectTotalTest : public ::testing::TestWithParam<TotalCase> {};

// Lines whose list price is a note, "Price Not Found", zero or missing add nothing and add "*" to
// the caption. In the priced case a bare "1234.5" is read like "$1,234.50": 2*10.00 + 2*1234.50 =
// 2489.00.
TEST_P(ProjectTotalTest, UnpricedLinesStayOutAndMarkTheTotal) {
    std::vector<ProjectRow> rows;
    for (const auto& [quantity, list] : GetParam().lines) {
        ProjectRow r;
        r.quantity = quantity;
        r.listPrice = list;
        rows.push_back(r);
    }
    EXPECT_EQ(TotalCaption(rows), GetParam().caption);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectTotalTest,
    ::testing::Values(TotalCase{"empty", {}, " Total Price:    $ 0.00"},
                      TotalCase{"priced", {{2, "$10.00"}, {2, "1234.5"}}, " Total Price:   $ 2,489.00 "},
                      TotalCase{"note", {{1, "$10.00"}, {1, "Call: Note"}}, " Total Price:   $ 10.00 *"},
                      TotalCase{"not found", {{1, "$10.00"}, {3, "Price Not Found"}}, " Total Price:   $ 10.00 *"},
                      TotalCase{"zero", {{1, "0"}, {1, "$5.00"}}, " Total Price:   $ 5.00 *"},
                      TotalCase{"null", {{1, std::nullopt}, {1, "$5.00"}}, " Total Price:   $ 5.00 *"},
                      TotalCase{"only unpriced", {{1, "Note"}}, " Total Price:   $ 0.00 *"}),
    [](const auto& info) {
        // Spaces become underscores because gtest accepts only letters, digits and underscores in
        // parameter names.
        std::string n = info.param.name;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

// Each line is 3 * $0.10, and the sum is kept in cents: 1000 * 3 * 10 = 30000, which reads as
// $300.00.
TEST(ProjectTotal, ThousandLinesAddUpToTheCent) {
    std::vector<ProjectRow> rows(1000);
    for (ProjectRow& r : rows) {
        r.quantity = 3;
        r.listPrice = "$0.10";
    }
    // 0.1 has no exact binary form: a floating sum drifts here.
    EXPECT_EQ(TotalOf(rows).sum, 30000);
    EXPECT_EQ(TotalCaption(rows), " Total Price:   $ 300.00 ");
}

TEST(ProjectQuantity, OnlyWholeNumbersFromOneTo99999) {
    // Surrounding spaces are allowed. Empty text, zero, signs, decimals, exponents, inner spaces,
    // trailing letters and anything above 99999 are refused.
    for (const char* good : {"1", "3", " 12 ", "99999"}) EXPECT_TRUE(ParseQuantity(good)) << good;
    for (const char* bad : {"", "0", "-2", "1.5", "abc", "100000", "99999999", "1e3", "1 2", "3x"}) EXPECT_FALSE(ParseQuantity(bad)) << bad;
}

TEST_F(ProjectFolderTest, AQuantityRepricesItsLineAndTheTotalBeyondSevenRows) {
    std::vector<Line> lines;
    // Nine $10.00 lines spread over three rooms of one project, so the grid is taller than its
    // seven-row limit.
    for (int i = 0; i < 9; ++i) lines.push_back({"Big", "Room " + std::to_string(i % 3), 1, "200", "01", "", "$10.00", "$10.00"});
    const auto idx = Write(lines);
    Open();
    ShowPage();
    // Nine rows still give the capped height of 156.
    EXPECT_EQ(view.height, 7 * 20 + 16);
    // Editing idx[8] shows that an edit on a row beyond the visible seven reaches the right stored
    // line. Its ext price becomes 3 * $10.00 = $30.00, and the total becomes 8*10 + 30 = 110.00.
    ASSERT_TRUE(folder.QuantityEdited(RowOf(idx[8]), "3"));
    EXPECT_EQ(testing::Field(app.dbProjectFolder, idx[8], "Quantity"), "3");
    EXPECT_EQ(testing::Field(app.dbProjectFolder, idx[8], "Ext Price"), "$30.00");
    EXPECT_EQ(view.total, " Total Price:   $ 110.00 ");
}

TEST_F(ProjectFolderTest, AQuantityThatIsNoWholeNumberIsRefused) {
    const auto idx = Write(Kitchen());
    Open();
    ShowPage();
    // A dump of every line is taken here so that no refused edit can be shown to have written
    // anything.
    const auto before = testing::Dump(app.dbProjectFolder, "TableProjectFolder");
    // An emptied cell keeps its quantity without a word; any other refused
    // text is told, in the add-to-project window's words, as the pick list
    // tells its rule.
    for (const auto& [typed, told] : std::vector<std::pair<std::string, bool>>{
             {"", false}, {"  ", false}, {"abc", true}, {"0", true}, {"000", true}, {"-2", true}, {"1.5", true},
             {"123456", true}}) {
        // The log is cleared each round, so each case's message count stands alone.
        dialogs.shown.clear();
        EXPECT_FALSE(folder.QuantityEdited(RowOf(idx[0]), typed)) << typed;
        if (!told) {
            EXPECT_TRUE(dialogs.shown.empty()) << typed;
            continue;
        }
        ASSERT_EQ(dialogs.shown.size(), 1u) << typed;
        EXPECT_EQ(dialogs.shown[0].text, "Quantity should be a whole number from 1 to 99,999.");
        EXPECT_EQ(dialogs.shown[0].title, "Varnel CD");
        EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::None);
    }
    EXPECT_EQ(testing::Dump(app.dbProjectFolder, "TableProjectFolder"), before);
    // The grid still shows the old quantity of 2 for the first Kitchen line.
    EXPECT_EQ(view.rows[0].quantity, 2);
}

TEST_F(ProjectFolderTest, AQuantityOfAnUnpricedLineKeepsItsNote) {
    const auto idx = Write({{"P", "R", 1, "100", "03", "", "Note: call for price", "Note: call for price"}});
    Open();
    ShowPage();
    ASSERT_TRUE(folder.QuantityEdited(0, "4"));
    EXPECT_EQ(testing::Field(app.dbProjectFolder, idx[0], "Quantity"), "4");
    // A line with no price keeps its note as the ext price instead of a computed amount, and the
    // total stays unpriced.
    EXPECT_EQ(testing::Field(app.dbProjectFolder, idx[0], "Ext Price"), "Note: call for price");
    EXPECT_EQ(view.total, " Total Price:   $ 0.00 *");
}

struct ColourCase {
    const char* name;
    std::string colour;
    // For each colour: the expected list price, ext price, colour code and model number after the
    // change.
    std::string list, ext, code, model;
};

class ProjectColourTest : public ProjectFolderTest, public ::testing::WithParamInterface<ColourCase> {};

// Changing the product line's colour reprices it from the price table. White gives 2 * 1,234.50 =
// $2,469.00. Black has no price, so list becomes "0" and ext "$0.00". Bone copies its note into
// both fields. The Parent of the whole group and the accessories' colour code stay as they were.
TEST_P(ProjectColourTest, AColourRepricesTheLineAndKeepsItsGroup) {
    const auto idx = Write(Kitchen());
    Open();
    ShowPage();
    // The Parent value is read before the change so it can be compared afterwards.
    const std::string parent = testing::Field(app.dbProjectFolder, idx[0], "Parent");
    folder.ColourChosen(RowOf(idx[0]), GetParam().colour);
    const db::Database& db = app.dbProjectFolder;
    EXPECT_EQ(testing::Field(db, idx[0], "Color"), GetParam().colour);
    EXPECT_EQ(testing::Field(db, idx[0], "Color Code"), GetParam().code);
    EXPECT_EQ(testing::Field(db, idx[0], "Model Number"), GetParam().model);
    EXPECT_EQ(testing::Field(db, idx[0], "List Price"), GetParam().list);
    EXPECT_EQ(testing::Field(db, idx[0], "Ext Price"), GetParam().ext);
    for (long long i : {idx[0], idx[1], idx[2]}) EXPECT_EQ(testing::Field(db, i, "Parent"), parent);
    EXPECT_EQ(testing::Field(db, idx[1], "Color Code"), "01");
    EXPECT_TRUE(dialogs.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectColourTest,
                         ::testing::Values(ColourCase{"priced", "White", "$1,234.50", "$2,469.00", "01", "V-100-01"},
                                           ColourCase{"null", "Black", "0", "$0.00", "02", "V-100-02"},
                                           ColourCase{"note", "Bone", "Note: call for price", "Note: call for price",
                                                      "03", "V-100-03"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectFolderTest, AnAccessoryColourChangesThatLineOnly) {
    const auto idx = Write(Kitchen());
    Open();
    ShowPage();
    const auto before = testing::Dump(app.dbProjectFolder, "TableProjectFolder");
    folder.ColourChosen(RowOf(idx[1]), "Black");
    const auto after = testing::Dump(app.dbProjectFolder, "TableProjectFolder");
    // Dump rows line up with the written lines, so only position 1, the accessory chosen, may
    // differ.
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i] == after[i], i != 1) << i;
    EXPECT_EQ(testing::Field(app.dbProjectFolder, idx[1], "Ext Price"), "$12.00");
    // The accessory moves from $10.00 White to $12.00 Black, so the total rises from 2501.00 to
    // 2503.00.
    EXPECT_EQ(view.total, " Total Price:   $ 2,503.00 ");
    // The colour list follows the line's own product in the price table: two colours for 200,
    // three for 100.
    EXPECT_THAT(folder.FillColorList(RowOf(idx[1])), ElementsAre("White", "Black"));
    EXPECT_THAT(folder.FillColorList(RowOf(idx[0])), ElementsAre("White", "Black", "Bone"));
}

TEST_F(ProjectFolderTest, ARoomMovesAProductWithItsGroupAndAnAccessoryAlone) {
    auto idx = Write(Kitchen());
    // idx[4] is a plain 200 line in the same room, outside the product's group.
    idx.push_back(Write({{"Smith", "Kitchen", 1, "200", "01", "", "$10.00", "$10.00"}})[0]);
    Write({{"Other", "Den", 1, "200", "01", "", "$10.00", "$10.00"}});
    Open();
    ShowPage();
    // The room list also holds rooms of other projects; "Den" comes only from the Other project.
    EXPECT_THAT(folder.FillLocationList(), ElementsAre("Kitchen", "Bath", "Den"));
    // Moving the product moves its two accessories with it, while idx[4] stays in Kitchen.
    folder.RoomChosen(RowOf(idx[0]), "Bath");
    const db::Database& db = app.dbProjectFolder;
    for (long long i : {idx[0], idx[1], idx[2]}) EXPECT_EQ(testing::Field(db, i, "Location"), "Bath");
    EXPECT_EQ(testing::Field(db, idx[4], "Location"), "Kitchen");
    // Moving an accessory moves that line only; its sibling accessory stays in Bath.
    folder.RoomChosen(RowOf(idx[2]), "Den");
    EXPECT_EQ(testing::Field(db, idx[2], "Location"), "Den");
    EXPECT_EQ(testing::Field(db, idx[1], "Location"), "Bath");
}

TEST_F(ProjectFolderTest, DeletingAnAccessoryRemovesThatLineOnly) {
    const auto idx = Write({Kitchen()[0], Kitchen()[1]});
    Open();
    ShowPage();
    EXPECT_TRUE(view.reqAccess);
    // A selected line is needed before delete acts on anything.
    folder.SelectRow(RowOf(idx[1]));
    folder.imgDelete_Click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Delete this Product?");
    EXPECT_EQ(dialogs.shown[0].text, "Are you sure you want to remove this product from the current project?");
    EXPECT_THAT(testing::AllIndexes(app.dbProjectFolder), ElementsAre(idx[0]));
    // With its only required accessory gone, the accessory note is hidden.
    EXPECT_FALSE(view.reqAccess);
    // The busy cursor is set for the delete and then put back.
    EXPECT_THAT(cursor.history, ElementsAre(true, false));
}

// The first four lines share the parent key "100-01", but only idx[0] and idx[1] share project and
// room as well. Deleting idx[0] must take exactly those two. idx[4] and idx[5] form a second group
// in the same room that stays until it is deleted itself.
TEST_F(ProjectFolderTest, DeletingAProductRemovesExactlyItsGroup) {
    // The same product under the same (legacy) key in another room and
    // another project, and a second group of it in the same room.
    const auto idx = Write({
        {"Smith", "Kitchen", 1, "100", "01", "", "$1,234.50", "$1,234.50", "100-01"},
        {"Smith", "Kitchen", 1, "200", "01", "REQ ACC", "$10.00", "$10.00", "100-01"},
        {"Smith", "Bath", 1, "100", "01", "", "$1,234.50", "$1,234.50", "100-01"},
        {"Jones", "Kitchen", 1, "100", "01", "", "$1,234.50", "$1,234.50", "100-01"},
        {"Smith", "Kitchen", 1, "100", "01", "", "$1,234.50", "$1,234.50"},
        {"Smith", "Kitchen", 1, "200", "01", "REQ ACC", "$10.00", "$10.00", "^"},
    });
    SetLast("Smith");
    Open();
    ShowPage();
    folder.SelectRow(RowOf(idx[0]));
    folder.imgDelete_Click();
    EXPECT_THAT(testing::AllIndexes(app.dbProjectFolder), ElementsAre(idx[2], idx[3], idx[4], idx[5]));
    folder.SelectRow(RowOf(idx[4]));
    folder.imgDelete_Click();
    EXPECT_THAT(testing::AllIndexes(app.dbProjectFolder), ElementsAre(idx[2], idx[3]));
    // Only Smith's Bath line is left to show; Jones' line is in another project.
    EXPECT_EQ(view.rows.size(), 1u);
}

TEST_F(ProjectFolderTest, DeleteWithoutASelectedLineOrAnsweredNoDeletesNothing) {
    const auto idx = Write(Kitchen());
    Open();
    ShowPage();
    folder.imgDelete_Click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // With no line selected, delete explains how to select one instead of asking for confirmation.
    EXPECT_EQ(dialogs.shown[0].title, "No Product to Delete");
    EXPECT_EQ(dialogs.shown[0].text,
              "To delete a product, click the left-most grey box in the row that represents it and then click "
              "''Delete'' again.");
    folder.SelectRow(0);
    // The queued No answers the confirmation raised through the Delete key. All lines stay, and
    // the index list matches the one written.
    dialogs.answers.push_back(MsgAnswer::No);
    folder.GridDeleteKey();
    EXPECT_EQ(dialogs.shown.back().title, "Delete this Product?");
    EXPECT_EQ(testing::AllIndexes(app.dbProjectFolder), idx);
    // A refresh leaves no line selected.
    folder.SelectRow(0);
    folder.comboProjectName_Click(0);
    EXPECT_EQ(folder.SelectedRow(), -1);
}

TEST_F(ProjectFolderTest, ClearRemovesTheProjectShownAndShowsTheNext) {
    Write({{"Jones", "Hall", 1, "200", "01", "", "$10.00", "$10.00"}});
    Write(Kitchen());
    SetLast("Smith");
    Open();
    ShowPage();
    ASSERT_EQ(folder.ShownProject(), "Smith");
    folder.imgClearAll_Click();
    EXPECT_EQ(dialogs.shown.back().title, "Remove this Project?");
    EXPECT_EQ(dialogs.shown.back().text, "Are you sure you want to remove this project from the project folder?");
    const db::Database& db = app.dbProjectFolder;
    // Dump rows join a row's fields, each followed by "|"; only Jones' name row is left.
    EXPECT_THAT(testing::Dump(db, "TableProjectName"), ElementsAre("Jones|"));
    // No Smith lines remain in the lines table either.
    EXPECT_EQ(db.openSnapshot(R"(SELECT count(*) FROM TableProjectFolder WHERE "Project Name" = 'Smith')").row(0)[0].toInt(), 0);
    EXPECT_EQ(folder.ShownProject(), "Jones");
    EXPECT_THAT(view.names, ElementsAre("Jones"));
    // The next project is shown, priced and recorded as the last project.
    EXPECT_EQ(view.total, " Total Price:   $ 10.00 ");
    EXPECT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(Last(), "Jones");
    EXPECT_FALSE(view.reqAccess);
}

TEST_F(ProjectFolderTest, ClearingTheOnlyProjectLeavesNothing) {
    Write(Kitchen());
    Open();
    ShowPage();
    folder.imgClearAll_Click();
    const db::Database& db = app.dbProjectFolder;
    // All three tables end up empty, including the last-project record.
    for (const char* table : {"TableProjectFolder", "TableProjectName", "TableLastProject"})
        EXPECT_TRUE(testing::Dump(db, table).empty()) << table;
    EXPECT_TRUE(view.names.empty());
    EXPECT_EQ(view.height, 40);
    EXPECT_EQ(view.total, " Total Price:    $ 0.00");
}

TEST_F(ProjectFolderTest, ClearActsOnTheProjectShownOnlyAndAlsoOnAnEmptyOne) {
    Write(Kitchen());
    // A project whose lines are all gone, and one differing in letter case.
    fx.projectFolder().execute(R"(INSERT INTO TableProjectName ("Project Name") VALUES ('Empty'), ('smith'))");
    Write({{"smith", "Hall", 1, "200", "01", "", "$10.00", "$10.00"}});
    SetLast("Empty");
    Open();
    ShowPage();
    ASSERT_EQ(folder.ShownProject(), "Empty");
    EXPECT_TRUE(view.rows.empty());
    folder.imgClearAll_Click();
    // Only the name shown, 'Empty', is removed. Names are matched by exact case, so both 'Smith'
    // and 'smith' stay, with all five of their lines.
    EXPECT_THAT(testing::Dump(app.dbProjectFolder, "TableProjectName"), ElementsAre("Smith|", "smith|"));
    EXPECT_EQ(testing::AllIndexes(app.dbProjectFolder).size(), 5u);
    // A queued No stops the clear; without one the earlier clears went ahead.
    dialogs.answers.push_back(MsgAnswer::No);
    folder.imgClearAll_Click();
    EXPECT_THAT(testing::Dump(app.dbProjectFolder, "TableProjectName"), ElementsAre("Smith|", "smith|"));
}

// A change that fails half-way (a trigger refuses its last step) leaves the
// database as it was, tells the user, and the window shows what is stored.
struct FailureCase {
    const char* name;
    // SQL run on the fixture connection after the page is shown, refusing one step of the action.
    const char* trigger;
    std::function<void(frmProjectFolder&, const std::vector<long long>&)> act;
};

class ProjectFailureTest : public ProjectFolderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ProjectFailureTest, AFailureHalfWayChangesNothing) {
    const auto idx = Write(Kitchen());
    Open();
    ShowPage();
    // The trigger is installed only after the first ShowPage, so the window has already loaded the
    // four Kitchen lines.
    fx.projectFolder().execute(GetParam().trigger);
    std::vector<std::vector<std::string>> before;
    for (const char* t : {"TableProjectFolder", "TableProjectName", "TableLastProject"})
        before.push_back(testing::Dump(app.dbProjectFolder, t));
    GetParam().act(folder, idx);
    std::vector<std::vector<std::string>> after;
    for (const char* t : {"TableProjectFolder", "TableProjectName", "TableLastProject"})
        after.push_back(testing::Dump(app.dbProjectFolder, t));
    // All three tables must match their dumps from before the action, so any steps that ran before
    // the refused one were undone too.
    EXPECT_EQ(after, before);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_THAT(dialogs.shown.back().text, HasSubstr("could not be changed"));
    // After the message the window shows the four stored lines and their 2501.00 total.
    EXPECT_EQ(view.rows.size(), 4u);
    EXPECT_EQ(view.total, " Total Price:   $ 2,501.00 ");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectFailureTest,
    ::testing::Values(
        FailureCase{"clear",
                    "CREATE TRIGGER t BEFORE DELETE ON TableProjectName BEGIN SELECT RAISE(ABORT, 'locked'); END",
                    [](frmProjectFolder& f, const auto&) { f.imgClearAll_Click(); }},
        FailureCase{"delete",
                    "CREATE TRIGGER t BEFORE DELETE ON TableProjectFolder WHEN old.\"Accessory Type\" IS NULL "
                    "BEGIN SELECT RAISE(ABORT, 'locked'); END",
                    [](frmProjectFolder& f, const auto&) {
                        // Row 0 is selected so that delete acts on a line.
                        f.SelectRow(0);
                        f.imgDelete_Click();
                    }},
        FailureCase{"room",
                    "CREATE TRIGGER t BEFORE UPDATE OF \"List Price\" ON TableProjectFolder "
                    "BEGIN SELECT RAISE(ABORT, 'locked'); END",
                    [](frmProjectFolder& f, const auto&) { f.RoomChosen(0, "Bath"); }},
        FailureCase{"quantity",
                    "CREATE TRIGGER t BEFORE UPDATE ON TableProjectFolder BEGIN SELECT RAISE(ABORT, 'locked'); END",
                    [](frmProjectFolder& f, const auto&) { f.QuantityEdited(0, "5"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be read or is held by another program is told once per
// action of the user, in the words of what was tried.
TEST_F(ProjectFolderTest, AFolderThatFailsIsToldOncePerAction) {
    Write(Kitchen());
    Open();
    // Renaming the lines table makes the first load fail with one "could not be read" message and
    // an empty grid.
    fx.projectFolder().execute("ALTER TABLE TableProjectFolder RENAME TO Gone");
    ShowPage();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_THAT(dialogs.shown[0].text, ::testing::StartsWith("The project folder could not be read.\n"));
    EXPECT_TRUE(view.rows.empty());
    fx.projectFolder().execute("ALTER TABLE Gone RENAME TO TableProjectFolder");
    // With the table back, ShowPage loads the four lines and adds no message.
    ShowPage();
    EXPECT_EQ(dialogs.shown.size(), 1u);
    ASSERT_EQ(view.rows.size(), 4u);

    // An exclusive transaction on the fixture's own connection holds the file. The quantity edit
    // and the following ShowPage are two actions, so "in use" is told twice.
    fx.projectFolder().execute("BEGIN EXCLUSIVE");
    folder.QuantityEdited(3, "5");
    ShowPage();
    fx.projectFolder().execute("ROLLBACK");
    EXPECT_THAT(dialogs.texts(), ElementsAre(HasSubstr("could not be read"), "The project folder is in use by another program.",
                                             "The project folder is in use by another program."));
    // Once the lock is released the page loads again without a further message.
    ShowPage();
    EXPECT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(view.rows.size(), 4u);
}

TEST_F(ProjectFolderTest, HelpOpensTheHelpPageAndHides) {
    Open();
    ShowPage();
    // Help opens the help page through the parent and hides the window.
    folder.imgHelp_Click();
    EXPECT_FALSE(folder.IsVisible());
    ASSERT_EQ(parent.log.size(), 1u);
    EXPECT_THAT(parent.log[0], EndsWith("/www/HelpProjectFolder.html"));
    // Cancel after help asks the parent to go back in its browser.
    folder.imgCancel_Click();
    EXPECT_EQ(parent.log.back(), "BrowserBack");
}

TEST_F(ProjectFolderTest, PrintAndExportSayReportsComeLaterUntilTheyArePluggedIn) {
    Write(Kitchen());
    Open();
    ShowPage();
    folder.PrintReport();
    folder.imgExport_Click();
    // With no reports object set, print and export both tell the user that reports come later.
    EXPECT_THAT(dialogs.texts(), ElementsAre(kReportsComeLater, kReportsComeLater));

    struct Reports : ProjectFolderReports {
        void Print(const std::string& p, bool specs) override { log.push_back("Print " + p + (specs ? " specs" : "")); }
        void Export(const std::string& p) override { log.push_back("Export " + p); }
        std::vector<std::string> log;
    } reports;
    // Once a reports object is set, print passes the shown project and whether the view's specs
    // box is checked, and export passes the project only.
    folder.SetReports(&reports);
    view.printSpecs = true;
    folder.imgPrint_Click();
    folder.imgExport_Click();
    EXPECT_THAT(reports.log, ElementsAre("Print Smith specs", "Export Smith"));
}

// ------------------------------------------------------------ address block

TEST(AddressBlockDate, TheFormsAUserTypesAreKeptMonthFirst) {
    // (In a region that writes month/day/year, the default.)
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        // numbers: month first, year first, day first when the first can be no month
        {"1/2/2001", "01/02/2001"}, {" 12-31-1999 ", "12/31/1999"}, {"2001-01-02", "01/02/2001"},
        {"3.4.2001", "04/03/2001"}, {"25/12/2001", "12/25/2001"},   {"31.1.99", "01/31/1999"},
        {"2/29/2000", "02/29/2000"},
        // two-digit years: 00-29 are 20xx, 30-99 19xx
        {"1/2/01", "01/02/2001"},   {"1/2/29", "01/02/2029"},       {"1/2/30", "01/02/1930"},
        {"1/2/45", "01/02/1945"},   {"3 Mar 01", "03/03/2001"},
        // month names, whole or short, before or after the day, or after a year
        {"3 Mar 2001", "03/03/2001"}, {"March 3, 2001", "03/03/2001"}, {"mar 3 2001", "03/03/2001"},
        {"3-MAR-2001", "03/03/2001"}, {"Sept. 30, 2001", "09/30/2001"}, {"2001-Dec-24", "12/24/2001"},
        {"1 January 2000", "01/01/2000"},
        // long forms, whole: longer than the ten characters of "mm/dd/yyyy"
        {"July 4, 2001", "07/04/2001"}, {"4 July 2001", "07/04/2001"}, {"3 March 2001", "03/03/2001"},
        {"September 30, 2001", "09/30/2001"}, {"30 September 2001", "09/30/2001"}, {"December 25, 1999", "12/25/1999"},
        {"  MARCH 3,2001  ", "03/03/2001"}, {"3 March, 2001", "03/03/2001"}, {"Feb. 29, 2000", "02/29/2000"},
        {"2001-September-30", "09/30/2001"}, {"3-March-2001", "03/03/2001"}, {"30.September.2001", "09/30/2001"},
        {"March 3rd, 2001", "03/03/2001"}, {"3rd March 2001", "03/03/2001"}, {"July 4th 2001", "07/04/2001"},
        {"May 1st, 2001", "05/01/2001"}, {"22nd Dec 2001", "12/22/2001"}, {"13th August 2001", "08/13/2001"},
        // no dates
        {"3th March 2001", std::nullopt}, {"21th March 2001", std::nullopt}, {"March 3, 2001rd", std::nullopt},
        {"Saturday, March 3, 2001", std::nullopt}, {"March 3, 2001 10:30", std::nullopt},
        {"March 33, 2001", std::nullopt}, {"February 30, 2001", std::nullopt}, {"March 3, 20011", std::nullopt},
        {"2/29/2001", std::nullopt}, {"13/13/2001", std::nullopt}, {"31/2/2001", std::nullopt},
        {"soon", std::nullopt},      {"1/2", std::nullopt},        {"1/2-2001", std::nullopt},
        {"", std::nullopt},          {"1/2/201", std::nullopt},    {"Ma 3 2001", std::nullopt},
        {"3 Mars 2001", std::nullopt}, {"March April 2001", std::nullopt}, {"2001 3 March", std::nullopt},
        {"1/2/2001 12:00", std::nullopt}, {"0/1/2001", std::nullopt}, {"12345/1/2", std::nullopt}};
    // NormaliseDate is called without a region here, so month/day/year with "/" applies. Two-digit
    // years 00-29 become 20xx and 30-99 become 19xx. A number above 12 in first place is taken as
    // the day, as in 25/12/2001. Ordinal suffixes must fit their number, so "3rd" is read and
    // "3th" is not. Impossible dates such as 2/29/2001 are refused, as are weekdays, times and
    // extra text.
    for (const auto& [text, expected] : cases) EXPECT_EQ(NormaliseDate(text), expected) << text;
}

// Numbers in the order of their form: a dotted date day first, a slashed or
// dashed one month first, a date in the region's own form (its separator)
// in the region's order; a number that can be no month is the day whatever
// the order.
TEST(AddressBlockDate, NumbersAreReadInTheOrderOfTheirFormAndTheRegions) {
    // Each form is an order plus a separator; the same text can read differently per form, e.g.
    // "4/3/2027" is 4 March for the british form and April 3 for the US one.
    const DateForm us{DateForm::MonthDayYear, '/'}, german{DateForm::DayMonthYear, '.'},
        british{DateForm::DayMonthYear, '/'}, japanese{DateForm::YearMonthDay, '/'},
        monthFirstDotted{DateForm::MonthDayYear, '.'};
    const struct {
        const char* text;
        DateForm region;
        std::optional<std::string> expected;
    } cases[] = {
        // 4 March as a German writes it; slashes keep month first there.
        {"4.3.2027", german, "03/04/2027"},      {"04.03.27", german, "03/04/2027"},
        {"4/3/2027", german, "04/03/2027"},      {"4-3-2027", german, "04/03/2027"},
        {"13.3.2027", german, "03/13/2027"},     {"3.13.2027", german, "03/13/2027"},
        {"2027-03-04", german, "03/04/2027"},    {"2027.03.04", german, "03/04/2027"},
        {"4 March 2027", german, "03/04/2027"},  {"31.4.2027", german, std::nullopt},
        // A dotted date is day first in any region that does not write dots.
        {"4.3.2027", us, "03/04/2027"},          {"4/3/2027", us, "04/03/2027"},
        {"4-3-2027", us, "04/03/2027"},          {"12.31.2027", us, "12/31/2027"},
        // The region's own slashes, day first; dashes keep month first.
        {"4/3/2027", british, "03/04/2027"},     {"04/03/27", british, "03/04/2027"},
        {"4-3-2027", british, "04/03/2027"},     {"4.3.2027", british, "03/04/2027"},
        {"12/31/2027", british, "12/31/2027"},   {"31/12/2027", british, "12/31/2027"},
        // A region that writes the year first reads that form only so.
        {"2027/03/04", japanese, "03/04/2027"},  {"4/3/2027", japanese, "04/03/2027"},
        {"4.3.2027", japanese, "03/04/2027"},
        // A region that writes month.day.year reads its own dots so.
        {"4.3.2027", monthFirstDotted, "04/03/2027"}, {"4/3/2027", monthFirstDotted, "04/03/2027"},
    };
    // Each failing case is reported with its text, order and separator.
    for (const auto& c : cases)
        EXPECT_EQ(NormaliseDate(c.text, c.region), c.expected)
            << c.text << " in order " << c.region.order << " with " << c.region.separator;
}

TEST(AddressBlockDate, TheUnreadableDateMessageShowsTheRegionsForm) {
    const std::string start = "The date could not be read. Please type it as ";
    const std::string end = ", or leave it empty for today's date.";
    // An empty form falls back to month/day/year with "/". Each example shows 31 January 2001
    // written in the region's order and separator.
    EXPECT_EQ(UnreadableDateText({}), start + "month/day/year (for example 01/31/2001)" + end);
    EXPECT_EQ(UnreadableDateText({DateForm::DayMonthYear, '.'}), start + "day.month.year (for example 31.01.2001)" + end);
    EXPECT_EQ(UnreadableDateText({DateForm::DayMonthYear, '/'}), start + "day/month/year (for example 31/01/2001)" + end);
    EXPECT_EQ(UnreadableDateText({DateForm::YearMonthDay, '-'}), start + "year-month-day (for example 2001-01-31)" + end);
}

// In a region that writes the day first, what the user types is read so
// and stored month first; the date the window showed, left as it was,
// stays the date it was.
TEST_F(ProjectFolderTest, AddressDatesFollowTheRegionAndAShownDateStays) {
    // The region's date form is set through the clock fake, here day first with "/".
    clock.dateForm = {DateForm::DayMonthYear, '/'};
    Open();
    ShowPage();
    const auto stored = [&] { return app.dbProjectFolder.openSnapshot("SELECT Date FROM TableInfo").row(0)[0].text(); };
    folder.imgCustomize_Click();
    // Index 10 holds the date box; "4/3/2027" is read day first as 4 March and stored month first
    // as 03/04/2027.
    custView.texts[10] = "4/3/2027";
    custText.cmdOK_Click();
    EXPECT_EQ(stored(), "03/04/2027");
    // Opened again: 03/04/2027 shown; OK keeps 4 March (read day first it
    // would be 3 April), and so does Today's date shown in an empty box.
    for (int i = 0; i < 2; ++i) {
        folder.imgCustomize_Click();
        EXPECT_EQ(custView.texts[10], "03/04/2027");
        custText.cmdOK_Click();
        EXPECT_EQ(stored(), "03/04/2027");
    }
    // With the stored date cleared, the box is filled with today's date, and saving it stores that
    // date.
    app.dbProjectFolder.execute("UPDATE TableInfo SET Date = NULL");
    folder.imgCustomize_Click();
    EXPECT_EQ(custView.texts[10], "02/13/2000");
    custText.cmdOK_Click();
    EXPECT_EQ(stored(), "02/13/2000");
    // A date that cannot be read is told in the region's form.
    folder.imgCustomize_Click();
    // Text that does not read as a date shows its message in the region's form and keeps the
    // window open.
    custView.texts[10] = "4/13/2027/1";
    custText.cmdOK_Click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_THAT(dialogs.shown[0].text, HasSubstr("day/month/year (for example 31/01/2001)"));
    EXPECT_TRUE(custText.IsVisible());
}

// Customize creates the single address row when none exists and fills an empty date with today's
// date.
TEST_F(ProjectFolderTest, CustomizeMakesTheAddressRowAndTodayFillsAnEmptyDate) {
    Open();
    ShowPage();
    folder.imgCustomize_Click();
    EXPECT_THAT(host.log, ::testing::Contains("ShowModal frmCustText"));
    EXPECT_EQ(testing::Dump(app.dbProjectFolder, "TableInfo").size(), 1u);
    EXPECT_EQ(custView.texts[10], "02/13/2000");
    // Focus starts on the name box, once per opening.
    EXPECT_EQ(custView.focused, 1);
    custView.texts[0] = "Ann Smith";
    // On save the stored value at index 4 is cut to two characters ("TX") and the one at index 9
    // to 80 characters.
    custView.texts[4] = "TXX";
    custView.texts[9] = std::string(90, 'c');
    custText.cmdOK_Click();
    EXPECT_FALSE(custText.IsVisible());
    EXPECT_THAT(testing::Dump(app.dbProjectFolder, "TableInfo"),
                ElementsAre("Ann Smith||||TX|||||" + std::string(80, 'c') + "|02/13/2000|"));
    // Opened again: what was saved; a second Customize adds no row.
    custView.texts = {};
    // Reopening reads back the saved row; a second Customize still leaves one row.
    folder.imgCustomize_Click();
    EXPECT_EQ(custView.texts[0], "Ann Smith");
    EXPECT_EQ(testing::Dump(app.dbProjectFolder, "TableInfo").size(), 1u);
}

TEST_F(ProjectFolderTest, AddressDatesAreWrittenMonthFirstOrToday) {
    Open();
    ShowPage();
    // A blank or all-space date becomes today's 02/13/2000. Each read date is both stored and
    // written back into the box in month-first form.
    for (const auto& [typed, stored] : std::vector<std::pair<std::string, std::string>>{
             {"1/2/2001", "01/02/2001"}, {"3 Mar 2001", "03/03/2001"}, {"March 3, 2001", "03/03/2001"},
             {"July 4, 2001", "07/04/2001"}, {"3 March 2001", "03/03/2001"}, {"", "02/13/2000"}, {"  ", "02/13/2000"}}) {
        folder.imgCustomize_Click();
        custView.texts[10] = typed;
        custText.cmdOK_Click();
        EXPECT_FALSE(custText.IsVisible()) << typed;
        // The view shows the stored month-first form after OK.
        EXPECT_EQ(custView.texts[10], stored) << typed;
        EXPECT_EQ(app.dbProjectFolder.openSnapshot("SELECT Date FROM TableInfo").row(0)[0].text(), stored) << typed;
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

// A date that cannot be read is told, and nothing is saved: the window stays
// open on the Date box with what the user typed.
TEST_F(ProjectFolderTest, AnUnreadableAddressDateIsToldAndNotSaved) {
    Open();
    ShowPage();
    folder.imgCustomize_Click();
    custView.texts[0] = "Ann";
    custView.texts[10] = "not a date";
    custText.cmdOK_Click();
    EXPECT_TRUE(custText.IsVisible());
    EXPECT_EQ(custView.dateFocused, 1);
    EXPECT_EQ(custView.texts[10], "not a date");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_THAT(dialogs.shown[0].text, HasSubstr("The date could not be read."));
    EXPECT_THAT(testing::Dump(app.dbProjectFolder, "TableInfo"), ElementsAre(::testing::Not(HasSubstr("Ann"))));
    // With a readable date the same OK saves everything, including the earlier name.
    custView.texts[10] = "12/31/2001";
    custText.cmdOK_Click();
    EXPECT_FALSE(custText.IsVisible());
    EXPECT_THAT(testing::Dump(app.dbProjectFolder, "TableInfo"), ElementsAre(HasSubstr("Ann|")));
}

TEST_F(ProjectFolderTest, AddressCancelPutsBackTheTextsAndWritesNothing) {
    // Only Name and City are set; the other fields, the date among them, are left empty.
    fx.projectFolder().execute(R"(INSERT INTO TableInfo ("Name", "City") VALUES ('Ann', 'Austin'))");
    Open();
    ShowPage();
    folder.imgCustomize_Click();
    const CustTexts opened = custView.texts;
    EXPECT_EQ(opened[0], "Ann");
    // The empty stored date is shown as today's date.
    EXPECT_EQ(opened[10], "02/13/2000");
    custView.texts[0] = "Bob";
    custView.texts[3] = "Boston";
    custText.cmdCancel_Click();
    // Cancel puts every box back to what it showed on opening.
    EXPECT_EQ(custView.texts, opened);
    EXPECT_FALSE(custText.IsVisible());
    // Cancel writes nothing: the stored row keeps its null date even though today's date was
    // shown.
    EXPECT_THAT(testing::Dump(app.dbProjectFolder, "TableInfo"), ElementsAre("Ann|<null>|<null>|Austin|<null>|<null>|<null>|<null>|<null>|<null>|<null>|"));
}

}  // namespace
}  // namespace varnel
