// The dispatcher's own cost per navigation: one pass over an ordinary page,
// a product link (with builders that do nothing, so only the pass is timed),
// the mode page with its catalogue reopened, the selector's placeholder with
// its product count, and the link-protocol functions alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/App.h"
#include "contracts/LinkProtocol.h"
#include "mainwindow/WindowLink.h"
#include "mainwindow/frmMain.h"
#include "tests/fakes/FakeBrowser.h"
#include "tests/fakes/FakeChrome.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/fakes/FakeMachine.h"
#include "tests/fakes/FakePageBuilders.h"
#include "tests/fakes/FakePrinting.h"
#include "tests/fakes/FakeToolWindows.h"
#include "tests/support/MainWindowCatalogue.h"
#include "tests/support/TempDir.h"

namespace {

using namespace varnel;

// A main window built on fakes, with a catalogue written into one temporary folder and an install
// folder in another; each benchmark builds its own, outside the timed loop.
struct Window {
    Window()
        : app(machine.PortsWith(dialogs),
              data.path() + "/VarnelCD.INI"),
          link(app.paths, browser, chrome),
          builders(browser, "file://" + install.path()),
          f(app, link, MainWindowPorts{browser, chrome, builders, windows.Windows(), prices, pdf}, StartupWindows{}) {
        data.mkdir("www");
        // The catalogue file must be written here, before the open below, since that open reads
        // this file.
        WriteMainWindowCatalogue(data.path(), install.path() + "/VarnelProjFolder.dta");
        app.settings.CDLocPath = data.path();
        app.settings.HDLocPath = install.path();
        // Opened read-only once per Window, so a pass reuses this handle rather than opening the
        // catalogue itself.
        app.dbCatalog = db::Database::open(data.path() + "/VarnelCD.dta", db::OpenMode::ReadOnly);
        builders.detailFound = false;  // no navigation: only the pass is timed
    }
    // Builds an address under the data folder's www, where the dispatcher expects the catalogue's
    // pages.
    std::string Www(const std::string& link) const { return "file://" + data.path() + "/www/" + link; }
    void Pass(const std::string& address) {
        // The decision goes to DoNotOptimize so the call cannot be dropped as unused.
        benchmark::DoNotOptimize(f.dispatcher().varnelBrowser_BeforeNavigate2(address));
    }

    // The temporary folders are declared first because the constructor's initializers read their
    // paths; moving them below app or builders would use them before they exist.
    TempDir data, install;
    FakeMachine machine;
    FakeDialogs dialogs;
    App app;
    FakeBrowser browser;
    FakeChrome chrome;
    WindowLink link;
    FakePageBuilders builders;
    FakeToolWindowSet windows{browser};
    FakePriceUpdate prices;
    FakePdf pdf;
    frmMain f;
};

void BM_OrdinaryPage(benchmark::State& state) {
    Window w;
    const std::string page = w.Www("Literature.html");
    for (auto _ : state) w.Pass(page);
}
BENCHMARK(BM_OrdinaryPage);

void BM_ProductLink(benchmark::State& state) {
    Window w;
    const std::string link = w.Www("SKEY 0300-01");
    for (auto _ : state) {
        w.Pass(link);
        // Emptied on every iteration, so whatever the pass adds here does not grow over the run
        // and weigh on later iterations.
        w.builders.calls.clear();
    }
}
BENCHMARK(BM_ProductLink);

void BM_ModePageReopensTheCatalogue(benchmark::State& state) {
    Window w;
    const std::string page = w.Www("page2.html");
    for (auto _ : state) w.Pass(page);
}
BENCHMARK(BM_ModePageReopensTheCatalogue);

void BM_SelectorPlaceholder(benchmark::State& state) {
    Window w;
    // The category is chosen once, before the loop, so every timed pass starts from the same
    // navigation state.
    w.link.Nav().Apply({.category = "LAVATORIES"});
    const std::string page = w.Www("ProductSelector.html");
    for (auto _ : state) w.Pass(page);
}
BENCHMARK(BM_SelectorPlaceholder);

void BM_KeyWordAndKind(benchmark::State& state) {
    // A fixed address, so no Window is needed and only the two functions are timed.
    const std::string address = "/www/LKEY V3402.jpg  ##V3402.jpg||##Mireval||##LAVATORIES||ProdCatPresent||";
    for (auto _ : state) {
        benchmark::DoNotOptimize(KeyWord(address));
        benchmark::DoNotOptimize(Dispatcher::GetNavigationKind(address, false));
    }
}
BENCHMARK(BM_KeyWordAndKind);

}  // namespace

BENCHMARK_MAIN();
