#include "composition/Catalogue.h"

#include <QApplication>

#include "adapters/qt/QtForms.h"
#include "update/Installer.h"
#include "views/startup/SplashView.h"

namespace varnel {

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

MainWindow* Catalogue::mainWindow() const { return main_; }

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
