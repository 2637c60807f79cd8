#pragma once
// The Timers and Jobs ports on Qt: precise timers of the event loop, and
// jobs on a worker thread whose posted calls and completion come back through
// the event loop.
#include <QObject>
#include <QPointer>
#include <map>
#include <memory>

#include "ports/Jobs.h"
#include "ports/Timers.h"

class QTimer;

namespace varnel {

class QtTimers : public QObject, public Timers {
    Q_OBJECT
public:
    using QObject::QObject;
    ~QtTimers() override;
    Id Start(std::chrono::milliseconds interval, bool repeat, std::function<void()> fire) override;
    void Stop(Id id) override;

private:
    std::map<Id, QPointer<QTimer>> timers_;
    Id next_ = 0;
};

class QtJobs : public QObject, public Jobs {
    Q_OBJECT
public:
    using QObject::QObject;
    // Waits for the work of every job still running (their finished calls
    // no longer run).
    ~QtJobs() override;
    std::shared_ptr<Job> Start(std::function<void(JobControl&)> work, std::function<void()> finished) override;

private:
    struct State;
    std::vector<std::shared_ptr<State>> running_;
};

}  // namespace varnel
