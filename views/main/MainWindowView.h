#pragma once
// The main window on screen: borderless, black, the toolbar strip of the
// current mode painted at its top left, the toolbar picture with its eight
// hot spots, the window-button picture with its three, the two small views
// of the wait indicator, the 256-colour notice and the catalogue's browser.
// It draws frmMain (MainWindowChrome) and forwards its events there; the
// tool windows lie over the browser through its QtToolWindowHost. The view
// makes the Qt ports; the composition (MakeMainWindow, platform/qt/
// Catalogue.h) makes frmMain over them and hands it over ready.
//
// The web views use an off-the-record profile: nothing is written under the
// user's home folder, and several copies can run side by side. Its request
// guard (PageRequestGuard) keeps the pages to the data folder and the install
// folder's pages, and off the network but for navigations.
#include <QLabel>
#include <QMainWindow>
#include <QWebEnginePage>
#include <QPixmap>
#include <array>
#include <functional>
#include <memory>

#include "mainwindow/frmMain.h"
#include "ports/MainWindowChrome.h"

class QWebEngineProfile;
class QWebEngineView;

namespace varnel {

struct App;
class frmMain;
class CataloguePage;
class QtBrowser;
class QtPrinter;
class QtPdfService;
class QtToolWindowHost;
class HotSpot;
class ChromeSurface;
class QtDialogs;

class MainWindowView : public QMainWindow, public MainWindowChrome {
    Q_OBJECT
public:
    // The window and its Qt ports; message boxes of `dialogs` wait while a
    // navigation is decided.
    MainWindowView(App& app, QtDialogs* dialogs);
    ~MainWindowView() override;

    // The ports frmMain works through (browser, chrome, printer, PDF).
    MainWindowPorts ports();
    // Takes the main window's core, ready, with what must live as long as
    // the window (`owned`), forwards the window's events to it and runs its
    // load: the browser goes to the catalogue's home page once control is
    // back in the event loop. Show the window afterwards.
    void Attach(frmMain& form, std::shared_ptr<void> owned);

    frmMain& form() { return *form_; }
    QWebEngineView* browser() const { return browser_; }
    CataloguePage* page() const { return page_; }
    QWebEngineProfile* profile() const { return profile_; }
    QtBrowser& browserPort() { return *browserPort_; }
    QtToolWindowHost& toolWindows() { return *host_; }
    QtPrinter& printer() { return *printer_; }
    QtPdfService& pdf() { return *pdf_; }

    // The hot spots: toolbar 0..7 and window buttons 0..2 (for tests).
    QWidget* toolbarButton(int index) const;
    QWidget* windowButton(int index) const;
    QWidget* waitIndicator(bool animated) const;

    // What ends the program (default: the application's event loop quits).
    std::function<void()> onQuit;

    // The address of the catalogue home page.
    static QUrl HomePageUrl(const App& app);

    // ---- MainWindowChrome
    void SetBackgroundPicture(const std::string& path) override;
    void SetToolbarPicture(const std::string& path) override;
    void SetWindowButtonsPicture(const std::string& path) override;
    void SetToolTip(int button, const std::string& text) override;
    void SetToolbarButtonVisible(int button, bool visible) override;
    void LoadWaitIndicators(const std::string& animatedUrl, const std::string& stoppedUrl) override;
    void ShowWaitIndicator(bool animated) override;
    void ShowColorNotice(bool visible) override;
    void SetRedraw(bool on) override;
    void SetWindowText(const std::string& text) override;
    Rect ScreenGeometry() const override;
    Rect WorkArea() const override;
    Rect WindowGeometry() const override;
    void SetWindowGeometry(const Rect& r) override;
    void SetBrowserGeometry(const Rect& r) override;
    void MoveWaitIndicators(int left, int top) override;
    void MoveWindowButtons(int left, int top) override;
    int WaitIndicatorWidth() const override;
    int WindowButtonsWidth() const override;
    void Minimize() override;
    void StartDrag() override;
    void Quit() override;

signals:
    // Every activation of the window.
    void activated();

protected:
    // The catalogue's own menu over the page: Back, Print, Copy.
    void ShowPageMenu(const QPoint& at);
    // The page's render process ended: tell the user once, then the home page.
    void PageEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);

    // Esc reached a widget of the window: ends the program when the key
    // is the window's own (see the definition); answers whether it was taken.
    bool Escape(QWidget* receiver);
    // The toolbar's Back, once the event on hand has been handled.
    void BackLater();

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    App& app_;
    ChromeSurface* surface_;
    QWebEngineProfile* profile_;
    CataloguePage* page_;
    QWebEngineView* browser_;
    QLabel* toolbar_;
    QLabel* windowButtons_;
    std::array<HotSpot*, 8> toolbarSpots_{};
    std::array<HotSpot*, 3> windowSpots_{};
    QWebEngineView* aniWait_;
    QWebEngineView* aniStop_;
    QLabel* colorNotice_;
    std::unique_ptr<QtPrinter> printer_;
    std::unique_ptr<QtPdfService> pdf_;
    QtBrowser* browserPort_;
    QtToolWindowHost* host_;
    frmMain* form_ = nullptr;
    std::shared_ptr<void> owned_;
    bool ending_ = false;
    bool pageEnded_ = false;
};

}  // namespace varnel
