#pragma once
// Port: the host of the tool windows that lie over the main browser. Each
// tool window's view is known to the host by the window's name; the host
// creates it on loading, embeds it over the browser area of the main window
// and destroys it on unloading. Positions are pixels in the main window.
#include <string>

#include "platform/Geometry.h"

namespace varnel {

class ToolWindowHost {
public:
    virtual ~ToolWindowHost() = default;

    virtual bool IsLoaded(const std::string& name) const = 0;
    // Loaded and visible.
    virtual bool IsVisible(const std::string& name) const = 0;

    // Creates the window's view, hidden; nothing when it is loaded.
    virtual void Load(const std::string& name) = 0;
    // Shows the view over the browser, in front of it (loading it first).
    virtual void Show(const std::string& name) = 0;
    // Hides the view; it stays loaded. Nothing when not loaded.
    virtual void Hide(const std::string& name) = 0;
    // Destroys the view. Nothing when not loaded.
    virtual void Unload(const std::string& name) = 0;

    // The view's outer size (0 x 0 when not loaded) and its place.
    virtual Size OuterSize(const std::string& name) const = 0;
    virtual void Move(const std::string& name, Point topLeft) = 0;

    // Prints a picture of the view on the current printer; throws
    // PrintFailure (platform/Printer.h).
    virtual void PrintImage(const std::string& name) = 0;

    // Shows the view as a modal window over the main window; returns when it
    // is hidden or unloaded.
    virtual void ShowModal(const std::string& name) = 0;
};

}  // namespace varnel
