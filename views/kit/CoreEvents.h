#pragma once
// How a view hands the user's events to its core: the one way of every view.
//
// A view holds a CoreEvents over its link to the core and hands each event of
// the user to it in one of two ways, chosen by where Qt reports the event:
//
// - Send: a widget's own report of an action it has finished (a button's
//   click, an entry chosen from a list, a text typed into a box, an option
//   chosen), and a key, a close or a click that the window or a widget of its
//   own receives itself. The core's procedure runs at once, inside the Qt
//   handler, so that what it does (a message, a window shown or closed)
//   follows the user's action before anything else.
// - Post: what Qt reports while it is still at work on the event: an event
//   filter, which sees the event before its widget does; a change of focus or
//   of the active window; an item view's current cell, selection or click; a
//   scroll bar's move; an edit committed into a model. The core's procedure
//   runs once control is back in the event loop, never inside the handler:
//   it may then move the focus, redraw the grid or unload the window Qt was
//   working on.
//
// The core hears the events in the order they came: a Send while posted
// events still wait goes behind them, and none is delivered while another is
// (a message box of the core's holds the ones that come meanwhile). An event
// whose view or core has gone by then reaches nothing. A question Qt must
// have answered before its handler returns (may the window close? did the
// edit take?) is no event: the view asks its core directly.
#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace varnel {

// The events of one view, in the order they came.
class EventQueue {
public:
    // `view`: the view the queue belongs to (a member of it).
    explicit EventQueue(QObject* view) : view_(view) {}
    ~EventQueue() { *alive_ = false; }
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    void Send(std::function<void()> event);
    void Post(std::function<void()> event);

private:
    // Delivers one event; false when the queue went with it (its view was
    // destroyed by the event).
    bool Deliver(std::function<void()>& event);
    // Delivers what waits, from the event loop, once no delivery is on hand.
    void DeliverWaiting();
    void Schedule();

    QObject* view_;
    std::deque<std::function<void()>> waiting_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool scheduled_ = false;
    bool delivering_ = false;
};

// A view's events for its core. `Link` is how the view holds its core: a
// CoreLink (contracts/HostedToolWindow.h), or a pointer to the core's event
// interface; it is empty once the core has gone. Each event is a callable
// that takes the core.
template <typename Link>
class CoreEvents {
public:
    CoreEvents(QObject* view, const Link& core) : queue_(view), core_(core) {}

    template <typename Event>
    void Send(Event event) {
        queue_.Send(Bound(std::move(event)));
    }
    template <typename Event>
    void Post(Event event) {
        queue_.Post(Bound(std::move(event)));
    }

private:
    template <typename Event>
    std::function<void()> Bound(Event event) {
        return [&core = core_, event = std::move(event)] {
            if (core) event(*core);
        };
    }

    EventQueue queue_;
    const Link& core_;
};

}  // namespace varnel
