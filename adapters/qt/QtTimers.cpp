/*
 * Implements the Timers and Jobs ports on Qt's event loop. Each timer is a QTimer owned by this
 * object and stored under an id from an increasing counter. A one-shot timer drops its own entry
 * before its callback runs. Each job runs its work on its own std::thread and queues its
 * completion back to this object's thread, where the thread is joined, the job leaves running_ and
 * `finished` runs.
 */
#include "adapters/qt/QtTimers.h"

#include <QMetaObject>
#include <QTimer>
#include <atomic>
#include <thread>

namespace varnel {

// ---------------------------------------------------------------- timers

QtTimers::~QtTimers() {
    // Stop already erased and deleteLater'd the stopped timers; the QPointer gives null for any
    // timer Qt has deleted.
    for (auto& [id, timer] : timers_) delete timer.data();
}

Timers::Id QtTimers::Start(std::chrono::milliseconds interval, bool repeat, std::function<void()> fire) {
    const Id id = ++next_;
    auto* timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeat);
    timer->setInterval(interval);
    connect(timer, &QTimer::timeout, this, [this, id, repeat, fire = std::move(fire)] {
        // Stop comes before fire, so the callback may start or stop timers freely and a later Stop
        // of this id does nothing.
        if (!repeat) Stop(id);
        fire();
    });
    timers_[id] = timer;
    timer->start();
    return id;
}

void QtTimers::Stop(Id id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    if (QTimer* timer = it->second) {
        timer->stop();
        // Stop can run inside this timer's own timeout handler, so the deletion waits for the
        // event loop.
        timer->deleteLater();
    }
    timers_.erase(it);
}

// ---------------------------------------------------------------- jobs

struct QtJobs::State : JobControl, Job {
    QPointer<QObject> receiver;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};
    std::thread thread;

    bool Cancelled() const override { return cancelled; }
    void Post(std::function<void()> call) override {
        QObject* r = receiver.data();
        if (!r) return;
        // Queued, so the call runs on the receiver's thread; once the destructor clears receiver,
        // posted calls are dropped.
        QMetaObject::invokeMethod(r, std::move(call), Qt::QueuedConnection);
    }
    void Cancel() override { cancelled = true; }
    bool Done() const override { return done; }
};

QtJobs::~QtJobs() {
    for (auto& state : running_) {
        state->cancelled = true;
        state->receiver = nullptr;
        if (state->thread.joinable()) state->thread.join();
    }
}

std::shared_ptr<Job> QtJobs::Start(std::function<void(JobControl&)> work, std::function<void()> finished) {
    auto state = std::make_shared<State>();
    state->receiver = this;
    running_.push_back(state);
    std::weak_ptr<State> weak = state;
    state->thread = std::thread([this, state = state.get(), weak, work = std::move(work),
                                 finished = std::move(finished)]() mutable {
        work(*state);
        // The worker posts completion as its last step, and `weak` makes it do nothing once the
        // State has been released.
        state->Post([this, weak, finished = std::move(finished)] {
            auto s = weak.lock();
            if (!s) return;
            // The worker has nothing left to do after posting, so this join only waits for its
            // thread to end.
            if (s->thread.joinable()) s->thread.join();
            s->done = true;
            std::erase(running_, s);
            if (finished) finished();
        });
    });
    return state;
}

}  // namespace varnel
