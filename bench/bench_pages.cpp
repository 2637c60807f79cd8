// The product pages on a catalogue of 100,000 products, each beside the stored queries it runs:
// a detail page from the user's click on a product's link (the browser hands the link to the
// main window's dispatcher, whose pass writes the frame, top and bottom pages into the install
// folder, registers them and hands the frame page to a browser that only records, which then
// passes its two frames) against the distinct stored queries of one request run bare through the
// database layer and against the same queries run on bare sqlite3 (prepared once, then bound and
// stepped: the floor); the detail page again with 150, 600 and 3,000 pages of the visit already
// in the install folder; and a 500-product thumbnail page (regrouped by picture) against the
// selector query that gives its products. Left out: the real browser's loading and drawing of
// the pages (bench_window times clicks in the real window). The side-by-side case and the
// thumbnail page are parts, timed inside the page builders: its counters compare the page with
// what it cannot do without.
//
// Run: taskset -c 5 bench/bench_pages --benchmark_enable_random_interleaving=true  (medians of
// the repetitions are printed with the means; compare ratios within one run, and the
// side-by-side case's counters, which take the five measures in turn). The pages of a long run
// are cleared every 16 requests, outside the measured time, as the home page does; where the
// visit had pages before, only the measured requests' files go.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "data/generator/DemoCatalog.h"
#include "data/generator/DemoContext.h"
#include "data/generator/Random.h"
#include "contracts/LinkHelpers.h"
#include "mainwindow/WindowLink.h"
#include "mainwindow/frmMain.h"
#include "pages/CatalogPages.h"
#include "tests/fakes/FakeBrowser.h"
#include "tests/fakes/FakePrinting.h"
#include "tests/fakes/FakeToolWindows.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "toolbox/Memory.h"

namespace {

using namespace varnel;

// The program keeps freed memory for its next request (its main does this);
// the measurements run the same way.
[[maybe_unused]] const bool kKeepFreedMemory = (KeepFreedMemoryForReuse(), true);

constexpr long kProducts = 100000;
constexpr long kGridProducts = 500;

// Ports that do nothing: the benchmark measures the pages, not a screen.
class QuietChrome : public MainWindowChrome {
public:
    void SetBackgroundPicture(const std::string&) override {}
    void SetToolbarPicture(const std::string&) override {}
    void SetWindowButtonsPicture(const std::string&) override {}
    void SetToolTip(int, const std::string&) override {}
    void SetToolbarButtonVisible(int, bool) override {}
    void LoadWaitIndicators(const std::string&, const std::string&) override {}
    void ShowWaitIndicator(bool) override {}
    void ShowColorNotice(bool) override {}
    void SetRedraw(bool) override {}
    void SetWindowText(const std::string&) override {}
    Rect ScreenGeometry() const override { return {0, 0, 1024, 768}; }
    Rect WorkArea() const override { return {0, 0, 1024, 768}; }
    Rect WindowGeometry() const override { return {0, 0, 640, 480}; }
    void SetWindowGeometry(const Rect&) override {}
    void SetBrowserGeometry(const Rect&) override {}
    void MoveWaitIndicators(int, int) override {}
    void MoveWindowButtons(int, int) override {}
    int WaitIndicatorWidth() const override { return 32; }
    int WindowButtonsWidth() const override { return 68; }
    void Minimize() override {}
    void StartDrag() override {}
    void Quit() override {}
};

class QuietDialogs : public Dialogs {
public:
    MsgAnswer MsgBox(const std::string& text, MsgButtons, MsgIcon, const std::string&) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
        return MsgAnswer::OK;
    }
    std::string BrowseForFolder(const std::string&, const std::string&) override { return {}; }
    std::string SaveFileName(const std::string&, const std::string&, const std::string&) override { return {}; }
    bool PrintSetup() override { return false; }
    bool PrintSetup(PrintSettings&) override { return false; }
};

