// The product selector on a catalogue of 100,000 products made by the demo generator
// (VARNEL_BENCH_PRODUCTS=1000000 for a larger one; VARNEL_BENCH_DATA names a folder that keeps
// the generated catalogue for later runs, in the layout of bench_search), in the headless main
// window of bench/BenchCatalogue.h, from the user's action:
//   - a category's tile clicked on the home page (its link handed to the dispatcher, the
//     selector's page, the selector shown) to its count given to the selector's view, with the
//     category's index kept (later openings) and with its kept file removed (the first opening
//     in a catalogue version, up to the count given when whatever the opening started has ended);
//   - a value chosen in a row (the selector's own event, after 0, 4 and 18 other choices) to the
//     new count given to the view;
//   - Show Products, with no choice and with the choices that leave about 1,000 products, to the
//     grid page handed to the browser.
// What these leave out is said in bench/BenchCatalogue.h (the real browser and the event loop:
// bench_window times the same clicks in the real window).
//
// For reference in the same run, the parts: the index read from its kept file, built, and built
// from the complete data as the opening did before; its count and value list beside the stored
// chain's; the rows of Show Products read by the index's ids beside the chained CompleteData
// query.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Databases.h"
#include "bench/BenchCatalogue.h"
#include "bench/BenchReport.h"
#include "db/Database.h"
#include "rules/CatalogImageSort.h"
#include "rules/ItemTypes.h"
#include "indexes/SelectorIndex.h"
#include "selector/SelectorItems.h"

namespace {

using namespace varnel;

namespace fs = std::filesystem;

// One selector category: its items, attribute types and index, and filter chains whose counts
// stay above zero.
struct Category {
    std::string name;
    std::vector<std::int64_t> items;
    std::vector<std::int64_t> types;
    SelectorIndex index;
};

class Catalogue {
public:
    Catalogue() : window_(folders_) {
        // The kept indexes of the parts, apart from the window's.
        kept_ = fs::path(folders_.data()).parent_path().string() + "/bench-selector-indexes";
        fs::remove_all(kept_);
        // The parts and the references read through a connection of their own, without the
        // window's statement limit.
        catalog_ = db::Database::open(folders_.data() + "/VarnelCD.dta", db::OpenMode::ReadOnly);
        std::fprintf(stderr, "%lld items in the catalogue\n",
                     static_cast<long long>(catalog_.openSnapshot("SELECT count(*) FROM ITEM_INFO_ROOT_VAR_GROUP").row(0)[0].toInt()));
        for (const char* name : {"LAVATORIES", "WHIRLPOOL BATHS"}) {
            Category c;
            c.name = name;
            c.items = Items(name);
            c.types = Types(name);
            c.index = Keep(c);
            std::fprintf(stderr, "%s: %zu items, %zu attributes\n", name, c.items.size(), c.types.size());
            categories_.push_back(std::move(c));
        }
    }
    ~Catalogue() {
        catalog_.close();
        fs::remove_all(kept_);
    }

    // The category's index as the selector's opening takes it: from its kept file (written by
    // the first call).
    SelectorIndex Keep(const Category& c, bool* kept = nullptr) const {
        return SelectorIndex::Keep(catalog_, kept_, c.name + "|Root/Var|category", [&] { return Items(c.name); },
                                   c.types, kept);
    }
    // The category's ids as the opening took them before: every column of the complete data.
    std::vector<std::int64_t> CompleteDataItems(const std::string& category) const {
        db::QueryDef q = catalog_.queryDef("ProductSelectorGetProductCountRVCompleteData");
        q.setParam("Key Word Value", category);
        q.setParam("Item Type", "Root/Var");
        const db::Recordset rs = q.openSnapshot();
        std::vector<std::int64_t> items;
        const auto id = static_cast<std::size_t>(rs.fieldIndex("ITEM_ID"));
        for (long r = 0; r < rs.recordCount(); ++r) items.push_back(rs.row(r)[id].toInt());
        return items;
    }

