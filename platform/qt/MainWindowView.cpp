/*
 * Builds the main window around a web view. The constructor makes a profile and a page on it, sets
 * the view as central widget and runs Form_Load, which styles, registers and centres the window
 * and starts loading the home page. Every later activation of the window runs Form_Activate
 * through changeEvent.
 */
#include "platform/qt/MainWindowView.h"

#include <QEvent>
#include <QPalette>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "app/App.h"
#include "platform/qt/QtForms.h"
#include "toolbox/SystemHelpers.h"

namespace varnel {

namespace {
constexpr const char* kHomePage = "page2f.html";
}  // namespace

MainWindowView::MainWindowView(App& app)
    : QMainWindow(nullptr), app_(app), profile_(new QWebEngineProfile(this)), browser_(new QWebEngineView(this)) {
    browser_->setPage(new QWebEnginePage(profile_, browser_));
    setCentralWidget(browser_);
    Form_Load();
}

MainWindowView::~MainWindowView() {
    // The page must go before its profile.
    delete browser_;
}

QUrl MainWindowView::HomePageUrl(const App& app) {
    return QUrl(QString::fromStdString(FileUrl(app.settings.CDLocPath + "/www/" + kHomePage)));
}

void MainWindowView::Form_Load() {
    RemoveDialogFrame(this);
    setWindowTitle(QString::fromLatin1(kProductTitle));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
    RegisterForm(app_.forms, "frmMain", this);
    CenterForm(this, *app_.ports.display, false, true);
    browser_->load(HomePageUrl(app_));
    // load only starts the navigation, so the start-up flag clears before the page has arrived.
    app_.StartingUp = false;
}

// The first activation ends the start: the splash goes, the hourglass too.
void MainWindowView::Form_Activate() {
    if (app_.forms.IsFormLoaded("frmSplash")) app_.forms.UnloadFormByName("frmSplash");
    RestoreCursor(app_);
    emit activated();
}

void MainWindowView::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // ActivationChange also arrives when the window loses activation; isActiveWindow keeps only
    // the gaining side.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

}  // namespace varnel
