#pragma once
// The table of the program's windows other than the main window: one row per
// window (or job). A row makes the window's core with the ports it works
// through, tells the tool-window host how the window's view is made, and
// puts what the main window works through into its slot of `made`. The main
// window (composition/MainWindow.h) walks the table once, after the page
// builders and before its core, which it makes over what the rows made.
#include <functional>
#include <memory>
#include <vector>

#include "contracts/ToolWindows.h"

namespace varnel {

struct App;
class Navigation;
class PageBuilders;
class PriceUpdate;
class QtPrinter;
class QtToolWindowHost;
struct ReportPorts;

// What the rows make for the main window, each row its own slots.
struct MadeWindows {
    ProductSelectWindow* selector = nullptr;
    AddToProjectFolderWindow* addToProject = nullptr;
    ProjectFolderWindow* projectFolder = nullptr;
    PickListWindow* pickList = nullptr;
    PriceUpdate* prices = nullptr;

    // The tool windows and the price update, once every row has run; throws
    // std::logic_error when a row left its slot empty.
    ToolWindows Tools() const;
    PriceUpdate& Prices() const;
};

// What a row works with: the program, the main window's navigation state (to
// read) and page builders, the host of the windows' views, the printer, the
// reports' ports, the list that keeps the cores alive as long as the main
// window, and the slots of what the main window works through.
struct WindowContext {
    App& app;
    const Navigation& nav;
    PageBuilders& builders;
    QtToolWindowHost& host;
    QtPrinter& printer;
    std::vector<std::shared_ptr<void>>& owned;
    // The ports a window prints and exports its reports through (workbooks,
    // report printer, PDF service), made afresh for each window that asks.
    std::function<ReportPorts()> reports;
    MadeWindows& made;

    // Makes a core that lives as long as the main window.
    template <typename T, typename... Args>
    T& Make(Args&&... args) {
        auto made = std::make_shared<T>(std::forward<Args>(args)...);
        owned.push_back(made);
        return *made;
    }
};

struct WindowRow {
    void (*add)(WindowContext& context);
};

// The rows, in the order they are added.
const std::vector<WindowRow>& WindowRows();

}  // namespace varnel
