// The catalogue in its real window, as the program puts it together (the composition's main
// window, its Qt ports and jobs), offscreen, on a generated catalogue (VARNEL_BENCH_PRODUCTS,
// VARNEL_BENCH_DATA as in bench_search): the demo data folder's pages and pictures with the
// generated databases in place of the demo's. Every figure is timed from the user's own action
// (a mouse click on a link of the page or on a button of a tool window, the Enter key after the
// search words were typed) to what the user waits for, in milliseconds:
//   search ...           Enter on the search page -> the result page handed to the browser, and
//                        loaded (for "washbasin", which finds nothing: the message on screen);
//                        "during the reading": the first search in a new window on a catalogue
//                        version whose texts were never read (the reading in progress at Enter
//                        unless the line says how often it had ended);
//   <CATEGORY> ...       the category's tile on the home page -> its count on screen in the
//                        selector, the first opening in a catalogue version (its kept index
//                        removed before) and later openings;
//   Show Products ...    the selector's Show Products, no choice made -> the grid page handed
//                        to the browser, and loaded;
//   keyword group ...    the home page's "Products with a lifetime warranty" (Z8KEY 5031) ->
//                        the group's page handed to the browser, and loaded; "then Search
//                        at once": the group's link first in a catalogue version, then the
//                        toolbar's Search as soon as the hourglass shows -> the search page
//                        handed over and loaded, a failure when a late page replaces it
//                        within 10 s;
//   Available Options .. the largest picture's "n Available Options" on that page -> the list
//                        page handed to the browser, and loaded; "again after Back": the same
//                        link once the toolbar's Back has brought the group's page back.
// The lines after the searches start once the program's reading of the catalogue's texts,
// which its start began in a new version, has ended (the first search is timed during it).
// Beside each page: its first paint, what the user sees first of it (the engine's first
// contentful paint, or its first paint, as the page's own performance timeline records them;
// the load end where the engine records no paint, as offscreen it may not). Beside each: the
// longest time the window's thread did not come to its events during the action (the largest
// gap between the ticks of a 1 ms timer, from the click to the end), and the failures: a
// message box instead of the page (its text printed), or nothing within 60 s. Medians are over
// the runs that did not fail.
//
// What the figures leave out: the generated catalogue has no pictures, so no picture is decoded;
// offscreen, "on screen" means the label's text set, "loaded" the end of the page's load event
// and "painted" the engine's first paint of the page (both as the page's own timeline records
// them; the engine's report of the load where the page recorded none), not pixels on a display;
// the mouse's way to the link and the typing of the words are not timed; a block shorter than
// the timer's tick is not seen. The window's own connections to the catalogue and prices stop
// every statement at a tenth of the program's limit (set again after each home page, which
// reopens the catalogue): a query that comes that near the limit fails its line with the
// program's message. Connections that background jobs open for themselves
// keep the program's limit.
//
// Usage: bench_window [RUNS] [search|selector|show|options ...] [--whole-limit] [--timeline]
//                     [--tsv FILE]
//   RUNS (5 unless given) openings of each kind; the parts named (all unless given);
//   --whole-limit keeps the program's own limit (figures of a path whose queries a tenth stops);
//   --timeline prints, for each page, its load's steps and each file it read, in ms from the
//   user's action, as the page's own timeline recorded them;
//   --tsv FILE also writes the table as tab-separated lines (bench/compare-window reads them):
//   the action, runs, failures, then the medians to the result, loaded, painted, blocked, and
//   the longest block.
//   `bench_window 20 options` counts 20 first Available Options clicks.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "adapters/qt/QtTimers.h"
#include "app/App.h"
#include "app/Databases.h"
#include "app/Setup.h"
#include "bench/BenchCatalogue.h"
#include "composition/MainWindow.h"
#include "composition/QtPorts.h"
#include "mainwindow/frmMain.h"
#include "tests/gui/support/WebSupport.h"

