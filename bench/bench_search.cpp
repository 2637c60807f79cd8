// The two searches of the catalogue on 100,000 products (VARNEL_BENCH_PRODUCTS=1000000 for a
// larger one), each measured from the search form's link ("DKEY words", "MKEY number", as the
// search page's Search and Find make it) handed by the browser to the main window's dispatcher,
// to the result page handed to the browser: the builder reads the typed text, queries the
// catalogue, regroups the result by picture, builds the grid and writes and registers its page,
// and the browser's pass over that page; for one model number, the product's detail page; for
// none, the message. The demo generator writes the catalogue once into a data folder; the
// window runs headless on it (bench/BenchCatalogue.h says what that leaves out: the real
// browser's loading and drawing, which bench_window times).
//
// The other figures are parts of a search, for reference in the same run: the texts taken
// from their kept file or read from the database, and words matched on texts held.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Databases.h"
#include "bench/BenchCatalogue.h"
#include "bench/BenchReport.h"
#include "indexes/DescriptionIndex.h"
#include "toolbox/Memory.h"

namespace {

using namespace varnel;
using bench::Folders;
using bench::Window;

// The program keeps freed memory for its next request (its main does this);
// the measurements run the same way.
[[maybe_unused]] const bool kKeepFreedMemory = (KeepFreedMemoryForReuse(), true);

Window& Shared() {
    static Folders folders;
    static Window window(folders);
    return window;
}

// The catalogue for the references of the old ways, which read the whole table in one
// statement: a connection of its own, without the window's statement limit.
db::Database ReferenceConnection(Window& w) {
    return db::Database::open(w.app.dbCatalog.path(), db::OpenMode::ReadOnly);
}

// The products of the results page on show; 0 when the search showed none.
double Found(Window& w) {
    const db::ConstRecordsetRef& shown = w.link.Nav().ThumbnailRecordset();
    return shown ? static_cast<double>(shown->recordCount()) : 0;
}

// The description search of the product catalogue for `argument` (as typed on the search
// page). The counter gives the products found. The first search of a catalogue also reads
// its texts into the description index (BM_DescriptionIndexLoad measures that alone).
void BM_SearchByDesc(benchmark::State& state, const std::string& argument) {
    Window& w = Shared();
    // The first search of a catalogue has its texts read on a worker and is answered when
    // that ends (BM_FirstSearchAfterOpening times it); these searches run on the texts held,
    // also when a filter leaves out the lines before them.
    w.Click("DKEY " + argument);
    w.jobs.RunJobs();
    w.Settle(0);
    long i = 0;
    std::string error;
    for (auto _ : state) {
        w.Click("DKEY " + argument);
        state.PauseTiming();
        if (!w.dialogs.shown.empty() && w.dialogs.shown[0].text != "No Products found with a matching description.")
            error = w.dialogs.shown[0].text;
        else if (w.dialogs.shown.empty() && Found(w) == 0)
            error = "no answer: neither a result page nor the message";
        state.counters["found"] = Found(w);
        w.Settle(++i);
        state.ResumeTiming();
    }
    if (!error.empty()) bench::Fail(state, error);
}

// The model-number search for `number`: several products write a page, one product opens its
// detail page.
void BM_SearchByModNum(benchmark::State& state, const std::string& number) {
    Window& w = Shared();
    long i = 0;
    std::string error;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string before = w.browser.LocationURL();
        state.ResumeTiming();
        w.Click("MKEY " + number);
        state.PauseTiming();
        const bool found = w.browser.LocationURL() != before &&
                           w.browser.LocationURL().find("/SearchByModNum") != std::string::npos;
        if (!w.dialogs.shown.empty() && w.dialogs.shown[0].text != "No Product found with this model number")
            error = w.dialogs.shown[0].text;
        state.counters["found"] = Found(w);
        state.counters["page"] = found ? 1 : 0;
        w.Settle(++i);
        state.ResumeTiming();
    }
    if (!error.empty()) bench::Fail(state, error);
}

// When the first description search comes after the catalogue was opened: at once, while the
// texts are being read from their kept file; once that reading has ended (the user took the
// moment any search takes to reach the search page); or at once in a new catalogue version,
// while they are being read from the database (their kept file removed before each opening).
enum class FirstSearch { KeptAtOnce, KeptReadingDone, NewVersionAtOnce };

// The first description search after the catalogue was opened, each time on page builders
// that hold nothing yet (as at start-up or after a switch), to the result page handed to the
// browser: a search asked during the reading waits for it, or is answered when it ends. The
// kept texts are written by a search before the measuring, as the first search of a catalogue
// version writes them.
void BM_FirstSearchAfterOpening(benchmark::State& state, FirstSearch when) {
    Window& w = Shared();
    std::string error;
    w.Click("DKEY children's wall-mount");
    w.jobs.RunJobs();
    w.Settle(0);
    for (auto _ : state) {
        state.PauseTiming();
        w.link.pages().ClearPageCaches();
        w.Reopen();
        if (when == FirstSearch::NewVersionAtOnce) bench::RemoveKeptFiles(KeptIndexFolder(w.app), "description");
        w.pages->CatalogueChanged();
        if (when == FirstSearch::KeptReadingDone) w.jobs.RunJobs();
        state.ResumeTiming();
        w.Click("DKEY children's wall-mount");
        // A search asked during the reading may be answered when the reading ends.
        w.jobs.RunJobs();
        w.browser.AfterHandler();
        state.PauseTiming();
        if (!w.dialogs.shown.empty()) error = w.dialogs.shown[0].text;
        state.counters["found"] = Found(w);
        w.Settle(0);
        state.ResumeTiming();
    }
    w.jobs.RunJobs();
    if (!error.empty()) bench::Fail(state, error);
}
BENCHMARK_CAPTURE(BM_FirstSearchAfterOpening, kept_at_once, FirstSearch::KeptAtOnce)
    ->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_FirstSearchAfterOpening, kept_reading_done, FirstSearch::KeptReadingDone)
    ->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_FirstSearchAfterOpening, new_version_at_once, FirstSearch::NewVersionAtOnce)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

