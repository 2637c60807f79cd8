#pragma once
// The table of the program's windows other than the main window: one row per
// window (or job). A row makes the window's core with the ports it works
// through, tells the tool-window host how the window's view is made, and
// plugs the window into the main window's ports. The main window
// (composition/MainWindow.h) walks the table once while it is made.
#include <functional>
#include <memory>
#include <vector>

namespace varnel {

struct App;
class frmMain;
class QtPrinter;
class QtToolWindowHost;
struct ReportPorts;

// What a row works with: the program, the main window's core, the host of
// the windows' views, the printer, the reports' ports and the list that
// keeps the cores alive as long as the main window.
struct WindowContext {
    App& app;
    frmMain& main;
    QtToolWindowHost& host;
    QtPrinter& printer;
    std::vector<std::shared_ptr<void>>& owned;
    // The ports a window prints and exports its reports through (workbooks,
    // report printer, PDF service), made afresh for each window that asks.
    std::function<ReportPorts()> reports;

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