namespace {

using namespace varnel;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kActionLimitMs = 60000;
// How long after its load a page's first paint is waited for before the load end stands for it.
constexpr int kPaintWaitMs = 5000;
// How long the search page is watched for a late page replacing it.
constexpr int kReplacedWithinMs = 10000;
// --timeline: each page's own timeline printed as it ends.
bool printTimeline = false;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The time of day in milliseconds, as the pages' performance timelines count it (timeOrigin).
double EpochMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// From the page's own timeline, as times of day in milliseconds (-1 while not recorded): its
// first contentful paint (else its first paint), and the end of its load event; then, as text,
// the steps of its load and each file it read (for --timeline).
constexpr const char* kTimeline =
    "(function(){var o=performance.timeOrigin,p=performance.getEntriesByType('paint');"
    "var f=p.filter(function(e){return e.name=='first-contentful-paint';})[0]||"
    "p.filter(function(e){return e.name=='first-paint';})[0];"
    "var n=performance.getEntriesByType('navigation')[0];"
    "var t=function(x){return x>0?o+x:-1;};"
    "var steps=n?['fetch',t(n.fetchStart),'response',t(n.responseEnd),'interactive',t(n.domInteractive),"
    "'dom ready',t(n.domContentLoadedEventEnd),'load',t(n.loadEventEnd)]:[];"
    "performance.getEntriesByType('resource').forEach(function(r){"
    "steps.push(r.name.split('/').pop()+' ('+r.initiatorType+')',t(r.responseEnd));});"
    "return [f?o+f.startTime:-1,n?t(n.loadEventEnd):-1,steps];})()";

// What one action of the user came to.
struct Outcome {
    double result = -1;   // to the page handed to the browser, the count on screen or the message
    double loaded = -1;   // to the page loaded (pages only)
    double painted = -1;  // to the page's first paint (its load end when none is recorded)
    double blocked = 0;   // the longest stretch the window's thread did not come to its events
    std::string failure;  // empty: it came to what the user waited for
};

// One line of the table: the outcomes of one kind of action.
struct Line {
    std::string name;
    std::vector<Outcome> outcomes;
    std::string note;
};

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The window's thread seen from inside: a 1 ms timer whose ticks measure how long the thread
// was away from its events, note the page loads of the catalogue's browser and the message
// boxes (each recorded and answered OK), and end an action when what it waits for holds.
class Watch : public QObject {
public:
    explicit Watch(QWebEnginePage* page) : page_(page) {
        tick_.setTimerType(Qt::PreciseTimer);
        tick_.setInterval(1);
        connect(&tick_, &QTimer::timeout, this, [this] { Tick(); });
        tick_.start();
        // A page is handed to the browser when the browser takes its address (its address
        // changes, or its load starts: a link the catalogue refuses and answers with a page of
        // its own starts no load of that page).
        connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) { Handed(url); });
        connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
            if (!active_) return;
            if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
                Handed(info.url());
            } else if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && started_ && !loaded_ &&
                       info.url() == startedUrl_) {
                loaded_ = Clock::now();
            } else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && started_ && !loaded_ &&
                       info.url() == startedUrl_) {
                failure_ = "the page did not load: " + info.errorString().toStdString();
            }
        });
    }

    // Runs `action` (the user's click or key) and the event loop until a page that `page`
    // accepts has started loading and has loaded, or a message box came up.
    Outcome ForPage(const std::function<void()>& action, std::function<bool(const QUrl&)> page,
                    const std::string& expectedMessage = {}) {
        pageWanted_ = std::move(page);
        ended_ = [this] { return loaded_.has_value() && ((paintedMs_ >= 0 && loadEndMs_ >= 0) || paintGivenUp_); };
        return Run(action, expectedMessage);
    }
    // Runs `action` and the event loop until `holds` answers true, or a message box came up.
    Outcome Until(const std::function<void()>& action, std::function<bool()> holds) {
        pageWanted_ = nullptr;
        ended_ = std::move(holds);
        return Run(action, {});
    }

