/*
 * Each setter keeps only the last value it was given, in a public field a test reads, except
 * SetRedraw, which appends so every on and off is kept in order. Geometry reads come from fields a
 * test may preset before the window lays itself out. Minimize, StartDrag and Quit only count their
 * calls.
 */
#pragma once
// A recording MainWindowChrome: what the main window's view would draw.
#include <map>
#include <string>
#include <vector>

#include "ports/MainWindowChrome.h"

namespace varnel {

class FakeChrome : public MainWindowChrome {
public:
    void SetBackgroundPicture(const std::string& path) override { background = path; }
    void SetToolbarPicture(const std::string& path) override { toolbar = path; }
    void SetWindowButtonsPicture(const std::string& path) override { windowButtons = path; }
    // Keyed by button number: setting a button again overwrites its entry, and a button never set
    // has no entry at all.
    void SetToolTip(int button, const std::string& text) override { toolTips[button] = text; }
    void SetToolbarButtonVisible(int button, bool visible) override { buttonVisible[button] = visible; }
    void LoadWaitIndicators(const std::string& animatedUrl, const std::string& stoppedUrl) override {
        animatedPage = animatedUrl;
        stoppedPage = stoppedUrl;
    }
    void ShowWaitIndicator(bool animated) override { waitAnimated = animated; }
    void ShowColorNotice(bool visible) override { colorNotice = visible; }
    // A vector, not a flag, so a test can check that each off was followed by an on, e.g. {false,
    // true}.
    void SetRedraw(bool on) override { redraw.push_back(on); }
    void SetWindowText(const std::string& text) override { windowText = text; }
    Rect ScreenGeometry() const override { return screen; }
    Rect WorkArea() const override { return workArea; }
    Rect WindowGeometry() const override { return window; }
    // Writes the same `window` field that WindowGeometry reads, so code that sets the geometry and
    // then reads it gets its own rectangle back.
    void SetWindowGeometry(const Rect& r) override { window = r; }
    void SetBrowserGeometry(const Rect& r) override { browser = r; }
    void MoveWaitIndicators(int left, int top) override { indicators = {left, top}; }
    void MoveWindowButtons(int left, int top) override { windowButtonsAt = {left, top}; }
    // Fixed widths, so a test can work out where the indicators and window buttons should be
    // placed.
    int WaitIndicatorWidth() const override { return 32; }
    int WindowButtonsWidth() const override { return 68; }
    void Minimize() override { ++minimized; }
    void StartDrag() override { ++drags; }
    void Quit() override { ++quits; }

    std::string background, toolbar, windowButtons;
    std::map<int, std::string> toolTips;
    std::map<int, bool> buttonVisible;
    std::string animatedPage, stoppedPage;
    bool waitAnimated = false;
    bool colorNotice = false;
    std::vector<bool> redraw;
    std::string windowText;
    // Defaults: the work area's fourth value is 30 less than the screen's, and the window starts
    // at 640 by 480.
    Rect screen{0, 0, 1280, 1024};
    Rect workArea{0, 0, 1280, 994};
    Rect window{0, 0, 640, 480};
    // Stays empty until SetBrowserGeometry is called.
    Rect browser;
    Point indicators, windowButtonsAt;
    int minimized = 0, drags = 0, quits = 0;
};

}  // namespace varnel
