// The product selector on a catalogue of 100,000 products made by the demo generator
// (VARNEL_BENCH_PRODUCTS=1000000 for a larger one; VARNEL_BENCH_DATA names a folder that keeps
// the generated catalogue for later runs, in the layout of bench_search): its live count with
// 1, 5 and 20 filters and a value list answered by the category's in-memory index, the index
// ready when a category opens (read from its kept file, beside the build from the complete data
// that the opening did before and the build alone), and the rows of Show Products (read by the
// index's ids, beside the chained CompleteData query), both regrouped by picture. The stored
// chain's count and value list are measured beside them as the reference.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/generator/DemoCatalog.h"
#include "data/generator/DemoContext.h"
#include "db/Database.h"
#include "rules/CatalogImageSort.h"
#include "rules/ItemTypes.h"
#include "selector/SelectorIndex.h"

namespace {

using namespace varnel;

namespace fs = std::filesystem;

long Products() {
    const char* n = std::getenv("VARNEL_BENCH_PRODUCTS");
    return n && std::atol(n) > 0 ? std::atol(n) : 100000;
}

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
        if (const char* keep = std::getenv("VARNEL_BENCH_DATA")) {
            root_ = keep;
            keep_ = true;
        } else {
            char pattern[] = "/tmp/varnel-bench-selector-XXXXXX";
            root_ = ::mkdtemp(pattern);
        }
        const std::string data = root_ + "/data";
        if (!keep_ || !fs::exists(data + "/VarnelCD.dta")) {
            fs::create_directories(data);
            const auto start = std::chrono::steady_clock::now();
            const demo::DemoData demo = demo::BuildDemoData({1999, Products()});
            demo::WriteDatabaseFiles(demo::DemoContext{data, VARNEL_SQL_DIR, demo});
            std::fprintf(stderr, "generated %zu items in %.1f s\n", demo.product.catalog.items.size(),
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            ::sync();
        }
        // The kept indexes of this run, apart from the program's.
        kept_ = root_ + "/bench-selector-indexes";
        fs::remove_all(kept_);
        catalog_ = db::Database::open(data + "/VarnelCD.dta", db::OpenMode::ReadOnly);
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
        if (!keep_) fs::remove_all(root_);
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

private:
    std::string root_, kept_;
    bool keep_ = false;
    db::Database catalog_;
    std::vector<Category> categories_;
};

Catalogue& Shared() {
    static Catalogue catalogue;
    return catalogue;
}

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