// The floor: the same queries on bare sqlite3 connections to the same files (opened as the
// layer opens them), each statement prepared once, then per request bound, stepped to its end
// and every column of every row read, with no layer between.
class RawQueries {
public:
    explicit RawQueries(const std::string& folder) {
        catalog_ = OpenRaw(folder + "/VarnelCD.dta");
        prices_ = OpenRaw(folder + "/Prices.dta");
    }
    ~RawQueries() {
        for (auto& [name, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close_v2(catalog_);
        sqlite3_close_v2(prices_);
    }
    // Runs the stored query with its values bound in order, reads every column of every row and
    // hands each row to `row` when given; answers the rows.
    template <typename Row = std::nullptr_t>
    long Run(bool prices, const char* name, std::initializer_list<std::string_view> values, Row row = nullptr) {
        sqlite3_stmt* st = Statement(prices ? prices_ : catalog_, name);
        int slot = 1;
        for (std::string_view v : values)
            sqlite3_bind_text64(st, slot++, v.data(), v.size(), SQLITE_STATIC, SQLITE_UTF8);
        long rows = 0;
        const int columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int k = 0; k < columns; ++k) {
                if (sqlite3_column_type(st, k) == SQLITE_TEXT) benchmark::DoNotOptimize(sqlite3_column_text(st, k));
                else benchmark::DoNotOptimize(sqlite3_column_int64(st, k));
            }
            if constexpr (!std::is_same_v<Row, std::nullptr_t>) row(st, rows);
            ++rows;
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return rows;
    }

    // The text of a column of the current row.
    static std::string Text(sqlite3_stmt* st, int k) {
        const unsigned char* t = sqlite3_column_text(st, k);
        return t ? reinterpret_cast<const char*>(t) : "";
    }
    static int Column(sqlite3_stmt* st, const char* name) {
        for (int k = 0; k < sqlite3_column_count(st); ++k)
            if (std::strcmp(sqlite3_column_name(st, k), name) == 0) return k;
        std::abort();
    }

private:
    static sqlite3* OpenRaw(const std::string& path) {
        sqlite3* db = nullptr;
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE;
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) std::abort();
        // The reader keeps its shared lock and reads through a memory map, as the layer's does.
        sqlite3_exec(db, "PRAGMA query_only=1; PRAGMA locking_mode=EXCLUSIVE; PRAGMA mmap_size=268435456", nullptr,
                     nullptr, nullptr);
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        db::RegisterFunctions(db);
        return db;
    }
    sqlite3_stmt* Statement(sqlite3* db, const char* name) {
        const std::string key = std::string(db == prices_ ? "p:" : "c:") + name;
        if (auto it = statements_.find(key); it != statements_.end()) return it->second;
        sqlite3_stmt* find = nullptr;
        sqlite3_prepare_v2(db, "SELECT Sql FROM StoredQueries WHERE Name = ?1", -1, &find, nullptr);
        sqlite3_bind_text(find, 1, name, -1, SQLITE_STATIC);
        if (sqlite3_step(find) != SQLITE_ROW) std::abort();
        const std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(find, 0));
        sqlite3_finalize(find);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) std::abort();
        statements_.emplace(key, st);
        return st;
    }
    sqlite3* catalog_ = nullptr;
    sqlite3* prices_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
};

