#include "views/main/MainWindowChrome.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>
#include <algorithm>

#include "app/App.h"
#include "ports/Browser.h"

namespace varnel {

// The window's own surface: black, with the toolbar strip at the top left.
// Presses on it drag the window, moves over it restore the normal pictures.
class ChromeSurface : public QWidget {
public:
    explicit ChromeSurface(QWidget* parent) : QWidget(parent) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QPixmap strip;
    std::function<void()> pressed;
    std::function<void()> moved;
    std::function<void()> resized;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (strip.isNull()) return;
        p.drawPixmap(0, 0, strip);
        // A window wider than the strip (maximised): the strip's last column
        // carries the bar on to the window's edge.
        if (width() > strip.width())
            p.drawPixmap(QRect(strip.width(), 0, width() - strip.width(), strip.height()), strip,
                         QRect(strip.width() - 1, 0, 1, strip.height()));
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (pressed) pressed();
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (moved) moved();
        e->accept();
    }
    void resizeEvent(QResizeEvent*) override {
        if (resized) resized();
    }
};

// A transparent hot spot over a picture: the hand cursor, a tool tip, a
// click and the mouse moving over it.
class HotSpot : public QWidget {
public:
    HotSpot(QWidget* parent, std::function<void()> click, std::function<void()> over)
        : QWidget(parent), click_(std::move(click)), over_(std::move(over)) {
        setMouseTracking(true);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void mouseMoveEvent(QMouseEvent* e) override {
        over_();
        e->accept();
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        e->accept();
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) click_();
    }

private:
    std::function<void()> click_;
    std::function<void()> over_;
};

namespace {

// Places of the toolbar's hot spots in its picture, and of the window buttons
// in theirs (pixels); the seventh starts at 166 2/3.
constexpr int kToolbarLeft[kToolbarButtons] = {0, 28, 56, 84, 112, 140, 167, 168};
constexpr int kWindowButtonLeft[kWindowButtons] = {0, 21, 42};

QPixmap Picture(const std::string& path) {
    return path.empty() ? QPixmap() : QPixmap(QString::fromStdString(path));
}

// Answers whether the page's focused element takes typing: an input, a
// list, a text area or an editable element, in whichever frame holds the
// focus. A frame that cannot be looked into counts as one that does.
constexpr const char* kEditableFocused = R"((function () {
  var doc = document;
  for (var depth = 0; depth < 16; ++depth) {
    var e = doc.activeElement;
    if (!e) return false;
    var tag = e.tagName;
    if (tag === 'FRAME' || tag === 'IFRAME') {
      var inner = null;
      try { inner = e.contentDocument; } catch (x) {}
      if (!inner) return true;
      doc = inner;
      continue;
    }
    return tag === 'INPUT' || tag === 'SELECT' || tag === 'TEXTAREA' || e.isContentEditable === true;
  }
  return true;
})())";

// The keys of a step Back: Alt+Left, the platform's Back sequence, the Back key.
bool IsBackKey(const QKeyEvent& key) {
    const auto mods = key.modifiers() & ~Qt::KeypadModifier;
    return key.matches(QKeySequence::Back) || key.key() == Qt::Key_Back ||
           (key.key() == Qt::Key_Left && mods == Qt::AltModifier);
}

// The widget `object` is, or null. The window's filter sees the events of every object of the
// process, the browser engine's own among them, which are built without type information:
// nothing is asked of an object before it is known to be one of the application's widgets.
QWidget* KnownWidget(const QObject* object) {
    for (QWidget* widget : QApplication::allWidgets())
        if (widget == object) return widget;
    return nullptr;
}

// A dialog or a popup (an open list, a menu) has the user's input.
bool ElsewhereBusy() { return QApplication::activeModalWidget() || QApplication::activePopupWidget(); }

// A small view whose page comes from the composition (SetWaitIndicatorPages).
QWebEngineView* SmallView(QWidget* parent, int height) {
    auto* view = new QWebEngineView(parent);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->resize(32, height);
    view->setFocusPolicy(Qt::NoFocus);
    return view;
}

}  // namespace