// The texts taken from their kept file and one word matched, on the program's thread (what the
// first search waits for at most now).
void BM_DescriptionIndexKept(benchmark::State& state) {
    Window& w = Shared();
    const std::string folder = KeptIndexFolder(w.app);
    {
        DescriptionIndex first;
        first.KeepIn(folder);
        first.Match(w.app.dbCatalog, {"washbasin"});
    }
    int kept = 0;
    for (auto _ : state) {
        DescriptionIndex index;
        index.KeepIn(folder);
        benchmark::DoNotOptimize(index.Match(w.app.dbCatalog, {"washbasin"}).size());
        kept = index.KeptLoads();
    }
    if (kept != 1) bench::Fail(state, "the texts were not taken from their kept file");
}
BENCHMARK(BM_DescriptionIndexKept)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A typical word matched on texts already held (a later search's look-up, without its page).
void BM_DescriptionMatch(benchmark::State& state, const std::vector<std::string>& words) {
    Window& w = Shared();
    DescriptionIndex index;
    index.Match(w.app.dbCatalog, words);
    std::size_t found = 0;
    for (auto _ : state) benchmark::DoNotOptimize(found = index.Match(w.app.dbCatalog, words).size());
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(BM_DescriptionMatch, pedestal, std::vector<std::string>{"pedestal"})
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_DescriptionMatch, wall_mount_children, std::vector<std::string>{"children's", "wall-mount"})
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_DescriptionMatch, wildcard, std::vector<std::string>{"ped?stal", "lav*"})
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// For reference in the same run: a word looked for text by text as the index did before.
void BM_DescriptionMatchTextByText(benchmark::State& state) {
    Window& w = Shared();
    DescriptionIndex index;
    index.Match(w.app.dbCatalog, {"x"});
    const db::Recordset rs = ReferenceConnection(w).openSnapshot(
        "SELECT ifnull(TITLE_1, '') || ifnull(TITLE_2, '') || ifnull(THUMBNAIL_DESC, '') FROM ITEM_INFO_ROOT_VAR_GROUP "
        "ORDER BY ITEM_ID");
    std::vector<std::string> texts;
    for (long r = 0; r < rs.recordCount(); ++r) {
        texts.push_back(rs.row(r)[0].text());
        for (char& c : texts.back())
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::string& t : texts)
            if (std::string_view(t).find("pedestal") != std::string_view::npos) ++found;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_DescriptionMatchTextByText)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// For reference in the same run: the reading of the texts from the database alone, on the
// program's thread (what the first search cost when it read them itself), and one word matched.
void BM_DescriptionIndexLoad(benchmark::State& state) {
    Window& w = Shared();
    for (auto _ : state) {
        DescriptionIndex index;
        benchmark::DoNotOptimize(index.Match(w.app.dbCatalog, {"washbasin"}).size());
    }
}
BENCHMARK(BM_DescriptionIndexLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// For reference in the same run: the texts read as the index read them before, through a
// snapshot of the joined texts, each copied out and lowered.
void BM_SnapshotReadingReference(benchmark::State& state) {
    Window& w = Shared();
    const db::Database reference = ReferenceConnection(w);
    for (auto _ : state) {
        const db::Recordset rs = reference.openSnapshot(
            "SELECT ITEM_ID, ifnull(TITLE_1, '') || ifnull(TITLE_2, '') || ifnull(THUMBNAIL_DESC, '') "
            "FROM ITEM_INFO_ROOT_VAR_GROUP ORDER BY ITEM_ID");
        std::vector<long long> ids;
        std::vector<std::string> texts;
        for (long r = 0; r < rs.recordCount(); ++r) {
            ids.push_back(rs.row(r)[0].toInt());
            texts.push_back(rs.row(r)[1].text());
            for (char& c : texts.back())
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        benchmark::DoNotOptimize(texts.data());
    }
}
BENCHMARK(BM_SnapshotReadingReference)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

#define SEARCH(NAME, FN, ARG) \
    BENCHMARK_CAPTURE(FN, NAME, ARG)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true)

// A few products: a model's own words.
SEARCH(children_wall_mount, BM_SearchByDesc, std::string("children's wall-mount"));
// Words and a keyword value.
SEARCH(console_lavatory_traditional, BM_SearchByDesc, std::string("console lavatory:Traditional"));
// A wildcard word.
SEARCH(pedestal_wildcard, BM_SearchByDesc, std::string("ped?stal lav*"));
// Nothing found: the message.
SEARCH(no_match, BM_SearchByDesc, std::string("washbasin"));
// A broad word: a whole product family of the large catalogue on one page.
SEARCH(broad_whirlpool, BM_SearchByDesc, std::string("whirlpool"));

// A broad prefix: about 1,100 products of the large catalogue.
SEARCH(broad_100, BM_SearchByModNum, std::string("100"));
SEARCH(several_7101, BM_SearchByModNum, std::string("7101"));
SEARCH(several_100000, BM_SearchByModNum, std::string("100000"));
SEARCH(one_3402, BM_SearchByModNum, std::string("3402"));
SEARCH(none_5555, BM_SearchByModNum, std::string("5555"));

}  // namespace

BENCHMARK_MAIN();