private:
    Outcome Run(const std::function<void()>& action, const std::string& expectedMessage) {
        ++actions_;
        probing_ = false;
        started_.reset();
        loaded_.reset();
        paintedMs_ = -1;
        loadEndMs_ = -1;
        timeline_.clear();
        paintGivenUp_ = false;
        endedAt_.reset();
        message_.clear();
        failure_.clear();
        blocked_ = Clock::duration::zero();
        QEventLoop loop;
        loop_ = &loop;
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(kActionLimitMs);
        const Clock::time_point begin = Clock::now();
        beginEpochMs_ = EpochMs();
        last_ = begin;
        active_ = true;
        action();
        Tick();
        if (!Over()) loop.exec();
        active_ = false;
        loop_ = nullptr;

        Outcome o;
        o.blocked = Ms(blocked_);
        if (!message_.empty()) {
            if (message_ == expectedMessage) {
                o.result = Ms(*messageAt_ - begin);
            } else {
                o.failure = "message: " + message_;
            }
        } else if (!failure_.empty()) {
            o.failure = failure_;
        } else if (!endedAt_ && !(pageWanted_ && loaded_ && ((paintedMs_ >= 0 && loadEndMs_ >= 0) || paintGivenUp_))) {
            o.failure = "nothing within " + std::to_string(kActionLimitMs / 1000) + " s (the browser shows " +
                        page_->url().fileName().toStdString() + (started_ ? ", loading" : "") + ")";
        } else if (pageWanted_) {
            o.result = Ms(*started_ - begin);
            // The page's own end of load where it recorded one (the engine's report, or the poll
            // that stands for it, comes later by the way between the processes).
            o.loaded = loadEndMs_ >= 0 ? loadEndMs_ : Ms(*loaded_ - begin);
            o.painted = paintedMs_ >= 0 ? paintedMs_ : o.loaded;
            if (printTimeline) {
                std::fprintf(stderr, "%s: result %.1f", startedUrl_.fileName().toStdString().c_str(), o.result);
                for (qsizetype i = 0; i + 1 < timeline_.size(); i += 2)
                    std::fprintf(stderr, ", %s %.1f", timeline_[i].toString().toStdString().c_str(),
                                 timeline_[i + 1].toDouble() > 0 ? timeline_[i + 1].toDouble() - beginEpochMs_ : -1.0);
                std::fprintf(stderr, "\n");
            }
        } else {
            o.result = Ms(*endedAt_ - begin);
        }
        if (!o.failure.empty()) std::fprintf(stderr, "FAILED: %s\n", o.failure.c_str());
        return o;
    }

    void Handed(const QUrl& url) {
        if (!active_ || started_ || !pageWanted_ || !pageWanted_(url)) return;
        started_ = Clock::now();
        startedUrl_ = url;
    }

    // The engine does not always report the load of a page that follows a link the catalogue
    // refused and answered with its own page, though the page loads: the page is asked itself,
    // now and then, whether it has loaded.
    void Probe(Clock::time_point now) {
        probing_ = true;
        probed_ = now;
        const QUrl url = startedUrl_;
        const int action = actions_;
        page_->runJavaScript(QStringLiteral("document.readyState"), [this, url, action](const QVariant& state) {
            probing_ = false;
            if (action != actions_ || !active_ || loaded_ || page_->url() != url) return;
            if (state.toString() == QStringLiteral("complete")) loaded_ = Clock::now();
        });
    }

    // Asks the page on show, now and then once it has loaded, for its first paint and its end of
    // load as its own timeline recorded them.
    void ProbePaint(Clock::time_point now) {
        probing_ = true;
        probed_ = now;
        const QUrl url = startedUrl_;
        const int action = actions_;
        page_->runJavaScript(QString::fromLatin1(kTimeline), [this, url, action](const QVariant& answer) {
            probing_ = false;
            if (action != actions_ || !active_ || page_->url() != url) return;
            const QVariantList at = answer.toList();
            if (at.size() < 3) return;
            if (paintedMs_ < 0 && at[0].toDouble() > 0) paintedMs_ = at[0].toDouble() - beginEpochMs_;
            if (loadEndMs_ < 0 && at[1].toDouble() > 0) {
                loadEndMs_ = at[1].toDouble() - beginEpochMs_;
                timeline_ = at[2].toList();
            }
        });
    }

    bool Over() const { return !message_.empty() || !failure_.empty() || endedAt_.has_value(); }

    void Tick() {
        const Clock::time_point now = Clock::now();
        if (active_) blocked_ = std::max(blocked_, now - last_);
        last_ = now;
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            box && !box->property("benchSeen").toBool()) {
            box->setProperty("benchSeen", true);
            const std::string text = box->text().toStdString();
            if (active_ && message_.empty()) {
                message_ = text;
                messageAt_ = now;
            } else {
                std::fprintf(stderr, "message outside an action: %s\n", text.c_str());
            }
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        }
        if (active_ && started_ && !loaded_ && !probing_ && now - probed_ > std::chrono::milliseconds(20)) Probe(now);
        if (active_ && loaded_ && (paintedMs_ < 0 || loadEndMs_ < 0) && !paintGivenUp_) {
            if (now - *loaded_ > std::chrono::milliseconds(kPaintWaitMs))
                paintGivenUp_ = true;
            else if (!probing_ && now - probed_ > std::chrono::milliseconds(5))
                ProbePaint(now);
        }
        if (active_ && !endedAt_ && ended_ && ended_()) endedAt_ = now;
        if (loop_ && Over()) loop_->quit();
    }

    QWebEnginePage* page_;
    int actions_ = 0;
    bool probing_ = false;
    Clock::time_point probed_;
    QTimer tick_;
    bool active_ = false;
    QEventLoop* loop_ = nullptr;
    Clock::time_point last_;
    Clock::duration blocked_{};
    std::function<bool(const QUrl&)> pageWanted_;
    std::function<bool()> ended_;
    std::optional<Clock::time_point> started_, loaded_, endedAt_, messageAt_;
    double beginEpochMs_ = 0;
    double paintedMs_ = -1;
    double loadEndMs_ = -1;
    QVariantList timeline_;
    bool paintGivenUp_ = false;
    QUrl startedUrl_;
    std::string message_, failure_;
};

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

