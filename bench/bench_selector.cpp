// The product selector on a catalogue of 100,000 products made by the demo generator: its live
// count with 1, 5 and 20 filters and a value list answered by the category's in-memory index,
// the index's build when a category opens, and the rows of Show Products (the chained
// CompleteData query and the regrouping by picture). The stored chain's count and value list
// are measured beside them as the reference.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/generator/DemoCatalog.h"
#include "data/generator/DemoContext.h"
#include "db/Database.h"
#include "rules/CatalogImageSort.h"
#include "selector/SelectorIndex.h"

namespace {

using namespace varnel;

constexpr long kProducts = 100000;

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
    Catalogue() {
        char pattern[] = "/tmp/varnel-bench-selector-XXXXXX";
        folder_ = ::mkdtemp(pattern);
        const auto start = std::chrono::steady_clock::now();
        const demo::DemoData data = demo::BuildDemoData({1999, kProducts});
        demo::WriteDatabaseFiles(demo::DemoContext{folder_, VARNEL_SQL_DIR, data});
        std::fprintf(stderr, "generated %zu items in %.1f s\n", data.product.catalog.items.size(),
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        catalog_ = db::Database::open(folder_ + "/VarnelCD.dta", db::OpenMode::ReadOnly);
        for (const char* name : {"LAVATORIES", "WHIRLPOOL BATHS"}) {
            Category c;
            c.name = name;
            c.items = Items(name);
            c.types = Types(name);
            c.index = SelectorIndex::Build(catalog_, c.items, c.types);
            std::fprintf(stderr, "%s: %zu items, %zu attributes\n", name, c.items.size(), c.types.size());
            categories_.push_back(std::move(c));
        }
    }
    ~Catalogue() {
        catalog_.close();
        std::filesystem::remove_all(folder_);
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

private:
    std::string folder_;
    db::Database catalog_;
    std::vector<Category> categories_;
};

Catalogue& Shared() {
    static Catalogue catalogue;
    return catalogue;
}

// Arg(0): LAVATORIES (15,000 items); Arg(1): WHIRLPOOL BATHS (the category with 20 attributes).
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

// Show Products for about 1,000 results: the CompleteData rows of the filters, regrouped by
// catalogue picture (the page itself is written by the page builders).
void BM_ShowProductsRows(benchmark::State& state) {
    Catalogue& cat = Shared();
    const Category& c = cat.category(0);
    // The first filter chain whose count comes to 1,000 or fewer.
    std::vector<SelectorFilter> filters;
    for (std::size_t n = 1; n <= c.types.size(); ++n) {
        filters = cat.Filters(c, n);
        if (c.index.Count(filters) <= 1000) break;
    }
    long rows = 0;
    for (auto _ : state) {
        db::QueryDef q = cat.catalog().queryDef("ProductSelectorSubQuery" + std::to_string(filters.size()) + "CompleteData");
        cat.Bind(q, c, filters);
        const db::Recordset rs = q.openSnapshot();
        const db::Recordset sorted = SortByCatalogImage(rs, "");
        benchmark::DoNotOptimize(rows = sorted.recordCount());
    }
    state.SetLabel(std::to_string(filters.size()) + " filters, " + std::to_string(rows) + " products");
}
BENCHMARK(BM_ShowProductsRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
