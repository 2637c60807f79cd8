// The product selector window on the demo catalogue, through fakes of its
// view, its host, the timers and the page builders.
#include "selector/frmProductSelect.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Databases.h"
#include "app/SystemHelpers.h"
#include "contracts/MainWindowLink.h"
#include "pages/ThumbnailGrid.h"
#include "rules/CatalogImageSort.h"
#include "rules/ItemTypes.h"
#include "tests/fakes/FakeBrowser.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/fakes/FakeMachine.h"
#include "tests/fakes/FakePageBuilders.h"
#include "tests/fakes/FakeTimers.h"
#include "tests/fakes/FakeToolWindowHost.h"
#include "tests/support/TempDir.h"
#include "toolbox/Money.h"
#include "toolbox/Text.h"

namespace varnel {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The view: keeps what the window last drew.
class FakeSelectView : public ProductSelectView {
public:
    void SetCaption(const std::string& c) override { caption = c; }
    void SetBackgroundPicture(const std::string& p) override { background = p; }
    void SetTitlePicture(const std::string& p) override { title = p; }
    void SetWhyPicture(const std::string& p, bool) override { why = p; }
    void SetWhirlpoolPicture(const std::string& p) override { whirlpool = p; }
    void SetKeyWordRows(const std::vector<KeyWordRowView>& r) override {
        rows = r;
        ++rebuilds;
    }
    void SetKeyWordRow(int i, const KeyWordRowView& r) override { rows.at(static_cast<std::size_t>(i)) = r; }
    void ShowDropDown(int i) override { droppedDown.push_back(i); }
    void SetAvailableCount(const std::string& t, bool v) override {
        count = t;
        countVisible = v;
    }
    std::string caption, background, title, why, whirlpool, count;
    bool countVisible = false;
    std::vector<KeyWordRowView> rows;
    std::vector<int> droppedDown;
    int rebuilds = 0;
};

// The main window as the selector reaches it; what the selector hands on is applied to the
// navigation state, as the dispatcher's completion does.
class FakeLink : public MainWindowLink {
public:
    void Navigate(const std::string& url) override { navigated.push_back(url); }
    void BrowserBack() override {}
    void StartWaitAnim() override {}
    void StopWaitAnim() override {}
    void PositionSubForm(ToolWindow& window) override {
        window.Load();
        ++placed;
    }
    const Navigation& Nav() const override { return nav; }
    PageCompletion Applying() {
        return PageCompletion([this](PageShown shown) { nav.Apply(shown.change); });
    }
    std::vector<std::string> navigated;
    int placed = 0;  // PositionSubForm calls
    Navigation nav;
};

// The builders, keeping the criteria, the products and the grid's cells of the results page.
class RecordingBuilders : public FakePageBuilders {
public:
    explicit RecordingBuilders(Browser& browser) : FakePageBuilders(browser, "file:///install") {}
    PageShown CreateThumbnails(const CriteriaList& c, db::ConstRecordsetRef shown, const GridCells* found) override {
        PageShown answer = FakePageBuilders::CreateThumbnails(c, shown, found);
        criteria = c;
        products = std::move(shown);
        cells.reset();
        if (found) cells = *found;
        return answer;
    }
    CriteriaList criteria{};
    db::ConstRecordsetRef products;
    std::optional<GridCells> cells;
};

std::vector<std::string> Column(const db::Recordset& rs, const char* field) {
    std::vector<std::string> out;
    const int f = rs.fieldIndex(field);
    for (long r = 0; r < rs.recordCount(); ++r) out.push_back(rs.row(r)[static_cast<std::size_t>(f)].text());
    return out;
}

class SelectorTest : public ::testing::Test {
protected:
    SelectorTest()
        : app(Ports{&dialogs, nullptr, nullptr, nullptr, &cursor, nullptr, nullptr, &timers, &jobs},
              install.path() + "/VarnelCD.INI"),
          builders(browser) {
        app.settings.CDLocPath = VARNEL_DEMO_DATA_DIR;
        app.settings.HDLocPath = install.path();
        host.Register(frmProductSelect::kName, [this] { window.AttachView(&view); },
                      [this] { window.DetachView(&view); });
    }

    static std::string DemoCatalogue(bool serviceParts) {
        return std::string(VARNEL_DEMO_DATA_DIR) + (serviceParts ? "/SPVarnelCD.dta" : "/VarnelCD.dta");
    }
    // A copy of a demo catalogue changed by `sql`.
    std::string ChangedCatalogue(bool serviceParts, const std::string& sql) {
        const std::string copy = install.path() + "/changed-" + std::to_string(++changed_) + ".dta";
        std::filesystem::copy_file(DemoCatalogue(serviceParts), copy);
        db::Database::open(copy, db::OpenMode::ReadWrite).execute(sql);
        return copy;
    }

    // Shows a category as the dispatcher does after its placeholder page (on
    // the demo catalogue of the mode unless `catalogue` names another); a
    // build of its index stays under way.
    void Show(const std::string& category, bool serviceParts = false, bool vessels = false,
              const std::string& catalogue = "") {
        link.nav.SetServicePartsMode(serviceParts);
        app.dbCatalog = db::Database::open(catalogue.empty() ? DemoCatalogue(serviceParts) : catalogue,
                                           db::OpenMode::ReadOnly);
        link.nav.SetVesselsSelected(vessels);
        link.nav.SetCurrentCategory(category);
        window.SetTitle(category);
        std::string c = category;
        window.ShowPage(c, link, link.Applying());
    }
    // Opens a category: shows it and lets the build of its index end.
    void Open(const std::string& category, bool serviceParts = false, bool vessels = false,
              const std::string& catalogue = "") {
        Show(category, serviceParts, vessels, catalogue);
        jobs.RunJobs();
    }
    // The kept files of the install folder.
    std::vector<std::string> KeptFiles() const {
        std::vector<std::string> files;
        const std::string folder = KeptIndexFolder(app);
        if (std::filesystem::exists(folder))
            for (const auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path().string());
        return files;
    }