    std::vector<std::int64_t> Items(const std::string& category) const {
        db::QueryDef q = catalog_.queryDef("ProductSelectorGetProductCountRV");
        q.setParam("Key Word Value", category);
        q.setParam("Item Type", "Root/Var");
        const db::Recordset rs = q.openSnapshot();
        std::vector<std::int64_t> items;
        for (long r = 0; r < rs.recordCount(); ++r) items.push_back(rs.row(r)[0].toInt());
        return items;
    }
    std::vector<std::int64_t> Types(const std::string& category) const {
        db::QueryDef q = catalog_.queryDef("ProductSelectorKeyWordTypeIDs");
        q.setParam("Product Category", category);
        const db::Recordset rs = q.openSnapshot();
        std::vector<std::int64_t> types;
        for (int f = 2; f < rs.fieldCount(); ++f)
            if (rs[f].toInt() > 0) types.push_back(rs[f].toInt());
        return types;
    }
    // `n` filters, each the first value still available on the next attribute (attributes
    // without a value left are passed over).
    std::vector<SelectorFilter> Filters(const Category& c, std::size_t n) const {
        std::vector<SelectorFilter> filters;
        for (std::int64_t type : c.types) {
            if (filters.size() == n) break;
            const auto values = c.index.Values(type, filters);
            if (!values.empty()) filters.push_back({type, values[values.size() / 2]});
        }
        return filters;
    }
    void Bind(db::QueryDef& q, const Category& c, const std::vector<SelectorFilter>& filters) const {
        q.setParam("Key Word Value", c.name);
        q.setParam("Item Type", "Root/Var");
        for (std::size_t k = 0; k < filters.size(); ++k) {
            q.setParam("Key Word Type ID " + std::to_string(k + 1), std::to_string(filters[k].typeId));
            q.setParam("Key Word Value " + std::to_string(k + 1), filters[k].value);
        }
    }

    const db::Database& catalog() const { return catalog_; }
    const Category& category(int i) const { return categories_[static_cast<std::size_t>(i)]; }
    bench::Window& window() { return window_; }

private:
    bench::Folders folders_;
    bench::Window window_;
    std::string kept_;
    db::Database catalog_;
    std::vector<Category> categories_;
};

Catalogue& Shared() {
    static Catalogue catalogue;
    return catalogue;
}

// ------------------------------------------------------------------ the user's actions

// Back to the home page by the toolbar's Home, which hides the selector; everything it asked
// for done.
void Home(bench::Window& w) {
    w.form->lblToolBar_Click(1);
    w.browser.AfterHandler();
    w.jobs.RunJobs();
    w.timers.Advance(1000);
    w.browser.AfterHandler();
    w.browser.ClearPasses();
}

// The selector's count after the user's action, once any job the action started has ended and
// what it asked of the window has run; false when no count came.
bool CountGiven(bench::Window& w) {
    for (int i = 0; i < 3 && w.selectorView.count.empty(); ++i) {
        w.jobs.RunJobs();
        w.browser.AfterHandler();
    }
    return !w.selectorView.count.empty();
}

// The category's tile clicked on the home page, to its count given to the selector's view.
bool OpenCategory(bench::Window& w, const std::string& name) {
    w.selectorView.count.clear();
    w.Click("PKEY " + name);
    return CountGiven(w);
}

// The next choice a user makes in the open selector: the middle value still available on the
// first row without a value that has any. False when no row has one.
bool NextChoice(const frmProductSelect& s, int& row, std::string& value) {
    const std::vector<std::int64_t> types = s.KeyWordTypes();
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (!s.Rows()[i].priority.empty()) continue;
        const std::vector<std::string> values = s.Index().Values(types[i], s.Filters());
        if (values.empty()) continue;
        row = static_cast<int>(i);
        value = values[values.size() / 2];
        return true;
    }
    return false;
}

// Makes `n` choices in the open selector; answers how many it could make.
int Choose(bench::Window& w, int n) {
    int made = 0;
    int row = 0;
    std::string value;
    while (made < n && NextChoice(*w.selector, row, value)) {
        w.selector->cboKEYWORD_PHRASE_Click(row, value);
        ++made;
    }
    return made;
}

