// The regrouping of result sets by catalogue picture, as the searches, the keyword page, the
// faucet families and the suites call it before they build their grids: sets of 20 to 20,000
// items, a third of them sharing a picture with an earlier item, regrouped in memory.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "rules/CatalogImageSort.h"
#include "toolbox/Memory.h"

namespace {

using namespace varnel;

// The program keeps freed memory for its next request (its main does this);
// the measurements run the same way.
[[maybe_unused]] const bool kKeepFreedMemory = (KeepFreedMemoryForReuse(), true);

// A search result of n items in catalogue order; every third item shows the picture of an
// item some rows before it.
db::Recordset Items(long n) {
    std::vector<std::string> columns = {"ITEM_ID",    "ITEM_NUMBER",   "IMAGE",          "CAT_ORDER", "TITLE_1",
                                        "TITLE_2",    "DIMENSIONS",    "SIM_PROD_DESC",  "THUMBNAIL_DESC",
                                        "ITEM_TYPE",  "DESCRIPTION",   "PDF"};
    std::vector<std::vector<db::Value>> rows;
    rows.reserve(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) {
        const long picture = i % 3 == 2 ? i - 5 : i;
        rows.push_back({i + 1, std::to_string(10000 + i), "V" + std::to_string(10000 + (picture < 0 ? i : picture)) +
                                                              ".jpg",
                        i * 10, "Mireval", "Pedestal Lavatory", "24 in. x 19 in.", "White", "Vitreous china",
                        "Root/Var", "A lavatory", std::to_string(10000 + i) + ".pdf"});
    }
    return db::Recordset(columns, std::move(rows));
}

void BM_SortByCatalogImage(benchmark::State& state) {
    db::Recordset input = Items(state.range(0));
    for (auto _ : state) {
        db::Recordset out = SortByCatalogImage(input, kFieldGroupSuite);
        benchmark::DoNotOptimize(out.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortByCatalogImage)->Arg(20)->Arg(200)->Arg(500)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
