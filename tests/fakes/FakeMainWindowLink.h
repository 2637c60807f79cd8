#pragma once
// The main window as a tool window sees it: the navigation it is asked for is
// recorded ("Navigate <url>", "GoBack"); the rest does nothing, and the
// navigation state is a plain member.
#include <string>
#include <vector>

#include "contracts/MainWindowLink.h"

namespace varnel {

class FakeMainWindowLink : public MainWindowLink {
public:
    void Navigate(const std::string& url) override { log.push_back("Navigate " + url); }
    void GoBack() override { log.push_back("GoBack"); }
    void SetSkip() override {}
    void StartWaitAnim() override {}
    void StopWaitAnim() override {}
    void PositionSubForm(ToolWindow&) override {}
    Navigation& Nav() override { return nav; }

    std::vector<std::string> log;
    Navigation nav;
};

}  // namespace varnel
