#pragma once
// The internet price update as the main window reaches it (IKEY links).
namespace varnel {

class PriceUpdate {
public:
    virtual ~PriceUpdate() = default;
    // Closes the prices database, updates the price files over the internet
    // with its own questions and messages, and opens the prices database
    // again in every case.
    virtual void UpdatePrices() = 0;
};

}  // namespace varnel