// The program on the bench's home: its ports, the App, the main window on the home page.
class Program : public QtPorts {
public:
    Program(const std::string& data, const std::string& home)
        : app(ports(nullptr, &jobs), home + "/config/VarnelCD.INI"), install_(home + "/install") {
        if (!RunSetup(home + "/config/VarnelCD.INI", data, install_).ok) std::abort();
        window = MakeMainWindow(app, &dialogs);
        window->resize(1024, 768);
        window->show();
        web = window->browser();
    }
    ~Program() { window.reset(); }

    QtJobs jobs;
    App app;
    std::unique_ptr<MainWindow> window;
    QWebEngineView* web = nullptr;

private:
    std::string install_;
};

class Bench {
public:
    // `wholeLimit`: the window's statements keep the program's limit.
    Bench(std::string data, std::string home, bool wholeLimit)
        : data_(std::move(data)), home_(std::move(home)), wholeLimit_(wholeLimit) {}

    // A new window on the home page, after the last one closed and the files of `forget` it
    // kept were removed.
    void Start(const std::string& forget = {}) {
        watch_.reset();
        program_.reset();
        if (!forget.empty()) RemoveKept(forget);
        program_ = std::make_unique<Program>(data_, home_);
        watch_ = std::make_unique<Watch>(program_->web->page());
        if (!AtHome()) Abort("the home page did not come");
    }

    // ---------------------------------------------------------------- the parts

    // Once the catalogue's texts, whose reading the program's start began in a new version, are
    // read and kept: the lines after the searches time their action alone, not beside a reading
    // that shares the cores (the first search is timed during it).
    void AfterTheReading() {
        if (!varnel::Until([&] { return HasKept("description"); }, 120000)) Abort("the texts' reading did not end");
    }

    // The first search in a new window whose catalogue's texts were never read, then the
    // later searches for the words of bench_search.
    void Searches(int runs) {
        Line first{"search during the reading (first in a version)", {}, {}};
        int readingEnded = 0;
        for (int r = 0; r < runs; ++r) {
            Start("description");
            if (!Click(Frame(0), "a[href=\"Page2a_frame.html\"]")) Abort("no link to the search page");
            if (!SearchPageReady()) Abort("the search page did not come");
            if (HasKept("description")) ++readingEnded;
            first.outcomes.push_back(Search("children's wall-mount"));
            Home();
        }
        if (readingEnded > 0)
            first.note = "reading had ended at Enter in " + std::to_string(readingEnded) + " of " +
                         std::to_string(runs);
        lines_.push_back(first);
        for (const char* words : {"children's wall-mount", "console lavatory:Traditional", "ped?stal lav*", "washbasin",
                                  "whirlpool"}) {
            const bool none = std::string(words) == "washbasin";
            Line line{std::string("search ") + words + (none ? " (none: the message)" : ""), {}, {}};
            for (int r = 0; r < runs; ++r) {
                Load("Page2a_frame.html");
                if (!SearchPageReady()) Abort("the search page did not come");
                line.outcomes.push_back(
                    Search(words, none ? "No Products found with a matching description." : ""));
            }
            lines_.push_back(line);
        }
        Home();
    }

