#pragma once
// Fakes of the Timers and Jobs ports. Time moves only when a test says so
// (Advance); jobs run their work on a real worker thread, and their posted
// calls and completion run when the test drains them (RunJobs), as the event
// loop would. With `holdWork` a job's work waits to begin until the test
// lets it (Release or RunJobs), so a test can act while the job is under way.
// HeldJobs runs nothing by itself: a test runs each job's work and then its
// completion on its own thread, one step at a time, and acts between them.
#include <condition_variable>
#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "ports/Jobs.h"
#include "ports/Timers.h"

namespace varnel {

class FakeTimers : public Timers {
public:
    Id Start(std::chrono::milliseconds interval, bool repeat, std::function<void()> fire) override {
        const Id id = ++next_;
        timers_[id] = {now_ + interval.count(), interval.count(), repeat, std::move(fire)};
        return id;
    }
    void Stop(Id id) override { timers_.erase(id); }

    // Moves the clock on, firing every timer that comes due, in time order.
    void Advance(std::int64_t milliseconds) {
        const std::int64_t until = now_ + milliseconds;
        for (;;) {
            auto due = timers_.end();
            for (auto it = timers_.begin(); it != timers_.end(); ++it)
                if (it->second.at <= until && (due == timers_.end() || it->second.at < due->second.at)) due = it;
            if (due == timers_.end()) break;
            now_ = due->second.at;
            const Id id = due->first;
            std::function<void()> fire = due->second.fire;
            if (due->second.repeat && due->second.every > 0) due->second.at += due->second.every;
            else timers_.erase(due);
            fire();
            (void)id;
        }
        now_ = until;
    }
    // Timers armed now.
    std::size_t Armed() const { return timers_.size(); }
    std::int64_t Now() const { return now_; }

private:
    struct Armed_ {
        std::int64_t at = 0, every = 0;
        bool repeat = false;
        std::function<void()> fire;
    };
    std::map<Id, Armed_> timers_;
    Id next_ = 0;
    std::int64_t now_ = 0;
};

class FakeJobs : public Jobs {
public:
    ~FakeJobs() override { RunJobs(); }

    std::shared_ptr<Job> Start(std::function<void(JobControl&)> work, std::function<void()> finished) override {
        auto state = std::make_shared<State>();
        state->finished = std::move(finished);
        if (cancelAtStart) state->cancelled = true;
        state->thread = std::thread([this, state = state.get(), work = std::move(work)] {
            {
                std::unique_lock<std::mutex> hold(gate_);
                opened_.wait(hold, [this] { return !holdWork; });
            }
            work(*state);
        });
        jobs_.push_back(state);
        ++started;
        return state;
    }

    // Lets the held work begin; new jobs begin at once from now on.
    void Release() {
        {
            std::lock_guard<std::mutex> hold(gate_);
            holdWork = false;
        }
        opened_.notify_all();
    }

    // Waits for every job's work (held work let begin), then runs what they
    // posted and their completions, in order, as the event loop would.
    void RunJobs() {
        Release();
        while (!jobs_.empty()) {
            std::shared_ptr<State> s = jobs_.front();
            jobs_.pop_front();
            if (s->thread.joinable()) s->thread.join();
            for (auto& call : s->posted) call();
            s->posted.clear();
            s->done = true;
            // Run once and let go: the completion may hold whoever holds the job.
            if (std::function<void()> finished = std::exchange(s->finished, nullptr)) finished();
        }
    }
    // Jobs started and not yet drained.
    std::size_t Pending() const { return jobs_.size(); }

    // Every job starts cancelled (the user pressed Cancel at once).
    bool cancelAtStart = false;
    // Work waits to begin until Release or RunJobs (set before the jobs start).
    bool holdWork = false;
    int started = 0;

private:
    struct State : JobControl, Job {
        std::atomic<bool> cancelled{false};
        std::atomic<bool> done{false};
        std::mutex lock;
        std::vector<std::function<void()>> posted;
        std::function<void()> finished;
        std::thread thread;
        bool Cancelled() const override { return cancelled; }
        void Post(std::function<void()> call) override {
            std::lock_guard<std::mutex> hold(lock);
            posted.push_back(std::move(call));
        }
        void Cancel() override { cancelled = true; }
        bool Done() const override { return done; }
    };
    std::deque<std::shared_ptr<State>> jobs_;
    std::mutex gate_;
    std::condition_variable opened_;
};

// Jobs whose work and completion run only when the test says so, on the test's thread: the
// moments a user can act while a job is under way, laid out one by one. What a work posts runs
// at once.
class HeldJobs : public Jobs {
public:
    struct Held : JobControl, Job {
        std::function<void(JobControl&)> work;
        std::function<void()> finished;
        bool cancelled = false;
        bool done = false;
        bool postsWait = false;
        std::vector<std::function<void()>> posted;
        bool Cancelled() const override { return cancelled; }
        void Post(std::function<void()> call) override {
            if (postsWait)
                posted.push_back(std::move(call));
            else
                call();
        }
        void Cancel() override { cancelled = true; }
        bool Done() const override { return done; }
    };
    std::shared_ptr<Job> Start(std::function<void(JobControl&)> work, std::function<void()> finished) override {
        auto h = std::make_shared<Held>();
        h->work = std::move(work);
        h->finished = std::move(finished);
        h->postsWait = postsWait;
        held.push_back(h);
        return h;
    }
    // Each runs once and lets go of its closure, as a worker does.
    void Work(std::size_t i) {
        if (const auto work = std::exchange(held.at(i)->work, nullptr)) work(*held.at(i));
    }
    void Finish(std::size_t i) {
        for (auto& call : std::exchange(held.at(i)->posted, {})) call();
        held.at(i)->done = true;
        if (const auto finished = std::exchange(held.at(i)->finished, nullptr)) finished();
    }
    // The work and then the completion of job `i`.
    void Run(std::size_t i) {
        Work(i);
        Finish(i);
    }
    // The last job started.
    std::size_t Last() const { return held.size() - 1; }
    std::vector<std::shared_ptr<Held>> held;
    // What a work posts waits, as in the window's event loop, until its job finishes (else it
    // runs at once).
    bool postsWait = false;
};

}  // namespace varnel
