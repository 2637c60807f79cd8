#pragma once
// What a tool window's row of the window table works with while the main
// window is made: the program, the main window's core, the host of the tool
// windows' views, the printer, the reports' ports and the list that keeps the
// cores alive. The composition (composition/WindowTable.cpp) walks the rows;
// each view folder adds its own window.
#include <functional>
#include <memory>
#include <vector>

namespace varnel {

struct App;
class frmMain;
class QtPrinter;
class QtToolWindowHost;
struct ReportPorts;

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

}  // namespace varnel
