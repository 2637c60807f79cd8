// How a view hands the user's events to its core (views/kit/CoreEvents.h):
// when each way delivers, in which order, and what reaches a core or a view
// that has gone.
#include "views/kit/CoreEvents.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varnel {
namespace {

// A core that writes down the events it hears.
struct Core {
    std::vector<std::string> heard;
};

struct View {
    QObject widget;
    Core* core = nullptr;
    CoreEvents<Core*> events{&widget, core};
};

auto Event(std::string name) {
    return [name = std::move(name)](Core& core) { core.heard.push_back(name); };
}

// Lets the event loop run what was posted (and what that posted in turn).
void RunEventLoop() {
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
}

TEST(CoreEventsTest, EachWayDeliversWhenItsRuleSays) {
    struct Case {
        const char* name;
        std::function<void(View&)> events;
        std::vector<std::string> atOnce;    // heard before the handler returns
        std::vector<std::string> thenLoop;  // heard once the event loop has run
    };
    const Case cases[] = {
        {"a Send with nothing waiting is heard at once", [](View& v) { v.events.Send(Event("click")); }, {"click"},
         {"click"}},
        {"a Post is heard from the event loop", [](View& v) { v.events.Post(Event("focus")); }, {}, {"focus"}},
        {"a Send goes behind a Post still waiting",
         [](View& v) {
             v.events.Post(Event("current cell"));
             v.events.Send(Event("click"));
         },
         {},
         {"current cell", "click"}},
        {"a Send during a delivery waits for its end",
         [](View& v) {
             v.events.Send([&v](Core& core) {
                 v.events.Send(Event("echo"));
                 core.heard.push_back("click");
             });
         },
         {"click"},
         {"click", "echo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Core core;
        View view;
        view.core = &core;
        c.events(view);
        EXPECT_EQ(core.heard, c.atOnce);
        RunEventLoop();
        EXPECT_EQ(core.heard, c.thenLoop);
    }
}

// A message box of the core's runs the event loop inside a delivery: events
// posted before it wait until that delivery has ended, and come in order.
TEST(CoreEventsTest, ANestedEventLoopDeliversNothingOfTheSameView) {
    Core core;
    View view;
    view.core = &core;
    view.events.Post(Event("focus"));
    view.events.Send([](Core& c) {
        c.heard.push_back("message box");
        QEventLoop box;
        QTimer::singleShot(20, &box, &QEventLoop::quit);
        box.exec();
        c.heard.push_back("answered");
    });
    RunEventLoop();
    EXPECT_EQ(core.heard, (std::vector<std::string>{"focus", "message box", "answered"}));

    view.events.Send([&view](Core& c) {
        view.events.Post(Event("posted meanwhile"));
        QEventLoop box;
        QTimer::singleShot(20, &box, &QEventLoop::quit);
        box.exec();
        c.heard.push_back("box closed");
    });
    EXPECT_EQ(core.heard.back(), "box closed");
    RunEventLoop();
    EXPECT_EQ(core.heard.back(), "posted meanwhile");
}

TEST(CoreEventsTest, NothingReachesACoreOrAViewThatHasGone) {
    Core core;
    auto view = std::make_unique<View>();
    view->core = &core;
    view->events.Post(Event("late"));
    view->core = nullptr;  // the core went first
    RunEventLoop();
    EXPECT_TRUE(core.heard.empty());

    view->core = &core;
    view->events.Post(Event("after the view"));
    view.reset();  // the view went first
    RunEventLoop();
    EXPECT_TRUE(core.heard.empty());

    // An event that destroys its own view: what waited behind it goes too.
    view = std::make_unique<View>();
    view->core = &core;
    view->events.Post([&view](Core& c) {
        c.heard.push_back("unload");
        view.reset();
    });
    view->events.Post(Event("never"));
    RunEventLoop();
    EXPECT_EQ(core.heard, std::vector<std::string>{"unload"});
}

}  // namespace
}  // namespace varnel