QtMainWindowChrome::QtMainWindowChrome(App& app)
    : QMainWindow(nullptr, Qt::FramelessWindowHint),
      app_(app),
      surface_(new ChromeSurface(this)),
      profile_(new QWebEngineProfile(this)) {
    setCentralWidget(surface_);
    profile_->settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    profile_->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    // The catalogue's pages are framesets of file pages: a file page must load
    // file frames. What they may read is the request guard's to decide.
    profile_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);

    // The catalogue's browser; its page comes from the composition.
    browser_ = new QWebEngineView(surface_);

    // The toolbar picture and its hot spots, the window buttons and theirs.
    toolbar_ = new QLabel(surface_);
    toolbar_->setGeometry(0, -2, 175, 28);
    toolbar_->setMouseTracking(true);
    for (int i = 0; i < kToolbarButtons; ++i) {
        toolbarSpots_[i] = new HotSpot(
            toolbar_, [this, i] { events_.Send([i](MainWindowEvents& f) { f.lblToolBar_Click(i); }); },
            [this, i] { events_.Send([i](MainWindowEvents& f) { f.lblToolBar_MouseMove(i); }); });
        toolbarSpots_[i]->setGeometry(kToolbarLeft[i], 0, 28, 28);
    }
    windowButtons_ = new QLabel(surface_);
    windowButtons_->setGeometry(540, 2, 68, 25);
    for (int i = 0; i < kWindowButtons; ++i) {
        windowSpots_[i] = new HotSpot(
            windowButtons_, [this, i] { events_.Send([i](MainWindowEvents& f) { f.lblWinState_Click(i); }); },
            [this, i] { events_.Send([i](MainWindowEvents& f) { f.lblWinState_MouseMove(i); }); });
        windowSpots_[i]->setGeometry(kWindowButtonLeft[i], 0, 21, 28);
    }

    // The wait indicator: an animated and a still view on the same spot.
    waitAnimation_ = SmallView(surface_, 31);
    waitStill_ = SmallView(surface_, 30);
    waitAnimation_->move(609, 0);
    waitStill_->move(609, 0);
    waitStill_->hide();

    colorNotice_ = new QLabel(QStringLiteral("Please note: colors depicted may vary widely from actual colors. Click "
                                             "here for more information about colors in this program."),
                              surface_);
    colorNotice_->setGeometry(208, 0, 316, 28);
    colorNotice_->setWordWrap(true);
    colorNotice_->setStyleSheet(QStringLiteral("color: white; background: transparent; font-size: 9px;"));
    colorNotice_->setCursor(Qt::PointingHandCursor);
    colorNotice_->installEventFilter(this);
    colorNotice_->hide();

    onQuit = [] { QCoreApplication::quit(); };
}

void QtMainWindowChrome::SetPage(QWebEnginePage* page) {
    page_ = page;
    browser_->setPage(page_);
}

void QtMainWindowChrome::SetWaitIndicatorPages(QWebEnginePage* animated, QWebEnginePage* still) {
    waitAnimation_->setPage(animated);
    waitStill_->setPage(still);
}

QWidget* QtMainWindowChrome::toolWindowArea() const { return surface_; }

void QtMainWindowChrome::Attach(MainWindowEvents& form, Browser& browser) {
    form_ = &form;
    browserPort_ = &browser;

    connect(page_, &QWebEnginePage::loadStarted, this,
            [this] { events_.Send([](MainWindowEvents& f) { f.VarnelBrowser_DownloadBegin(); }); });
    connect(page_, &QWebEnginePage::loadFinished, this,
            [this](bool) { events_.Send([](MainWindowEvents& f) { f.VarnelBrowser_DownloadComplete(); }); });

    surface_->pressed = [this] { events_.Send([](MainWindowEvents& f) { f.Form_MouseDown(); }); };
    surface_->resized = [this] { PlaceBrowser(); };
    surface_->moved = [this] { events_.Send([](MainWindowEvents& f) { f.Form_MouseMove(); }); };
    qApp->installEventFilter(this);

    browser_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(browser_, &QWidget::customContextMenuRequested, this, &QtMainWindowChrome::ShowPageMenu);
    connect(page_, &QWebEnginePage::renderProcessTerminated, this, &QtMainWindowChrome::PageEnded);
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok) pageEnded_ = false;
    });

    form_->Form_Load();
}

void QtMainWindowChrome::Detach() {
    qApp->removeEventFilter(this);
    surface_->pressed = nullptr;
    surface_->moved = nullptr;
    surface_->resized = nullptr;
    form_ = nullptr;
}

QtMainWindowChrome::~QtMainWindowChrome() {
    Detach();
    // The pages must go before their profile.
    delete browser_;
    delete waitAnimation_;
    delete waitStill_;
}

QUrl QtMainWindowChrome::HomePageUrl(const App& app) {
    return QUrl(QString::fromStdString(FileUrl(app.settings.CDLocPath + "/www/page2f.html")));
}

