/*
 * Keeps per-name window state (loaded, visible, placement, pending modal callback) and logs each
 * Load, Show, Hide, Unload, PrintImage and ShowModal call. Load runs the registered make callback
 * only on the first load, and Unload runs destroy. Show loads first. Hide and Unload both run and
 * clear a pending modal callback, so ShowModal's callback fires when the window goes away. Queries
 * on a name never used return a default entry without adding one.
 */
#pragma once
// A ToolWindowHost that makes the windows' fake views: a test registers, per
// window name, how the fake view is made and attached to its core window
// (and taken away on unloading). It records what the windows asked of it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ports/Printer.h"
#include "ports/ToolWindowHost.h"

namespace varnel {

class FakeToolWindowHost : public ToolWindowHost {
public:
    // `make` makes the view and attaches it; `destroy` detaches and drops it.
    void Register(const std::string& name, std::function<void()> make, std::function<void()> destroy = {}) {
        // Registering again replaces both callbacks; omitting destroy clears an earlier one.
        entries_[name].make = std::move(make);
        entries_[name].destroy = std::move(destroy);
    }

    bool IsLoaded(const std::string& name) const override { return Get(name).loaded; }
    bool IsVisible(const std::string& name) const override { return Get(name).loaded && Get(name).visible; }
    void Load(const std::string& name) override {
        Entry& e = entries_[name];
        if (e.loaded) return;
        e.loaded = true;
        log.push_back("Load " + name);
        if (e.make) e.make();
    }
    void Show(const std::string& name) override {
        // Loading first means Show on an unloaded window still runs make and logs "Load" before
        // "Show".
        Load(name);
        entries_[name].visible = true;
        log.push_back("Show " + name);
    }
    void Hide(const std::string& name) override {
        Entry& e = entries_[name];
        if (!e.loaded) return;
        e.visible = false;
        log.push_back("Hide " + name);
        EndModal(e);
    }
    void Unload(const std::string& name) override {
        Entry& e = entries_[name];
        if (!e.loaded) return;
        e.loaded = e.visible = false;
        // A reloaded window starts again at the default point.
        e.place = {};
        log.push_back("Unload " + name);
        if (e.destroy) e.destroy();
        EndModal(e);
    }
    Size OuterSize(const std::string& name) const override { return Get(name).loaded ? size : Size{}; }
    void Move(const std::string& name, Point topLeft) override { entries_[name].place = topLeft; }
    void PrintImage(const std::string& name) override {
        log.push_back("PrintImage " + name);
        if (printFails) throw PrintFailure("No printer is installed.", 482);
    }
    // Show runs before the callback is stored, so a callback left by an earlier ShowModal is
    // replaced without ever running.
    void ShowModal(const std::string& name, std::function<void()> closed) override {
        Show(name);
        entries_[name].closed = std::move(closed);
        log.push_back("ShowModal " + name);
    }

    Point Place(const std::string& name) const { return Get(name).place; }
    bool IsModal(const std::string& name) const { return static_cast<bool>(Get(name).closed); }

    std::vector<std::string> log;
    Size size{400, 300};
    bool printFails = false;

private:
    struct Entry {
        std::function<void()> make, destroy, closed;
        bool loaded = false, visible = false;
        Point place{};
    };
    static void EndModal(Entry& e) {
        // The callback is taken out and emptied before it runs, so if it hides or unloads this
        // window, it does not run a second time.
        if (auto closed = std::move(e.closed)) {
            e.closed = nullptr;
            closed();
        }
    }
    const Entry& Get(const std::string& name) const {
        // An unknown name reads as unloaded, invisible, at the default place and not modal.
        static const Entry none;
        auto it = entries_.find(name);
        return it == entries_.end() ? none : it->second;
    }
    std::map<std::string, Entry> entries_;
};

}  // namespace varnel
