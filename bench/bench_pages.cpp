// The product pages on a catalogue of 100,000 products, each beside the stored queries it runs:
// a detail page (frame, top and bottom pages written into the install folder, registered and
// shown through a browser that only records) against the same queries run bare, and a
// 500-product thumbnail page against the selector query that gives its products.
//
// Run: bench/bench_pages  (medians of 10 repetitions are printed with the means). The pages of
// a long run are cleared every 16 requests, outside the measured time, as the home page does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "data/generator/DemoCatalog.h"
#include "data/generator/DemoContext.h"
#include "data/generator/Random.h"
#include "mainwindow/LinkHelpers.h"
#include "mainwindow/frmMain.h"
#include "pages/CatalogPages.h"
#include "platform/db/Database.h"

namespace {

using namespace varnel;

constexpr long kProducts = 100000;
constexpr long kGridProducts = 500;

// Ports that do nothing: the benchmark measures the pages, not a screen.
class QuietBrowser : public Browser {
public:
    void Navigate(const std::string& url) override { last = url; }
    void GoBack(int) override {}
    void Later(std::function<void()>) override {}
    void Stop() override {}
    bool CanGoBack(int) const override { return false; }
    std::string LocationURL() const override { return last; }
    std::string HistoryURL(int) const override { return {}; }
    void Print() override {}
    std::string last;
};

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
};

MainWindowPorts Window(Browser& browser, MainWindowChrome& chrome) {
    MainWindowPorts ports;
    ports.browser = &browser;
    ports.chrome = &chrome;
    return ports;
}

class Catalogue {
public:
    Catalogue()
        : app(Ports{&dialogs}, "/nonexistent/VarnelCD.INI"), form(app, Window(browser, chrome)), pages(app, form) {
        char pattern[] = "/tmp/varnel-bench-pages-XXXXXX";
        folder_ = ::mkdtemp(pattern);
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

        app.settings.CDLocPath = folder_;
        app.settings.HDLocPath = folder_ + "/install";
        app.dbCatalog = db::Database::open(folder_ + "/VarnelCD.dta", db::OpenMode::ReadOnly);
        app.dbPrices = db::Database::open(folder_ + "/Prices.dta", db::OpenMode::ReadOnly);
        form.ports.builders = &pages;
        app.CurrentCategory = "TOILETS";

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
        app.dbCatalog.close();
        app.dbPrices.close();
        std::filesystem::remove_all(folder_);
    }
    const std::string& key(std::size_t i) const { return keys_[i % keys_.size()]; }

    // The selector's result for the attribute choice whose products come nearest to 500.
    db::Recordset GridQuery() const {
        db::QueryDef q = app.dbCatalog.queryDef("ProductSelectorSubQuery1CompleteData");
        q.setParam("Key Word Value", gridCategory_);
        q.setParam("Item Type", "Root/Var");
        q.setParam("Key Word Type ID 1", gridType_);
        q.setParam("Key Word Value 1", gridValue_);
        return q.openSnapshot();
    }

    QuietDialogs dialogs;
    QuietBrowser browser;
    QuietChrome chrome;
    App app;
    frmMain form;
    CatalogPages pages;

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
    std::vector<std::string> keys_;
    std::string gridCategory_, gridType_, gridValue_;
    std::array<std::string, 3> choice_;
};

Catalogue& Shared() {
    static Catalogue c;
    return c;
}

db::Recordset Query(const db::Database& d, const char* name,
                    std::initializer_list<std::pair<const char*, std::string>> params) {
    db::QueryDef q = d.queryDef(name);
    for (const auto& [param, value] : params) q.setParam(param, value);
    return q.openSnapshot();
}

// The generated pages of a long run are removed now and then, outside the measured time, as
// the home page does for the user.
void Tidy(benchmark::State& state, Catalogue& c, std::size_t i) {
    if (i % 16 != 15) return;
    state.PauseTiming();
    c.form.pages().ClearPageCaches();
    state.ResumeTiming();
}

