#pragma once
// The main window as a tool window sees it: the navigation it is asked for is
// recorded ("Navigate <url>", "BrowserBack"); the navigation state is a plain
// member, and `Applying()` makes a completion that applies what a window
// hands it to that state, as the dispatcher's does; the rest does nothing.
#include <string>
#include <vector>

#include "contracts/MainWindowLink.h"
#include "contracts/PageBuilders.h"

namespace varnel {

class FakeMainWindowLink : public MainWindowLink {
public:
    void Navigate(const std::string& url) override { log.push_back("Navigate " + url); }
    void BrowserBack() override { log.push_back("BrowserBack"); }
    void StartWaitAnim() override {}
    void StopWaitAnim() override {}
    void PositionSubForm(ToolWindow&) override {}
    const Navigation& Nav() const override { return nav; }
    PageCompletion Applying() {
        return PageCompletion([this](PageShown shown) { nav.Apply(shown.change); });
    }

    std::vector<std::string> log;
    Navigation nav;
};

}  // namespace varnel
