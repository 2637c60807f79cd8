// The catalogue in its real window, offscreen, on a generated catalogue (VARNEL_BENCH_PRODUCTS,
// VARNEL_BENCH_DATA as in bench_search): the demo data folder's pages and pictures with the
// generated databases in place of the demo's. Measured as a user waits, in milliseconds:
//   - a selector category opened by its address: from the navigation to its count on screen;
//   - the keyword group Z8KEY 5031 opened by its address: from the navigation to its page
//     built and handed to the browser, and to its grid loaded (the generated items have no
//     pictures, so picture decoding is left out).
// "first" is the first opening in a catalogue version (the selector's index and the group's cells
// found and kept), "later" the openings after it. Each opening starts from the home page.
// Usage: bench_window [RUNS]; medians of RUNS later openings. Reported, not gated.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "composition/QtPorts.h"
#include "app/App.h"
#include "app/Setup.h"
#include "bench/BenchCatalogue.h"
#include "composition/Catalogue.h"
#include "views/main/MainWindowView.h"

namespace {

using namespace varnel;
namespace fs = std::filesystem;

// Handles events until `holds` answers true or 60 s have passed; answers whether it held.
template <typename F>
bool Until(F&& holds) {
    QElapsedTimer clock;
    clock.start();
    while (!holds()) {
        if (clock.elapsed() > 60000) return false;
        QTest::qWait(2);
    }
    return true;
}

// The result of a script in the page on show.
QVariant Js(QWebEngineView* web, const QString& script) {
    QVariant result;
    bool done = false;
    web->page()->runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    Until([&] { return done; });
    return result;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The data folder the window runs on: the demo data folder's files, the generated databases.
std::string WindowDataFolder(const bench::Folders& folders) {
    const std::string folder = fs::path(folders.data()).parent_path().string() + "/window-data";
    fs::remove_all(folder);
    fs::copy(VARNEL_DEMO_DATA_DIR, folder, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    for (const char* db : {"VarnelCD.dta", "SPVarnelCD.dta", "Prices.dta"}) {
        fs::remove(folder + "/" + db);
        fs::create_hard_link(folders.data() + "/" + db, folder + "/" + db);
    }
    return folder;
}

class Window : public QtPorts {
public:
    Window(const std::string& data, const std::string& home)
        : app(ports(), home + "/config/VarnelCD.INI"),
          data_(data) {
        if (!RunSetup(home + "/config/VarnelCD.INI", data, home + "/install").ok) std::abort();
        view = MakeMainWindow(app, &dialogs);
        view->resize(1024, 768);
        view->show();
        web = view->browser();
        if (!Until([&] { return web->url() == Page("page2f.html") && Loaded(); })) std::abort();
    }
    QUrl Page(const std::string& name) const {
        return QUrl::fromLocalFile(QString::fromStdString(data_ + "/www/" + name));
    }
    bool Loaded() { return Js(web, QStringLiteral("document.readyState")).toString() == "complete"; }
    void Home() {
        if (QWidget* selector = Selector()) selector->hide();
        web->load(Page("page2f.html"));
        Until([&] { return web->url() == Page("page2f.html") && Loaded(); });
    }
    QWidget* Selector() const { return view->findChild<QWidget*>(QStringLiteral("frmProductSelect")); }
    long Count() const {
        QWidget* s = Selector();
        if (!s || !s->isVisible()) return 0;
        const QLabel* label = s->findChild<QLabel*>(QStringLiteral("txtAvailProdCount"));
        if (!label) return 0;
        // The count is shown with thousands separators ("2,749").
        QString digits = label->text();
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        return digits.toLong();
    }

    // Opens the category by its address; answers the milliseconds to its count on screen.
    double OpenCategory(const std::string& category) {
        Home();
        QElapsedTimer t;
        t.start();
        web->load(Page("PKEY " + category));
        if (!Until([&] { return Count() > 0; })) return -1;
        return static_cast<double>(t.nsecsElapsed()) / 1e6;
    }
    // Opens the keyword group by its address; answers the milliseconds to its page handed to the
    // browser and to its grid loaded.
    std::pair<double, double> OpenKeywordGroup(const std::string& id) {
        Home();
        QElapsedTimer t;
        t.start();
        web->load(Page("Z8KEY " + id));
        if (!Until([&] { return web->url().fileName().startsWith(QStringLiteral("keywordtemp")); })) return {-1, -1};
        const double handed = static_cast<double>(t.nsecsElapsed()) / 1e6;
        if (!Until([&] { return Loaded(); })) return {handed, -1};
        return {handed, static_cast<double>(t.nsecsElapsed()) / 1e6};
    }

    App app;
    std::unique_ptr<MainWindow> view;
    QWebEngineView* web = nullptr;

private:
    std::string data_;
};

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (::geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    bench::Folders folders;
    const std::string data = WindowDataFolder(folders);
    // A home of its own: the settings, the install folder (pages, kept indexes), the runtime folder.
    const std::string home = fs::path(folders.data()).parent_path().string() + "/window-home";
    fs::remove_all(home);
    fs::create_directories(home + "/config");
    fs::create_directories(home + "/run");
    ::chmod((home + "/run").c_str(), 0700);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qt(argc, argv);
    Window w(data, home);

    std::printf("%-44s %10s %10s\n", "ms (median of later openings)", "first", "later");
    for (const char* category : {"LAVATORIES", "WHIRLPOOL BATHS"}) {
        const double first = w.OpenCategory(category);
        std::vector<double> later;
        for (int r = 0; r < runs; ++r) later.push_back(w.OpenCategory(category));
        std::printf("%-44s %10.1f %10.1f\n", (std::string(category) + ": navigation -> count on screen").c_str(), first,
                    Median(later));
    }
    const auto first = w.OpenKeywordGroup("5031");
    std::vector<double> handed, loaded;
    for (int r = 0; r < runs; ++r) {
        const auto t = w.OpenKeywordGroup("5031");
        handed.push_back(t.first);
        loaded.push_back(t.second);
    }
    std::printf("%-44s %10.1f %10.1f\n", "Z8KEY 5031: page handed to the browser", first.first, Median(handed));
    std::printf("%-44s %10.1f %10.1f\n", "Z8KEY 5031: navigation -> grid loaded", first.second, Median(loaded));
    w.view.reset();
    fs::remove_all(home);
    fs::remove_all(data);
    return 0;
}
