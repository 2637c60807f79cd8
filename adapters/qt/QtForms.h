#pragma once
// Qt windows in the window registry, and the window helpers that only the
// screen can do: dragging a captionless window, removing the frame, the hand
// cursor, centring.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <string>

#include "ports/Forms.h"

namespace varnel {

class Display;
class WindowRegistry;

// A Qt window as the registry sees it. It lives as a child of its window and
// is forgotten by the registry when the window is destroyed.
class QtForm : public QObject, public FormHandle {
public:
    QtForm(WindowRegistry& registry, QWidget* window);
    ~QtForm() override;
    void Hide() override;
    // Closes the window and deletes it once control is back in the event loop.
    void Unload() override;
    std::string Title() const override;

private:
    WindowRegistry& registry_;
    QPointer<QWidget> window_;
};

// Registers `window` under `name` (its form name, e.g. "frmMain").
QtForm* RegisterForm(WindowRegistry& registry, const std::string& name, QWidget* window);

// Lets the user move a window without caption: call from its mouse-press
// handler; the window system's own move runs until the button is released.
void DragForm(QWidget* window);
// The window without frame and caption (call before it is shown).
void RemoveDialogFrame(QWidget* window);
// The hand cursor over a clickable picture or label (reset: the default one).
void SetHandCursor(QWidget* control, bool reset = false);
// Centres a window on the screen; with `resize` it becomes 640 x 480 first.
void CenterForm(QWidget* window, const Display& display, bool scale = false, bool resize = false);
// Centres a window of its own over another window (its frame over the
// other's frame), kept inside the free area of the screen it lands on.
void CenterOver(QWidget* window, const QWidget* over);
// A text box (line or several lines) selects its whole text whenever it gets
// the focus, by the mouse too: what the user types then replaces it.
void SelectAllOnFocus(QWidget* box);

}  // namespace varnel