QWidget* QtMainWindowChrome::toolbarButton(int index) const { return toolbarSpots_.at(static_cast<std::size_t>(index)); }
QWidget* QtMainWindowChrome::windowButton(int index) const { return windowSpots_.at(static_cast<std::size_t>(index)); }
QWidget* QtMainWindowChrome::waitIndicator(bool animated) const { return animated ? waitAnimation_ : waitStill_; }

// ---------------------------------------------------------------- the page

void QtMainWindowChrome::ShowPageMenu(const QPoint& at) {
    auto* menu = new QMenu(browser_);
    menu->setObjectName(QStringLiteral("pageMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Back"), this, [this] { events_.Send([](MainWindowEvents& f) { f.GoBack(); }); });
    menu->addAction(QStringLiteral("Print"), this, [this] { events_.Send([](MainWindowEvents& f) { f.Print(); }); });
    QAction* copy = menu->addAction(QStringLiteral("Copy"), this, [this] { page_->triggerAction(QWebEnginePage::Copy); });
    copy->setEnabled(page_->hasSelection());
    menu->popup(browser_->mapToGlobal(at));
}

void QtMainWindowChrome::PageEnded(QWebEnginePage::RenderProcessTerminationStatus status, int) {
    if (status == QWebEnginePage::NormalTerminationStatus || pageEnded_) return;
    pageEnded_ = true;
    // After the browser's call: tell the user, then the home page again.
    browserPort_->Later([this] {
        app_.dialogs().MsgBox("The page could not be shown any longer. The catalogue shows its home page again.",
                              MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
        browserPort_->Navigate(HomePageUrl(app_).toString().toStdString());
    });
}

// ---------------------------------------------------------------- events

void QtMainWindowChrome::closeEvent(QCloseEvent* event) {
    if (!ending_ && form_) {
        ending_ = true;
        events_.Send([](MainWindowEvents& f) { f.Form_Unload(); });
    }
    QMainWindow::closeEvent(event);
}

void QtMainWindowChrome::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && form_) {
        events_.Post([](MainWindowEvents& f) { f.Form_Activate(); });
        emit activated();
    }
}

bool QtMainWindowChrome::eventFilter(QObject* watched, QEvent* event) {
    if (watched == colorNotice_ && event->type() == QEvent::MouseButtonRelease) {
        events_.Post([](MainWindowEvents& f) { f.lbl256ColorMode_Click(); });
        return true;
    }
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            break;
        default:
            return QMainWindow::eventFilter(watched, event);
    }
    QWidget* widget = KnownWidget(watched);
    if (!widget || widget->window() != this || !form_) return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (IsBackKey(*key)) {
                if (!ElsewhereBusy()) BackLater();
                return true;
            }
            if (key->key() == Qt::Key_Escape) return Escape(widget);
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            // The mouse's Back button: one step Back per press.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::BackButton) {
                if (event->type() != QEvent::MouseButtonRelease && !ElsewhereBusy()) BackLater();
                return true;
            }
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void QtMainWindowChrome::BackLater() {
    // After the event, as the toolbar's own button does it.
    events_.Post([](MainWindowEvents& f) { f.GoBack(); });
}

bool QtMainWindowChrome::Escape(QWidget* receiver) {
    // A key goes first to the widget with the focus (the window itself when
    // none has it), then up through its parents while none takes it. The
    // decision is made once, at that first receiver.
    QWidget* focus = focusWidget();
    if (receiver != (focus ? focus : this)) return false;
    if (ElsewhereBusy()) return false;
    if (receiver == browser_ || browser_->isAncestorOf(receiver)) {
        // The page takes the key as it would; the program ends only when no
        // field of the page has the focus.
        QPointer<QtMainWindowChrome> self(this);
        page_->runJavaScript(QString::fromLatin1(kEditableFocused), QWebEngineScript::ApplicationWorld,
                             [self](const QVariant& editable) {
                                 if (!self || editable.toBool() || ElsewhereBusy()) return;
                                 self->events_.Send([](MainWindowEvents& f) { f.Form_KeyPress(27); });
                             });
        return false;
    }
    const bool ownSurface = receiver == this || receiver == surface_ || receiver == toolbar_ ||
                            toolbar_->isAncestorOf(receiver) || receiver == windowButtons_ ||
                            windowButtons_->isAncestorOf(receiver);
    if (!ownSurface) return false;  // a tool window's widget: the key is that window's
    events_.Post([](MainWindowEvents& f) { f.Form_KeyPress(27); });
    return true;
}

