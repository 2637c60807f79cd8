#pragma once
// The table of the program's windows other than the main window: one row
// per window (or job), each a function that makes the window's core, tells
// the host how its view is made, and plugs the window into the main window's
// ports. MakeMainWindow (platform/qt/Catalogue.h) walks it once.
#include <memory>
#include <vector>

namespace varnel {

struct App;
class frmMain;
class QtPrinter;
class QtToolWindowHost;

// What a row works with. Cores made with Make live as long as the main
// window.
struct WindowContext {
    App& app;
    frmMain& main;
    QtToolWindowHost& host;
    QtPrinter& printer;
    std::vector<std::shared_ptr<void>>& owned;

    template <typename T, typename... Args>
    T& Make(Args&&... args) {
        auto made = std::make_shared<T>(std::forward<Args>(args)...);
        owned.push_back(made);
        return *made;
    }
};

struct WindowRow {
    const char* name;
    void (*add)(WindowContext& context);
};

// The rows, in the order they are added.
const std::vector<WindowRow>& WindowRows();

// One function per row, each in its window's view file.
// The project folder with its address block window (ProjectFolderView.cpp).
void AddProjectFolder(WindowContext& c);
void AddPickList(WindowContext& c);  // platform/qt/PickListView.cpp
void AddPriceUpdate(WindowContext& c);  // TransferView.cpp
void AddAddToProjectFolder(WindowContext& c);  // platform/qt/AddToProjectView.cpp
void AddProductSelect(WindowContext& c);

}  // namespace varnel
