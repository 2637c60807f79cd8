#pragma once
// The one contract between a window's core class and its view.
//
// A window of the program is a core class deriving from HostedToolWindow: it
// holds the window's state and procedures and draws through `View`, an
// interface of plain values (texts, lists, enabled, visible, positions) that
// the window defines. The view (platform/qt, or a fake in tests) is made by
// the host when the window loads; it holds its core through a CoreLink, which
// attaches it, and forwards the user's events to the core's procedures. The
// window's own load (Form_Load) runs once the view exists, its reset
// (Form_Unload) before the view goes; hiding keeps both view and state.
#include <functional>
#include <string>
#include <utility>

#include "contracts/ToolWindows.h"
#include "ports/ToolWindowHost.h"

namespace varnel {

// The view's end of the link with its core window: told once when the core
// goes (its window unloaded or the core destroyed).
class ViewEnd {
public:
    virtual void CoreGone() = 0;

protected:
    ~ViewEnd() = default;
};

// `Interface` is ToolWindow or one of its window kinds; `View` the window's
// view interface.
template <typename Interface, typename View>
class HostedToolWindow : public Interface {
public:
    using ViewType = View;

    HostedToolWindow(ToolWindowHost& host, std::string name) : host_(host), name_(std::move(name)) {}
    ~HostedToolWindow() override { LetViewGo(); }
    HostedToolWindow(const HostedToolWindow&) = delete;
    HostedToolWindow& operator=(const HostedToolWindow&) = delete;

    std::string Name() const override { return name_; }
    bool IsLoaded() const override { return host_.IsLoaded(name_); }
    bool IsVisible() const override { return host_.IsVisible(name_); }
    void Load() override {
        if (IsLoaded()) return;
        host_.Load(name_);
        if (view_) Form_Load();
    }
    void Hide() override { host_.Hide(name_); }
    void Unload() override {
        if (!IsLoaded()) return;
        Form_Unload();
        LetViewGo();
        host_.Unload(name_);
    }
    Size OuterSize() const override { return host_.OuterSize(name_); }
    void Move(Point topLeft) override { host_.Move(name_, topLeft); }
    void PrintImage() override { host_.PrintImage(name_); }

    // The view attaches itself when the host has made it (with its end of the
    // link, told when the core goes first), and leaves when it is destroyed.
    void AttachView(View* view, ViewEnd* end = nullptr) {
        view_ = view;
        end_ = end;
    }
    void DetachView(View* view) {
        if (view_ != view) return;
        view_ = nullptr;
        end_ = nullptr;
    }

protected:
    // The window's own load: its view exists (and is hidden).
    virtual void Form_Load() {}
    // The window's reset before its view is destroyed: what it holds goes.
    virtual void Form_Unload() {}

    // Shows the window where it was placed (loading it first).
    void Show() {
        Load();
        host_.Show(name_);
    }
    // Shows the window modal; `closed` runs once it is hidden or unloaded.
    void ShowModalWindow(std::function<void()> closed = {}) {
        Load();
        host_.ShowModal(name_, std::move(closed));
    }

    // The view of the loaded window (null when not loaded).
    View* view() const { return view_; }
    ToolWindowHost& host() { return host_; }

private:
    // The view leaves and, when it holds a link, learns that the core went.
    void LetViewGo() {
        view_ = nullptr;
        if (ViewEnd* end = std::exchange(end_, nullptr)) end->CoreGone();
    }

    ToolWindowHost& host_;
    std::string name_;
    View* view_ = nullptr;
    ViewEnd* end_ = nullptr;
};

// How a view holds its core window: attached from the start, detached when
// the view goes first; once the core has gone the link is empty and the
// view's late events reach nothing, and `gone` (when given) has run.
template <typename Core>
class CoreLink final : private ViewEnd {
public:
    CoreLink(Core& core, typename Core::ViewType* view, std::function<void()> gone = {})
        : core_(&core), view_(view), gone_(std::move(gone)) {
        core.AttachView(view, this);
    }
    ~CoreLink() {
        if (core_) core_->DetachView(view_);
    }
    CoreLink(const CoreLink&) = delete;
    CoreLink& operator=(const CoreLink&) = delete;

    explicit operator bool() const { return core_ != nullptr; }
    // The core; only while the link holds.
    Core* operator->() const { return core_; }
    Core& operator*() const { return *core_; }

private:
    void CoreGone() override {
        core_ = nullptr;
        if (gone_) gone_();
    }

    Core* core_;
    typename Core::ViewType* view_;
    std::function<void()> gone_;
};

}  // namespace varnel
