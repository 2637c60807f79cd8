#include "app/BackgroundWork.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include "app/App.h"
#include "app/SystemHelpers.h"

namespace varnel {

namespace {

// How much lower than the window's the priority of work below it is (a nice value).
constexpr int kBelowWindowNiceness = 10;

// The calling thread below the window's priority while it stands (the threads it starts
// meanwhile inherit the lower priority). Its end asks for the thread's own priority again, which
// a process without the right to raise priorities is refused: the Jobs port runs each job on a
// thread of its own, which ends with the work.
class BelowWindow {
public:
    BelowWindow() : before_(::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()))) {
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), before_ + kBelowWindowNiceness);
    }
    ~BelowWindow() { ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), before_); }
    BelowWindow(const BelowWindow&) = delete;
    BelowWindow& operator=(const BelowWindow&) = delete;

private:
    int before_;
};

}  // namespace

// One started work, shared by its starter's handle, the list of live works, the job and the
// worker. The worker reads `catalogue`, `dropped` and writes `failed`; everything else is the
// window's thread's.
struct BackgroundWork::Run {
    Lasts lasts = Lasts::UntilMovedOn;
    std::string catalogue;  // the catalogue file on show at the start ("" when none was open)
    std::atomic<bool> dropped{false};
    std::atomic<bool> failed{false};  // the work threw
    bool completed = false;
    std::optional<HeldHourglass> wait;
    std::shared_ptr<Job> job;
    std::function<void()> done;

    bool Live() const { return !dropped && !completed; }

    // No completion runs from now on; what the completion held goes now.
    void Drop() {
        if (!Live()) return;
        dropped = true;
        done = nullptr;
        wait.reset();
        // The job's completion holds the run: the run lets the job go, or the two would keep each
        // other.
        if (std::shared_ptr<Job> j = std::move(job)) j->Cancel();
    }

    // On the window's thread, once the work has returned and its posts have run.
    void Complete() {
        job.reset();
        if (!Live()) return;
        std::function<void()> then = Close();
        if (then && !failed) then();
    }

    // Complete for the window from now on: no drop reaches it and the hourglass goes. Answers the
    // completion, which the caller runs or leaves.
    std::function<void()> Close() {
        completed = true;
        wait.reset();
        return std::move(done);
    }
};

// ------------------------------------------------------------------- the worker's side

BackgroundWork::Worker::Worker(JobControl* control, std::shared_ptr<Run> run)
    : control_(control), run_(std::move(run)) {}

BackgroundWork::Worker::~Worker() = default;

bool BackgroundWork::Worker::Cancelled() const { return run_->dropped || (control_ && control_->Cancelled()); }

void BackgroundWork::Worker::Post(std::function<void()> call) {
    auto guarded = [run = run_, call = std::move(call)] {
        if (!run->dropped) call();
    };
    if (control_)
        control_->Post(std::move(guarded));
    else
        guarded();
}

void BackgroundWork::Worker::HandOver(std::function<void()> call) {
    auto handed = [run = run_, call = std::move(call)] {
        if (!run->Live()) return;
        run->Close();
        call();
    };
    if (control_)
        control_->Post(std::move(handed));
    else
        handed();
}

const db::Database& BackgroundWork::Worker::Catalogue() {
    if (!own_) {
        if (run_->catalogue.empty()) throw db::DbError("No catalogue is open.");
        own_ = db::KeptConnection::Lend(run_->catalogue);
        (*own_)->setStopWhen([run = run_] { return run->dropped.load(); });
    }
    return **own_;
}

// ------------------------------------------------------------------- the starter's side

BackgroundWork::Work& BackgroundWork::Work::operator=(Work&& other) noexcept {
    if (this != &other) {
        Drop();
        run_ = std::move(other.run_);
    }
    return *this;
}

void BackgroundWork::Work::Drop() {
    if (std::shared_ptr<Run> run = std::move(run_)) run->Drop();
}

void BackgroundWork::Work::Cancel() {
    if (run_ && run_->job) run_->job->Cancel();
}

bool BackgroundWork::Work::Running() const { return run_ && run_->Live(); }

// ------------------------------------------------------------------- the program's side

BackgroundWork::~BackgroundWork() { Closing(); }

BackgroundWork::Work BackgroundWork::StartWork(Order order, std::function<void(Worker&)> work,
                                               std::function<void()> done) {
    auto run = std::make_shared<Run>();
    run->lasts = order.lasts;
    if (app_.dbCatalog.isOpen()) run->catalogue = app_.dbCatalog.path();
    run->done = std::move(done);
    if (order.hourglass) run->wait.emplace(app_);
    std::erase_if(live_, [](const std::weak_ptr<Run>& r) { return r.expired(); });
    live_.push_back(run);

    auto body = [run, work = std::move(work), below = order.belowWindow](JobControl* control) {
        if (run->dropped) return;
        // Never the window's own thread (a program without workers runs the work in place).
        std::optional<BelowWindow> lowered;
        if (below && control) lowered.emplace();
        Worker worker(control, run);
        try {
            work(worker);
        } catch (...) {
            run->failed = true;
        }
    };
    if (!app_.ports.jobs) {
        body(nullptr);
        run->Complete();
        return Work(run);
    }
    run->job = app_.ports.jobs->Start([body = std::move(body)](JobControl& control) { body(&control); },
                                      [run] { run->Complete(); });
    return Work(run);
}

void BackgroundWork::DropWhere(const std::function<bool(const Run&)>& which) {
    // Collected first: what a dropped completion held may start or drop works as it goes.
    std::vector<std::shared_ptr<Run>> dropping;
    for (const std::weak_ptr<Run>& weak : live_)
        if (std::shared_ptr<Run> run = weak.lock(); run && run->Live() && which(*run)) dropping.push_back(run);
    for (const std::shared_ptr<Run>& run : dropping) run->Drop();
    std::erase_if(live_, [](const std::weak_ptr<Run>& r) {
        const std::shared_ptr<Run> run = r.lock();
        return !run || !run->Live();
    });
}

void BackgroundWork::MovedOn() {
    ++moves_;
    DropWhere([](const Run& run) { return run.lasts == Lasts::UntilMovedOn; });
}

void BackgroundWork::Closing() {
    DropWhere([](const Run&) { return true; });
}

std::size_t BackgroundWork::Running() const {
    return static_cast<std::size_t>(std::count_if(live_.begin(), live_.end(), [](const std::weak_ptr<Run>& r) {
        const std::shared_ptr<Run> run = r.lock();
        return run && run->Live();
    }));
}

}  // namespace varnel
