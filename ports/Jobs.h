#pragma once
// Port: long work on a worker thread. The work runs away from the windows;
// whatever it wants the windows to see (progress, a status text) it posts,
// and posted calls run on the program's own thread, in order, from the event
// loop. When the work has returned, `finished` runs there too, after every
// call the work posted. Cancelling only raises a flag the work reads: work
// that honours it returns early; `finished` still runs.
//
// No call here waits for the work: nothing runs a nested event loop.
#include <functional>
#include <memory>

namespace varnel {

// What the work sees of its job, on the worker thread.
class JobControl {
public:
    virtual ~JobControl() = default;
    // The user (or the program) asked the job to stop.
    virtual bool Cancelled() const = 0;
    // Runs `call` on the program's own thread, after the calls posted before.
    virtual void Post(std::function<void()> call) = 0;
};

// A running job as its starter holds it.
class Job {
public:
    virtual ~Job() = default;
    virtual void Cancel() = 0;
    // The work has returned and `finished` has run.
    virtual bool Done() const = 0;
};

class Jobs {
public:
    virtual ~Jobs() = default;
    // Starts `work` on a worker thread; `finished` runs on the program's own
    // thread once the work has returned and its posts have run. The job
    // handle may be dropped: the work still runs to its end.
    virtual std::shared_ptr<Job> Start(std::function<void(JobControl&)> work, std::function<void()> finished) = 0;
};

}  // namespace varnel