    // The stored chain's count for the window's filters.
    long ChainCount(const std::vector<SelectorFilter>& filters) {
        if (filters.empty()) {
            db::QueryDef q = app.dbCatalog.queryDef("ProductSelectorGetProductCountRV");
            q.setParam("Key Word Value", window.Category());
            q.setParam("Item Type", GetItemType(window.Category()));
            return q.openSnapshot().recordCount();
        }
        db::QueryDef q = app.dbCatalog.queryDef("ProductSelectorSubQuery" + std::to_string(filters.size()));
        Bind(q, filters);
        return q.openSnapshot().recordCount();
    }
    std::vector<std::string> ChainValues(std::int64_t type, const std::vector<SelectorFilter>& others) {
        db::QueryDef q = app.dbCatalog.queryDef(others.empty() ? std::string("ProductSelectorGetDistinctKeyWordValuesInitial")
                                                               : "ProductSelectorSubQuery" + std::to_string(others.size()) + "DistinctKWV");
        Bind(q, others);
        q.setParam(others.empty() ? "Key Word Type ID" : "Key Word Type ID For Attribute", type);
        return Column(q.openSnapshot(), "VALUE");
    }
    void Bind(db::QueryDef& q, const std::vector<SelectorFilter>& filters) {
        q.setParam("Key Word Value", window.Category());
        q.setParam("Item Type", GetItemType(window.Category()));
        for (std::size_t k = 0; k < filters.size(); ++k) {
            q.setParam("Key Word Type ID " + std::to_string(k + 1), std::to_string(filters[k].typeId));
            q.setParam("Key Word Value " + std::to_string(k + 1), filters[k].value);
        }
    }

    // Drops a row's list down, lets the timer fill it, and picks `text`.
    void Choose(int row, const std::string& text) {
        window.cboKEYWORD_PHRASE_DropDown(row);
        timers.Advance(100);
        window.cboKEYWORD_PHRASE_Click(row, text);
    }
    // The first value of a row's filled list (after "All").
    std::string FirstValue(int row) {
        window.cboKEYWORD_PHRASE_DropDown(row);
        timers.Advance(100);
        const auto& items = view.rows.at(static_cast<std::size_t>(row)).items;
        return items.size() > 1 ? items[1] : "";
    }
    std::vector<std::string> Priorities() const {
        std::vector<std::string> p;
        for (const auto& r : view.rows) p.push_back(r.priority);
        return p;
    }