// A category's tile clicked on the home page, to its count on the selector's view. Arg(0):
// LAVATORIES; Arg(1): WHIRLPOOL BATHS. `first`: the kept indexes removed before each click.
void BM_ClickCategory(benchmark::State& state, bool first) {
    Catalogue& cat = Shared();
    bench::Window& w = cat.window();
    const Category& c = cat.category(static_cast<int>(state.range(0)));
    std::string error, count;
    OpenCategory(w, c.name);
    Home(w);
    for (auto _ : state) {
        state.PauseTiming();
        if (first) bench::RemoveKeptFiles(KeptIndexFolder(w.app), "selector");
        state.ResumeTiming();
        if (!OpenCategory(w, c.name)) error = "no count came";
        state.PauseTiming();
        if (!w.dialogs.shown.empty()) error = w.dialogs.shown[0].text;
        count = w.selectorView.count;
        Home(w);
        state.ResumeTiming();
    }
    state.SetLabel(c.name + ", count " + count);
    if (!error.empty()) bench::Fail(state, error);
}
BENCHMARK_CAPTURE(BM_ClickCategory, later, false)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClickCategory, first, true)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A value chosen in a row of the open selector (its own event), to the new count on its view.
// Args: category, the choices made before.
void BM_ChooseValue(benchmark::State& state) {
    Catalogue& cat = Shared();
    bench::Window& w = cat.window();
    const Category& c = cat.category(static_cast<int>(state.range(0)));
    std::string error, count;
    int before = 0;
    if (!OpenCategory(w, c.name)) error = "the selector did not open";
    for (auto _ : state) {
        state.PauseTiming();
        w.selector->imgClear_Click();
        w.timers.Advance(1000);
        before = Choose(w, static_cast<int>(state.range(1)));
        int row = 0;
        std::string value;
        if (!NextChoice(*w.selector, row, value)) error = "no choice left";
        w.selectorView.count.clear();
        state.ResumeTiming();
        w.selector->cboKEYWORD_PHRASE_Click(row, value);
        state.PauseTiming();
        if (w.selectorView.count.empty()) error = "no count came";
        if (!w.dialogs.shown.empty()) error = w.dialogs.shown[0].text;
        count = w.selectorView.count;
        state.ResumeTiming();
    }
    Home(w);
    state.SetLabel(c.name + ", after " + std::to_string(before) + " choices, count " + count);
    if (!error.empty()) bench::Fail(state, error);
}
// Each choice needs its selector cleared and the choices before it made again: a fixed number
// of choices keeps that in bounds.
BENCHMARK(BM_ChooseValue)->Args({0, 0})->Args({0, 4})->Args({1, 0})->Args({1, 4})->Args({1, 18})
    ->Iterations(200)->Unit(benchmark::kMillisecond);