// One detail request as the dispatcher makes it: the frame page, then the top and bottom pages
// of the product and the navigation.
void BM_DetailPage(benchmark::State& state) {
    Catalogue& c = Shared();
    std::size_t i = 0;
    int shown = 0;
    for (auto _ : state) {
        std::string address = "/WWW/SKEY " + c.key(i);
        c.pages.CreateFrameTemp(c.form.DetailPageNumber);
        bool found = false;
        c.pages.ShowDetailPage(address, c.form.DetailPageNumber, found);
        ++c.form.DetailPageNumber;
        shown += found;
        Tidy(state, c, i++);
    }
    state.counters["shown"] = benchmark::Counter(shown, benchmark::Counter::kAvgIterations);
}

// The stored queries of one detail request, run bare, as the page runs them: the look-up, each
// frame's descriptions, record, licensed-line and warranty rows, caption and colours, the
// other-patterns test, and the bottom page's relation, family, variations, suites, licensed
// line and design queries (with the category look-up of each accessory button).
void BM_DetailPageQueries(benchmark::State& state) {
    Catalogue& c = Shared();
    const db::Database& cat = c.app.dbCatalog;
    std::size_t i = 0;
    long rows = 0;
    for (auto _ : state) {
        const std::string& p = c.key(i++);
        db::Recordset info = Query(cat, "GetProductInfo", {{"Product Number", p}});
        const std::string title = info.eof() ? std::string() : info["TITLE_1"].text();
        for (int frame = 0; frame < 2; ++frame) {
            rows += Query(cat, "GetProductBrandDescription", {{"Product Number", p}}).recordCount();
            const db::Recordset record = Query(cat, "GetProductInfo", {{"Product Number", p}});
            rows += record.recordCount();
            rows += Query(cat, "DisplayFablewoodText", {{"Product Number", p}}).recordCount();
            rows += Query(cat, "DisplayLifetimeWarranty", {{"Product Number", p}}).recordCount();
            if (!record.eof()) rows += Query(cat, "GetPhotoImageText", {{"Item ID", record["ITEM_ID"].text()}}).recordCount();
            rows += Query(c.app.dbPrices, "GetProductColorPriceInfo", {{"Product Number", p}}).recordCount();
            if (frame == 0) rows += Query(cat, "ShowOtherPatterns", {{"Product Number", p}}).recordCount();
        }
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
        rows += Query(cat, "GetProductInfo", {{"Product Number", p}}).recordCount();
        if (title.size() > 2)
            rows += Query(cat, "ProductSelectorGetProductCountRVCompleteData",
                          {{"Key Word Value", "suites & collections"}, {"Item Type", "group"}})
                        .recordCount();
        rows += Query(cat, "GetRelatedFablewoodProducts", {{"Product Number", p}}).recordCount();
        rows += Query(cat, "DisplayCoordinatingFablewoodDesign", {{"Product Number", p}}).recordCount();
    }
    benchmark::DoNotOptimize(rows);
}

// The selector's result of about 500 products as a category thumbnail page.
void BM_ThumbnailPage500(benchmark::State& state) {
    Catalogue& c = Shared();
    const db::RecordsetRef result = db::MakeRef(c.GridQuery());
    c.app.CurrentCategory = "TOILETS";
    CriteriaList criteria{};
    criteria[0] = {"Attribute", "Value"};
    std::size_t i = 0;
    for (auto _ : state) {
        c.app.SelectorRecordset = result;
        c.pages.CreateThumbnails(criteria);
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
        c.form.pages().RegisterTempPage(name);
        Tidy(state, c, i++);
    }
}

BENCHMARK(BM_DetailPage)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_DetailPageQueries)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_ThumbnailPage500)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_ThumbnailPage500Query)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_TemplateRead)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_PageWrite)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace


BENCHMARK_MAIN();
