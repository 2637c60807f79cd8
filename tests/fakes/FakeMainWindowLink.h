#pragma once
// The main window as a tool window sees it: the navigation it is asked for is
// recorded ("Navigate <url>", "GoBack"); the rest does nothing, and the
// category trail, the chosen colour and the result set are plain members.
#include <string>
#include <vector>

#include "contracts/CategoryList.h"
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
    CategoryList& Categories() override { return categories; }
    std::string& SelectedColor() override { return color; }
    db::RecordsetRef& Thumbnails() override { return thumbnails; }

    std::vector<std::string> log;
    CategoryList categories;
    std::string color;
    db::RecordsetRef thumbnails;
};

}  // namespace varnel
