#pragma once
// What the transfer window shows of a batch of downloads: the bytes received
// so far, an estimate of the time left and the bar, worked out from the
// transfer's progress reports. Plain arithmetic, no window.
#include <cstdint>
#include <string>

namespace varnel {

// The figures of the window after a report; an empty text keeps its label
// as it was (hidden until it first has something to show).
struct TransferFigures {
    std::string bytes;  // "Bytes transferred: 2K"
    std::string time;   // "Time remaining: 1 minutes 1 seconds", or kWaitingForServer
    int bar = 0;        // 1..100; 0 leaves the bar as it was
};

// What the time label says while no byte has come for kStallMs: an estimate
// would only grow.
inline constexpr const char* kWaitingForServer = "Waiting for the update server ...";
inline constexpr std::int64_t kStallMs = 3000;

class TransferProgress {
public:
    // Starts a batch of `total` bytes (a negative total is 0: no batch size).
    void SetTotalSize(std::int64_t total);
    std::int64_t TotalSize() const { return total_; }

    // A new file of the batch begins: what the previous one received counts
    // as done.
    void StartFile();

    // A report of the current file: `received` of `announced` bytes (0 when
    // the server gave no size), `elapsedMs` since the batch began. The time
    // left is estimated only when bytes came since the last report; once none
    // have come for kStallMs the label says the update waits for the server.
    TransferFigures Report(std::int64_t received, std::int64_t announced, std::int64_t elapsedMs);

private:
    std::int64_t total_ = 0;
    std::int64_t earlier_ = 0;
    std::int64_t lastReceived_ = 0;
    std::int64_t lastDone_ = 0;    // the batch's bytes at the last report that had new ones
    std::int64_t lastMoveMs_ = 0;  // when that was
};

// "Time remaining: 59 seconds", "Time remaining: 1 minutes 1 seconds".
std::string TimeRemainingText(std::int64_t seconds);
// "#,##0" of a whole number.
std::string GroupedNumber(std::int64_t value);

}  // namespace varnel
