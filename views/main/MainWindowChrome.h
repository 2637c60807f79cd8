#pragma once
// The main window on screen: borderless, black, the toolbar strip of the
// current mode painted at its top left, the toolbar picture with its eight
// hot spots, the window-button picture with its three, the two small views
// of the wait indicator, the 256-colour notice and the catalogue's browser.
// It draws the main window's core (MainWindowChrome) and forwards its events
// there (MainWindowEvents); the tool windows lie over the browser, on its
// tool-window area. The composition (composition/MainWindow.h) makes the Qt
// ports over the view's widgets (the catalogue's page and its request guard,
// the browser port, the tool-window host), the core over them, and attaches
// the core.
//
// The web views use an off-the-record profile: nothing is written under the
// user's home folder, and several copies can run side by side. Its request
// guard keeps the pages to the data folder and the install folder's pages,
// and off the network but for navigations.
#include <QLabel>
#include <QMainWindow>
#include <QWebEnginePage>
#include <QPixmap>
#include <array>
#include <functional>

#include "contracts/MainWindowEvents.h"
#include "ports/MainWindowChrome.h"
#include "views/kit/CoreEvents.h"

class QWebEngineProfile;
class QWebEngineView;

namespace varnel {

struct App;
class Browser;
class HotSpot;
class ChromeSurface;

// `window` moved inside `area`, and made no larger than it.
QRect KeptInside(const QRect& window, const QRect& area);

class QtMainWindowChrome : public QMainWindow, public MainWindowChrome {
    Q_OBJECT
public:
    // The window, its browser without a page yet, and the web profile its
    // pages are made over.
    explicit QtMainWindowChrome(App& app);
    ~QtMainWindowChrome() override;

    // The catalogue's page (made over profile()) becomes the browser's.
    void SetPage(QWebEnginePage* page);
    // The pages of the wait indicator's two small views (made over
    // profile(), guarded as the catalogue's page is).
    void SetWaitIndicatorPages(QWebEnginePage* animated, QWebEnginePage* still);
    // Takes the main window's core, ready, and the browser port it works
    // through, forwards the window's events to the core and runs its load:
    // the browser goes to the catalogue's home page once control is back in
    // the event loop. Show the window afterwards.
    void Attach(MainWindowEvents& form, Browser& browser);
    // The core goes: no event of the window reaches it any more.
    void Detach();

    QWebEngineView* browser() const { return browser_; }
    QWebEngineProfile* profile() const { return profile_; }
    // The widget the tool windows lie on, over the browser.
    QWidget* toolWindowArea() const;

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
    // The browser at the place the core asked, cut at the window's foot.
    void PlaceBrowser();

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    App& app_;
    ChromeSurface* surface_;
    QWebEngineProfile* profile_;
    QWebEnginePage* page_ = nullptr;
    QWebEngineView* browser_;
    QRect browserPlace_;
    QLabel* toolbar_;
    QLabel* windowButtons_;
    std::array<HotSpot*, 8> toolbarSpots_{};
    std::array<HotSpot*, 3> windowSpots_{};
    QWebEngineView* waitAnimation_;
    QWebEngineView* waitStill_;
    QLabel* colorNotice_;
    MainWindowEvents* form_ = nullptr;
    CoreEvents<MainWindowEvents*> events_{this, form_};
    Browser* browserPort_ = nullptr;
    bool ending_ = false;
    bool pageEnded_ = false;
};

}  // namespace varnel
