#include "adapters/qt/QtForms.h"

#include <QWindow>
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

}  // namespace varnel
