#pragma once
// Port: what the main window's view draws around the browser, and the
// window itself.
//
// The view paints the toolbar strip of the current mode at the top left on
// black, the toolbar picture (p2) with its eight hot spots, the window-button
// picture (p1) with its three hot spots, the two wait-indicator views and the
// 256-colour notice. Positions and sizes are pixels in the window; screen
// rectangles are pixels on the desktop.
#include <string>

#include "ports/Geometry.h"

namespace varnel {

class MainWindowChrome {
public:
    virtual ~MainWindowChrome() = default;

    // Pictures, by full path ("" draws nothing). The strip is the window's
    // background picture.
    virtual void SetBackgroundPicture(const std::string& path) = 0;
    virtual void SetToolbarPicture(const std::string& path) = 0;
    virtual void SetWindowButtonsPicture(const std::string& path) = 0;

    // Tool tip of toolbar hot spot 0..7 ("" for none) and whether the hot
    // spot can be seen and clicked.
    virtual void SetToolTip(int button, const std::string& text) = 0;
    virtual void SetToolbarButtonVisible(int button, bool visible) = 0;

    // The two wait-indicator views: the pages they show, and which of the two
    // is visible (exactly one is).
    virtual void LoadWaitIndicators(const std::string& animatedUrl, const std::string& stoppedUrl) = 0;
    virtual void ShowWaitIndicator(bool animated) = 0;

    // The notice for 256-colour displays.
    virtual void ShowColorNotice(bool visible) = 0;

    // Repainting of the window switched off and on again around a change that
    // should not be seen half done.
    virtual void SetRedraw(bool on) = 0;

    // The window's text on the task bar.
    virtual void SetWindowText(const std::string& text) = 0;

    // The whole screen, and the desktop's work area (the screen less panels).
    virtual Rect ScreenGeometry() const = 0;
    virtual Rect WorkArea() const = 0;

    // The window's place and size on the desktop.
    virtual Rect WindowGeometry() const = 0;
    virtual void SetWindowGeometry(const Rect& r) = 0;

    // Layout of the controls, in window pixels.
    virtual void SetBrowserGeometry(const Rect& r) = 0;
    virtual void MoveWaitIndicators(int left, int top) = 0;
    virtual void MoveWindowButtons(int left, int top) = 0;
    // Widths of the wait indicator and of the window-button picture.
    virtual int WaitIndicatorWidth() const = 0;
    virtual int WindowButtonsWidth() const = 0;

    // Minimises the window.
    virtual void Minimize() = 0;
    // Lets the user move the window by dragging it with the mouse button
    // that is down.
    virtual void StartDrag() = 0;

    // Ends the program: the event loop returns and the process exits. The
    // caller has done its own closing.
    virtual void Quit() = 0;
};

}  // namespace varnel
