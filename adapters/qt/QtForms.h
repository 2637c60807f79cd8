#pragma once
// Qt windows in the window registry, and the placing of a window of its own
// over the main window.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <string>

#include "ports/Forms.h"

namespace varnel {

// A Qt window as the registry sees it. It lives as a child of its window and
// is forgotten by the registry when the window is destroyed.
class QtForm : public QObject, public FormHandle {
public:
    QtForm(FormRegistry& registry, QWidget* window);
    ~QtForm() override;
    // Closes the window and deletes it once control is back in the event loop.
    void Unload() override;

private:
    FormRegistry& registry_;
    QPointer<QWidget> window_;
};

// Registers `window` under `name` (its form name, e.g. "frmMain").
QtForm* RegisterForm(FormRegistry& registry, const std::string& name, QWidget* window);

// Centres a window of its own over another window (its frame over the
// other's frame), kept inside the free area of the screen it lands on.
void CenterOver(QWidget* window, const QWidget* over);

}  // namespace varnel