class Catalogue {
public:
    Catalogue()
        : app(Ports{&dialogs}, "/nonexistent/VarnelCD.INI"),
          link(app.paths, browser, chrome),
          pages(app, link),
          window(app, link, MainWindowPorts{browser, chrome, pages, windows.Windows(), prices, pdf}, StartupWindows{}) {
        // TMPDIR chooses the file system the pages are written to.
        std::string pattern = (std::filesystem::temp_directory_path() / "varnel-bench-pages-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        const auto start = std::chrono::steady_clock::now();
        // VARNEL_BENCH_PRODUCTS makes a smaller catalogue, for a profiler's run.
        const char* size = std::getenv("VARNEL_BENCH_PRODUCTS");
        const demo::DemoData data = demo::BuildDemoData({1999, size ? std::atol(size) : kProducts});
        demo::WriteDatabaseFiles(demo::DemoContext{folder_, std::string(VARNEL_SOURCE_DIR) + "/data/sql", data});
        std::filesystem::create_directories(folder_ + "/www");
        for (const char* t : {"TProducts.html", "TProductsTop.html", "TProductsBottom.html", "thumbnail.html"})
            std::filesystem::copy_file(std::string(VARNEL_SOURCE_DIR) + "/data/www/" + t, folder_ + "/www/" + t,
                                       std::filesystem::copy_options::overwrite_existing);
        std::filesystem::create_directories(folder_ + "/install");
        std::fprintf(stderr, "generated %zu items in %.1f s\n", data.product.catalog.items.size(),
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // Nothing is measured while the generator's files are still being written out.
        ::sync();

        app.settings.CDLocPath = folder_;
        app.settings.HDLocPath = folder_ + "/install";
        app.dbCatalog = db::Database::open(folder_ + "/VarnelCD.dta", db::OpenMode::ReadOnly);
        app.dbPrices = db::Database::open(folder_ + "/Prices.dta", db::OpenMode::ReadOnly);
        link.Nav().Apply({.category = "TOILETS"});
        browser.dispatcher = [this](std::string& address, bool& cancel) {
            cancel = window.dispatcher().varnelBrowser_BeforeNavigate2(address) == NavigationDecision::Cancel;
        };

        // Products to show, spread over the whole catalogue.
        const auto& items = data.product.catalog.items;
        demo::Random r(7);
        while (keys_.size() < 4096) {
            const demo::Item& item = items[static_cast<std::size_t>(r.below(static_cast<int>(items.size())))];
            if (item.type == demo::kRootVar) keys_.push_back(item.number);
        }
        FindGridChoice();
    }
    ~Catalogue() {
        raw_.reset();
        app.dbCatalog.close();
        app.dbPrices.close();
        std::filesystem::remove_all(folder_);
    }
    const std::string& key(std::size_t i) const { return keys_[i % keys_.size()]; }
    const std::string& folder() const { return folder_; }
    // Bare sqlite3 connections to the same files (made on first use).
    RawQueries& raw() {
        if (!raw_) raw_ = std::make_unique<RawQueries>(folder_);
        return *raw_;
    }
    std::string installFolder() const { return folder_ + "/install"; }

    // The selector's result for the attribute choice whose products come nearest to 500.
    db::Recordset GridQuery() const {
        db::QueryDef q = app.dbCatalog.queryDef("ProductSelectorSubQuery1CompleteData");
        q.setParam("Key Word Value", gridCategory_);
        q.setParam("Item Type", "Root/Var");
        q.setParam("Key Word Type ID 1", gridType_);
        q.setParam("Key Word Value 1", gridValue_);
        return q.openSnapshot();
    }

    // A product's link clicked on a grid page (the catalogue's pages address their links to the
    // data folder): the dispatcher's pass, the detail page handed to the browser and its frames'
    // passes. Answers whether the browser went to a detail page.
    bool ClickProduct(const std::string& number) {
        const std::string n = std::to_string(window.dispatcher().DetailPageNumber());
        const std::string install = "file://" + installFolder() + "/";
        browser.frames[install + "frameTemp" + n + ".html"] = {install + "topTemp" + n + ".html",
                                                                install + "botTemp" + n + ".html"};
        browser.Click("file://" + folder_ + "/www/SKEY " + number);
        browser.ClearPasses();
        return browser.LocationURL() == install + "frameTemp" + n + ".html";
    }

    QuietDialogs dialogs;
    FakeBrowser browser;
    QuietChrome chrome;
    App app;
    WindowLink link;
    CatalogPages pages;
    FakeToolWindowSet windows{browser};
    FakePriceUpdate prices;
    FakePdf pdf;
    frmMain window;
    // The number of the next detail page the bench makes itself, apart from the dispatcher's.
    int detailNumber = 1 << 20;

private:
    void FindGridChoice() {
        long best = -1;
        for (const char* category : {"TOILETS", "LAVATORIES", "KITCHEN SINKS", "LAVATORY FAUCETS", "BATHS",
                                     "TOILET SEATS", "KITCHEN SINK FAUCETS", "BATH AND SHOWER FAUCETS", "SHOWERS",
                                     "BATHROOM ACCESSORIES", "WHIRLPOOL BATHS"}) {
            db::QueryDef types = app.dbCatalog.queryDef("ProductSelectorKeyWordTypeIDs");
            types.setParam("Product Category", category);
            const db::Recordset t = types.openSnapshot();
            if (t.eof()) continue;
            for (int f = 2; f < t.fieldCount(); ++f) {
                if (t[f].isNull() || t[f].toInt() == 0) continue;
                db::QueryDef values = app.dbCatalog.queryDef("ProductSelectorGetDistinctKeyWordValuesInitial");
                values.setParam("Key Word Value", category);
                values.setParam("Item Type", "Root/Var");
                values.setParam("Key Word Type ID", t[f].text());
                for (db::Recordset v = values.openSnapshot(); !v.eof(); v.moveNext()) {
                    gridCategory_ = category;
                    gridType_ = t[f].text();
                    gridValue_ = v[0].text();
                    const long n = GridQuery().recordCount();
                    if (best < 0 || std::labs(n - kGridProducts) < std::labs(best - kGridProducts)) {
                        best = n;
                        choice_ = {gridCategory_, gridType_, gridValue_};
                    }
                    if (std::labs(best - kGridProducts) <= kGridProducts / 20) break;
                }
                if (std::labs(best - kGridProducts) <= kGridProducts / 20) break;
            }
            if (std::labs(best - kGridProducts) <= kGridProducts / 20) break;
        }
        gridCategory_ = choice_[0];
        gridType_ = choice_[1];
        gridValue_ = choice_[2];
        std::fprintf(stderr, "grid: %s, keyword type %s = %s: %ld products\n", gridCategory_.c_str(), gridType_.c_str(),
                     gridValue_.c_str(), best);
    }

    std::string folder_;
    std::unique_ptr<RawQueries> raw_;
    std::vector<std::string> keys_;
    std::string gridCategory_, gridType_, gridValue_;
    std::array<std::string, 3> choice_;
};

void WarmUp(Catalogue& c);

Catalogue& Shared() {
    static Catalogue c;
    static const bool warm = (WarmUp(c), true);
    (void)warm;
    return c;
}

db::Recordset Query(const db::Database& d, const char* name,
                    std::initializer_list<std::pair<const char*, std::string>> params) {
    db::QueryDef q = d.queryDef(name);
    for (const auto& [param, value] : params) q.setParam(param, value);
    return q.openSnapshot();
}

// The pages a visit made before the measured requests: `count` numbered pages in the install
// folder, registered as the builders register theirs.
void MakeEarlierPages(Catalogue& c, long count) {
    const std::string source = c.folder() + "/earlier.html";
    if (!std::filesystem::exists(source)) {
        std::FILE* f = std::fopen(source.c_str(), "w");
        std::fputs("<html><body>an earlier page of the visit</body></html>\r\n", f);
        std::fclose(f);
    }
    for (long k = 1; k <= count; ++k) {
        const std::string name = "relTemp" + std::to_string(k) + ".html";
        if (::link(source.c_str(), (c.installFolder() + "/" + name).c_str()) != 0) std::abort();
        c.link.pages().RegisterTempPage(name);
    }
}

// The generated pages of a long run are removed now and then, outside the measured time, as
// the home page does for the user.
void Tidy(benchmark::State& state, Catalogue& c, std::size_t i, long earlier = 0) {
    if (i % 16 != 15) return;
    if (earlier > 0) {
        // Only the files of the measured requests go (they stay registered, as in a visit); the
        // earlier pages stay in place, so that putting them back weighs on no request.
        state.PauseTiming();
        const int last = c.window.dispatcher().DetailPageNumber();
        for (int n = last - 16; n < last; ++n)
            for (const char* stem : {"frameTemp", "topTemp", "botTemp"})
                ::unlink((c.installFolder() + "/" + stem + std::to_string(n) + ".html").c_str());
        state.ResumeTiming();
        return;
    }
    state.PauseTiming();
    c.link.pages().ClearPageCaches();
    MakeEarlierPages(c, earlier);
    state.ResumeTiming();
}

// A product's link clicked: the dispatcher's pass, which writes the frame page, then the top and
// bottom pages of the product and the navigation, and the frame page handed to the browser; the
// argument is the number of pages the visit already has in the install folder.
void BM_DetailPage(benchmark::State& state) {
    Catalogue& c = Shared();
    const long earlier = state.range(0);
    c.link.pages().ClearPageCaches();
    MakeEarlierPages(c, earlier);
    std::size_t i = 0;
    int shown = 0;
    for (auto _ : state) {
        shown += c.ClickProduct(c.key(i));
        Tidy(state, c, i++, earlier);
    }
    c.link.pages().ClearPageCaches();
    state.counters["shown"] = benchmark::Counter(shown, benchmark::Counter::kAvgIterations);
}

// The distinct stored queries of one detail request, each run once through the database layer,
// as the page needs them: the look-up, the descriptions, record, licensed-line and warranty
// rows, caption, colours and the other-patterns test, and the bottom page's relations (with the
// category look-up of each accessory button), variations, family, licensed line and design. The
// list of suites and collections is read once per catalogue, not per request.
long DetailQueries(const Catalogue& c, const std::string& p) {
    const db::Database& cat = c.app.dbCatalog;
    long rows = 0;
    const db::Recordset info = Query(cat, "GetProductInfo", {{"Product Number", p}});
    const std::string title = info.eof() ? std::string() : info["TITLE_1"].text();
    rows += Query(cat, "GetProductBrandDescription", {{"Product Number", p}}).recordCount();
    rows += Query(cat, "DisplayFablewoodText", {{"Product Number", p}}).recordCount();
    rows += Query(cat, "DisplayLifetimeWarranty", {{"Product Number", p}}).recordCount();
    if (!info.eof()) rows += Query(cat, "GetPhotoImageText", {{"Item ID", info["ITEM_ID"].text()}}).recordCount();
    rows += Query(c.app.dbPrices, "GetProductColorPriceInfo", {{"Product Number", p}}).recordCount();
    rows += Query(cat, "ShowOtherPatterns", {{"Product Number", p}}).recordCount();
    for (db::Recordset a = Query(cat, "GetProductRelationTypesAccessories", {{"Product Number", p}}); !a.eof();
         a.moveNext()) {
        if (a["RELATION_TYPE_IMAGE"].isNull() || a["RELATION_TYPE_IMAGE"].text() == "none") continue;
        rows += Query(cat, "GetProdProdCat", {{"Product Number", a["ITEM_NUMBER"].text()}}).recordCount();
    }
    rows += Query(cat, "GetProductRelationTypesOther", {{"Product Number", p}}).recordCount();
    rows += Query(cat, "GetVariations", {{"Product Number", p}}).recordCount();
    if (Query(cat, "IsFablewood", {{"Product Number", p}}).eof())
        rows += Query(cat, "IsFaucetFamily", {{"Product Number", p}, {"Family Name", title}}).recordCount();
    else
        rows += Query(cat, "IsFaucet", {{"Product Number", p}}).recordCount();
    rows += Query(cat, "GetRelatedFablewoodProducts", {{"Product Number", p}}).recordCount();
    rows += Query(cat, "DisplayCoordinatingFablewoodDesign", {{"Product Number", p}}).recordCount();
    return rows;
}

void BM_DetailPageQueries(benchmark::State& state) {
    Catalogue& c = Shared();
    std::size_t i = 0;
    long rows = 0;
    for (auto _ : state) rows += DetailQueries(c, c.key(i++));
    benchmark::DoNotOptimize(rows);
}

long RawDetailQueries(RawQueries& raw, const std::string& p) {
    long rows = 0;
    std::string title, itemId;
    rows += raw.Run(false, "GetProductInfo", {p}, [&](sqlite3_stmt* st, long n) {
        if (n > 0) return;
        title = RawQueries::Text(st, RawQueries::Column(st, "TITLE_1"));
        itemId = RawQueries::Text(st, RawQueries::Column(st, "ITEM_ID"));
    });
    rows += raw.Run(false, "GetProductBrandDescription", {p});
    rows += raw.Run(false, "DisplayFablewoodText", {p});
    rows += raw.Run(false, "DisplayLifetimeWarranty", {p});
    if (!itemId.empty()) rows += raw.Run(false, "GetPhotoImageText", {itemId});
    rows += raw.Run(true, "GetProductColorPriceInfo", {p});
    rows += raw.Run(false, "ShowOtherPatterns", {p});
    std::vector<std::string> accessories;
    rows += raw.Run(false, "GetProductRelationTypesAccessories", {p}, [&](sqlite3_stmt* st, long) {
        const int image = RawQueries::Column(st, "RELATION_TYPE_IMAGE");
        if (sqlite3_column_type(st, image) != SQLITE_NULL && RawQueries::Text(st, image) != "none")
            accessories.push_back(RawQueries::Text(st, RawQueries::Column(st, "ITEM_NUMBER")));
    });
    for (const std::string& item : accessories) rows += raw.Run(false, "GetProdProdCat", {item});
    rows += raw.Run(false, "GetProductRelationTypesOther", {p});
    rows += raw.Run(false, "GetVariations", {p});
    if (raw.Run(false, "IsFablewood", {p}) == 0)
        rows += raw.Run(false, "IsFaucetFamily", {p, title});
    else
        rows += raw.Run(false, "IsFaucet", {p});
    rows += raw.Run(false, "GetRelatedFablewoodProducts", {p});
    rows += raw.Run(false, "DisplayCoordinatingFablewoodDesign", {p});
    return rows;
}

// Every product of the run read once, through the layer and bare, so that no case pays for
// the first reads of the files.
void WarmUp(Catalogue& c) {
    long rows = 0;
    for (std::size_t i = 0; i < 4096; ++i) rows += DetailQueries(c, c.key(i)) + RawDetailQueries(c.raw(), c.key(i));
    benchmark::DoNotOptimize(rows);
}

void BM_DetailPageRawFloor(benchmark::State& state) {
    Catalogue& c = Shared();
    RawQueries& raw = c.raw();
    std::size_t i = 0;
    long rows = 0;
    for (auto _ : state) rows += RawDetailQueries(raw, c.key(i++));
    benchmark::DoNotOptimize(rows);
}

// The three files of a detail page alone: the frame, top and bottom pages of a product, written
// into the install folder and registered as the page writes them.
void BM_DetailPageFiles(benchmark::State& state) {
    Catalogue& c = Shared();
    c.link.pages().ClearPageCaches();
    std::string address = "/WWW/SKEY " + c.key(0);
    const int n = c.detailNumber++;
    c.pages.CreateFrameTemp(n);
    c.pages.ShowDetailPage(address, n);
    std::vector<std::string> texts;
    for (const char* stem : {"frameTemp", "topTemp", "botTemp"}) {
        std::ifstream in(c.installFolder() + "/" + stem + std::to_string(n) + ".html", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text.resize(text.size() - 2);  // the line end the writer adds
        texts.push_back(std::move(text));
    }
    c.link.pages().ClearPageCaches();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string number = std::to_string(c.detailNumber++);
        int k = 0;
        for (const char* stem : {"frameTemp", "topTemp", "botTemp"}) {
            const std::string name = stem + number + ".html";
            c.pages.generator().WritePage(name, texts[k++]);
            c.link.pages().RegisterTempPage(name);
        }
        Tidy(state, c, i++);
    }
    c.link.pages().ClearPageCaches();
}

// The detail page, its distinct stored queries, their raw sqlite3 floor and its three files,
// and the same three files written by bare system calls (open, write, close), taken in turn at
// each step so that the load of a shared machine weighs on all five alike. Each
// measure takes its own product of the step (a third of the run's products apart), so that none
// reads rows another has just brought into the caches.
// The counters are the medians of each (microseconds) and the ratios of those medians; the
// measured time is the five together.
void BM_DetailPageSideBySide(benchmark::State& state) {
    Catalogue& c = Shared();
    c.link.pages().ClearPageCaches();
    using Clock = std::chrono::steady_clock;
    std::vector<double> page, queries, raw, files, bare;
    std::vector<std::string> barePaths;
    std::vector<std::string> texts;
    std::size_t i = 0;
    long rows = 0;
    for (auto _ : state) {
        const std::string& p = c.key(i);
        auto t0 = Clock::now();
        std::string address = "/WWW/SKEY " + p;
        const int n = c.detailNumber++;
        c.pages.CreateFrameTemp(n);
        c.pages.ShowDetailPage(address, n);
        auto t1 = Clock::now();
        rows += DetailQueries(c, c.key(i + 1365));
        auto t2 = Clock::now();
        rows += RawDetailQueries(c.raw(), c.key(i + 2730));
        auto t3 = Clock::now();
        if (texts.empty()) {
            state.PauseTiming();
            for (const char* stem : {"frameTemp", "topTemp", "botTemp"}) {
                std::ifstream in(c.installFolder() + "/" + stem + std::to_string(n) + ".html", std::ios::binary);
                texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
            state.ResumeTiming();
        }
        auto t4 = Clock::now();
        const std::string number = std::to_string(c.detailNumber++);
        for (int k = 0; k < 3; ++k) {
            static const char* const stems[] = {"frameTemp", "topTemp", "botTemp"};
            const std::string name = stems[k] + number + ".html";
            c.pages.generator().WritePage(name, texts[k]);
            c.link.pages().RegisterTempPage(name);
        }
        auto t5 = Clock::now();
        // The same three files with nothing of ours around them: the system calls alone.
        for (int k = 0; k < 3; ++k) {
            const std::string path = c.installFolder() + "/bare" + std::to_string(k) + "-" + number + ".html";
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0 || ::write(fd, texts[k].data(), texts[k].size()) != static_cast<ssize_t>(texts[k].size()))
                std::abort();
            ::close(fd);
            barePaths.push_back(path);
        }
        auto t6 = Clock::now();
        auto us = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
        page.push_back(us(t1 - t0));
        queries.push_back(us(t2 - t1));
        raw.push_back(us(t3 - t2));
        files.push_back(us(t5 - t4));
        bare.push_back(us(t6 - t5));
        if (i % 16 == 15) {
            state.PauseTiming();
            for (const std::string& path : barePaths) ::unlink(path.c_str());
            barePaths.clear();
            state.ResumeTiming();
        }
        Tidy(state, c, i++);
    }
    c.link.pages().ClearPageCaches();
    benchmark::DoNotOptimize(rows);
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    for (const std::string& path : barePaths) ::unlink(path.c_str());
    const double mp = median(page), mq = median(queries), mr = median(raw), mf = median(files), mb = median(bare);
    state.counters["page_us"] = mp;
    state.counters["queries_us"] = mq;
    state.counters["raw_us"] = mr;
    state.counters["files_us"] = mf;
    state.counters["bare_files_us"] = mb;
    state.counters["page/queries"] = mp / mq;
    state.counters["page/raw"] = mp / mr;
    state.counters["(page-files)/queries"] = (mp - mf) / mq;
    // What the page costs above what it cannot do without: its queries and its three files.
    state.counters["page/(queries+files)"] = mp / (mq + mf);
    state.counters["page/(queries+bare files)"] = mp / (mq + mb);
}

// The selector's result of about 500 products as a category thumbnail page.
void BM_ThumbnailPage500(benchmark::State& state) {
    Catalogue& c = Shared();
    const db::RecordsetRef result = db::MakeRef(c.GridQuery());
    c.link.Nav().Apply({.category = "TOILETS"});
    CriteriaList criteria{};
    criteria[0] = {"Attribute", "Value"};
    std::size_t i = 0;
    for (auto _ : state) {
        c.link.Nav().ShowSelectorResults(result);
        c.pages.CreateThumbnails(criteria, result);
        Tidy(state, c, i++);
    }
    state.counters["products"] = static_cast<double>(result->recordCount());
}

// The query that gives the 500 products.
void BM_ThumbnailPage500Query(benchmark::State& state) {
    Catalogue& c = Shared();
    long rows = 0;
    for (auto _ : state) rows += c.GridQuery().recordCount();
    benchmark::DoNotOptimize(rows);
}

// What a page costs besides its queries: a template read through the path resolver (the
// install folder's copy first, names in any letter case) and a new page written into the
// install folder.
void BM_TemplateRead(benchmark::State& state) {
    Catalogue& c = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(c.pages.generator().ReadTemplate("TProductsTop.html"));
}

void BM_PageWrite(benchmark::State& state) {
    Catalogue& c = Shared();
    const std::string page = c.pages.generator().ReadTemplate("TProductsTop.html");
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string name = "topTemp" + std::to_string(900000 + i) + ".html";
        c.pages.generator().WritePage(name, page);
        c.link.pages().RegisterTempPage(name);
        Tidy(state, c, i++);
    }
}

BENCHMARK(BM_DetailPage)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_DetailPageQueries)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_DetailPageRawFloor)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_DetailPageFiles)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_DetailPageSideBySide)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DetailPage)->Arg(150)->Arg(600)->Arg(3000)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_ThumbnailPage500)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_ThumbnailPage500Query)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_TemplateRead)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_PageWrite)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace


BENCHMARK_MAIN();
