// The pick list's file: reading and writing lists of a size a user keeps (a
// few hundred parts) and far beyond, and the whole save (write, flush,
// rename) into a folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "projects/PickListFile.h"
#include "toolbox/AtomicFile.h"

namespace varnel {
namespace {

std::vector<PickListRow> Rows(int count) {
    std::vector<PickListRow> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back(PickListRow{{std::to_string(i), "Lavatory Faucets", "P-" + std::to_string(10000 + i),
                                    "Cartridge and seal kit, size " + std::to_string(i % 40), std::to_string(i % 9 + 1)}});
    return rows;
}

void BM_FormatPickList(benchmark::State& state) {
    const auto rows = Rows(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(FormatPickList(rows, "12/14/2026"));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FormatPickList)->Arg(200)->Arg(10000);

void BM_ParsePickList(benchmark::State& state) {
    const std::string text = FormatPickList(Rows(static_cast<int>(state.range(0))), "12/14/2026");
    for (auto _ : state) benchmark::DoNotOptimize(ParsePickList(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParsePickList)->Arg(200)->Arg(10000);

// The save as the window makes it: the text, then the atomic write with its flush.
void BM_SavePickList(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "varnel-bench-picklist";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "PickList.prj").string();
    const auto rows = Rows(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(WriteFileAtomically(path, FormatPickList(rows, "12/14/2026")));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SavePickList)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnel

BENCHMARK_MAIN();
