#pragma once
// The main window as its page builders and tool windows see it: the run's
// navigation state and generated pages, which it owns, the browser it asks
// for addresses, the wait indicator and the repainting of the window's
// chrome, and the place of a tool window over the browser. The composition
// makes it first; the builders, the tool windows and the main window are made
// over it.
#include <string>

#include "contracts/Navigation.h"
#include "contracts/PageBook.h"
#include "contracts/PageBuilderLink.h"
#include "ports/Browser.h"
#include "ports/MainWindowChrome.h"

namespace varnel {

class Paths;

// The window's fixed sizes in pixels.
inline constexpr int kMainWidth = 640;
inline constexpr int kMainHeight = 480;

class WindowLink final : public PageBuilderLink {
public:
    WindowLink(const Paths& paths, Browser& browser, MainWindowChrome& chrome);
    WindowLink(const WindowLink&) = delete;
    WindowLink& operator=(const WindowLink&) = delete;

    // The owner's access: the dispatcher and the toolbar change the state
    // through its operations; tests set it up.
    Navigation& Nav() { return nav_; }
    const Navigation& Nav() const override { return nav_; }
    PageBook& pages() override { return pages_; }
    const PageBook& pages() const { return pages_; }

    void Navigate(const std::string& url) override { browser_.Navigate(url); }
    void BrowserBack() override { browser_.GoBack(); }
    void StopNavigation() override { browser_.Stop(); }
    void SetRedraw(bool on) override { chrome_.SetRedraw(on); }
    void StartWaitAnim() override { chrome_.ShowWaitIndicator(true); }
    void StopWaitAnim() override { chrome_.ShowWaitIndicator(false); }

    // Puts a tool window at its place over the browser (loading it hidden
    // first): under the toolbar at normal size, centred when maximised.
    void PositionSubForm(ToolWindow& window) override;

private:
    Browser& browser_;
    MainWindowChrome& chrome_;
    PageBook pages_;
    Navigation nav_;
};

}  // namespace varnel
