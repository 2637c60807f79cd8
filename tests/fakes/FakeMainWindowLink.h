#pragma once
// The main window as a tool window sees it: the navigation it is asked for is
// recorded ("Navigate <url>", "BrowserBack"); a change a window answers is
// applied to the navigation state, a plain member; the rest does nothing.
#include <string>
#include <vector>

#include "contracts/MainWindowLink.h"

namespace varnel {

class FakeMainWindowLink : public MainWindowLink {
public:
    void Navigate(const std::string& url) override { log.push_back("Navigate " + url); }
    void BrowserBack() override { log.push_back("BrowserBack"); }
    void SetSkip() override {}
    void StartWaitAnim() override {}
    void StopWaitAnim() override {}
    void PositionSubForm(ToolWindow&) override {}
    const Navigation& Nav() const override { return nav; }
    void Apply(const NavigationChange& change) override { nav.Apply(change); }

    std::vector<std::string> log;
    Navigation nav;
};

}  // namespace varnel
