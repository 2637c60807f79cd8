#pragma once
// The generated catalogue the benches of whole pages run on, and the headless main window over
// it: the demo generator writes the catalogue (VARNEL_BENCH_PRODUCTS products, 100,000 unless
// given) once into a data folder beside an install folder; the window runs on it with its page
// builders and its product selector, its screen, browser, timers and tool-window host the fakes
// of the tests, its jobs on real worker threads. VARNEL_BENCH_DATA names a folder to keep the
// catalogue in, so that later runs skip the generation.
//
// A bench clicks as the user does: a link of a page goes to the browser, which hands it to the
// main window's dispatcher (Window::Click), and a choice in the selector is the selector's own
// event; what is timed runs to the page handed to the (fake) browser or the count given to the
// selector's view. Left out: the real browser (its loading and drawing of the page) and the
// event loop between the passes (bench_window times those).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Databases.h"
#include "data/generator/DemoCatalog.h"
#include "data/generator/DemoContext.h"
#include "tests/fakes/FakeTimers.h"
#include "tests/fakes/HeadlessMainWindow.h"

namespace varnel::bench {

namespace fs = std::filesystem;

inline long Products() {
    const char* n = std::getenv("VARNEL_BENCH_PRODUCTS");
    return n && std::atol(n) > 0 ? std::atol(n) : 100000;
}

// The files of `kind` ("description", "selector", "cells") the program keeps beside the catalogue
// in the index folder `folder`: removing them makes the next use the first in a catalogue
// version.
inline std::vector<fs::path> KeptFiles(const std::string& folder, const std::string& kind) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().rfind(kind + "-", 0) == 0) found.push_back(e.path());
    return found;
}
inline void RemoveKeptFiles(const std::string& folder, const std::string& kind) {
    for (const fs::path& p : KeptFiles(folder, kind)) fs::remove(p);
}

// The data folder (catalogue, prices, the templates) and the install folder (the project
// folder, the pages written), made once for the run. VARNEL_BENCH_DATA names a folder to keep
// them in: a later run with the same folder (and product count) skips the generation, and a
// catalogue the demo generator wrote there (`varnel_demo_generator --out <folder>/data ...`)
// serves as well. The templates of data/www are copied in at every run.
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
        if (!keep_ || !fs::exists(data_ + "/VarnelCD.dta")) Generate();
        fs::copy_file(data_ + "/setup/VarnelProjFolder.dta", install_ + "/VarnelProjFolder.dta");
        // The pages' templates, as the data folder holds them.
        fs::create_directories(data_ + "/www");
        fs::copy(VARNEL_WWW_DIR, data_ + "/www", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    ~Folders() {
        if (!keep_) fs::remove_all(root_);
    }
    const std::string& data() const { return data_; }
    const std::string& install() const { return install_; }

private:
    void Generate() {
        fs::create_directories(data_);
        const auto start = std::chrono::steady_clock::now();
        const demo::DemoData demo = demo::BuildDemoData({1999, Products()});
        demo::WriteDatabaseFiles(demo::DemoContext{data_, VARNEL_SQL_DIR, demo});
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(stderr, "generated %zu items in %.1f s\n", demo.product.catalog.items.size(), seconds);
        // The catalogue the user searches is not being written out meanwhile: the generator's
        // files go to the disk before anything is measured.
        ::sync();
    }

    std::string root_, data_, install_;
    bool keep_ = false;
};

// The main window with its page builders and its selector on the catalogue, as the program
// runs them: jobs on worker threads of their own, their completions run by RunJobs.
class Window : public HeadlessMainWindow<FakeJobs> {
public:
    explicit Window(const Folders& folders) : HeadlessMainWindow(folders.data(), folders.install()) {
        // A statement stops at a tenth of the program's limit: a page whose query comes that
        // near the limit at this size shows the stop message, which fails its bench.
        app.dbCatalog.setTimeLimit(kStatementTimeLimit / 10);
        app.dbPrices.setTimeLimit(kStatementTimeLimit / 10);
    }
    ~Window() { jobs.RunJobs(); }

    // A new main window over the catalogue once the jobs of the last one have ended.
    void Reopen() {
        jobs.RunJobs();
        HeadlessMainWindow::Reopen();
    }

    // After a search: now and then the pages of the run are deleted, as the home page does.
    void Settle(long iteration) {
        browser.AfterHandler();
        browser.ClearPasses();
        dialogs.shown.clear();
        if (iteration % 64 == 0) link.pages().ClearPageCaches();
    }
};

}  // namespace varnel::bench