// ---------------------------------------------------------------- MainWindowChrome

void QtMainWindowChrome::SetBackgroundPicture(const std::string& path) {
    surface_->strip = Picture(path);
    surface_->update();
}

void QtMainWindowChrome::SetToolbarPicture(const std::string& path) { toolbar_->setPixmap(Picture(path)); }

void QtMainWindowChrome::SetWindowButtonsPicture(const std::string& path) { windowButtons_->setPixmap(Picture(path)); }

void QtMainWindowChrome::SetToolTip(int button, const std::string& text) {
    if (button >= 0 && button < kToolbarButtons) toolbarSpots_[button]->setToolTip(QString::fromStdString(text));
}

void QtMainWindowChrome::SetToolbarButtonVisible(int button, bool visible) {
    if (button >= 0 && button < kToolbarButtons) toolbarSpots_[button]->setVisible(visible);
}

void QtMainWindowChrome::LoadWaitIndicators(const std::string& animatedUrl, const std::string& stoppedUrl) {
    waitAnimation_->load(QUrl(QString::fromStdString(animatedUrl)));
    waitStill_->load(QUrl(QString::fromStdString(stoppedUrl)));
}

void QtMainWindowChrome::ShowWaitIndicator(bool animated) {
    waitAnimation_->setVisible(animated);
    waitStill_->setVisible(!animated);
}

void QtMainWindowChrome::ShowColorNotice(bool visible) { colorNotice_->setVisible(visible); }

void QtMainWindowChrome::SetRedraw(bool on) { setUpdatesEnabled(on); }

void QtMainWindowChrome::SetWindowText(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

Rect QtMainWindowChrome::ScreenGeometry() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect r = s ? s->geometry() : QRect(0, 0, 640, 480);
    return {r.left(), r.top(), r.width(), r.height()};
}

Rect QtMainWindowChrome::WorkArea() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect r = s ? s->availableGeometry() : QRect(0, 0, 640, 480);
    return {r.left(), r.top(), r.width(), r.height()};
}

Rect QtMainWindowChrome::WindowGeometry() const {
    const QRect r = geometry();
    return {r.left(), r.top(), r.width(), r.height()};
}

// The window lies inside the screen's work area, whatever place the core
// asks: on a screen smaller than the window (large scaling on a small
// screen) it is made as large as the area and its title and toolbar stay in
// sight.
void QtMainWindowChrome::SetWindowGeometry(const Rect& r) {
    const Rect work = WorkArea();
    const QRect area(work.left, work.top, work.width, work.height);
    setGeometry(KeptInside(QRect(r.left, r.top, r.width, r.height), area));
}

// The browser's place as the core asks it, but never past the window's foot
// (a window the work area made lower than its design): the page's own
// scroll bar stays in sight.
void QtMainWindowChrome::SetBrowserGeometry(const Rect& r) {
    browserPlace_ = QRect(r.left, r.top, r.width, r.height);
    PlaceBrowser();
}

void QtMainWindowChrome::PlaceBrowser() {
    QRect place = browserPlace_;
    // The core lets the browser run a pixel past the window's edges, hiding its border.
    const int foot = surface_->height() + 1;
    if (place.bottom() + 1 > foot) place.setBottom(foot - 1);
    browser_->setGeometry(place);
}

QRect KeptInside(const QRect& window, const QRect& area) {
    if (area.isEmpty()) return window;
    QRect placed(window.topLeft(), window.size().boundedTo(area.size()));
    placed.moveLeft(std::clamp(placed.left(), area.left(), area.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(placed.top(), area.top(), area.bottom() + 1 - placed.height()));
    return placed;
}

void QtMainWindowChrome::MoveWaitIndicators(int left, int top) {
    waitAnimation_->move(left, top);
    waitStill_->move(left, top);
}

void QtMainWindowChrome::MoveWindowButtons(int left, int top) { windowButtons_->move(left, top); }

int QtMainWindowChrome::WaitIndicatorWidth() const { return waitAnimation_->width(); }

int QtMainWindowChrome::WindowButtonsWidth() const { return windowButtons_->width(); }

void QtMainWindowChrome::Minimize() { showMinimized(); }

void QtMainWindowChrome::StartDrag() {
    if (QWindow* w = windowHandle()) w->startSystemMove();
}

void QtMainWindowChrome::Quit() {
    ending_ = true;
    if (onQuit) onQuit();
}

}  // namespace varnel