    // Each category opened from its tile: first in a catalogue version (its kept index removed)
    // and later.
    void Selector(int runs) {
        for (const char* category : {"LAVATORIES", "WHIRLPOOL BATHS"}) {
            Line first{std::string(category) + " first opening in a version", {}, {}};
            Line later{std::string(category) + " later openings", {}, {}};
            for (int r = 0; r < runs; ++r) {
                RemoveKept("selector");
                first.outcomes.push_back(OpenCategory(category));
                Home();
            }
            for (int r = 0; r < runs; ++r) {
                later.outcomes.push_back(OpenCategory(category));
                Home();
            }
            lines_.push_back(first);
            lines_.push_back(later);
        }
    }

    // Show Products with no choice made, on LAVATORIES.
    void ShowProducts(int runs) {
        Line line{"Show Products LAVATORIES, no choice", {}, {}};
        for (int r = 0; r < runs; ++r) {
            const Outcome opened = OpenCategory("LAVATORIES");
            if (!opened.failure.empty()) {
                line.outcomes.push_back({-1, -1, -1, opened.blocked, "the selector did not open: " + opened.failure});
                Home();
                continue;
            }
            QPushButton* show = SelectorWidget()->findChild<QPushButton*>(QStringLiteral("imgShow"));
            if (!show) Abort("the selector has no Show Products");
            QTest::mouseMove(show);
            QTest::qWait(30);
            line.outcomes.push_back(
                watch_->ForPage([&] { QTest::mouseClick(show, Qt::LeftButton); }, [&](const QUrl& u) { return InInstall(u); }));
            Home();
        }
        lines_.push_back(line);
    }

    // The keyword group Z8KEY 5031 from its link on the home page (first in a catalogue
    // version, its kept cells removed before each run, then later), and on it the largest
    // picture's "n Available Options": the first click and, after Back, the second.
    void Options(int runs) {
        Line firstPage{"keyword group Z8KEY 5031 first in a version", {}, {}};
        Line laterPages{"keyword group Z8KEY 5031 later", {}, {}};
        Line firstClick{"Available Options (Z8KEY 5031) first click", {}, {}};
        Line secondClick{"Available Options again after Back", {}, {}};
        lines_.push_back(SearchAtOnceAfterTheGroup());
        for (int r = 0; r < runs; ++r) {
            RemoveKept("cells");
            firstPage.outcomes.push_back(OpenKeywordGroup());
            Home();
        }
        long largest = 0;
        for (int r = 0; r < runs; ++r) {
            const Outcome page = OpenKeywordGroup();
            laterPages.outcomes.push_back(page);
            if (!page.failure.empty()) {
                firstClick.outcomes.push_back({-1, -1, -1, 0, "the group's page did not come"});
                Home();
                continue;
            }
            const QUrl group = program_->web->url();
            const Outcome one = ClickLargestOptions(largest);
            firstClick.outcomes.push_back(one);
            if (one.failure.empty()) {
                // Back only once the list is on screen, as a user would.
                QTest::mouseClick(program_->window->toolbarButton(0), Qt::LeftButton);
                if (!ShowsPage(program_->web, group))
                    secondClick.outcomes.push_back({-1, -1, -1, 0, "Back did not bring the group's page back"});
                else
                    secondClick.outcomes.push_back(ClickLargestOptions(largest));
            }
            Home();
        }
        firstClick.note = "the picture of " + std::to_string(largest) + " products";
        lines_.push_back(firstPage);
        lines_.push_back(laterPages);
        lines_.push_back(firstClick);
        lines_.push_back(secondClick);
    }

    // The keyword group's link, first in a catalogue version, then the toolbar's Search as soon
    // as the hourglass shows the group's cells being found: from the Search to the search page
    // loaded; then whether the search page stays on show for the seconds the cells take to find
    // at 1,000,000 products. A run that ends elsewhere fails.
    Line SearchAtOnceAfterTheGroup() {
        Line line{"keyword group first in a version, then Search at once", {}, {}};
        RemoveKept("cells");
        const QPoint at = Hover(Frame(0), "a[href=\"Z8KEY 5031\"]");
        if (at.x() < 0) Abort("no link to the keyword group on the home page");
        QTest::mouseClick(Input(program_->web), Qt::LeftButton, Qt::NoModifier, at);
        if (!varnel::Until([] { return QGuiApplication::overrideCursor() != nullptr; }, kActionLimitMs))
            Abort("no hourglass after the group's link");
        const QUrl search = Page("Page2a_frame.html");
        Outcome o = watch_->ForPage([&] { QTest::mouseClick(program_->window->toolbarButton(2), Qt::LeftButton); },
                                    [&](const QUrl& u) { return u == search; });
        if (o.failure.empty() && varnel::Until([&] { return program_->web->url() != search; }, kReplacedWithinMs))
            o.failure = "the search page was replaced by " + program_->web->url().fileName().toStdString();
        line.outcomes.push_back(o);
        Home();
        RemoveKept("cells");
        return line;
    }

