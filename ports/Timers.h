#pragma once
// Port: timers on the program's own thread. A timer fires its callback from
// the event loop, never inside the call that started it; a stopped timer
// never fires again, even when its time had already come.
//
// `Timer` below is what windows hold: a timer control with an interval and an
// enabled flag, as the windows' procedures use it.
#include <chrono>
#include <cstdint>
#include <functional>

namespace varnel {

class Timers {
public:
    using Id = std::uint64_t;
    virtual ~Timers() = default;

    // Starts a timer that fires after `interval` (again every `interval` when
    // `repeat`). Answers its id, never 0.
    virtual Id Start(std::chrono::milliseconds interval, bool repeat, std::function<void()> fire) = 0;
    // Stops a timer; nothing for an unknown or finished one.
    virtual void Stop(Id id) = 0;
};

// A timer control: fires `tick` every Interval milliseconds while Enabled.
// Setting the interval while enabled starts the count again; an interval of
// 0 never fires. Stops on destruction.
class Timer {
public:
    Timer(Timers& timers, std::function<void()> tick) : timers_(timers), tick_(std::move(tick)) {}
    ~Timer() { Disarm(); }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int Interval() const { return interval_; }
    bool Enabled() const { return enabled_; }

    void SetInterval(int milliseconds) {
        interval_ = milliseconds;
        Rearm();
    }
    void SetEnabled(bool enabled) {
        if (enabled == enabled_) return;
        enabled_ = enabled;
        Rearm();
    }

private:
    void Disarm() {
        if (id_) timers_.Stop(id_);
        id_ = 0;
    }
    void Rearm() {
        Disarm();
        if (enabled_ && interval_ > 0)
            id_ = timers_.Start(std::chrono::milliseconds(interval_), true, [this] { tick_(); });
    }

    Timers& timers_;
    std::function<void()> tick_;
    int interval_ = 0;
    bool enabled_ = false;
    Timers::Id id_ = 0;
};

}  // namespace varnel
