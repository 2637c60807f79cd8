/*
 * Turns the raw progress reports of a batch of downloads into the texts and bar value the transfer
 * window shows. SetTotalSize starts a batch and clears every running counter, StartFile folds the
 * finished file's last count into earlier_, and Report adds the current file's count to that to
 * get the batch's bytes done. Report also remembers when that total last grew, which decides
 * between a time estimate and the waiting text. The expected order is SetTotalSize, then StartFile
 * before each file, then any number of Reports.
 */
#include "update/TransferProgress.h"

#include <algorithm>
#include <cmath>

#include "toolbox/Rounding.h"
#include "update/UpdateList.h"

namespace varnel {

void TransferProgress::SetTotalSize(std::int64_t total) {
    total_ = std::max<std::int64_t>(0, total);
    earlier_ = 0;
    lastReceived_ = 0;
    lastDone_ = 0;
    lastMoveMs_ = 0;
}

void TransferProgress::StartFile() {
    // Resetting lastReceived_ means a second StartFile with no report in between adds nothing
    // twice.
    earlier_ += lastReceived_;
    lastReceived_ = 0;
}

TransferFigures TransferProgress::Report(std::int64_t received, std::int64_t announced, std::int64_t elapsedMs) {
    lastReceived_ = received;
    TransferFigures f;
    const std::int64_t done = earlier_ + received;
    const bool moved = done != lastDone_;
    if (moved) {
        lastDone_ = done;
        lastMoveMs_ = elapsedMs;
    }
    if (received != 0) f.bytes = "Bytes transferred: " + GroupedNumber(done / 1024) + "K";
    if (moved && received != 0 && total_ > 0 && elapsedMs > 0 && done > 0) {
        // Time left at the batch's average rate so far.
        const double rate = static_cast<double>(done) * 1000.0 / static_cast<double>(elapsedMs);
        const double left = static_cast<double>(std::max<std::int64_t>(0, total_ - done)) / rate;
        f.time = TimeRemainingText(static_cast<std::int64_t>(std::floor(left)));
    } else if (!moved && elapsedMs - lastMoveMs_ >= kStallMs) {
        f.time = kWaitingForServer;
    }
    // With no batch size, the bar follows the current file against its announced size, so 512 of
    // 1024 gives 50. With a batch size, it is the batch's share, rounded half-even and held at
    // 100.
    std::int64_t percent = announced > 0 ? received * 100 / announced : 0;
    if (total_ != 0)
        percent = std::min<std::int64_t>(100, RoundHalfEven(static_cast<double>(done) / static_cast<double>(total_) * 100.0));
    f.bar = static_cast<int>(std::clamp<std::int64_t>(percent, 0, 100));
    return f;
}

std::string TimeRemainingText(std::int64_t seconds) {
    // For example, 61 seconds gives m = 1 and s = 1, so the text reads "1 minutes 1 seconds".
    const std::int64_t m = seconds / 60, s = seconds - 60 * m;
    if (m < 1) return "Time remaining: " + std::to_string(s) + " seconds";
    return "Time remaining: " + std::to_string(m) + " minutes " + std::to_string(s) + " seconds";
}

std::string GroupedNumber(std::int64_t value) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it: for
        // "1234567" that is i = 1 and i = 4, which gives "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace varnel
