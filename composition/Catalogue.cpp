#include "composition/Catalogue.h"

#include <QApplication>

#include "mainwindow/frmMain.h"
#include "pages/CatalogPages.h"
#include "views/main/MainWindowView.h"
#include "composition/QtReports.h"
#include "composition/WindowTable.h"
#include "adapters/qt/QtForms.h"
#include "adapters/qt/QtPrinter.h"
#include "adapters/qt/QtDialogs.h"
#include "views/startup/SplashView.h"
#include "update/Installer.h"

namespace varnel {

namespace {

// What the main window's view keeps alive for the core: frmMain, the page
// builders and the cores of the table's windows.
struct MainWindowParts {
    std::unique_ptr<frmMain> form;
    std::unique_ptr<CatalogPages> builders;
    std::vector<std::shared_ptr<void>> windows;
    ~MainWindowParts() {
        // The windows go before the main window they were plugged into.
        windows.clear();
    }
};

}  // namespace

std::unique_ptr<MainWindowView> MakeMainWindow(App& app, QtDialogs* dialogs) {
    auto view = std::make_unique<MainWindowView>(app, dialogs);
    auto parts = std::make_shared<MainWindowParts>();
    parts->form = std::make_unique<frmMain>(app, view->ports());
    // The page builders work on the window's state; the dispatcher reaches
    // them through its ports.
    parts->builders = std::make_unique<CatalogPages>(app, *parts->form);
    parts->form->ports.builders = parts->builders.get();
    // The print-setup dialog is the one of the window's printer.
    if (dialogs) dialogs->SetPrintSetup([&printer = view->printer()](QWidget* parent) {
        return printer.PrintSetupDialog(parent);
    });
    WindowContext context{app, *parts->form, view->toolWindows(), view->printer(), parts->windows, {}};
    context.reports = [&context, pdf = parts->form->ports.pdf] { return context.Make<QtReports>().Ports(pdf); };
    for (const WindowRow& row : WindowRows()) row.add(context);
    frmMain& form = *parts->form;
    view->Attach(form, std::move(parts));
    return view;
}

Catalogue::Catalogue(std::string settingsFile, QString instanceFolder)
    : instance_(std::move(instanceFolder)),
      app_(qt_.ports(&instance_, &jobs_),
           std::move(settingsFile)),
      splashView_(new QtSplashView) {
    splash_ = std::make_unique<frmSplash>(app_, *splashView_, noCDView_);
    splashView_->Bind(splash_.get());
    splash_->ShowMainForm = [this] { ShowMainWindow(); };
    connect(&instance_, &QtSingleInstance::activationRequested, this, &Catalogue::BringToFront);
}

Catalogue::~Catalogue() {
    delete main_.data();
    delete splashView_.data();
}

bool Catalogue::Start() {
    // Until the splash shows, the only windows are message boxes and the
    // data-location dialog: closing them must not end the program.
    const bool quitOnClose = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    const StartupOutcome outcome = Main(app_, *splash_);
    QApplication::setQuitOnLastWindowClosed(quitOnClose);
    if (outcome == StartupOutcome::Exit) return false;
    RegisterForm(app_.forms, "frmSplash", splashView_);
    splashView_->Render();
    splashView_->show();
    return true;
}

QWidget* Catalogue::splashWindow() const { return splashView_; }

MainWindowView* Catalogue::mainWindow() const { return main_; }

void Catalogue::ShowMainWindow() {
    if (main_) return;
    // What a download or an install of a price update cut short by a crash
    // left behind.
    RemoveStagingLeftovers(app_.paths.InstallFolder());
    RemoveDownloadLeftovers(app_.paths.InstallFolder());
    main_ = MakeMainWindow(app_, &qt_.dialogs).release();
    main_->show();
    main_->raise();
    main_->activateWindow();
    emit mainWindowShown(main_);
}

void Catalogue::BringToFront() {
    QWidget* target = QApplication::activeModalWidget();
    if (!target) target = main_ ? static_cast<QWidget*>(main_) : static_cast<QWidget*>(splashView_);
    if (!target) return;
    if (target->isMinimized()) target->showNormal();
    target->raise();
    target->activateWindow();
}

}  // namespace varnel
