#pragma once
// What the tool windows see of the main window: the navigation state they
// read and write and the few calls they make. The main window (frmMain)
// implements it; tests use a recording fake.
#include <string>

#include "db/Database.h"

namespace varnel {

class CategoryList;
class ToolWindow;

class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;

    // Asks the browser for an address (a pass of its own, after the caller).
    virtual void Navigate(const std::string& url) = 0;
    // Sends the browser one step Back (a pass of its own, after the caller),
    // as a window's own close button does to leave its placeholder page.
    virtual void GoBack() = 0;
    // The next visit of the add-to-project placeholder becomes a step Back.
    virtual void SetSkip() = 0;

    // The wait indicator: animated or still.
    virtual void StartWaitAnim() = 0;
    virtual void StopWaitAnim() = 0;

    // Puts a tool window at its place over the browser (loading it hidden).
    virtual void PositionSubForm(ToolWindow& frm) = 0;

    // The trail of visited categories, newest first.
    virtual CategoryList& Categories() = 0;
    // The colour chosen for the product on show.
    virtual std::string& SelectedColor() = 0;
    // The result set of the last search, group or selector page.
    virtual db::RecordsetRef& Thumbnails() = 0;
};

}  // namespace varnel
