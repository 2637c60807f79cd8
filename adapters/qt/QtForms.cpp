#include "adapters/qt/QtForms.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "ports/Machine.h"
#include "toolbox/Scaling.h"
#include "app/WindowRegistry.h"

namespace varnel {

QtForm::QtForm(WindowRegistry& registry, QWidget* window) : QObject(window), registry_(registry), window_(window) {}

QtForm::~QtForm() { registry_.Unregister(this); }

void QtForm::Hide() {
    if (window_) window_->hide();
}

void QtForm::Unload() {
    // Closing may delete the window, and this object with it: work on copies.
    QPointer<QWidget> window = window_;
    if (!window) return;
    window->close();
    if (window) window->deleteLater();
}

std::string QtForm::Title() const { return window_ ? window_->windowTitle().toStdString() : std::string(); }

QtForm* RegisterForm(WindowRegistry& registry, const std::string& name, QWidget* window) {
    auto* form = new QtForm(registry, window);
    registry.Register(name, form);
    return form;
}

void DragForm(QWidget* window) {
    if (QWindow* handle = window->window()->windowHandle()) handle->startSystemMove();
}

void RemoveDialogFrame(QWidget* window) { window->setWindowFlag(Qt::FramelessWindowHint, true); }

// Setting a Qt cursor cannot fail (a shape Qt lacks falls back to the arrow),
// so no failure is ever told to the user here.
void SetHandCursor(QWidget* control, bool reset) {
    if (!control) return;
    if (reset) {
        control->unsetCursor();
    } else {
        control->setCursor(Qt::PointingHandCursor);
    }
}

void CenterForm(QWidget* window, const Display& display, bool scale, bool resize) {
    const double tpp = display.TwipsPerPixel();
    FormModel form;
    form.width = window->width() * tpp;
    form.height = window->height() * tpp;
    form.caption = window->windowTitle().toStdString();
    const ScreenModel screen{display.ScreenWidth() * tpp, display.ScreenHeight() * tpp, tpp, tpp};
    CenterForm(form, screen, scale, resize);
    window->resize(static_cast<int>(std::lround(form.width / tpp)), static_cast<int>(std::lround(form.height / tpp)));
    window->move(static_cast<int>(std::lround(form.left / tpp)), static_cast<int>(std::lround(form.top / tpp)));
}

void CenterOver(QWidget* window, const QWidget* over) {
    if (!window || !over) return;
    const QRect target = over->window()->frameGeometry();
    // The window's frame once shown; before, its size alone.
    QRect placed(QPoint(0, 0), window->frameGeometry().size());
    placed.moveCenter(target.center());
    QScreen* screen = QGuiApplication::screenAt(target.center());
    if (!screen) screen = over->screen();
    if (screen) {
        const QRect free = screen->availableGeometry();
        placed.moveLeft(std::max(free.left(), std::min(placed.left(), free.right() + 1 - placed.width())));
        placed.moveTop(std::max(free.top(), std::min(placed.top(), free.bottom() + 1 - placed.height())));
    }
    // A window's position is that of its frame.
    window->move(placed.topLeft());
}

namespace {

class SelectAllFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            // After the event that gave the focus: a click places the caret first.
            QPointer<QObject> box = watched;
            QTimer::singleShot(0, this, [box] {
                if (auto* line = qobject_cast<QLineEdit*>(box.data())) line->selectAll();
                if (auto* text = qobject_cast<QPlainTextEdit*>(box.data())) text->selectAll();
            });
        }
        return false;
    }
};

}  // namespace

void SelectAllOnFocus(QWidget* box) {
    if (box) box->installEventFilter(new SelectAllFilter(box));
}

}  // namespace varnel
