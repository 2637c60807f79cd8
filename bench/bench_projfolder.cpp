// The project-folder window on a project of 1,000 lines in 10 rooms (products
// with two required accessories each): opening it (the query, the rows handed
// to the view, the total), one quantity edit with its total, and deleting a
// product with its group, on a project-folder database made from data/sql.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "data/generator/SqlSource.h"
#include "contracts/CategoryList.h"
#include "contracts/MainWindowLink.h"
#include "tests/fakes/FakeMainWindowLink.h"
#include "projects/frmCustText.h"
#include "projects/frmProjectFolder.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/fakes/FakeToolWindowHost.h"
#include "tests/projects/ProjectFolderFixture.h"

namespace {

using namespace varnel;

using Parent = FakeMainWindowLink;

// A view that keeps what a table model keeps: a copy of the rows.
class View : public ProjectFolderView {
public:
    // Copies the rows and names as a table model would, so the copying is part of the measured
    // time.
    void ShowProjects(const std::vector<std::string>& n, int) override { names = n; }
    void ShowRows(const std::vector<ProjectRow>& r) override { rows = r; }
    // A fixed row height of 20 for the window's grid sizing.
    int GridRowHeight() const override { return 20; }
    void SetGridHeight(int) override {}
    void SetTotal(const std::string& c) override { total = c; }
    void SetPriceNoteVisible(bool) override {}
    void SetReqAccessVisible(bool) override {}
    bool PrintSpecsChecked() const override { return false; }
    std::vector<std::string> names;
    std::vector<ProjectRow> rows;
    std::string total;
};

// One group of three lines: product 2205 at quantity 2 with a line total of $2,469.00 (2 ×
// $1,234.50), then two required accessories marked "REQ ACC" and "^", the second with no price
// found.
std::vector<testing::Line> Group(int room) {
    const std::string r = "Room " + std::to_string(room);
    return {{"Big house", r, 2, "2205", "01", "", "$1,234.50", "$2,469.00"},
            {"Big house", r, 1, "7101", "01", "REQ ACC", "$10.05", "$10.05", "^"},
            {"Big house", r, 1, "7102", "01", "REQ ACC", "Price Not Found", "Price Not Found", "^"}};
}

struct Window {
    Window() {
        // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/varnel-bench-projfolder-XXXXXX";
        path = ::mkdtemp(pattern);
        demo::CreateDatabase(path + "/VarnelProjFolder.dta", demo::DatabaseKind::ProjectFolder, VARNEL_SQL_DIR);
        demo::CreateDatabase(path + "/Prices.dta", demo::DatabaseKind::Prices, VARNEL_SQL_DIR);
        // Both locations point at the one temporary folder that holds both databases.
        app.settings.HDLocPath = app.settings.CDLocPath = path;
        // The project folder is opened read-write because edits and deletes write to it; prices
        // are opened read-only.
        app.dbProjectFolder = db::Database::open(path + "/VarnelProjFolder.dta", db::OpenMode::ReadWrite);
        app.dbPrices = db::Database::open(path + "/Prices.dta", db::OpenMode::ReadOnly);
        std::vector<testing::Line> lines;
        // Whole groups are added until there are 999 lines, which is 333 groups with rooms cycling
        // from 0 to 9. The line after the loop adds a lone product in Room 0 as the 1,000th line.
        for (int g = 0; lines.size() < 999; ++g)
            for (const testing::Line& l : Group(g % 10)) lines.push_back(l);
        lines.push_back({"Big house", "Room 0", 1, "2205", "01", "", "$1,234.50", "$1,234.50"});
        testing::WriteLines(app.dbProjectFolder, lines);
        // Registered before the first ShowPage, so the view is attached when the host creates the
        // window.
        host.Register("frmProjectFolder", [this] { folder.AttachView(&view); });
        // The page is opened once in the constructor, so every benchmark starts with the folder
        // already shown.
        folder.ShowPage(parent);
    }
    ~Window() { std::filesystem::remove_all(path); }

    std::string path;
    FakeDialogs dialogs;
    App app{Ports{&dialogs}, "/nonexistent/VarnelCD.INI"};
    FakeToolWindowHost host;
    Parent parent;
    frmCustText custText{app, host};
    // Declared after custText, because members are built in declaration order and this one takes
    // custText by reference.
    frmProjectFolder folder{app, host, custText};
    View view;
};

// Each iteration shows the page again: the query, the rows copied into the view and the total. The
// lines counter is the number of rows after the last showing.
void BM_OpenProjectFolder(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        w.folder.ShowPage(w.parent);
        benchmark::DoNotOptimize(w.view.total);
    }
    state.counters["lines"] = static_cast<double>(w.view.rows.size());
}
BENCHMARK(BM_OpenProjectFolder)->Unit(benchmark::kMillisecond);

void BM_EditQuantity(benchmark::State& state) {
    Window w;
    int q = 2;
    for (auto _ : state) {
        // q = 5 - q alternates the value 3, 2, 3, and so on, so each edit of row 500 changes the
        // quantity before the total is recomputed.
        w.folder.QuantityEdited(500, std::to_string(q = 5 - q));
        benchmark::DoNotOptimize(w.view.total);
    }
}
BENCHMARK(BM_EditQuantity)->Unit(benchmark::kMillisecond);

void BM_DeleteGroup(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        // Untimed setup: write three more lines, then choose the first project again so the folder
        // is read with those lines.
        state.PauseTiming();
        testing::WriteLines(w.app.dbProjectFolder, Group(3));
        w.folder.comboProjectName_Click(0);
        // Selects the first of the last three rows, the group's product, so only the delete and
        // its total are timed.
        const int row = static_cast<int>(w.folder.Rows().size()) - 3;
        w.folder.SelectRow(row);
        state.ResumeTiming();
        w.folder.imgDelete_Click();
        benchmark::DoNotOptimize(w.view.total);
    }
}
BENCHMARK(BM_DeleteGroup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
