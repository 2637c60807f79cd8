// The splash's time on screen: the real splash window (its Qt view over the core splash, on the
// offscreen platform unless a display is set) from the start of its timer to the hand-over to
// the main window, twelve starts in a row. Beside it, in the same event loop and started at the
// same moment, a timer of the same 3 seconds with Qt's default (coarse) accuracy, which may
// round its end to a nearby whole second by up to 5 % either way.
//
// Run: bench/bench_splash  (about 40 s; the counters give the hand-over's median, earliest and
// latest in milliseconds, the coarse reference's alike, and how many of each came before 3 s).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/App.h"
#include "app/frmSplash.h"
#include "ports/StartupViews.h"
#include "views/startup/SplashView.h"

namespace {

using namespace varnel;

class QuietDialogs : public Dialogs {
public:
    MsgAnswer MsgBox(const std::string&, MsgButtons, MsgIcon, const std::string&) override { return MsgAnswer::OK; }
    std::string BrowseForFolder(const std::string&, const std::string&) override { return {}; }
    std::string SaveFileName(const std::string&, const std::string&, const std::string&) override { return {}; }
    bool PrintSetup() override { return false; }
    bool PrintSetup(PrintSettings&) override { return false; }
};

class NoNoCD : public NoCDView {
public:
    void ShowModal(frmNoCD&) override {}
};

struct Figures {
    std::vector<double> ms;
    double Median() {
        std::vector<double> v = ms;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    double Min() const { return *std::min_element(ms.begin(), ms.end()); }
    double Max() const { return *std::max_element(ms.begin(), ms.end()); }
    double Early(double limit) const {
        return static_cast<double>(std::count_if(ms.begin(), ms.end(), [&](double m) { return m < limit; }));
    }
};

void BM_SplashTime(benchmark::State& state) {
    QuietDialogs dialogs;
    App app(Ports{&dialogs}, "/nonexistent/VarnelCD.INI");
    NoNoCD noCD;
    Figures splash, coarse;
    for (auto _ : state) {
        QtSplashView view;
        frmSplash form(app, view, noCD);
        // What the splash's load leaves for its view: a window and its 3-second timer.
        form.window = {100, 100, 482, 302};
        form.TimerInterval = frmSplash::kSplashMilliseconds;
        form.TimerEnabled = true;
        view.Bind(&form);

        QEventLoop loop;
        QElapsedTimer clock;
        qint64 handOver = -1, reference = -1;
        form.ShowMainForm = [&] {
            handOver = clock.nsecsElapsed();
            form.TimerEnabled = false;
            view.Render();
            if (reference >= 0) loop.quit();
        };
        QTimer coarseTimer;
        coarseTimer.setSingleShot(true);
        coarseTimer.setTimerType(Qt::CoarseTimer);
        QObject::connect(&coarseTimer, &QTimer::timeout, [&] {
            reference = clock.nsecsElapsed();
            if (handOver >= 0) loop.quit();
        });

        clock.start();
        view.Render();
        coarseTimer.start(frmSplash::kSplashMilliseconds);
        view.show();
        loop.exec();
        splash.ms.push_back(static_cast<double>(handOver) / 1e6);
        coarse.ms.push_back(static_cast<double>(reference) / 1e6);
        state.SetIterationTime(static_cast<double>(handOver) / 1e9);
        // The next start begins at another moment of the wall clock's second.
        QEventLoop pause;
        QTimer::singleShot(137 + 71 * static_cast<int>(splash.ms.size() % 7), &pause, &QEventLoop::quit);
        pause.exec();
    }
    const double limit = frmSplash::kSplashMilliseconds;
    state.counters["splash_median_ms"] = splash.Median();
    state.counters["splash_min_ms"] = splash.Min();
    state.counters["splash_max_ms"] = splash.Max();
    state.counters["splash_early"] = splash.Early(limit);
    state.counters["coarse_median_ms"] = coarse.Median();
    state.counters["coarse_min_ms"] = coarse.Min();
    state.counters["coarse_max_ms"] = coarse.Max();
    state.counters["coarse_early"] = coarse.Early(limit);
}

BENCHMARK(BM_SplashTime)->Iterations(12)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
