#pragma once
// The main window put together: its view (views/main), the Qt ports made over
// the view's widgets (the catalogue's page and its request guard, the browser
// port, the print system, the printer, the PDF service, the host of the tool
// windows), frmMain over them, the page builders, and every window of the
// window table (composition/WindowTable.h) plugged into frmMain's ports.
// The page is wired to the dispatcher here: every navigation passes it, and
// message boxes wait meanwhile.
#include <memory>
#include <vector>

#include "views/main/MainWindowChrome.h"

namespace varnel {

struct App;
class frmMain;
class CatalogPages;
class CataloguePage;
class CupsPrintJobs;
class QtBrowser;
class QtDialogs;
class QtPdfService;
class QtPrinter;
class QtToolWindowHost;

class MainWindow : public QtMainWindowChrome {
    Q_OBJECT
public:
    // Message boxes of `dialogs` wait while a navigation is decided; its
    // print-setup dialog becomes the one of the window's printer.
    MainWindow(App& app, QtDialogs* dialogs);
    ~MainWindow() override;

    frmMain& form() { return *form_; }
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
    std::unique_ptr<frmMain> form_;
    std::unique_ptr<CatalogPages> builders_;
    // The cores of the table's windows and what they work through.
    std::vector<std::shared_ptr<void>> windows_;
};

// Makes the main window whole and loads it (the home page follows from the
// event loop). Show it afterwards.
std::unique_ptr<MainWindow> MakeMainWindow(App& app, QtDialogs* dialogs);

}  // namespace varnel
