#pragma once
// The main window: borderless, 640 x 480 pixels, centred, with the web view
// that shows the catalogue, starting on the home page www/page2f.html of the
// data folder. Its first activation unloads the splash window.
//
// The web view uses an off-the-record profile: nothing is written under the
// user's home folder, and several copies can run side by side.
#include <QMainWindow>

class QWebEngineProfile;
class QWebEngineView;

namespace varnel {

struct App;

class MainWindowView : public QMainWindow {
    Q_OBJECT
public:
    // Loads the window (registered as "frmMain") and sends the browser to
    // the home page. Show it afterwards.
    explicit MainWindowView(App& app);
    ~MainWindowView() override;

    QWebEngineView* browser() const { return browser_; }
    QWebEngineProfile* profile() const { return profile_; }

    // The address of the catalogue home page.
    static QUrl HomePageUrl(const App& app);

signals:
    // Every activation of the window.
    void activated();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();

    App& app_;
    QWebEngineProfile* profile_;
    QWebEngineView* browser_;
};

}  // namespace varnel
