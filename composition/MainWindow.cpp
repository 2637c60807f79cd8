#include "composition/MainWindow.h"

#include <QWebEngineProfile>
#include <QWebEngineView>

#include "adapters/print/CupsPrintJobs.h"
#include "adapters/qt/CataloguePage.h"
#include "adapters/qt/PageRequestGuard.h"
#include "adapters/qt/QtBrowser.h"
#include "adapters/qt/QtDialogs.h"
#include "adapters/qt/QtForms.h"
#include "adapters/qt/QtPdfService.h"
#include "adapters/qt/QtPrinter.h"
#include "adapters/qt/QtToolWindowHost.h"
#include "app/App.h"
#include "app/PageAccess.h"
#include "composition/QtReports.h"
#include "composition/WindowTable.h"
#include "mainwindow/WindowLink.h"
#include "mainwindow/frmMain.h"
#include "pages/CatalogPages.h"

namespace varnel {

MainWindow::MainWindow(App& app, QtDialogs* dialogs, const MainWindowStandIns& standIns)
    : QtMainWindowChrome(app),
      jobs_(std::make_unique<CupsPrintJobs>()),
      printer_(std::make_unique<QtPrinter>(*jobs_)),
      pdf_(std::make_unique<QtPdfService>(*jobs_, profile())) {
    // Every request of a page passes the pages' access rule, with the folders
    // as the settings hold them at the time of the request.
    profile()->setUrlRequestInterceptor(new PageRequestGuard(
        [&paths = app.paths](const PageRequest& request) { return PageMayLoad(request, paths); }, profile()));
    page_ = new CataloguePage(profile(), browser());
    SetPage(page_);
    // The wait indicator's pages are the folders' pages like the browser's:
    // they go nowhere on the network by themselves.
    SetWaitIndicatorPages(new CataloguePage(profile(), waitIndicator(true)),
                          new CataloguePage(profile(), waitIndicator(false)));
    browserPort_ = new QtBrowser(browser(), page_, this);
    host_ = new QtToolWindowHost(toolWindowArea(), *printer_, &app.forms);
    RegisterForm(app.forms, "frmMain", this);
    // The print-setup dialog is the one of the window's printer.
    if (dialogs) dialogs->SetPrintSetup([&printer = *printer_](QWidget* parent) {
        return printer.PrintSetupDialog(parent);
    });

    // The core, each part over those made before it.
    link_ = std::make_unique<WindowLink>(app.paths, *browserPort_, *this);
    builders_ = standIns.builders ? standIns.builders(*browserPort_) : std::make_unique<CatalogPages>(app, *link_);
    MadeWindows made;
    WindowContext context{app, link_->Nav(), *builders_, *host_, *printer_, windows_, {}, made};
    context.reports = [&context, jobs = jobs_.get(), pdf = pdf_.get()] {
        return context.Make<QtReports>(*jobs).Ports(pdf);
    };
    for (const WindowRow& row : WindowRows()) row.add(context);
    if (standIns.addToProject) {
        addToProjectStandIn_ = standIns.addToProject(*browserPort_);
        made.addToProject = addToProjectStandIn_.get();
    }
    tools_ = std::make_unique<ToolWindows>(made.Tools());
    // The start-up's windows: the splash goes at the first activation, Esc
    // unloads every window through the backdrop's unload, this one last.
    StartupWindows startup{[&forms = app.forms] {
                               if (forms.IsFormLoaded("frmSplash")) forms.UnloadFormByName("frmSplash");
                           },
                           [&forms = app.forms] { forms.UnloadBackground(); }};
    if (standIns.unloadBackground) startup.unloadBackground = standIns.unloadBackground;
    form_ = std::make_unique<frmMain>(
        app, *link_, MainWindowPorts{*browserPort_, *this, *builders_, *tools_, made.Prices(), *pdf_},
        std::move(startup));

    // Every navigation passes the dispatcher; message boxes wait meanwhile.
    if (dialogs) page_->SetHold([dialogs] { return std::make_shared<QtDialogs::Deferral>(dialogs->DeferMessages()); });
    page_->SetDecider([&dispatcher = form_->dispatcher()](const std::string& address, bool,
                                                          QWebEnginePage::NavigationType) {
        return dispatcher.varnelBrowser_BeforeNavigate2(address) == NavigationDecision::Proceed;
    });
    connect(page_, &CataloguePage::inPageJump, this, [&dispatcher = form_->dispatcher()](const QUrl& url) {
        dispatcher.VarnelBrowser_InPageJump(CataloguePage::AddressOf(url));
    });
    // The browser's own history steps (keys, mouse buttons) are the
    // catalogue's Back; the catalogue has no Forward.
    connect(page_, &CataloguePage::historyStepAsked, this, [form = form_.get()](bool back) {
        if (back) form->GoBack();
    });

    Attach(*form_, *browserPort_);
}

MainWindow::~MainWindow() {
    // No event of the window or of its page reaches the core any more; the
    // windows' views go first (each leaves its core as it goes), then the
    // cores, then the views and ports the main window's core draws through.
    Detach();
    page_->SetDecider(nullptr);
    page_->SetHold(nullptr);
    disconnect(page_, nullptr, this, nullptr);
    host_->DestroyViews();
    form_.reset();
    tools_.reset();
    addToProjectStandIn_.reset();
    windows_.clear();
    builders_.reset();
    link_.reset();
}

std::unique_ptr<MainWindow> MakeMainWindow(App& app, QtDialogs* dialogs, const MainWindowStandIns& standIns) {
    return std::make_unique<MainWindow>(app, dialogs, standIns);
}

}  // namespace varnel
