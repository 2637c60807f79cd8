#pragma once
// What the windows' views do to a window that only the screen can do:
// centring it on the screen, and a text box that selects its whole text when
// it gets the focus.
class QWidget;

namespace varnel {

class Display;

// Centres a window on the screen; with `resize` it becomes 640 x 480 first,
// with `scale` it is then scaled for large fonts (toolbox/Scaling.h).
void CenterForm(QWidget* window, const Display& display, bool scale = false, bool resize = false);
// A text box (line or several lines) selects its whole text whenever it gets
// the focus, by the mouse too: what the user types then replaces it.
void SelectAllOnFocus(QWidget* box);

}  // namespace varnel