    TempDir install;
    FakeBrowser browser;
    FakeDialogs dialogs;
    FakeCursor cursor;
    FakeTimers timers;
    FakeJobs jobs;
    App app;
    FakeToolWindowHost host;
    RecordingBuilders builders;
    FakeSelectView view;
    FakeLink link;
    frmProductSelect window{app, link.nav, host, builders};

private:
    int changed_ = 0;
};

TEST_F(SelectorTest, OpensACategoryWithItsTitleCountAndRows) {
    Open("LAVATORIES");
    EXPECT_TRUE(window.IsVisible());
    EXPECT_EQ(view.caption, "LAVATORIES Selection Guide");
    EXPECT_EQ(view.count, FormatCount(ChainCount({})));
    EXPECT_TRUE(view.countVisible);
    ASSERT_FALSE(view.rows.empty());
    for (const auto& r : view.rows) {
        EXPECT_THAT(r.items, ElementsAre("All"));
        EXPECT_EQ(r.priority, "");
        EXPECT_EQ(r.caption.back(), ':');
        EXPECT_EQ(r.caption.find('_'), std::string::npos);
    }
    EXPECT_THAT(view.title, ::testing::EndsWith("pictures/pselector/LAVATORIES.gif"));
    EXPECT_FALSE(cursor.waiting);
}

// The chain: 1, 2, 5 and 20 filters give the chained query's name and count.
class ChainTest : public SelectorTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChainTest, EachChoiceNumbersItsRowAndCountsAsTheStoredChain) {
    Open("WHIRLPOOL BATHS");
    ASSERT_EQ(view.rows.size(), 20u);
    int chosen = 0;
    for (int row = 0; row < 20 && chosen < GetParam(); ++row) {
        // A value still available, else any value of the category (the count may then be 0).
        std::string value = FirstValue(row);
        if (value.empty()) {
            const auto any = window.Index().Values(window.KeyWordTypes()[static_cast<std::size_t>(row)], {});
            if (any.empty()) continue;
            value = any.front();
        }
        window.cboKEYWORD_PHRASE_Click(row, value);
        ++chosen;
        EXPECT_EQ(view.rows[static_cast<std::size_t>(row)].priority, std::to_string(chosen));
        EXPECT_EQ(window.SubQueryName(), "ProductSelectorSubQuery" + std::to_string(chosen));
        EXPECT_EQ(window.AvailableCount(), ChainCount(window.Filters())) << "after " << chosen << " filters";
        EXPECT_EQ(view.count, FormatCount(window.AvailableCount()));
        EXPECT_THAT(view.rows[static_cast<std::size_t>(row)].items, ElementsAre("All", value));
    }
    EXPECT_EQ(chosen, GetParam());
    EXPECT_EQ(window.PriorityCount(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Filters, ChainTest, ::testing::Values(1, 2, 5, 20));

TEST_F(SelectorTest, TheMiddleRowSetBackToAllRenumbersTheLaterRows) {
    Open("LAVATORIES");
    Choose(0, FirstValue(0));
    Choose(1, FirstValue(1));
    Choose(2, FirstValue(2));
    EXPECT_THAT(Priorities(), ::testing::IsSupersetOf({"1", "2", "3"}));
    const long three = window.AvailableCount();
    window.cboKEYWORD_PHRASE_Click(1, "All");
    EXPECT_EQ(view.rows[0].priority, "1");
    EXPECT_EQ(view.rows[1].priority, "");
    EXPECT_EQ(view.rows[2].priority, "2");
    EXPECT_THAT(view.rows[1].items, ElementsAre("All"));
    EXPECT_EQ(window.SubQueryName(), "ProductSelectorSubQuery2");
    EXPECT_EQ(window.AvailableCount(), ChainCount(window.Filters()));
    EXPECT_GE(window.AvailableCount(), three);
    EXPECT_EQ(window.PriorityCount(), 2);
    // A new choice takes the next number.
    Choose(1, FirstValue(1));
    EXPECT_EQ(view.rows[1].priority, "3");
}

TEST_F(SelectorTest, ChangingAValueKeepsTheRowsNumberAndReopeningKeepsTheValue) {
    Open("LAVATORIES");
    window.cboKEYWORD_PHRASE_DropDown(1);
    timers.Advance(100);
    const std::vector<std::string> items = view.rows[1].items;
    ASSERT_GE(items.size(), 3u);
    window.cboKEYWORD_PHRASE_Click(1, items[1]);
    Choose(1, items[2]);
    EXPECT_EQ(view.rows[1].priority, "1");
    EXPECT_EQ(window.SubQueryName(), "ProductSelectorSubQuery1");
    EXPECT_EQ(window.Filters()[0].value, items[2]);
    // Opened and closed without a pick: the list holds the values, the value stays chosen.
    window.cboKEYWORD_PHRASE_DropDown(1);
    timers.Advance(100);
    EXPECT_EQ(view.rows[1].items[static_cast<std::size_t>(view.rows[1].listIndex)], items[2]);
    EXPECT_EQ(window.BuildCriteriaArray()[1][1], items[2]);
}

TEST_F(SelectorTest, ClearingTheOnlyFilterResetsTheWindowFromTheTimer) {
    Open("LAVATORIES");
    const long all = window.AvailableCount();
    Choose(0, FirstValue(0));
    ASSERT_LT(window.AvailableCount(), all);
    const int before = view.rebuilds;
    window.cboKEYWORD_PHRASE_Click(0, "All");
    EXPECT_EQ(window.AvailableCount(), all);  // the whole category, never a stale pair
    timers.Advance(100);
    EXPECT_GT(view.rebuilds, before);  // rows made afresh
    EXPECT_THAT(Priorities(), ::testing::Each(""));
    EXPECT_EQ(window.PriorityCount(), 0);
    EXPECT_EQ(timers.Armed(), 0u);
}

TEST_F(SelectorTest, AllInARowWithoutANumberChangesNothing) {
    Open("LAVATORIES");
    window.cboKEYWORD_PHRASE_Click(2, "All");
    EXPECT_THAT(Priorities(), ::testing::Each(""));
    EXPECT_EQ(window.SubQueryName(), "");
    EXPECT_EQ(timers.Armed(), 0u);
}

TEST_F(SelectorTest, TwoDropDownsBeforeATickFillOneList) {
    Open("LAVATORIES");
    window.cboKEYWORD_PHRASE_DropDown(0);
    window.cboKEYWORD_PHRASE_DropDown(2);
    EXPECT_TRUE(view.droppedDown.empty());  // nothing inside the drop-down event
    timers.Advance(100);
    EXPECT_THAT(view.droppedDown, ElementsAre(2));
    EXPECT_THAT(view.rows[0].items, ElementsAre("All"));
    EXPECT_GT(view.rows[2].items.size(), 1u);
    timers.Advance(500);
    EXPECT_THAT(view.droppedDown, ElementsAre(2));
}

TEST_F(SelectorTest, ATickAfterAResetFillsNoRowOfTheNewRows) {
    Open("LAVATORIES");
    window.cboKEYWORD_PHRASE_DropDown(3);
    window.imgClear_Click();
    timers.Advance(100);
    EXPECT_TRUE(view.droppedDown.empty());
}

TEST_F(SelectorTest, AListShowsTheValuesTheOtherFiltersLeave) {
    Open("LAVATORIES");
    Choose(0, FirstValue(0));
    window.cboKEYWORD_PHRASE_DropDown(1);
    timers.Advance(100);
    std::vector<std::string> expected = {"All"};
    for (const auto& v : ChainValues(1191, window.Filters())) expected.push_back(v);
    EXPECT_THAT(view.rows[1].items, ElementsAreArray(expected));
}

TEST_F(SelectorTest, ShowProductsHandsTheRegroupedProductsAndTheCriteria) {
    Open("LAVATORIES");
    const std::string value = FirstValue(1);
    window.cboKEYWORD_PHRASE_Click(1, value);
    const long count = window.AvailableCount();
    window.imgShow_Click();
    ASSERT_THAT(builders.calls, ElementsAre("CreateThumbnails()"));
    ASSERT_TRUE(builders.products);
    EXPECT_EQ(builders.products->recordCount(), count);
    // Catalogue-picture order: each picture's items together, pictures by first item.
    const std::vector<std::string> images = Column(*builders.products, "IMAGE");
    for (std::size_t i = 1; i < images.size(); ++i) {
        if (images[i] == images[i - 1]) continue;
        const auto end = images.begin() + static_cast<long>(i);
        EXPECT_EQ(std::find(images.begin(), end, images[i]), end) << images[i] << " stands apart";
    }
    EXPECT_EQ(builders.criteria[0][1], "No Preference");
    EXPECT_EQ(builders.criteria[1][0], view.rows[1].caption);
    EXPECT_EQ(builders.criteria[1][1], value);
    EXPECT_EQ(builders.criteria[view.rows.size()][0], "");
    EXPECT_FALSE(window.IsVisible());
    EXPECT_TRUE(window.ResultsShown());
    EXPECT_FALSE(cursor.waiting);
    // Back to the selector: the same choices.
    std::string c = "LAVATORIES";
    window.ShowPage(c, link, link.Applying());
    EXPECT_TRUE(window.IsVisible());
    EXPECT_EQ(view.rows[1].priority, "1");
    EXPECT_EQ(window.AvailableCount(), count);
}

TEST_F(SelectorTest, NoProductsGivesOneMessageAndTheSelectorStays) {
    Open("LAVATORIES");
    // A value of row 1 chosen under a value of row 0, then row 0 changed to
    // a value that row 1's value does not go with.
    window.cboKEYWORD_PHRASE_DropDown(0);
    timers.Advance(100);
    const std::vector<std::string> firsts = view.rows[0].items;
    bool empty = false;
    for (std::size_t i = 1; i < firsts.size() && !empty; ++i) {
        window.imgClear_Click();
        window.cboKEYWORD_PHRASE_Click(0, firsts[i]);
        for (const std::string& w : window.Index().Values(window.KeyWordTypes()[1], window.Filters())) {
            window.cboKEYWORD_PHRASE_Click(1, w);
            for (std::size_t j = 1; j < firsts.size() && !empty; ++j) {
                window.cboKEYWORD_PHRASE_Click(0, firsts[j]);
                empty = window.AvailableCount() == 0;
            }
            break;
        }
    }
    ASSERT_TRUE(empty) << "the demo category has no empty combination";
    EXPECT_EQ(window.AvailableCount(), ChainCount(window.Filters()));
    window.imgShow_Click();
    EXPECT_THAT(dialogs.texts(), ElementsAre(frmProductSelect::kNoProductsMessage));
    EXPECT_TRUE(builders.calls.empty());
    EXPECT_TRUE(window.IsVisible());
    EXPECT_FALSE(window.ResultsShown());
    EXPECT_FALSE(cursor.waiting);
}

TEST_F(SelectorTest, ADirectResultsCategoryShowsItsProductsAtOnce) {
    Open("CANOPY ENCLOSURE");
    ASSERT_THAT(builders.calls, ElementsAre("CreateThumbnails()"));
    EXPECT_GT(builders.products->recordCount(), 0);
    for (const auto& row : builders.criteria) EXPECT_EQ(row[0], "");
    EXPECT_FALSE(window.IsVisible());
    EXPECT_TRUE(view.rows.empty());
    std::string again = "CANOPY ENCLOSURE";
    window.ShowPage(again, link, link.Applying());
    EXPECT_EQ(builders.calls.size(), 2u);
}

TEST_F(SelectorTest, AGroupCategoryShowsItsGroups) {
    Open("FABLEWOOD");
    ASSERT_GT(window.AvailableCount(), 0);
    window.imgShow_Click();
    ASSERT_TRUE(builders.products);
    EXPECT_EQ(builders.products->recordCount(), window.AvailableCount());
    EXPECT_THAT(Column(*builders.products, "ITEM_TYPE"), ::testing::Each("Group"));
}

// The vessels case: LAVATORIES of Parts & Service chosen as VESSELS, with 0 to 3 filters.
class VesselsTest : public SelectorTest, public ::testing::WithParamInterface<int> {};

TEST_P(VesselsTest, EveryCountAndResultKeepsToTheVessels) {
    Open("LAVATORIES", true, true);
    const db::Recordset vessels = VesselsSelection(app.dbCatalog, "Root/Var");
    EXPECT_EQ(window.AvailableCount(), vessels.recordCount());
    ASSERT_GE(view.rows.size(), 2u);
    EXPECT_THAT(view.rows[1].items, ElementsAre("Vessels"));
    window.cboKEYWORD_PHRASE_DropDown(1);
    timers.Advance(100);
    EXPECT_THAT(view.rows[1].items, ElementsAre("Vessels"));
    int chosen = 0;
    for (int row = 0; row < static_cast<int>(view.rows.size()) && chosen < GetParam(); ++row) {
        if (row == 1) continue;
        const std::string value = FirstValue(row);
        if (value.empty()) continue;
        window.cboKEYWORD_PHRASE_Click(row, value);
        ++chosen;
    }
    window.imgShow_Click();
    const long count = window.AvailableCount();
    if (count == 0) {
        EXPECT_EQ(dialogs.shown.size(), 1u);
        return;
    }
    ASSERT_TRUE(builders.products);
    EXPECT_EQ(builders.products->recordCount(), count);
    const std::vector<std::string> ids = Column(vessels, "ITEM_ID");
    for (const std::string& id : Column(*builders.products, "ITEM_ID"))
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id << " is no vessel";
    for (const std::string& number : Column(*builders.products, "ITEM_NUMBER")) EXPECT_FALSE(IsExcludedVessel(number));
    EXPECT_EQ(builders.criteria[1][1], "Vessels");
}

INSTANTIATE_TEST_SUITE_P(Filters, VesselsTest, ::testing::Values(0, 1, 2, 3));

// The vessels row's one value is a choice like any other: it takes the next
// number and counts; the vessels filter is a pair of every chained query, so
// the chain runs one ahead of the other filters.
TEST_F(SelectorTest, AVesselsPickIsNumberedAndCounted) {
    Open("LAVATORIES", true, true);
    const long vessels = window.AvailableCount();
    Choose(1, "Vessels");
    EXPECT_EQ(view.rows[1].priority, "1");
    EXPECT_THAT(view.rows[1].items, ElementsAre("Vessels"));
    EXPECT_EQ(window.SubQueryName(), "ProductSelectorSubQuery2");
    EXPECT_EQ(window.AvailableCount(), vessels);
    EXPECT_EQ(window.PriorityCount(), 1);

    const std::string value = FirstValue(0);
    ASSERT_FALSE(value.empty());
    window.cboKEYWORD_PHRASE_Click(0, value);
    EXPECT_THAT(Priorities(), ::testing::IsSupersetOf({"2", "1"}));
    EXPECT_EQ(view.rows[0].priority, "2");
    EXPECT_EQ(window.SubQueryName(), "ProductSelectorSubQuery3");
    const long narrowed = window.AvailableCount();
    EXPECT_LE(narrowed, vessels);
    EXPECT_EQ(window.BuildCriteriaArray()[1][1], "Vessels");

    // The other row back to "All": the vessels row keeps its number and the
    // window stays as it is.
    window.cboKEYWORD_PHRASE_Click(0, "All");
    EXPECT_EQ(view.rows[0].priority, "");
    EXPECT_EQ(view.rows[1].priority, "1");
    EXPECT_EQ(window.SubQueryName(), "ProductSelectorSubQuery2");
    EXPECT_EQ(window.AvailableCount(), vessels);
    EXPECT_EQ(timers.Armed(), 0u);

    // Without the vessels row numbered, the first filter counts with the chain of two and
    // its "All" ends the filtering.
    window.imgClear_Click();
    window.cboKEYWORD_PHRASE_Click(0, value);
    EXPECT_EQ(view.rows[0].priority, "1");
    EXPECT_EQ(window.SubQueryName(), "ProductSelectorSubQuery2");
    EXPECT_EQ(window.AvailableCount(), narrowed);
    window.cboKEYWORD_PHRASE_Click(0, "All");
    EXPECT_EQ(timers.Armed(), 1u);
    EXPECT_FALSE(cursor.waiting);
}

// Parts & Service toilets and vessels show their own explanation pictures
// whether or not the catalogue has a row for the category; other categories
// show a picture only by their row.
struct WhyCase {
    const char* name;
    const char* category;
    bool serviceParts, vessels;
    const char* picture;  // the end of its path, "" for none
    const char* page;     // the page a click opens, "" for none
};

class WhyPictureTest : public SelectorTest, public ::testing::WithParamInterface<WhyCase> {};

TEST_P(WhyPictureTest, WithoutTheCataloguesRow) {
    const WhyCase& c = GetParam();
    Open(c.category, c.serviceParts, c.vessels, ChangedCatalogue(c.serviceParts, "DELETE FROM WHY_VARNEL_LINKS"));
    if (*c.picture)
        EXPECT_THAT(view.why, ::testing::EndsWith(std::string("pictures/WhyVarnel/") + c.picture));
    else
        EXPECT_EQ(view.why, "");
    window.imgWhyVarnel_Click();
    if (*c.page) {
        ASSERT_EQ(link.navigated.size(), 1u);
        EXPECT_THAT(link.navigated[0], ::testing::EndsWith(c.page));
        EXPECT_FALSE(window.IsVisible());
    } else {
        EXPECT_TRUE(link.navigated.empty());
        EXPECT_TRUE(window.IsVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WhyPictureTest,
    ::testing::Values(WhyCase{"ServiceToilets", "TOILETS", true, false, "SP_WhyToiletVno.gif", "/www/sp_toiletvnumber.html"},
                      WhyCase{"ServiceVessels", "LAVATORIES", true, true, "SP_WhyVessels.gif", ""},
                      WhyCase{"ServiceLavatories", "LAVATORIES", true, false, "", ""},
                      WhyCase{"CatalogueLavatories", "LAVATORIES", false, false, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A catalogue that fails while a category's rows or its index are built (a
// stored query or the attribute values missing): the failure is told, and no
// row, list or count stays, neither that category's nor the one shown before.
// The sound catalogue then builds the category afresh.
class BuildFailureTest : public SelectorTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BuildFailureTest, LeavesNoRowsListsOrCount) {
    Open("WHIRLPOOL BATHS", true);
    ASSERT_FALSE(view.rows.empty());
    ASSERT_NE(view.whirlpool, "");
    Open("TOILETS", true, false, ChangedCatalogue(true, GetParam()));
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(view.rows.empty());
    EXPECT_EQ(view.count, "");
    EXPECT_FALSE(view.countVisible);
    EXPECT_EQ(view.whirlpool, "");
    EXPECT_EQ(window.AvailableCount(), 0);
    EXPECT_TRUE(window.Filters().empty());
    EXPECT_FALSE(cursor.waiting);

    Open("TOILETS", true);
    EXPECT_FALSE(view.rows.empty());
    EXPECT_TRUE(view.countVisible);
    EXPECT_GT(window.AvailableCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, BuildFailureTest,
    ::testing::Values("DELETE FROM StoredQueries WHERE Name = 'ProductSelectorKeyWordTypeIDs'",
                      "DELETE FROM StoredQueries WHERE Name = 'ProductSelectorKeyWordType'",
                      "DELETE FROM StoredQueries WHERE Name = 'GetAttributeDescriptions'",
                      "ALTER TABLE KEYWORD_VALUES RENAME TO KEYWORD_VALUES_GONE"));

TEST_F(SelectorTest, PartsAndServiceWhirlpoolsShowTheirPictureAndMovedRow) {
    Open("WHIRLPOOL BATHS", true);
    EXPECT_THAT(view.whirlpool, ::testing::EndsWith("SP_whirlpool_1.gif"));
    std::vector<std::string> captions;
    for (const auto& r : view.rows) captions.push_back(r.caption);
    EXPECT_EQ(captions.size(), 4u);  // 1001, 1181, 1166, 1176; 1051 and 6 left out
}

TEST_F(SelectorTest, TheWhyPictureLeadsToTheExplanationPage) {
    Open("LAVATORIES");
    ASSERT_FALSE(window.WhyPage().empty());
    window.imgWhyVarnel_Click();
    ASSERT_EQ(link.navigated.size(), 1u);
    EXPECT_THAT(link.navigated[0], ::testing::EndsWith("/www/" + window.WhyPage()));
    EXPECT_FALSE(window.IsVisible());
}

TEST_F(SelectorTest, ACategoryFromALinkNamesNoFileOutsideTheDataFolder) {
    Open("../../etc/passwd");
    EXPECT_EQ(view.title, "");
    EXPECT_TRUE(view.rows.empty());
}

TEST_F(SelectorTest, TheGlossaryButtonUnloadsTheSelectorAndOpensTheGlossary) {
    Open("LAVATORIES");
    window.imgGlossary_Click();
    EXPECT_FALSE(window.IsLoaded());
    EXPECT_THAT(builders.calls, ElementsAre("CreateGlossaryFrame()"));
}

TEST_F(SelectorTest, AReloadedWindowBuildsItsRowsForTheSameCategory) {
    Open("TOILETS", true);
    const std::size_t rows = view.rows.size();
    ASSERT_GT(rows, 0u);
    // A Parts & Service selector link unloads and loads the window again.
    window.Unload();
    window.Load();
    window.imgClear_Click();
    std::string c = "TOILETS";
    window.ShowPage(c, link, link.Applying());
    EXPECT_EQ(view.rows.size(), rows);
    EXPECT_TRUE(window.IsVisible());
}

// Show Products reads the rows of the index's items: the same rows, fields and order as the
// chained CompleteData query of the same choices. The category's second opening reads the
// index kept in the install folder instead of building it.
TEST_F(SelectorTest, ShowProductsReadsTheRowsTheChainedQueryAnswers) {
    std::mt19937 random(11);
    for (const char* category : {"LAVATORIES", "WHIRLPOOL BATHS", "TOILETS"}) {
        Open(category);
        EXPECT_FALSE(window.IndexKept()) << category;
        window.Unload();
        Open(category);
        EXPECT_TRUE(window.IndexKept()) << category;
        const std::vector<std::int64_t> types = window.KeyWordTypes();
        ASSERT_FALSE(types.empty());
        const SelectorIndex& index = window.Index();
        for (int trial = 0; trial < 15; ++trial) {
            std::vector<SelectorFilter> filters;
            for (int k = static_cast<int>(random() % 3); k > 0; --k) {
                const std::int64_t type = types[random() % types.size()];
                const auto values = index.Values(type, filters);
                if (!values.empty()) filters.push_back({type, values[random() % values.size()]});
            }
            db::QueryDef q = app.dbCatalog.queryDef(filters.empty() ? std::string("ProductSelectorGetProductCountRVCompleteData")
                                                                    : "ProductSelectorSubQuery" + std::to_string(filters.size()) + "CompleteData");
            Bind(q, filters);
            const db::Recordset chain = q.openSnapshot();
            const db::Recordset byIds = SelectorProductsByIds(app.dbCatalog, index.Items(filters));
            ASSERT_EQ(byIds.columns(), chain.columns());
            ASSERT_EQ(byIds.recordCount(), chain.recordCount()) << category;
            for (long r = 0; r < chain.recordCount(); ++r)
                for (std::size_t f = 0; f < chain.columns().size(); ++f)
                    EXPECT_EQ(byIds.row(r)[f].text(), chain.row(r)[f].text()) << category << " row " << r << " field " << f;
        }
    }
}

// The index answers as the stored chain on random filter sets of every
// selector category of both demo catalogues.
TEST_F(SelectorTest, TheIndexCountsAndListsAsTheStoredChain) {
    std::mt19937 random(7);
    int sets = 0;
    for (bool serviceParts : {false, true}) {
        db::Database catalog = db::Database::open(
            std::string(VARNEL_DEMO_DATA_DIR) + (serviceParts ? "/SPVarnelCD.dta" : "/VarnelCD.dta"), db::OpenMode::ReadOnly);
        const db::Recordset categories = catalog.openSnapshot("SELECT PRODUCT_CATEGORY FROM PRODUCT_SELECTOR_CATEGORIES");
        for (long c = 0; c < categories.recordCount(); ++c) {
            Open(categories.row(c)[0].text(), serviceParts);
            const std::vector<std::int64_t> types = window.KeyWordTypes();
            if (types.empty() || IsDirectResultsCategory(window.Category())) continue;
            const SelectorIndex& index = window.Index();
            for (int trial = 0; trial < 20; ++trial) {
                std::vector<SelectorFilter> filters;
                const int wanted = static_cast<int>(random() % 4);
                for (int k = 0; k < wanted; ++k) {
                    const std::int64_t type = types[random() % types.size()];
                    // Mostly values still available, sometimes any value of the category.
                    const auto values = index.Values(type, random() % 3 ? filters : std::vector<SelectorFilter>{});
                    if (values.empty()) continue;
                    filters.push_back({type, values[random() % values.size()]});
                }
                EXPECT_EQ(index.Count(filters), ChainCount(filters)) << window.Category();
                const std::int64_t type = types[random() % types.size()];
                EXPECT_THAT(index.Values(type, filters), ElementsAreArray(ChainValues(type, filters)))
                    << window.Category() << " type " << type;
                ++sets;
            }
        }
    }
    EXPECT_GT(sets, 200);
}

// A value spelled two ways (letter case aside the same) stands once in a list, in the spelling
// of the category's first item that carries it, as the stored chain lists it: the upper-case
// spelling given to the value's last item, then to its first.
class SpellingTest : public SelectorTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SpellingTest, AValueSpelledTwoWaysIsListedOnceAsTheChainListsIt) {
    Open("LAVATORIES");
    const std::int64_t type = window.KeyWordTypes().at(0);
    std::string value;
    for (const std::string& v : window.Index().Values(type, {}))
        if (window.Index().Count({{type, v}}) >= 2 && UCase(v) != v) value = v;
    ASSERT_FALSE(value.empty());
    const std::vector<std::int64_t> items = window.Index().Items({{type, value}});
    const std::int64_t changed = GetParam() ? *std::min_element(items.begin(), items.end())
                                            : *std::max_element(items.begin(), items.end());
    window.Unload();
    Open("LAVATORIES", false, false,
         ChangedCatalogue(false, "UPDATE KEYWORD_VALUES SET VALUE = upper(VALUE) WHERE ITEM_ID = " +
                                     std::to_string(changed) + " AND KEYWORD_TYPE_ID = " + std::to_string(type)));
    const std::vector<std::string> values = window.Index().Values(type, {});
    EXPECT_THAT(values, ElementsAreArray(ChainValues(type, {})));
    EXPECT_NE(std::find(values.begin(), values.end(), GetParam() ? UCase(value) : value), values.end());
    EXPECT_EQ(window.Index().Count({{type, value}}), static_cast<long>(items.size()));
}

INSTANTIATE_TEST_SUITE_P(FirstOrLastItem, SpellingTest, ::testing::Bool());

// A category where an item's catalogue order is no whole number: its items stand in the order
// the catalogue's statements give them, and Show Products hands no cells: the grid is made from
// the whole result.
TEST_F(SelectorTest, AnOrderThatIsNoWholeNumberIsShownFromTheWholeResult) {
    Open("LAVATORIES", false, false,
         ChangedCatalogue(false, "UPDATE ITEM_INFO_ROOT_VAR_GROUP SET CAT_ORDER = 'late' WHERE ITEM_ID = "
                                 "(SELECT min(ITEM_ID) FROM KEYWORD_VALUES WHERE KEYWORD_TYPE_ID = 1146 "
                                 "AND VALUE = 'LAVATORIES')"));
    db::QueryDef q = app.dbCatalog.queryDef("ProductSelectorGetProductCountRV");
    q.setParam("Key Word Value", "LAVATORIES");
    q.setParam("Item Type", "Root/Var");
    std::vector<std::string> ids;
    for (std::int64_t id : window.Index().Items({})) ids.push_back(std::to_string(id));
    EXPECT_EQ(ids, Column(q.openSnapshot(), "ITEM_ID"));
    EXPECT_FALSE(window.Index().Cells({}));
    window.imgShow_Click();
    ASSERT_THAT(builders.calls, ElementsAre("CreateThumbnails()"));
    EXPECT_FALSE(builders.cells);
    EXPECT_EQ(builders.products->recordCount(), static_cast<long>(ids.size()));
}

// ------------------------------------------------------------ the index built in the background

// A category's first opening in a catalogue version: the window shows at once, without rows or
// count, under the hourglass (which a page load's end leaves standing); the rows and the count
// show when the build ends, and the index is kept, so the next opening starts no job.
TEST_F(SelectorTest, TheFirstOpeningBuildsTheIndexInTheBackground) {
    jobs.holdWork = true;
    Show("LAVATORIES");
    EXPECT_TRUE(window.IndexBuilding());
    EXPECT_TRUE(window.IsVisible());
    EXPECT_TRUE(view.rows.empty());
    EXPECT_FALSE(view.countVisible);
    EXPECT_TRUE(cursor.waiting);
    RestoreCursor(app);
    EXPECT_TRUE(cursor.waiting);
    // A list cannot drop down before its row shows.
    window.cboKEYWORD_PHRASE_DropDown(0);
    EXPECT_EQ(timers.Armed(), 0u);

    jobs.RunJobs();
    EXPECT_FALSE(window.IndexBuilding());
    EXPECT_FALSE(window.IndexKept());
    EXPECT_FALSE(view.rows.empty());
    EXPECT_TRUE(view.countVisible);
    EXPECT_EQ(view.count, FormatCount(ChainCount({})));
    EXPECT_FALSE(cursor.waiting);
    EXPECT_EQ(KeptFiles().size(), 1u);

    const int started = jobs.started;
    window.Unload();
    Open("LAVATORIES");
    EXPECT_TRUE(window.IndexKept());
    EXPECT_EQ(jobs.started, started);
    EXPECT_EQ(view.count, FormatCount(ChainCount({})));
}

// The window is placed as it shows, for no rows yet, and placed again when its rows arrive (its
// height follows them where the main window has room); a later opening, its index kept, is
// placed once, for its rows.
TEST_F(SelectorTest, TheWindowIsPlacedAgainWhenTheRowsOfItsFirstBuildArrive) {
    jobs.holdWork = true;
    Show("LAVATORIES");
    EXPECT_EQ(link.placed, 1);
    EXPECT_TRUE(view.rows.empty());
    jobs.RunJobs();
    EXPECT_FALSE(view.rows.empty());
    EXPECT_EQ(link.placed, 2);

    window.Unload();
    Open("LAVATORIES");
    EXPECT_TRUE(window.IndexKept());
    EXPECT_EQ(link.placed, 3);
}

// A first build that fails off the window's thread (here its catalogue file gone before the
// build opens it) is told, with the database's own message, and shows nothing of the category;
// Show Products then builds again, and is answered: the failure told again, or, the file back,
// the results page.
TEST_F(SelectorTest, AFailedBuildIsToldAndShowProductsBuildsAgain) {
    const std::string file = ChangedCatalogue(false, "SELECT 1");
    jobs.holdWork = true;
    Show("LAVATORIES", false, false, file);
    window.imgShow_Click();  // asked for before the build ends
    const std::string kept = file + ".away";
    std::filesystem::rename(file, kept);
    jobs.RunJobs();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_THAT(dialogs.shown[0].text, HasSubstr("changed-1.dta"));
    EXPECT_TRUE(view.rows.empty());
    EXPECT_FALSE(view.countVisible);
    EXPECT_TRUE(builders.calls.empty());
    EXPECT_FALSE(cursor.waiting);

    const int started = jobs.started;
    window.imgShow_Click();
    EXPECT_EQ(jobs.started, started + 1) << "Show Products builds again";
    jobs.RunJobs();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, dialogs.shown[0].text);
    EXPECT_TRUE(builders.calls.empty());

    std::filesystem::rename(kept, file);
    window.imgShow_Click();
    jobs.RunJobs();
    EXPECT_EQ(dialogs.shown.size(), 2u);
    ASSERT_THAT(builders.calls, ElementsAre("CreateThumbnails()"));
    EXPECT_EQ(builders.products->recordCount(), ChainCount({}));
    EXPECT_FALSE(window.IsVisible());
    EXPECT_FALSE(cursor.waiting);
}

// A program put together without workers builds the index in place: the rows and the count
// show as the category opens.
TEST_F(SelectorTest, WithoutWorkersTheIndexIsBuiltInPlace) {
    app.ports.jobs = nullptr;
    Show("LAVATORIES");
    EXPECT_FALSE(window.IndexBuilding());
    EXPECT_EQ(jobs.started, 0);
    EXPECT_FALSE(view.rows.empty());
    EXPECT_EQ(view.count, FormatCount(ChainCount({})));
    EXPECT_FALSE(cursor.waiting);
    EXPECT_EQ(KeptFiles().size(), 1u);
}

// The window closed or hidden (the user went elsewhere, or the catalogue was switched, which
// hides it) while the index is built: the job is dropped, the hourglass goes, and nothing of
// the build stays: no kept file, no rows, no count, no message. The next opening builds anew.
struct DropCase {
    const char* name;
    void (*drop)(frmProductSelect&);
};

class DroppedBuildTest : public SelectorTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DroppedBuildTest, AWindowClosedDuringABuildLeavesNoKeptFile) {
    jobs.holdWork = true;
    Show("WHIRLPOOL BATHS");
    ASSERT_TRUE(window.IndexBuilding());
    GetParam().drop(window);
    EXPECT_FALSE(window.IndexBuilding());
    EXPECT_FALSE(cursor.waiting);
    jobs.RunJobs();
    EXPECT_TRUE(KeptFiles().empty());
    EXPECT_TRUE(view.rows.empty());
    EXPECT_FALSE(view.countVisible);
    EXPECT_TRUE(dialogs.shown.empty());

    const int started = jobs.started;
    Open("WHIRLPOOL BATHS");
    EXPECT_EQ(jobs.started, started + 1);
    EXPECT_EQ(view.rows.size(), 20u);
    EXPECT_EQ(view.count, FormatCount(ChainCount({})));
    EXPECT_EQ(KeptFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Drops, DroppedBuildTest,
                         ::testing::Values(DropCase{"Closed", [](frmProductSelect& w) { w.Unload(); }},
                                           DropCase{"Hidden", [](frmProductSelect& w) { w.Hide(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A category opened while another's index is still being built shows its own rows and count,
// never the other's; the other's build is dropped and not kept.
TEST_F(SelectorTest, ACategoryOpenedDuringAnothersBuildShowsItself) {
    jobs.holdWork = true;
    Show("LAVATORIES");
    Show("WHIRLPOOL BATHS");
    jobs.RunJobs();
    EXPECT_EQ(window.Category(), "WHIRLPOOL BATHS");
    EXPECT_EQ(view.rows.size(), 20u);
    EXPECT_EQ(view.count, FormatCount(ChainCount({})));
    EXPECT_EQ(KeptFiles().size(), 1u);
    EXPECT_FALSE(cursor.waiting);
}

// Show Products pressed before the rows show is answered when the build ends.
TEST_F(SelectorTest, ShowProductsAskedDuringTheBuildShowsWhenItEnds) {
    jobs.holdWork = true;
    Show("LAVATORIES");
    window.imgShow_Click();
    EXPECT_TRUE(builders.calls.empty());
    jobs.RunJobs();
    ASSERT_THAT(builders.calls, ElementsAre("CreateThumbnails()"));
    EXPECT_EQ(builders.products->recordCount(), ChainCount({}));
    EXPECT_FALSE(window.IsVisible());
}

// Show Products hands the grid's cells found from the index (the first product of each
// picture): the grid they make is the grid of today's whole result (every product of the
// choices read and regrouped by picture), on every category of both demo catalogues with and
// without choices; the result kept for the page is that whole result, read when first used.
TEST_F(SelectorTest, TheGridOfTheCellsIsTheGridOfTheWholeResult) {
    std::mt19937 random(5);
    int grids = 0;
    for (bool serviceParts : {false, true}) {
        const db::Database catalog = db::Database::open(DemoCatalogue(serviceParts), db::OpenMode::ReadOnly);
        const db::Recordset categories = catalog.openSnapshot("SELECT PRODUCT_CATEGORY FROM PRODUCT_SELECTOR_CATEGORIES");
        for (long c = 0; c < categories.recordCount(); ++c) {
            const std::string category = categories.row(c)[0].text();
            Open(category, serviceParts);
            const std::vector<std::int64_t> types = window.KeyWordTypes();
            if (types.empty() || IsDirectResultsCategory(category)) continue;
            for (int trial = 0; trial < 4; ++trial) {
                window.imgClear_Click();
                for (int k = trial; k > 0; --k) {
                    const int row = static_cast<int>(random() % types.size());
                    const auto values = window.Index().Values(types[static_cast<std::size_t>(row)], window.Filters(row));
                    if (!values.empty()) window.cboKEYWORD_PHRASE_Click(row, values[random() % values.size()]);
                }
                const std::vector<std::int64_t> items = window.Index().Items(window.Filters());
                builders.cells.reset();
                window.imgShow_Click();
                if (items.empty()) continue;
                ASSERT_TRUE(builders.cells) << category;
                const db::Recordset whole = SortByCatalogImage(SelectorProductsByIds(app.dbCatalog, items), "");
                ASSERT_EQ(builders.products->recordCount(), whole.recordCount()) << category;
                EXPECT_EQ(Column(*builders.products, "ITEM_ID"), Column(whole, "ITEM_ID")) << category;

                ThumbnailGridOptions grid;
                grid.linkKey = EqualsNoCase(GetItemType(category), "Group") ? "SCKEY" : serviceParts ? "TKEY" : "SKEY";
                db::Recordset wholeRows = whole;
                db::Recordset firstRows = builders.cells->firstRows;
                EXPECT_EQ(BuildThumbnailTable(firstRows, builders.cells->sizes, grid), BuildThumbnailTable(wholeRows, grid))
                    << category << " with " << window.Filters().size() << " choices";
                ++grids;
                std::string again = category;
                window.ShowPage(again, link, link.Applying());
            }
        }
    }
    EXPECT_GT(grids, 40);
}

}  // namespace
}  // namespace varnel
