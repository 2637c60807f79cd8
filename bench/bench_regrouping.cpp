// The regrouping of result sets by catalogue picture, as the searches, the faucet families and
// the suites call it before they build their grids: sets of 20 to 20,000 items, a third of them
// sharing a picture with an earlier item, regrouped in memory.
//
// And, on a generated catalogue of 100,000 products (VARNEL_BENCH_PRODUCTS, VARNEL_BENCH_DATA
// as in bench_search), in the headless main window of bench/BenchCatalogue.h, from the user's
// click to the page handed to the browser: the largest keyword group's link on the home page
// (Z8KEY 5031; the page reads only the cells its grid shows: from their kept file, or found and
// kept at the first opening in a catalogue version), beside the group read whole and regrouped
// as the page did before (its grid built, its page not written); and on that page the
// "n Available Options" link of its largest picture, at the first click after the page came
// and again after Back. What the headless window leaves out is said in BenchCatalogue.h
// (bench_window times the same clicks in the real window).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/Databases.h"
#include "bench/BenchCatalogue.h"
#include "bench/BenchReport.h"
#include "pages/ThumbnailGrid.h"
#include "rules/CatalogImageSort.h"
#include "indexes/PictureCells.h"
#include "pages/PictureRows.h"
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

bench::Window& Shared() {
    static bench::Folders folders;
    static bench::Window window(folders);
    return window;
}

constexpr const char* kGroup = "5031";

// How the keyword page is measured: from its kept cells (a later opening in a catalogue version),
// finding and keeping them (the first opening), or the group read whole and regrouped (before).
enum class KeywordGrid { Kept, First, Whole };

// The group's link clicked on the home page, to its page handed to the browser (Kept, First);
// or, as the page read it before, the group's stored query read whole, regrouped by picture and
// its grid built (Whole: the page's writing and the dispatcher's pass, which all share, left
// out). Counters: the group's items and the cells.
void BM_KeywordGrid(benchmark::State& state, KeywordGrid how) {
    bench::Window& w = Shared();
    const std::string folder = KeptIndexFolder(w.app);
    // The cells made before and read after the measuring, and the reference of the group read
    // whole: a connection of its own, without the window's statement limit.
    const db::Database reference = db::Database::open(w.app.dbCatalog.path(), db::OpenMode::ReadOnly);
    std::string error;
    long i = 0;
    if (how == KeywordGrid::Kept) KeepPictureCells(reference, folder, kGroup, true);
    for (auto _ : state) {
        if (how == KeywordGrid::First) {
            state.PauseTiming();
            std::filesystem::remove_all(folder);
            state.ResumeTiming();
        }
        if (how == KeywordGrid::Whole) {
            db::QueryDef q = reference.queryDef("GetGroupByKWID");
            q.setParam("Key Word Type ID", kGroup);
            db::Recordset shown = SortByCatalogImage(q.openSnapshot(), kFieldGroupKeyword);
            ThumbnailGridOptions grid;
            benchmark::DoNotOptimize(BuildThumbnailTable(shown, grid).size());
            state.counters["items"] = static_cast<double>(shown.recordCount());
            continue;
        }
        w.Click(std::string("Z8KEY ") + kGroup);
        // A first opening finds the cells in the background: its page comes when the job ends.
        if (how == KeywordGrid::First) w.jobs.RunJobs();
        state.PauseTiming();
        if (!w.dialogs.shown.empty()) error = w.dialogs.shown[0].text;
        w.Settle(++i);
        state.ResumeTiming();
    }
    const std::optional<KeywordGroupGrid> cells = KeepPictureCells(reference, folder, kGroup, true);
    if (!cells) error = "the group was regrouped whole";
    else {
        state.counters["cells"] = static_cast<double>(cells->cells.cells.size());
        state.counters["items"] = static_cast<double>(cells->cells.items);
    }
    if (!error.empty()) bench::Fail(state, error);
}
BENCHMARK_CAPTURE(BM_KeywordGrid, kept, KeywordGrid::Kept)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_KeywordGrid, first, KeywordGrid::First)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_KeywordGrid, whole, KeywordGrid::Whole)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// On the group's page, the largest picture's "n Available Options" clicked: to the list of its
// products handed to the browser. `again`: the second click, after the catalogue's Back brought
// the group's page back; otherwise the first after the page came.
void BM_AvailableOptions(benchmark::State& state, bool again) {
    bench::Window& w = Shared();
    std::string error;
    long largest = 0, i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.Click(std::string("Z8KEY ") + kGroup);
        w.jobs.RunJobs();  // the group's cells, found once in a catalogue version
        w.browser.AfterHandler();
        const std::string group = w.browser.LocationURL();
        const std::string link = w.LargestOptionsLink(largest);
        if (link.empty()) error = "the group's page has no Available Options";
        if (again) {
            w.Click(link, true);
            w.jobs.RunJobs();
            w.browser.AfterHandler();
            w.form->GoBack();
            w.browser.AfterHandler();
            if (w.browser.LocationURL() != group) error = "Back did not bring the group's page back";
        }
        state.ResumeTiming();
        // The list is read and made off the window's thread: it is handed over when its work ends.
        w.Click(link, true);
        w.jobs.RunJobs();
        w.browser.AfterHandler();
        state.PauseTiming();
        if (w.browser.LocationURL().find("/simTemp") == std::string::npos)
            error = "no list was handed to the browser (" + w.browser.LocationURL() + ")";
        if (!w.dialogs.shown.empty()) error = w.dialogs.shown[0].text;
        w.Settle(++i);
        state.ResumeTiming();
    }
    state.counters["products"] = static_cast<double>(largest);
    if (!error.empty()) bench::Fail(state, error);
}
BENCHMARK_CAPTURE(BM_AvailableOptions, first_click, false)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_AvailableOptions, after_back, true)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
