#pragma once
// The main window put together, in one order, each part over those made
// before it: its view (views/main), the Qt ports made over the view's widgets
// (the catalogue's page and its request guard, the browser port, the print
// system, the printer, the PDF service, the host of the tool windows), the
// WindowLink (the run's navigation state and generated pages), the page
// builders, every window of the window table (composition/WindowTable.h),
// and frmMain over all of them with its dispatcher. The page is wired to the
// dispatcher here: every navigation passes it, and message boxes wait
// meanwhile.
#include <functional>
#include <memory>
#include <vector>

#include "contracts/ToolWindows.h"
#include "views/main/MainWindowChrome.h"

namespace varnel {

struct App;
class frmMain;
class Browser;
class PageBuilders;
class WindowLink;
class CataloguePage;
class CupsPrintJobs;
class QtBrowser;
class QtDialogs;
class QtPdfService;
class QtPrinter;
class QtToolWindowHost;

// Parts a test puts in place of the program's own, made over the window's
// browser port; an empty one leaves the program's own part.
struct MainWindowStandIns {
    std::function<std::unique_ptr<PageBuilders>(Browser&)> builders{};
    std::function<std::unique_ptr<AddToProjectFolderWindow>(Browser&)> addToProject{};
    // The end of the program by Esc (the start-up's backdrop unloading every window).
    std::function<void()> unloadBackground{};
};

class MainWindow : public QtMainWindowChrome {
    Q_OBJECT
public:
    // Message boxes of `dialogs` wait while a navigation is decided; its
    // print-setup dialog becomes the one of the window's printer.
    MainWindow(App& app, QtDialogs* dialogs, const MainWindowStandIns& standIns = {});
    ~MainWindow() override;

    frmMain& form() { return *form_; }
    // The navigation state and generated pages, as the builders see them.
    WindowLink& link() { return *link_; }
    PageBuilders& builders() { return *builders_; }
    const ToolWindows& tools() const { return *tools_; }
    CataloguePage* page() const { return page_; }
    QtBrowser& browserPort() { return *browserPort_; }
    QtToolWindowHost& toolWindows() { return *host_; }
    QtPrinter& printer() { return *printer_; }
    QtPdfService& pdf() { return *pdf_; }

private:
    std::unique_ptr<CupsPrintJobs> jobs_;
    std::unique_ptr<QtPrinter> printer_;
    std::unique_ptr<QtPdfService> pdf_;
    CataloguePage* page_;
    QtBrowser* browserPort_;
    QtToolWindowHost* host_;
    std::unique_ptr<WindowLink> link_;
    std::unique_ptr<PageBuilders> builders_;
    // The cores of the table's windows and what they work through.
    std::vector<std::shared_ptr<void>> windows_;
    std::unique_ptr<AddToProjectFolderWindow> addToProjectStandIn_;
    std::unique_ptr<ToolWindows> tools_;
    std::unique_ptr<frmMain> form_;
};

// Makes the main window whole and loads it (the home page follows from the
// event loop). Show it afterwards.
std::unique_ptr<MainWindow> MakeMainWindow(App& app, QtDialogs* dialogs, const MainWindowStandIns& standIns = {});

}  // namespace varnel
