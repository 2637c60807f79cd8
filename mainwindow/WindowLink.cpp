/*
 * Places a tool window over the browser, loading it first: fixed under the toolbar while the
 * window is at normal size, centred otherwise.
 */
#include "mainwindow/WindowLink.h"

#include "contracts/ToolWindows.h"

namespace varnel {

WindowLink::WindowLink(const Paths& paths, Browser& browser, MainWindowChrome& chrome)
    : browser_(browser), chrome_(chrome), pages_(paths) {}

void WindowLink::PositionSubForm(ToolWindow& window) {
    if (!window.IsLoaded()) window.Load();
    const Rect main = chrome_.WindowGeometry();
    // For example, a 1024 x 738 window and a 400 x 300 tool window give (312, 219).
    if (main.width <= kMainWidth && main.height <= kMainHeight) {
        window.Move({0, 29});
    } else {
        const Size size = window.OuterSize();
        window.Move({(main.width - size.width) / 2, (main.height - size.height) / 2});
    }
}

}  // namespace varnel
