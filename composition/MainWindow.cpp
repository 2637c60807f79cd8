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
#include "mainwindow/frmMain.h"
#include "pages/CatalogPages.h"

namespace varnel {

MainWindow::MainWindow(App& app, QtDialogs* dialogs)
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

    MainWindowPorts ports;
    ports.browser = browserPort_;
    ports.chrome = this;
    ports.printer = printer_.get();
    ports.pdf = pdf_.get();
    form_ = std::make_unique<frmMain>(app, ports);
    // The page builders work on the window's state; the dispatcher reaches
    // them through its ports.
    builders_ = std::make_unique<CatalogPages>(app, *form_);
    form_->ports.builders = builders_.get();
    WindowContext context{app, *form_, *host_, *printer_, windows_, {}};
    context.reports = [&context, jobs = jobs_.get(), pdf = pdf_.get()] {
        return context.Make<QtReports>(*jobs).Ports(pdf);
    };
    for (const WindowRow& row : WindowRows()) row.add(context);

    // The start-up's windows: the splash goes at the first activation, Esc
    // unloads every window through the backdrop's unload, this one last.
    form_->UnloadSplash = [&forms = app.forms] {
        if (forms.IsFormLoaded("frmSplash")) forms.UnloadFormByName("frmSplash");
    };
    form_->UnloadBackground = [&forms = app.forms] { forms.UnloadBackground(); };

    // Every navigation passes the dispatcher; message boxes wait meanwhile.
    if (dialogs) page_->SetHold([dialogs] { return std::make_shared<QtDialogs::Deferral>(dialogs->DeferMessages()); });
    page_->SetDecider([form = form_.get()](const std::string& address, bool, QWebEnginePage::NavigationType) {
        return form->varnelBrowser_BeforeNavigate2(address) == NavigationDecision::Proceed;
    });
    connect(page_, &CataloguePage::inPageJump, this,
            [form = form_.get()](const QUrl& url) { form->VarnelBrowser_InPageJump(CataloguePage::AddressOf(url)); });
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
    windows_.clear();
    builders_.reset();
    form_.reset();
}

std::unique_ptr<MainWindow> MakeMainWindow(App& app, QtDialogs* dialogs) {
    return std::make_unique<MainWindow>(app, dialogs);
}

}  // namespace varnel