    // ---------------------------------------------------------------- the table

    void Print(std::FILE* out, const std::string& tsv) const {
        std::fprintf(out, "%-50s %4s %4s %9s %9s %9s %9s %9s\n", "ms from the user's action", "runs", "fail", "result",
                     "loaded", "painted", "blocked", "blocked");
        std::fprintf(out, "%-50s %4s %4s %9s %9s %9s %9s %9s\n", "", "", "", "(median)", "(median)", "(median)",
                     "(median)", "(max)");
        std::ofstream table;
        if (!tsv.empty()) table.open(tsv);
        for (const Line& l : lines_) {
            std::vector<double> result, loaded, painted, blocked;
            int failed = 0;
            double worst = 0;
            for (const Outcome& o : l.outcomes) {
                worst = std::max(worst, o.blocked);
                if (!o.failure.empty()) {
                    ++failed;
                    continue;
                }
                result.push_back(o.result);
                if (o.loaded >= 0) loaded.push_back(o.loaded);
                if (o.painted >= 0) painted.push_back(o.painted);
                blocked.push_back(o.blocked);
            }
            auto cell = [](double v) { return v < 0 ? std::string("-") : Fixed(v); };
            std::fprintf(out, "%-50s %4zu %4d %9s %9s %9s %9s %9s%s%s\n", l.name.c_str(), l.outcomes.size(), failed,
                         cell(Median(result)).c_str(), cell(Median(loaded)).c_str(), cell(Median(painted)).c_str(),
                         cell(Median(blocked)).c_str(), Fixed(worst).c_str(), l.note.empty() ? "" : "  ",
                         l.note.c_str());
            if (table)
                table << l.name << '\t' << l.outcomes.size() << '\t' << failed << '\t' << cell(Median(result)) << '\t'
                      << cell(Median(loaded)) << '\t' << cell(Median(painted)) << '\t' << cell(Median(blocked))
                      << '\t' << Fixed(worst) << '\t' << l.note << '\n';
            std::set<std::string> seen;
            for (const Outcome& o : l.outcomes)
                if (!o.failure.empty() && seen.insert(o.failure).second)
                    std::fprintf(out, "    failed: %s\n", o.failure.c_str());
        }
    }

    int Failures() const {
        int n = 0;
        for (const Line& l : lines_)
            for (const Outcome& o : l.outcomes) n += !o.failure.empty();
        return n;
    }

    void Stop() {
        watch_.reset();
        program_.reset();
    }

private:
    static std::string Fixed(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", v);
        return text;
    }
    [[noreturn]] void Abort(const char* why) const {
        std::fprintf(stderr, "bench_window: %s (the browser shows %s)\n", why,
                     program_ ? program_->web->url().toString().toUtf8().constData() : "nothing");
        std::exit(2);
    }

    QUrl Page(const std::string& name) const {
        return QUrl::fromLocalFile(QString::fromStdString(data_ + "/www/" + name));
    }
    bool InInstall(const QUrl& url) const {
        return url.isLocalFile() && url.toLocalFile().startsWith(QString::fromStdString(home_ + "/install/"));
    }
    static QString Frame(int n) { return QStringLiteral("%1").arg(n); }