// Show Products on LAVATORIES, to the grid page handed to the browser. Arg(0): no choice made
// (every product of the category); Arg(1): the choices that leave 1,000 products or fewer.
void BM_ShowProducts(benchmark::State& state) {
    Catalogue& cat = Shared();
    bench::Window& w = cat.window();
    const Category& c = cat.category(0);
    std::string error;
    long products = 0;
    int choices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!OpenCategory(w, c.name)) error = "the selector did not open";
        choices = 0;
        if (state.range(0) == 1)
            while (w.selector->AvailableCount() > 1000 && Choose(w, 1) == 1) ++choices;
        products = w.selector->AvailableCount();
        const std::string before = w.browser.LocationURL();
        state.ResumeTiming();
        w.selector->imgShow_Click();
        w.browser.AfterHandler();
        state.PauseTiming();
        if (w.browser.LocationURL() == before) error = "no page was handed to the browser";
        if (!w.dialogs.shown.empty()) error = w.dialogs.shown[0].text;
        Home(w);
        state.ResumeTiming();
    }
    state.SetLabel(c.name + ", " + std::to_string(choices) + " choices, " + std::to_string(products) + " products");
    if (!error.empty()) bench::Fail(state, error);
}
BENCHMARK(BM_ShowProducts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------------ the parts

// The index ready when a category opens, read from its kept file. Arg(0): LAVATORIES (15,000
// items at 100,000 products); Arg(1): WHIRLPOOL BATHS (the category with 20 attributes).
void BM_OpenIndexKept(benchmark::State& state) {
    Catalogue& cat = Shared();
    const Category& c = cat.category(static_cast<int>(state.range(0)));
    bool kept = false;
    for (auto _ : state) {
        SelectorIndex index = cat.Keep(c, &kept);
        benchmark::DoNotOptimize(index.Size());
    }
    state.SetLabel(c.name + (kept ? "" : " (NOT read from its kept file)"));
}
BENCHMARK(BM_OpenIndexKept)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// For reference in the same run: the index as the opening made it before, the ids taken from
// the category's complete data, then the build.
void BM_OpenIndexBefore(benchmark::State& state) {
    Catalogue& cat = Shared();
    const Category& c = cat.category(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SelectorIndex index = SelectorIndex::Build(cat.catalog(), cat.CompleteDataItems(c.name), c.types);
        benchmark::DoNotOptimize(index.Size());
    }
    state.SetLabel(c.name);
}
BENCHMARK(BM_OpenIndexBefore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The build alone, from the ids of the category's stored query (a kept file's first writing).
void BM_BuildIndex(benchmark::State& state) {
    Catalogue& cat = Shared();
    const Category& c = cat.category(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SelectorIndex index = SelectorIndex::Build(cat.catalog(), cat.Items(c.name), c.types);
        benchmark::DoNotOptimize(index.Size());
    }
    state.SetLabel(c.name);
}
BENCHMARK(BM_BuildIndex)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Args: category, number of filters.
void BM_IndexCount(benchmark::State& state) {
    Catalogue& cat = Shared();
    const Category& c = cat.category(static_cast<int>(state.range(0)));
    const auto filters = cat.Filters(c, static_cast<std::size_t>(state.range(1)));
    long count = 0;
    for (auto _ : state) benchmark::DoNotOptimize(count = c.index.Count(filters));
    state.SetLabel(c.name + ", " + std::to_string(filters.size()) + " filters, count " + std::to_string(count));
}
BENCHMARK(BM_IndexCount)->Args({0, 1})->Args({0, 5})->Args({1, 1})->Args({1, 5})->Args({1, 20})->Unit(benchmark::kMicrosecond);

void BM_IndexValueList(benchmark::State& state) {
    Catalogue& cat = Shared();
    const Category& c = cat.category(static_cast<int>(state.range(0)));
    auto filters = cat.Filters(c, 2);
    const std::int64_t type = c.types.back();
    std::size_t values = 0;
    for (auto _ : state) benchmark::DoNotOptimize(values = c.index.Values(type, filters).size());
    state.SetLabel(c.name + ", 2 other filters, " + std::to_string(values) + " values");
}
BENCHMARK(BM_IndexValueList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The stored chain, as the reference.
void BM_ChainCount(benchmark::State& state) {
    Catalogue& cat = Shared();
    const Category& c = cat.category(static_cast<int>(state.range(0)));
    const auto filters = cat.Filters(c, static_cast<std::size_t>(state.range(1)));
    db::QueryDef q = cat.catalog().queryDef("ProductSelectorSubQuery" + std::to_string(filters.size()));
    cat.Bind(q, c, filters);
    for (auto _ : state) benchmark::DoNotOptimize(q.openSnapshot().recordCount());
    state.SetLabel(c.name + ", " + std::to_string(filters.size()) + " filters");
}
BENCHMARK(BM_ChainCount)->Args({0, 1})->Args({0, 5})->Args({1, 20})->Unit(benchmark::kMillisecond);

void BM_ChainValueList(benchmark::State& state) {
    Catalogue& cat = Shared();
    const Category& c = cat.category(static_cast<int>(state.range(0)));
    const auto filters = cat.Filters(c, 2);
    db::QueryDef q = cat.catalog().queryDef("ProductSelectorSubQuery" + std::to_string(filters.size()) + "DistinctKWV");
    cat.Bind(q, c, filters);
    q.setParam("Key Word Type ID For Attribute", c.types.back());
    for (auto _ : state) benchmark::DoNotOptimize(q.openSnapshot().recordCount());
    state.SetLabel(c.name + ", 2 other filters");
}
BENCHMARK(BM_ChainValueList)->Arg(0)->Unit(benchmark::kMillisecond);

// Show Products for about 1,000 results: the rows of the filters' products, regrouped by
// catalogue picture (the page itself is written by the page builders). Arg(0): the rows read by
// the ids the index holds; Arg(1), for reference in the same run: the chained CompleteData
// query, as before.
void BM_ShowProductsRows(benchmark::State& state) {
    Catalogue& cat = Shared();
    const Category& c = cat.category(0);
    // The first filter chain whose count comes to 1,000 or fewer.
    std::vector<SelectorFilter> filters;
    for (std::size_t n = 1; n <= c.types.size(); ++n) {
        filters = cat.Filters(c, n);
        if (c.index.Count(filters) <= 1000) break;
    }
    const bool byIds = state.range(0) == 0;
    long rows = 0;
    for (auto _ : state) {
        db::Recordset rs;
        if (byIds) {
            rs = SelectorProductsByIds(cat.catalog(), c.index.Items(filters));
        } else {
            db::QueryDef q = cat.catalog().queryDef("ProductSelectorSubQuery" + std::to_string(filters.size()) + "CompleteData");
            cat.Bind(q, c, filters);
            rs = q.openSnapshot();
        }
        const db::Recordset sorted = SortByCatalogImage(rs, "");
        benchmark::DoNotOptimize(rows = sorted.recordCount());
    }
    state.SetLabel(std::string(byIds ? "by ids, " : "chained query (before), ") + std::to_string(filters.size()) +
                   " filters, " + std::to_string(rows) + " products");
}
BENCHMARK(BM_ShowProductsRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
