// A view and its core window let go of each other one way, whichever goes
// first: the core tells the view once (unloaded or destroyed), the view that
// goes first detaches.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "contracts/HostedToolWindow.h"
#include "tests/fakes/FakeToolWindowHost.h"

namespace varnel {
namespace {

class CounterView {
public:
    virtual ~CounterView() = default;
    virtual void Show(int count) = 0;
};

class Counter : public HostedToolWindow<ToolWindow, CounterView> {
public:
    explicit Counter(ToolWindowHost& host) : HostedToolWindow(host, "Counter") {}
    void Click() {
        ++count;
        if (CounterView* v = view()) v->Show(count);
    }
    CounterView* View() const { return view(); }
    int count = 0;
};

// A view as the Qt views hold their core.
class LinkedView : public CounterView {
public:
    LinkedView(Counter& core, int& gone) : core_(core, this, [&gone] { ++gone; }) {}
    void Show(int count) override { shown = count; }
    // The user clicks: reaches the core only while the link holds.
    void Click() {
        if (core_) core_->Click();
    }
    bool Linked() const { return static_cast<bool>(core_); }
    int shown = 0;

private:
    CoreLink<Counter> core_;
};

TEST(CoreLinkTest, WhicheverGoesFirstTheOtherIsToldOnce) {
    enum class First { ViewGoes, CoreUnloads, CoreDestroyed };
    for (const First first : {First::ViewGoes, First::CoreUnloads, First::CoreDestroyed}) {
        SCOPED_TRACE(static_cast<int>(first));
        FakeToolWindowHost host;
        auto core = std::make_unique<Counter>(host);
        int gone = 0;
        std::optional<LinkedView> view;
        host.Register("Counter", [&] { view.emplace(*core, gone); });
        core->Load();
        ASSERT_EQ(core->View(), &*view);
        view->Click();
        EXPECT_EQ(view->shown, 1);

        switch (first) {
        case First::ViewGoes:
            view.reset();
            EXPECT_EQ(core->View(), nullptr);
            core->Click();  // draws nowhere
            core.reset();
            EXPECT_EQ(gone, 0);
            break;
        case First::CoreUnloads:
            core->Unload();  // the host keeps the view a while (as Qt's deleteLater does)
            EXPECT_EQ(core->View(), nullptr);
            EXPECT_FALSE(view->Linked());
            view->Click();  // a late event reaches nothing
            EXPECT_EQ(core->count, 1);
            view.reset();
            EXPECT_EQ(gone, 1);
            break;
        case First::CoreDestroyed:
            core.reset();
            EXPECT_FALSE(view->Linked());
            view->Click();
            view.reset();  // detaches from nothing
            EXPECT_EQ(gone, 1);
            break;
        }
    }
}

TEST(CoreLinkTest, AViewGoingLateLeavesTheNextViewAttached) {
    FakeToolWindowHost host;
    Counter core(host);
    int gone = 0;
    std::optional<LinkedView> old, next;
    host.Register("Counter", [&] { (old ? next : old).emplace(core, gone); });
    core.Load();
    core.Unload();
    core.Load();
    ASSERT_EQ(core.View(), &*next);
    old.reset();  // the first view's destruction comes after the second load
    EXPECT_EQ(core.View(), &*next);
    next->Click();
    EXPECT_EQ(next->shown, 1);
    EXPECT_EQ(gone, 1);
}

}  // namespace
}  // namespace varnel
