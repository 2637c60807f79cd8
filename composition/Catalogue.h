#pragma once
// The catalogue program on Qt: the Qt ports, the shared state, and the start:
// Main with the splash window's load, the splash on screen, and the hand-over
// to the main window when the splash has had its time.
//
// main() makes a QApplication, then a Catalogue, calls Start() and runs the
// event loop when it answers true.
#include <QObject>
#include <QPointer>
#include <memory>
#include <string>

#include "adapters/qt/QtSingleInstance.h"
#include "app/App.h"
#include "app/frmSplash.h"
#include "composition/MainWindow.h"
#include "composition/QtPorts.h"
#include "views/startup/NoCDView.h"

namespace varnel {

class QtSplashView;

class Catalogue : public QObject {
    Q_OBJECT
public:
    // `settingsFile`: the settings file; `instanceFolder`: where the running
    // instance keeps its lock and socket (empty: the user's runtime folder).
    explicit Catalogue(std::string settingsFile = DefaultSettingsFile(), QString instanceFolder = {});
    ~Catalogue() override;

    // Runs the start. True: the splash is on screen, run the event loop;
    // false: end the program now.
    bool Start();

    App& app() { return app_; }
    QtDialogs& dialogs() { return qt_.dialogs; }
    QtSingleInstance& instance() { return instance_; }
    QWidget* splashWindow() const;
    MainWindow* mainWindow() const;

signals:
    // The main window has been shown (the hand-over is done).
    void mainWindowShown(MainWindow* window);

private:
    // The hand-over: loads and shows the main window.
    void ShowMainWindow();
    // A later start asked this one to come to the front.
    void BringToFront();

    QtPorts qt_;
    QtSingleInstance instance_;
    QtJobs jobs_;
    App app_;
    QtNoCDView noCDView_;
    QPointer<QtSplashView> splashView_;
    std::unique_ptr<frmSplash> splash_;
    QPointer<MainWindow> main_;
};

}  // namespace varnel
