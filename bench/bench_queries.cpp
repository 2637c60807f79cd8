// The stored queries of a product detail page on a catalogue of 100,000 products: the demo
// generator writes the catalogue and prices databases once into a temporary folder, then each
// benchmark looks up products spread over the whole catalogue the way the page builders do
// (stored query by name, parameters by name as text, a snapshot read whole).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/generator/DemoCatalog.h"
#include "data/generator/DemoContext.h"
#include "data/generator/Random.h"
#include "db/Database.h"

namespace {

using namespace varnel;

// The number of products the demo generator builds; the 4,096 lookup keys are drawn from it.
constexpr long kProducts = 100000;

class Catalogue {
public:
    // Builds the catalogue once. The time the generation took goes to stderr, apart from the
    // benchmark results.
    Catalogue() {
        char pattern[] = "/tmp/varnel-bench-queries-XXXXXX";
        folder_ = ::mkdtemp(pattern);
        const auto start = std::chrono::steady_clock::now();
        const demo::DemoData data = demo::BuildDemoData({1999, kProducts});
        demo::WriteDatabaseFiles(demo::DemoContext{folder_, VARNEL_SQL_DIR, data});
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(stderr, "generated %zu items, %zu keyword rows, %zu prices in %.1f s\n",
                     data.product.catalog.items.size(), data.product.catalog.keywords.size(), data.prices.prices.size(),
                     seconds);
        // Both databases are opened read-only, and only after WriteDatabaseFiles has finished.
        catalog_ = db::Database::open(folder_ + "/VarnelCD.dta", db::OpenMode::ReadOnly);
        prices_ = db::Database::open(folder_ + "/Prices.dta", db::OpenMode::ReadOnly);
        // Products to look up, spread over the whole catalogue.
        const auto& items = data.product.catalog.items;
        // The fixed seed 7 gives the same keys on every run. Items are drawn at random, duplicates
        // allowed, and only kRootVar items are kept until there are 4,096.
        demo::Random r(7);
        while (keys_.size() < 4096) {
            const demo::Item& item = items[static_cast<std::size_t>(r.below(static_cast<int>(items.size())))];
            if (item.type == demo::kRootVar) keys_.push_back(item.number);
        }
    }
    // Closes both connections before deleting the folder that holds their files.
    ~Catalogue() {
        catalog_.close();
        prices_.close();
        std::filesystem::remove_all(folder_);
    }
    const db::Database& catalog() const { return catalog_; }
    const db::Database& prices() const { return prices_; }
    // Wraps the index modulo the number of keys, so Loop's counter can grow without limit: i =
    // 4100 reads keys_[4].
    const std::string& key(std::size_t i) const { return keys_[i % keys_.size()]; }

private:
    std::string folder_;
    db::Database catalog_, prices_;
    std::vector<std::string> keys_;
};

// A function-local static, built at the first call and destroyed at exit, so every benchmark
// shares one generated catalogue.
Catalogue& Shared() {
    static Catalogue c;
    return c;
}

// Looks up a stored query by name, binds each parameter by name as text, opens a snapshot and
// returns its record count. That count is what the benchmarks add up.
long Query(const db::Database& d, const char* name, std::initializer_list<std::pair<const char*, std::string>> params) {
    db::QueryDef q = d.queryDef(name);
    for (const auto& [param, value] : params) q.setParam(param, value);
    return q.openSnapshot().recordCount();
}

// One benchmark per stored query, each on the product number of the key.
template <typename F>
void Loop(benchmark::State& state, F&& f) {
    // Called before the timed loop, so the first benchmark does not time the catalogue's
    // generation.
    Catalogue& c = Shared();
    std::size_t i = 0;
    long rows = 0;
    // Each iteration takes the next key, so the lookups move across the whole catalogue.
    for (auto _ : state) rows += f(c, c.key(i++));
    benchmark::DoNotOptimize(rows);
    // The average rows returned per iteration: 8,192 rows over 4,096 iterations gives 2.
    state.counters["rows/query"] = benchmark::Counter(static_cast<double>(rows) / static_cast<double>(state.iterations()));
}

// Defines BM_NAME, which runs the stored query whose name is the macro argument in text form, on
// the catalog() or prices() database, with one parameter PARAM bound to the key.
#define POINT_QUERY(NAME, DB, PARAM)                                                                     \
    void BM_##NAME(benchmark::State& state) {                                                            \
        Loop(state, [](Catalogue& c, const std::string& p) { return Query(c.DB(), #NAME, {{PARAM, p}}); }); \
    }                                                                                                    \
    BENCHMARK(BM_##NAME)

POINT_QUERY(GetProductInfo, catalog, "Product Number");
POINT_QUERY(GetProductColorPriceInfo, prices, "Product Number");
POINT_QUERY(GetProductBrandDescription, catalog, "Product Number");
POINT_QUERY(GetProductRelationTypesAccessories, catalog, "Product Number");
POINT_QUERY(GetProductRelationTypesOther, catalog, "Product Number");
POINT_QUERY(GetProductRelatedProductsRecAndOpt, catalog, "Product Number");
POINT_QUERY(GetVariations, catalog, "Product Number");
// The product-number key is passed as the Model Number parameter.
POINT_QUERY(GetTechDocs, catalog, "Model Number");
POINT_QUERY(QuickFinderModelNumberSorted, catalog, "Model Number");

void BM_GetProductRelatedProducts(benchmark::State& state) {
    Loop(state, [](Catalogue& c, const std::string& p) {
        // The Relation Type ID is fixed at 21 for every key.
        return Query(c.catalog(), "GetProductRelatedProducts", {{"Product Number", p}, {"Relation Type ID", "21"}});
    });
}
BENCHMARK(BM_GetProductRelatedProducts);

// Every query one detail request runs for its top and bottom frames (descriptions, record,
// licensed-line and warranty rows, caption, colours and prices twice; relation buttons,
// faucet family, variations, suites, licensed-line products and design once).
void BM_DetailPageQueries(benchmark::State& state) {
    // The row counts of all these queries are added into one total per iteration.
    Loop(state, [](Catalogue& c, const std::string& p) {
        const db::Database& cat = c.catalog();
        long rows = Query(cat, "GetProductInfo", {{"Product Number", p}}) + Query(cat, "QuickFinderModelNumberSorted", {{"Model Number", p}}) +
                    Query(cat, "ShowOtherPatterns", {{"Product Number", p}});
        // Runs twice, once for the top frame and once for the bottom frame.
        for (int frame = 0; frame < 2; ++frame) {
            rows += Query(cat, "GetProductBrandDescription", {{"Product Number", p}});
            // Opened directly rather than through Query, so the record stays open for its ITEM_ID
            // below.
            db::QueryDef info = cat.queryDef("GetProductInfo");
            info.setParam("Product Number", p);
            const db::Recordset record = info.openSnapshot();
            rows += record.recordCount();
            rows += Query(cat, "DisplayFablewoodText", {{"Product Number", p}});
            rows += Query(cat, "DisplayLifetimeWarranty", {{"Product Number", p}});
            // Runs only when the product was found, because the ITEM_ID is read from its record.
            if (!record.eof()) rows += Query(cat, "GetPhotoImageText", {{"Item ID", record["ITEM_ID"].text()}});
            rows += Query(c.prices(), "GetProductColorPriceInfo", {{"Product Number", p}});
        }
        rows += Query(cat, "GetProductRelationTypesAccessories", {{"Product Number", p}});
        rows += Query(cat, "GetProductRelationTypesOther", {{"Product Number", p}});
        rows += Query(cat, "IsFablewood", {{"Product Number", p}});
        rows += Query(cat, "IsFaucetFamily", {{"Product Number", p}, {"Family Name", "Mireval"}});
        // Run once, but its count is added twice.
        rows += Query(cat, "GetVariations", {{"Product Number", p}}) * 2;
        rows += Query(cat, "GetProductInfo", {{"Product Number", p}});
        rows += Query(cat, "GetRelatedFablewoodProducts", {{"Product Number", p}});
        rows += Query(cat, "DisplayCoordinatingFablewoodDesign", {{"Product Number", p}});
        // This count does not depend on the product, so it returns the same rows on every
        // iteration.
        rows += Query(cat, "ProductSelectorGetProductCountRVCompleteData",
                      {{"Key Word Value", "suites & collections"}, {"Item Type", "group"}});
        return rows;
    });
}
BENCHMARK(BM_DetailPageQueries)->Unit(benchmark::kMicrosecond);

// The selector's count after two choices in the largest categories.
void BM_SelectorCount(benchmark::State& state) {
    // Ignores the key and binds the same six parameters every time, so rows/query is the single
    // count of this selection.
    Loop(state, [](Catalogue& c, const std::string&) {
        db::QueryDef q = c.catalog().queryDef("ProductSelectorSubQuery2");
        q.setParam("Key Word Value", "TOILETS");
        q.setParam("Item Type", "Root/Var");
        q.setParam("Key Word Type ID 1", "1006");
        q.setParam("Key Word Value 1", "One-Piece");
        q.setParam("Key Word Type ID 2", "6");
        q.setParam("Key Word Value 2", "Elongated");
        return q.openSnapshot().recordCount();
    });
}
BENCHMARK(BM_SelectorCount)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
