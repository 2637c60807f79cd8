/*
 * Keeps one Entry per registered name, holding its factory, a guarded pointer to the loaded view
 * and the place Move last gave it. Load builds the view through the factory as a hidden child of
 * the area. Show loads it, then moves, raises and shows it; Unload clears the entry and defers the
 * deletion. ShowModal makes the view a frameless dialog over the main window while a local event
 * loop runs, ends the loop through HiddenWatcher, and then returns the view to the area.
 */
#include "platform/qt/QtToolWindowHost.h"

#include <QEvent>
#include <QEventLoop>

#include "platform/qt/QtForms.h"
#include "platform/qt/QtPrinter.h"

namespace varnel {

namespace {

// Ends a local event loop when the watched window is hidden or destroyed.
class HiddenWatcher : public QObject {
public:
    HiddenWatcher(QWidget* window, QEventLoop& loop) : QObject(window), loop_(loop) {
        window->installEventFilter(this);
    }
    ~HiddenWatcher() override { loop_.quit(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The event is passed on, not consumed, so the view still handles its own hiding.
        if (event->type() == QEvent::Hide) loop_.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& loop_;
};

}  // namespace

QtToolWindowHost::QtToolWindowHost(QWidget* area, QtPrinter& printer, WindowRegistry* registry)
    : QObject(area), area_(area), printer_(printer), registry_(registry) {}

void QtToolWindowHost::Register(const std::string& name, Factory factory) { entries_[name].factory = std::move(factory); }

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

bool QtToolWindowHost::IsLoaded(const std::string& name) const { return View(name) != nullptr; }

bool QtToolWindowHost::IsVisible(const std::string& name) const {
    QWidget* v = View(name);
    return v && v->isVisible();
}

void QtToolWindowHost::Load(const std::string& name) {
    Entry* e = Find(name);
    // Unknown names, views already loaded, missing factories and a destroyed area leave everything
    // as it is.
    if (!e || e->view || !e->factory || !area_) return;
    QWidget* view = e->factory(area_);
    if (!view) return;
    view->setParent(area_);
    // Qt::Widget makes the view a child widget even when the factory made a window.
    view->setWindowFlags(Qt::Widget);
    view->hide();
    view->move(e->place.x, e->place.y);
    e->view = view;
    if (registry_) RegisterForm(*registry_, name, view);
}

void QtToolWindowHost::Show(const std::string& name) {
    Load(name);
    if (QWidget* v = View(name)) {
        v->move(Find(name)->place.x, Find(name)->place.y);
        v->raise();
        v->show();
    }
}

void QtToolWindowHost::Hide(const std::string& name) {
    if (QWidget* v = View(name)) v->hide();
}

void QtToolWindowHost::Unload(const std::string& name) {
    Entry* e = Find(name);
    if (!e || !e->view) return;
    QWidget* v = e->view;
    e->view = nullptr;
    // The place is forgotten too, so a later Load puts the view at a default Point until Move is
    // called again.
    e->place = {};
    v->hide();
    v->deleteLater();
}

Size QtToolWindowHost::OuterSize(const std::string& name) const {
    QWidget* v = View(name);
    if (!v) return {};
    const QSize s = v->frameGeometry().size();
    return {s.width(), s.height()};
}

void QtToolWindowHost::Move(const std::string& name, Point topLeft) {
    Entry* e = Find(name);
    if (!e) return;
    e->place = topLeft;
    // The place is stored even before loading. While the view is a modal dialog, its parent is not
    // the area, so only the stored place changes.
    if (e->view && e->view->parentWidget() == area_) e->view->move(topLeft.x, topLeft.y);
}

void QtToolWindowHost::PrintImage(const std::string& name) {
    QWidget* v = View(name);
    if (!v) return;
    printer_.PrintPicture(v->grab().toImage());
}

void QtToolWindowHost::ShowModal(const std::string& name) {
    Load(name);
    Entry* e = Find(name);
    if (!e || !e->view || !area_) return;
    QPointer<QWidget> v = e->view;
    // A window of its own over the main window, at its place there.
    const QPoint global = area_->mapToGlobal(QPoint(e->place.x, e->place.y));
    v->setParent(area_->window(), Qt::Dialog | Qt::FramelessWindowHint);
    v->setWindowModality(Qt::ApplicationModal);
    v->move(global);
    QEventLoop loop;
    // The watcher is parented to the view, so destroying the view destroys the watcher, and its
    // destructor still ends the loop.
    QPointer<HiddenWatcher> watcher = new HiddenWatcher(v, loop);
    v->show();
    v->raise();
    loop.exec();
    // The watcher refers to the local loop, so it must go before the loop does; when the view was
    // destroyed, data() is null and the delete does nothing.
    delete watcher.data();
    // Back to a child of the browser area.
    if (v) {
        v->setWindowModality(Qt::NonModal);
        v->setParent(area_, Qt::Widget);
        v->move(e->place.x, e->place.y);
        v->hide();
    }
}

}  // namespace varnel
