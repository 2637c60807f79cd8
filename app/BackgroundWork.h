#pragma once
// Work off the window's thread: the one way a core runs work that would hold
// the window (reading a catalogue's texts, finding a keyword group's cells,
// building a selector category's index, the price update's transfers), by this
// rule:
//
// - The work runs on a worker with what it was given, never reaching the
//   windows. It reads the catalogue through a connection of its own
//   (Worker::Catalogue: read-only, on the catalogue file on show when the work
//   started), never through the window's, which belongs to the window's
//   thread. What it wants shown on the way it posts (Worker::Post).
// - Its completion is posted to the window's thread and runs there once the
//   work has returned, after what the work posted, with the work's result. The
//   hourglass stands from the start to the completion, unless the work is one
//   the user does not wait for (a catalogue's texts read at its opening).
// - The completion is dropped when the user has moved on since the start: the
//   dispatcher calls MovedOn at every navigation it starts (a page, a search,
//   a Back, a tool window) and at a catalogue switch, and Closing when the
//   window closes. A work the user waits for (Lasts::UntilMovedOn: a page, a
//   tool window's rows) goes at the next move; a work that is no page's
//   (Lasts::UntilClosing: a catalogue's reading, the price update in its own
//   window) goes only at the closing, or when its starter drops it.
// - A work may hand its result over before it ends (Worker::HandOver): from then on it is
//   complete for the window, and what it goes on with is no one's wait.
// - The starter holds its Work: dropping it (or Drop) drops the work. A
//   dropped work is told to stop (Worker::Cancelled, and its connection's
//   statements stop); its hourglass goes at once; nothing it posts and no
//   completion runs afterwards, so nothing half-built is kept or shown.
//
// A program put together without workers (no Jobs port) runs the work in
// place: the work and then its completion run inside Start.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/Database.h"
#include "db/KeptConnection.h"
#include "ports/Jobs.h"

namespace varnel {

struct App;

class BackgroundWork {
public:
    // How long a work's completion stays wanted.
    enum class Lasts {
        UntilMovedOn,  // a page or a window's rows the user waits for: dropped at the next move
        UntilClosing,  // no page's: dropped at the window's closing, or by its starter
    };
    struct Order {
        Lasts lasts = Lasts::UntilMovedOn;
        bool hourglass = true;  // the hourglass stands while it runs
        // Runs below the window's priority, and so do the threads it starts: work the user does
        // not wait for, in short statements (a statement's time limit is the wall clock's).
        bool belowWindow = false;
    };

    struct Run;

    // What a work sees of itself, on its worker.
    class Worker {
    public:
        Worker(const Worker&) = delete;
        Worker& operator=(const Worker&) = delete;
        ~Worker();

        // The work was dropped (or the program ends): it stops as soon as it can.
        bool Cancelled() const;
        // Runs `call` on the window's thread, after the calls posted before, unless the work has
        // been dropped by then.
        void Post(std::function<void()> call);
        // Hands the work's result over before the work ends: `call` runs on the window's thread
        // as the completion would (after the calls posted before, unless the work has been
        // dropped by then), and the hourglass goes with it. The completion never runs then, and
        // what the work goes on with (keeping what it made for later) is no one's wait: no move
        // of the user drops it.
        void HandOver(std::function<void()> call);
        // A read-only connection of the work's own on the catalogue file on show when the work
        // started, lent at the first call (db/KeptConnection.h) until the work ends, with the
        // program's statement limit; its statements stop once the work is dropped. Throws
        // db::DbError (no catalogue was open, or the file cannot be opened).
        const db::Database& Catalogue();

    private:
        friend class BackgroundWork;
        Worker(JobControl* control, std::shared_ptr<Run> run);
        JobControl* control_;
        std::shared_ptr<Run> run_;
        std::optional<db::KeptConnection> own_;
    };

    // A started work as its starter holds it. Dropping it drops the work.
    class Work {
    public:
        Work() = default;
        ~Work() { Drop(); }
        Work(Work&& other) noexcept : run_(std::move(other.run_)) {}
        Work& operator=(Work&& other) noexcept;
        Work(const Work&) = delete;
        Work& operator=(const Work&) = delete;

        // Drops the work: its completion never runs.
        void Drop();
        // Asks the work to stop (the user's Cancel of a work with a window of its own): the work
        // sees it (Worker::Cancelled) and returns early, and its completion still runs.
        void Cancel();
        // Started, neither dropped nor completed.
        bool Running() const;

    private:
        friend class BackgroundWork;
        explicit Work(std::shared_ptr<Run> run) : run_(std::move(run)) {}
        std::shared_ptr<Run> run_;
    };

    explicit BackgroundWork(App& app) : app_(app) {}
    // Drops every work still running.
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Starts `work` on a worker; `done` runs on the window's thread with its result, unless the
    // work is dropped by then. A work that throws ends as a dropped one (its hourglass goes).
    template <class Result>
    [[nodiscard]] Work Start(Order order, std::function<Result(Worker&)> work, std::function<void(Result)> done) {
        auto result = std::make_shared<std::optional<Result>>();
        return StartWork(
            order, [work = std::move(work), result](Worker& w) { result->emplace(work(w)); },
            [done = std::move(done), result] {
                if (*result) done(std::move(**result));
            });
    }
    // A work without a result.
    [[nodiscard]] Work StartWork(Order order, std::function<void(Worker&)> work, std::function<void()> done);

    // The user has moved on (a navigation the dispatcher starts, a catalogue switch): every work
    // that lasts until the next move is dropped.
    void MovedOn();
    // The window closes: every work is dropped.
    void Closing();
    // How many times the user has moved on.
    std::uint64_t Moves() const { return moves_; }
    // Works started and neither dropped nor completed.
    std::size_t Running() const;

private:
    void DropWhere(const std::function<bool(const Run&)>& which);

    App& app_;
    std::uint64_t moves_ = 0;
    std::vector<std::weak_ptr<Run>> live_;
};

}  // namespace varnel
