#pragma once
// The internet price update as the main window reaches it (IKEY links).
#include <functional>

namespace varnel {

class PriceUpdate {
public:
    virtual ~PriceUpdate() = default;
    // Starts the update and returns at once: closes the prices database,
    // asks its questions, fetches the newer price files in a background job
    // with its own messages, and opens the prices database again in every
    // case. `finished` runs on the program's own thread with the update's
    // result code once all of that is over; before it, `catalogueReplaced`
    // runs when the update switched in a new catalogue database
    // ("VarnelCD.dta" or "SPVarnelCD.dta"), for the main window to open its
    // catalogue again.
    virtual void UpdatePrices(std::function<void(int result)> finished = {},
                              std::function<void()> catalogueReplaced = {}) = 0;
};

}  // namespace varnel
