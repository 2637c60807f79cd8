#include "adapters/qt/QtForms.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace varnel {

QtForm::QtForm(FormRegistry& registry, QWidget* window) : QObject(window), registry_(registry), window_(window) {}

QtForm::~QtForm() { registry_.Unregister(this); }

void QtForm::Unload() {
    // Closing may delete the window, and this object with it: work on copies.
    QPointer<QWidget> window = window_;
    if (!window) return;
    window->close();
    if (window) window->deleteLater();
}

QtForm* RegisterForm(FormRegistry& registry, const std::string& name, QWidget* window) {
    auto* form = new QtForm(registry, window);
    registry.Register(name, form);
    return form;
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

}  // namespace varnel
