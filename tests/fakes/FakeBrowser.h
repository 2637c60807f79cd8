#pragma once
// A browser that behaves like Chromium as the main window sees it.
//
//  - Every navigation, of the main frame or of a frame, is one pass of the
//    dispatcher; a cancelled one changes neither page nor history.
//  - An allowed main-frame navigation drops the forward entries and becomes
//    the newest entry; a frame page then loads its frames, each a pass of its
//    own that adds no entry.
//  - A step Back is a pass for the entry it goes to; allowed, it moves there,
//    cancelled, it stays.
//  - Requests (Navigate, GoBack) and deferred steps (Later) made during a
//    pass or a handler run after it, in order; a requested navigation is a
//    pass of its own.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "ports/Browser.h"

namespace varnel {

class FakeBrowser : public Browser {
public:
    enum class Kind { Link, Requested, BackForward, Frame };

    // One pass the dispatcher saw.
    struct PassRecord {
        std::string address;
        Kind kind;
        bool mainFrame;
        bool cancelled;
    };

    // The dispatcher: the main window's before-navigate handler.
    std::function<void(std::string&, bool&)> dispatcher;
    // The frames of frame pages: page address -> frame addresses.
    std::map<std::string, std::vector<std::string>> frames;

    // --- what a user does -------------------------------------------------
    // A click on a link of the page on show (of its main frame, or of one of
    // its frames with `mainFrame` false), then everything it led to.
    bool Click(const std::string& address, bool mainFrame = true) {
        const bool allowed = Deliver(address, mainFrame ? Kind::Link : Kind::Frame, mainFrame);
        if (allowed && mainFrame) Commit(address);
        Run();
        return allowed;
    }

    // A handler of the window ran (a toolbar button): run what it asked for.
    void AfterHandler() { Run(); }

    // --- the port ---------------------------------------------------------
    void Navigate(const std::string& url) override { queue_.push_back(Item{Nav{url}}); }
    void GoBack(int steps = 1) override { queue_.push_back(Item{Back{steps}}); }
    void Later(std::function<void()> step) override { queue_.push_back(Item{std::move(step)}); }
    void Stop() override { ++stops; }
    bool CanGoBack(int steps = 1) const override { return index_ - steps >= 0; }
    std::string LocationURL() const override { return index_ >= 0 ? history_[index_] : std::string(); }
    std::string HistoryURL(int offset) const override {
        const int i = index_ + offset;
        return i >= 0 && i < static_cast<int>(history_.size()) ? history_[i] : std::string();
    }
    void Print() override { ++prints; }

    // --- what a test reads ------------------------------------------------
    const std::vector<std::string>& history() const { return history_; }
    int index() const { return index_; }
    // True while the dispatcher runs a pass (deferred work must not run then).
    bool inPass() const { return inPass_; }
    // Addresses of the passes, in order.
    std::vector<std::string> addresses() const {
        std::vector<std::string> out;
        for (const PassRecord& p : passes) out.push_back(p.address);
        return out;
    }
    void ClearPasses() { passes.clear(); }

    std::vector<PassRecord> passes;
    int stops = 0;
    int prints = 0;
    // Steps run by Later while a pass was running: must stay 0.
    int laterDuringPass = 0;

private:
    struct Nav {
        std::string url;
    };
    struct Back {
        int steps;
    };
    using Item = std::variant<Nav, Back, std::function<void()>>;

    bool Deliver(const std::string& address, Kind kind, bool mainFrame) {
        std::string a = address;
        bool cancel = false;
        inPass_ = true;
        if (dispatcher) dispatcher(a, cancel);
        inPass_ = false;
        passes.push_back({address, kind, mainFrame, cancel});
        return !cancel;
    }

    // The main frame shows a new page: forward entries go, the page is the
    // newest entry, its frames load.
    void Commit(const std::string& address) {
        history_.resize(static_cast<std::size_t>(index_ + 1));
        history_.push_back(address);
        index_ = static_cast<int>(history_.size()) - 1;
        LoadFrames(address);
    }

    void LoadFrames(const std::string& address) {
        auto it = frames.find(address);
        if (it == frames.end()) return;
        for (const std::string& frame : it->second) Deliver(frame, Kind::Frame, false);
    }

    void Run() {
        if (running_) return;
        running_ = true;
        while (!queue_.empty()) {
            Item item = std::move(queue_.front());
            queue_.pop_front();
            if (auto* nav = std::get_if<Nav>(&item)) {
                if (Deliver(nav->url, Kind::Requested, true)) Commit(nav->url);
            } else if (auto* back = std::get_if<Back>(&item)) {
                const int target = index_ - back->steps;
                if (back->steps < 1 || target < 0) continue;
                if (Deliver(history_[target], Kind::BackForward, true)) {
                    index_ = target;
                    LoadFrames(history_[target]);
                }
            } else {
                if (inPass_) ++laterDuringPass;
                std::get<std::function<void()>>(item)();
            }
        }
        running_ = false;
    }

    std::vector<std::string> history_;
    int index_ = -1;
    std::deque<Item> queue_;
    bool inPass_ = false;
    bool running_ = false;
};

}  // namespace varnel
