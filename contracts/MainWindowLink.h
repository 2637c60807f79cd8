#pragma once
// What the tool windows see of the main window: the navigation state (read,
// and changed through its named operations) and the few calls they make.
// The main window (frmMain) implements it; tests use a recording fake.
#include <string>

#include "contracts/Navigation.h"

namespace varnel {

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

    // What the catalogue remembers between clicks: the category trail, the
    // result sets on show, the chosen colour, the state of a step Back.
    virtual Navigation& Nav() = 0;
};

}  // namespace varnel