    // The window's connections stop every statement at a tenth of the program's limit (the
    // home page reopens the catalogue, with the program's limit).
    void TenthOfTheLimit() {
        if (wholeLimit_) return;
        program_->app.dbCatalog.setTimeLimit(kStatementTimeLimit / 10);
        if (program_->app.dbPrices.isOpen()) program_->app.dbPrices.setTimeLimit(kStatementTimeLimit / 10);
    }
    // The home page on show, its frame loaded and no tool window over it.
    bool AtHome() {
        const bool home = ShowsPage(program_->web, Page("page2f.html"), 60000) &&
                          FrameHolds("a[href=\"Z8KEY 5031\"]") &&
                          varnel::Until([&] { return !SelectorWidget() || !SelectorWidget()->isVisible(); });
        TenthOfTheLimit();
        return home;
    }
    // Back to the home page by the toolbar's Home, which hides the tool windows. On the home page
    // already (after a category that did not open) the toolbar's Home does nothing: the search
    // page comes first.
    void Home() {
        if (program_->web->url() == Page("page2f.html")) Load("Page2a_frame.html");
        QTest::mouseClick(program_->window->toolbarButton(1), Qt::LeftButton);
        if (!AtHome()) Abort("the home page did not come back");
    }
    void Load(const std::string& name) {
        program_->web->load(Page(name));
        if (!ShowsPage(program_->web, Page(name))) Abort("a page of the data folder did not come");
    }
    bool SearchPageReady() {
        return ShowsPage(program_->web, Page("Page2a_frame.html")) && FrameHolds("#words");
    }
    // The first frame of the page on show has loaded its page as far as `selector` (a frame
    // shows an empty page, complete, before its own).
    bool FrameHolds(const QString& selector) {
        return varnel::Until([&] {
            return Js(program_->web, QStringLiteral("(function(){try{var d=frames[0].document;return d.readyState=="
                                                    "'complete'&&!!d.querySelector(%1);}catch(e){return false;}})()")
                                         .arg(Quoted(selector)))
                .toBool();
        });
    }

    // The element `selector` of the document (of frame `frame` of the page on show, or of the
    // page itself for an empty `frame`), scrolled into view, with the mouse over it; (-1, -1)
    // when there is none.
    QPoint Hover(const QString& frame, const QString& selector) {
        const QString doc = frame.isEmpty() ? QStringLiteral("document") : QStringLiteral("frames[%1].document").arg(frame);
        const QString element =
            frame.isEmpty() ? QString() : QStringLiteral("'frame:nth-of-type(%1)'").arg(frame.toInt() + 1);
        const QPoint at = Centre(program_->web, doc, Quoted(selector), element);
        if (at.x() < 0) return at;
        HoverAt(program_->web, at);
        QTest::qWait(50);
        return at;
    }
    // A click of the mouse on `selector` (as Hover finds it), not timed.
    bool Click(const QString& frame, const QString& selector) {
        const QPoint at = Hover(frame, selector);
        if (at.x() < 0) return false;
        QTest::mouseClick(Input(program_->web), Qt::LeftButton, Qt::NoModifier, at);
        return true;
    }
    // The action of a click at `at` in the browser.
    std::function<void()> ClickingAt(QPoint at) {
        return [this, at] { QTest::mouseClick(Input(program_->web), Qt::LeftButton, Qt::NoModifier, at); };
    }

    // On the search page: the words typed into its field, then Enter, timed from Enter.
    Outcome Search(const std::string& words, const std::string& expectedMessage = {}) {
        if (!Click(Frame(0), "#words")) Abort("the search page has no field for words");
        if (!varnel::Until([&] {
                return Js(program_->web, "frames[0].document.activeElement && frames[0].document.activeElement.id")
                           .toString() == QStringLiteral("words");
            }))
            Abort("the field for words did not take the focus");
        QTest::keyClicks(Input(program_->web), QString::fromStdString(words));
        QTest::qWait(50);
        return watch_->ForPage([&] { QTest::keyClick(Input(program_->web), Qt::Key_Return); },
                               [&](const QUrl& u) { return InInstall(u); }, expectedMessage);
    }

