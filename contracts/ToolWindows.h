#pragma once
// The tool windows that lie over the main browser, as the main window and its
// dispatcher use them: the product selector, the add-to-project window, the
// project folder and the pick list. Each is one instance for the run, loaded
// on first use; hiding keeps its state, unloading loses it (its next use
// loads it afresh). The selector and the project windows implement these
// interfaces; tests use recording fakes.
#include <string>

#include "contracts/PageBuilders.h"
#include "ports/Geometry.h"

namespace varnel {

struct App;
class MainWindowLink;

// The window operations every tool window offers.
class ToolWindow {
public:
    virtual ~ToolWindow() = default;

    // The window's name ("frmProductSelect", "frmAddToProjectFolder",
    // "frmProjectFolder", "frmPickList").
    virtual std::string Name() const = 0;

    virtual bool IsLoaded() const = 0;
    // Loaded and visible.
    virtual bool IsVisible() const = 0;

    // Loads the window hidden (its own load runs); nothing when loaded.
    virtual void Load() = 0;
    // Hides the window, which stays loaded with its state; nothing when not
    // loaded.
    virtual void Hide() = 0;
    // Destroys the window and its state; nothing when not loaded.
    virtual void Unload() = 0;

    // The window's outer size, and its place in the main window's client
    // area (it keeps that place when its ShowPage embeds it).
    virtual Size OuterSize() const = 0;
    virtual void Move(Point topLeft) = 0;

    // Prints a picture of the window on the current printer. Throws
    // PrintFailure (ports/Printer.h).
    virtual void PrintImage() = 0;
};

// The product selector (one category's attribute rows and result count).
class ProductSelectWindow : public ToolWindow {
public:
    // Shows the selector for a category as a child window of the main window.
    // What the user's choices change of the navigation state from then on
    // (the selector's results, the results page's change) goes to `changed`.
    virtual void ShowPage(const std::string& category, MainWindowLink& parent, PageCompletion changed) = 0;
    // Resets the choice to the category's unfiltered products; answers what
    // that changed.
    virtual NavigationChange ClearChoices() = 0;
    // The caption of the selector's title label.
    virtual void SetTitle(const std::string& caption) = 0;
    // The window's background picture (full path); loads the window hidden
    // when it is not loaded.
    virtual void SetBackgroundPicture(const std::string& path) = 0;
};

// The add-to-project window over its placeholder page ProjectFolderAdd.html.
class AddToProjectFolderWindow : public ToolWindow {
public:
    // Shows the window for a product in a colour ("N/A" for a product without
    // colours), with its pending rows and required accessories. An
    // accessories page it opens afterwards hands its answer to
    // `accessoriesShown`, which also passes over the window's placeholder at
    // its next visit.
    virtual void ShowPage(const std::string& product, const std::string& color, MainWindowLink& parent,
                          PageCompletion accessoriesShown) = 0;
    // Empties the pending rows, hides the window and sends the browser one
    // step Back, off its placeholder.
    virtual void CancelAddToProject() = 0;
};

// The project folder over its placeholder page ProjectFolderView.html.
class ProjectFolderWindow : public ToolWindow {
public:
    virtual void ShowPage(MainWindowLink& parent) = 0;
    // Hides the window and sends the browser one step Back, off its
    // placeholder.
    virtual void CloseProjectFolder() = 0;
    // Prints the report of the project on show; reports its own failures.
    virtual void PrintReport() = 0;
};

// The pick list of Parts & Service, over its placeholder PickList.html or
// shown as a modal window. The main window never unloads it.
class PickListWindow : public ToolWindow {
public:
    virtual void ShowPage(MainWindowLink& parent) = 0;
    // Hides the pick list and, when it stands over its placeholder page,
    // sends the browser one step Back.
    virtual void ClosePickList() = 0;
    // Shows the pick list as a modal window and returns at once; the rest of
    // the program takes no input until its own buttons hide or unload it.
    virtual void ShowModal() = 0;
};

// The four tool windows of the main window, made before it.
struct ToolWindows {
    ProductSelectWindow& selector;
    AddToProjectFolderWindow& addToProject;
    ProjectFolderWindow& projectFolder;
    PickListWindow& pickList;
};

// The selector window's background picture: the Parts & Service picture in
// that mode, else the catalogue's. Loads the window hidden when it is not
// loaded.
void SetSelectorBackground(const App& app, bool servicePartsMode, ProductSelectWindow& selector);

}  // namespace varnel
