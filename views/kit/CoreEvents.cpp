#include "views/kit/CoreEvents.h"

#include <QTimer>

namespace varnel {

void EventQueue::Send(std::function<void()> event) {
    if (delivering_ || !waiting_.empty()) {
        waiting_.push_back(std::move(event));
        Schedule();
        return;
    }
    if (Deliver(event) && !waiting_.empty()) Schedule();
}

void EventQueue::Post(std::function<void()> event) {
    waiting_.push_back(std::move(event));
    Schedule();
}

bool EventQueue::Deliver(std::function<void()>& event) {
    const std::shared_ptr<bool> alive = alive_;
    delivering_ = true;
    event();
    if (!*alive) return false;
    delivering_ = false;
    return true;
}

void EventQueue::Schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, view_, [this, alive = alive_] {
        if (*alive) DeliverWaiting();
    });
}

void EventQueue::DeliverWaiting() {
    scheduled_ = false;
    // Inside a delivery (a message box of the core's runs the event loop):
    // what waits follows once that delivery has ended.
    if (delivering_) return;
    while (!waiting_.empty()) {
        std::function<void()> event = std::move(waiting_.front());
        waiting_.pop_front();
        if (!Deliver(event)) return;
    }
}

}  // namespace varnel
