#pragma once
// The generated catalogue the benches of whole pages run on, and the headless main window over
// it: the demo generator writes the catalogue (VARNEL_BENCH_PRODUCTS products, 100,000 unless
// given) once into a data folder beside an install folder; the window runs on it with its page
// builders, its screen and browser the fakes of the tests. VARNEL_BENCH_DATA names a folder to
// keep the catalogue in, so that later runs skip the generation.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/Databases.h"
#include "data/generator/DemoCatalog.h"
#include "data/generator/DemoContext.h"
#include "mainwindow/frmMain.h"
#include "pages/CatalogPages.h"
#include "tests/fakes/FakeBrowser.h"
#include "tests/fakes/FakeChrome.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/fakes/FakeMachine.h"
#include "tests/fakes/FakeTimers.h"

namespace varnel::bench {

namespace fs = std::filesystem;

inline long Products() {
    const char* n = std::getenv("VARNEL_BENCH_PRODUCTS");
    return n && std::atol(n) > 0 ? std::atol(n) : 100000;
}

// The data folder (catalogue, prices, the templates) and the install folder (the project
// folder, the pages written), made once for the run. VARNEL_BENCH_DATA names a folder to keep
// them in: a later run with the same folder (and product count) skips the generation.
class Folders {
public:
    Folders() {
        if (const char* keep = std::getenv("VARNEL_BENCH_DATA")) {
            root_ = keep;
            keep_ = true;
        } else {
            char pattern[] = "/tmp/varnel-bench-catalogue-XXXXXX";
            root_ = ::mkdtemp(pattern);
        }
        data_ = root_ + "/data";
        install_ = root_ + "/install";
        // The install folder starts empty but for the project folder: pages left by an earlier
        // run would slow down every look-up in it.
        fs::remove_all(install_);
        fs::create_directories(install_);
        if (keep_ && fs::exists(data_ + "/VarnelCD.dta")) {
            fs::copy_file(data_ + "/setup/VarnelProjFolder.dta", install_ + "/VarnelProjFolder.dta");
            return;
        }
        fs::create_directories(data_ + "/www");
        const auto start = std::chrono::steady_clock::now();
        const demo::DemoData demo = demo::BuildDemoData({1999, Products()});
        demo::WriteDatabaseFiles(demo::DemoContext{data_, VARNEL_SQL_DIR, demo});
        fs::copy_file(data_ + "/setup/VarnelProjFolder.dta", install_ + "/VarnelProjFolder.dta");
        fs::copy_file(std::string(VARNEL_WWW_DIR) + "/thumbnail.html", data_ + "/www/thumbnail.html");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(stderr, "generated %zu items in %.1f s\n", demo.product.catalog.items.size(), seconds);
        // The catalogue the user searches is not being written out meanwhile: the generator's
        // files go to the disk before anything is measured.
        ::sync();
    }
    ~Folders() {
        if (!keep_) fs::remove_all(root_);
    }
    const std::string& data() const { return data_; }
    const std::string& install() const { return install_; }

private:
    std::string root_, data_, install_;
    bool keep_ = false;
};

// The main window with its page builders on the catalogue, as the program runs them.
class Window {
public:
    explicit Window(const Folders& folders)
        : app(Ports{&dialogs, &machine.display, &machine.clock, &machine.sound, &machine.cursor, &machine.processes},
              folders.install() + "/VarnelCD.INI"),
          form(app, MainWindowPorts{&browser, &chrome, nullptr, {}, nullptr, nullptr, nullptr}),
          pages(std::make_unique<CatalogPages>(app, form)) {
        form.ports.builders = pages.get();
        app.ports.jobs = &jobs;
        app.settings.CDLocPath = folders.data();
        app.settings.HDLocPath = folders.install();
        app.dbCatalog = db::Database::open(folders.data() + "/VarnelCD.dta", db::OpenMode::ReadOnly);
        app.dbPrices = db::Database::open(folders.data() + "/Prices.dta", db::OpenMode::ReadOnly);
        // A statement stops at a tenth of the program's limit: a page whose query comes that
        // near the limit at this size shows the stop message, which fails its bench.
        app.dbCatalog.setTimeLimit(kStatementTimeLimit / 10);
        app.dbPrices.setTimeLimit(kStatementTimeLimit / 10);
        browser.dispatcher = [](std::string&, bool&) {};
    }
    // After a search: the browser goes to the page; now and then the pages of the run are
    // deleted, as the home page does.
    void Settle(long iteration) {
        browser.AfterHandler();
        browser.ClearPasses();
        dialogs.shown.clear();
        if (iteration % 64 == 0) form.pages().ClearPageCaches();
    }

    FakeMachine machine;
    FakeDialogs dialogs;
    App app;
    FakeBrowser browser;
    FakeChrome chrome;
    FakeJobs jobs;  // real worker threads; RunJobs runs the completions
    frmMain form;
    std::unique_ptr<CatalogPages> pages;
};

}  // namespace varnel::bench
