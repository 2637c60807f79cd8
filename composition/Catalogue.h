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

#include "app/App.h"
#include "app/frmSplash.h"
#include "views/startup/NoCDDialog.h"
#include "adapters/qt/QtPorts.h"
#include "adapters/qt/QtSingleInstance.h"

namespace varnel {

class MainWindowView;
class QtSplashView;

// Makes the main window whole: its view with the Qt ports, frmMain over them,
// the page builders and every window of the window table, plugged in; then
// loads it (the home page follows from the event loop). Show it afterwards.
std::unique_ptr<MainWindowView> MakeMainWindow(App& app, QtDialogs* dialogs);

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
    MainWindowView* mainWindow() const;

signals:
    // The main window has been shown (the hand-over is done).
    void mainWindowShown(MainWindowView* window);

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
    QPointer<MainWindowView> main_;
};

}  // namespace varnel
