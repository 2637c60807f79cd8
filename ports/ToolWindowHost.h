#pragma once
// Port: the host of the program's windows other than the main window: the
// tool windows that lie over the main browser (the selector, the project
// windows, the pick list) and the dialog windows of their own (the address
// block, the transfer window, registration, e-mail).
//
// The host knows each window's view by the window's name: the composition
// registers, per name, how its view is made from the core window. Loading
// makes the view (which attaches itself to its core window), unloading
// destroys it. Positions are pixels in the main window.
#include <functional>
#include <string>

#include "ports/Geometry.h"

namespace varnel {

class ToolWindowHost {
public:
    virtual ~ToolWindowHost() = default;

    virtual bool IsLoaded(const std::string& name) const = 0;
    // Loaded and visible.
    virtual bool IsVisible(const std::string& name) const = 0;

    // Makes the window's view, hidden; nothing when it is loaded.
    virtual void Load(const std::string& name) = 0;
    // Shows the view (loading it first): over the browser, in front of it,
    // or as a window of its own over the main window.
    virtual void Show(const std::string& name) = 0;
    // Hides the view; it stays loaded. Nothing when not loaded.
    virtual void Hide(const std::string& name) = 0;
    // Destroys the view. Nothing when not loaded.
    virtual void Unload(const std::string& name) = 0;

    // The view's outer size (0 x 0 when not loaded) and its place.
    virtual Size OuterSize(const std::string& name) const = 0;
    virtual void Move(const std::string& name, Point topLeft) = 0;

    // Prints a picture of the view on the current printer; throws
    // PrintFailure (ports/Printer.h).
    virtual void PrintImage(const std::string& name) = 0;

    // Shows the view as a modal window over the main window (loading it
    // first) and returns at once; the rest of the program takes no input
    // until the view is hidden or unloaded, and then `closed` runs.
    virtual void ShowModal(const std::string& name, std::function<void()> closed) = 0;
};

}  // namespace varnel
