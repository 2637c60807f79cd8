/*
 * Manages named views made on demand by registered factories. A view lies either as a child widget
 * of the browser area or as a dialog of the main window. Load makes a view once; Show, Move and
 * ShowModal reuse it. ShowModal reparents the view as an application-modal window. A HiddenWatcher
 * reports the hide, and EndModal then puts the view back and calls `closed`.
 */
#include "adapters/qt/QtToolWindowHost.h"

#include <QEvent>
#include <QTimer>

#include "adapters/qt/QtForms.h"
#include "adapters/qt/QtPrinter.h"

namespace varnel {

namespace {

// Tells once when the watched window is hidden or destroyed.
class HiddenWatcher : public QObject {
public:
    HiddenWatcher(QWidget* window, QObject* context, std::function<void()> ended)
        : QObject(window), context_(context), ended_(std::move(ended)) {
        window->installEventFilter(this);
    }
    // The watcher is a child of the window, so destroying the window also ends the modal showing.
    ~HiddenWatcher() override { Fire(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && ended_) {
            Fire();
            // Each modal showing makes its own watcher, so this one goes after its first hide.
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Fire() {
        // `ended_` is moved out before it runs, so a hide and a later destruction report only
        // once.
        if (!ended_) return;
        auto ended = std::move(ended_);
        ended_ = nullptr;
        // After the hide has been handled, never inside it; not at all once
        // the host has gone.
        if (context_) QTimer::singleShot(0, context_.data(), std::move(ended));
    }
    QPointer<QObject> context_;
    std::function<void()> ended_;
};

}  // namespace

QtToolWindowHost::QtToolWindowHost(QWidget* area, QtPrinter& printer, FormRegistry* registry)
    : QObject(area), area_(area), printer_(printer), registry_(registry) {}

void QtToolWindowHost::Register(const std::string& name, Factory factory, Placement placement) {
    // operator[] keeps an existing entry's loaded view and place, so registering again replaces
    // only its factory and placement.
    Entry& e = entries_[name];
    e.factory = std::move(factory);
    e.placement = placement;
}

QtToolWindowHost::Entry* QtToolWindowHost::Find(const std::string& name) {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

const QtToolWindowHost::Entry* QtToolWindowHost::Find(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

QWidget* QtToolWindowHost::View(const std::string& name) const {
    const Entry* e = Find(name);
    return e ? e->view.data() : nullptr;
}

void QtToolWindowHost::DestroyViews() {
    for (auto& [name, e] : entries_) {
        // Cleared first, so a watcher that fires when its view is deleted finds no view and no
        // `closed` in EndModal.
        e.closed = nullptr;
        delete e.view.data();
        e.view = nullptr;
    }
}

bool QtToolWindowHost::IsLoaded(const std::string& name) const { return View(name) != nullptr; }

bool QtToolWindowHost::IsVisible(const std::string& name) const {
    QWidget* v = View(name);
    return v && v->isVisible();
}

void QtToolWindowHost::Load(const std::string& name) {
    Entry* e = Find(name);
    if (!e || e->view || !e->factory || !area_) return;
    QWidget* view = e->factory(area_);
    if (!view) return;
    if (e->placement == Placement::OwnWindow) {
        // Own windows become dialogs of the top-level window; the rest become plain children of
        // the browser area.
        view->setParent(area_->window(), Qt::Dialog);
    } else {
        view->setParent(area_);
        view->setWindowFlags(Qt::Widget);
    }
    view->setObjectName(QString::fromStdString(name));
    view->hide();
    // The place stays {0, 0} until Move stores one, and Unload resets it.
    view->move(e->place.x, e->place.y);
    e->view = view;
    if (registry_) RegisterForm(*registry_, name, view);
}

void QtToolWindowHost::Show(const std::string& name) {
    Load(name);
    Entry* e = Find(name);
    if (!e || !e->view) return;
    QWidget* v = e->view;
    // Only over-browser views keep a place; every other view is centred on each showing.
    if (e->placement == Placement::OverBrowser) v->move(e->place.x, e->place.y);
    else CenterOver(v, area_);
    v->raise();
    v->show();
    if (e->placement == Placement::OwnWindow) v->activateWindow();
}

void QtToolWindowHost::Hide(const std::string& name) {
    if (QWidget* v = View(name)) v->hide();
}

void QtToolWindowHost::Unload(const std::string& name) {
    Entry* e = Find(name);
    if (!e || !e->view) return;
    QWidget* v = e->view;
    e->view = nullptr;
    e->place = {};
    v->hide();
    // The view is forgotten at once, so a later Load makes a fresh one even before this deletion
    // runs.
    v->deleteLater();
}

Size QtToolWindowHost::OuterSize(const std::string& name) const {
    QWidget* v = View(name);
    if (!v) return {};
    // The frame geometry includes the window frame of a view shown as a window of its own.
    const QSize s = v->frameGeometry().size();
    return {s.width(), s.height()};
}

void QtToolWindowHost::Move(const std::string& name, Point topLeft) {
    Entry* e = Find(name);
    if (!e) return;
    e->place = topLeft;
    // The place is always stored; the widget moves only while it lies in the area, not while it is
    // shown modal as a window.
    if (e->view && e->view->parentWidget() == area_) e->view->move(topLeft.x, topLeft.y);
}

void QtToolWindowHost::PrintImage(const std::string& name) {
    QWidget* v = View(name);
    if (!v) return;
    printer_.PrintPicture(v->grab().toImage());
}

void QtToolWindowHost::ShowModal(const std::string& name, std::function<void()> closed) {
    Load(name);
    Entry* e = Find(name);
    if (!e || !e->view || !area_) {
        // The caller gets `closed` even when nothing could be shown, after this call returns.
        if (closed) QTimer::singleShot(0, std::move(closed));
        return;
    }
    QWidget* v = e->view;
    e->closed = std::move(closed);
    if (e->placement == Placement::OverBrowser) {
        // A window of its own over the main window, at its place there.
        const QPoint global = area_->mapToGlobal(QPoint(e->place.x, e->place.y));
        v->setParent(area_->window(), Qt::Dialog | Qt::FramelessWindowHint);
        v->move(global);
    } else {
        // Every window of its own opens over the catalogue's window.
        CenterOver(v, area_);
    }
    v->setWindowModality(Qt::ApplicationModal);
    new HiddenWatcher(v, this, [this, name] { EndModal(name); });
    v->show();
    v->raise();
    v->activateWindow();
}

void QtToolWindowHost::EndModal(const std::string& name) {
    Entry* e = Find(name);
    if (!e) return;
    if (QWidget* v = e->view) {
        v->hide();
        v->setWindowModality(Qt::NonModal);
        if (e->placement == Placement::OverBrowser) {
            // Back to a child of the browser area.
            v->setParent(area_, Qt::Widget);
            v->move(e->place.x, e->place.y);
            v->hide();
        }
    }
    // `closed` is taken out before it runs, so it may start another modal showing of the same
    // name.
    if (auto closed = std::move(e->closed)) {
        e->closed = nullptr;
        closed();
    }
}

}  // namespace varnel
