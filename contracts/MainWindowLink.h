#pragma once
// What the tool windows see of the main window: the navigation state (to
// read; what a window changes of it goes back as a NavigationChange, through
// the completion the dispatcher gave it) and the few calls they make. The
// main window's WindowLink implements it; tests use a recording fake.
#include <string>

#include "contracts/Navigation.h"

namespace varnel {

class ToolWindow;

class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;

    // Asks the browser for an address (a pass of its own, after the caller).
    virtual void Navigate(const std::string& url) = 0;
    // Sends the browser one entry back in its history (a pass of its own,
    // after the caller), as a window's own close button does to leave its
    // placeholder page. No step Back of the catalogue begins.
    virtual void BrowserBack() = 0;

    // The wait indicator: animated or still.
    virtual void StartWaitAnim() = 0;
    virtual void StopWaitAnim() = 0;

    // Puts a tool window at its place over the browser (loading it hidden).
    virtual void PositionSubForm(ToolWindow& window) = 0;

    // What the catalogue remembers between clicks: the category trail, the
    // result sets on show, the chosen colour, the state of a step Back.
    virtual const Navigation& Nav() const = 0;
};

}  // namespace varnel