    QWidget* SelectorWidget() const {
        return program_->window->findChild<QWidget*>(QStringLiteral("frmProductSelect"));
    }
    // The count the selector shows (0: none, or the selector hidden).
    long Count() const {
        QWidget* s = SelectorWidget();
        if (!s || !s->isVisible()) return 0;
        const QLabel* label = s->findChild<QLabel*>(QStringLiteral("txtAvailProdCount"));
        if (!label) return 0;
        // The count is shown with thousands separators ("2,749").
        QString digits = label->text();
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        return digits.toLong();
    }
    // The category's tile on the home page clicked: to its count on screen. The count shown
    // before is wiped first, so that only the new one counts.
    Outcome OpenCategory(const std::string& category) {
        if (QWidget* s = SelectorWidget())
            if (auto* label = s->findChild<QLabel*>(QStringLiteral("txtAvailProdCount"))) label->clear();
        const QPoint at = Hover(Frame(0), QString::fromStdString("a[href=\"PKEY " + category + "\"]"));
        if (at.x() < 0) Abort("no tile of the category on the home page");
        const Outcome o = watch_->Until(ClickingAt(at), [&] { return Count() > 0; });
        // The selector's own page comes under it (not timed).
        if (o.failure.empty() && !ShowsPage(program_->web, Page("ProductSelector.html")))
            Abort("the selector's page did not come");
        return o;
    }
    // The keyword group's link on the home page clicked: to its page handed over and loaded.
    Outcome OpenKeywordGroup() {
        const QPoint at = Hover(Frame(0), "a[href=\"Z8KEY 5031\"]");
        if (at.x() < 0) Abort("no link to the keyword group on the home page");
        return watch_->ForPage(ClickingAt(at), [&](const QUrl& u) { return InInstall(u); });
    }
    // On the group's page: the "n Available Options" link of the largest n clicked: to the list
    // handed over and loaded. `largest` takes n.
    Outcome ClickLargestOptions(long& largest) {
        const QUrl group = program_->web->url();
        largest = Js(program_->web,
                     "(function(){var best=null,n=-1;document.querySelectorAll('a').forEach(function(a){"
                     "var m=/(\\d+) Available Options/.exec(a.textContent);if(m&&+m[1]>n){n=+m[1];best=a;}});"
                     "if(best)best.id='benchLargestOptions';return n;})()")
                      .toLongLong();
        if (largest <= 0) return {-1, -1, -1, 0, "no Available Options link on the group's page"};
        const QPoint at = Hover({}, "#benchLargestOptions");
        if (at.x() < 0) return {-1, -1, -1, 0, "the Available Options link cannot be reached"};
        return watch_->ForPage(ClickingAt(at), [this, group](const QUrl& u) { return InInstall(u) && u != group; });
    }

    // The program's kept files of `kind` (bench::KeptFiles).
    std::string KeptFolder() const { return home_ + "/install/" + kKeptIndexFolderName; }
    bool HasKept(const std::string& kind) const { return !bench::KeptFiles(KeptFolder(), kind).empty(); }
    void RemoveKept(const std::string& kind) { bench::RemoveKeptFiles(KeptFolder(), kind); }

    std::string data_, home_;
    bool wholeLimit_;
    std::unique_ptr<Program> program_;
    std::unique_ptr<Watch> watch_;
    std::vector<Line> lines_;
};

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (::geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    int runs = 5;
    std::set<std::string> parts;
    std::string tsv;
    bool wholeLimit = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--tsv" && i + 1 < argc) {
            tsv = argv[++i];
        } else if (a == "--whole-limit") {
            wholeLimit = true;
        } else if (a == "--timeline") {
            printTimeline = true;
        } else if (std::atoi(a.c_str()) > 0) {
            runs = std::atoi(a.c_str());
        } else if (a == "search" || a == "selector" || a == "show" || a == "options") {
            parts.insert(a);
        } else {
            std::fprintf(stderr,
                         "usage: bench_window [RUNS] [search|selector|show|options ...] [--whole-limit] [--timeline] "
                         "[--tsv FILE]\n");
            return 2;
        }
    }
    auto wanted = [&](const char* part) { return parts.empty() || parts.count(part) > 0; };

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
    const std::string loadBefore = LoadAverage();
    Bench bench(data, home, wholeLimit);
    bench.Start();
    if (wanted("search")) bench.Searches(runs);
    bench.AfterTheReading();
    if (wanted("selector")) bench.Selector(runs);
    if (wanted("show")) bench.ShowProducts(runs);
    if (wanted("options")) bench.Options(runs);
    bench.Stop();

    std::printf("bench_window: %ld products, %d runs, statements stopped at %s; load %s -> %s\n", bench::Products(),
                runs, wholeLimit ? "the program's limit" : "a tenth of the program's limit", loadBefore.c_str(),
                LoadAverage().c_str());
    bench.Print(stdout, tsv);
    fs::remove_all(home);
    fs::remove_all(data);
    return bench.Failures() > 0 ? 1 : 0;
}
