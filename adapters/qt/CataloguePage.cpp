#include "adapters/qt/CataloguePage.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "ports/PageRequest.h"

namespace varnel {

CataloguePage::CataloguePage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
    connect(this, &QWebEnginePage::urlChanged, this, &CataloguePage::UrlChanged);
    connect(this, &QWebEnginePage::loadFinished, this, [this] {
        ownStep_ = false;
        webPageComing_ = false;
    });
    connect(this, &QWebEnginePage::newWindowRequested, this, &CataloguePage::NewWindow);
    // The engine's own popup rule besides: no window a script opens without the user.
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    qApp->installEventFilter(this);
}

bool CataloguePage::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
        case QEvent::TouchBegin: {
            // Input to the browser's view or the widget inside it that takes it.
            const QWebEngineView* view = QWebEngineView::forPage(this);
            const auto* widget = qobject_cast<const QWidget*>(watched);
            if (view && widget && (widget == view || view->isAncestorOf(widget))) sinceUserAction_.start();
            break;
        }
        default:
            break;
    }
    return false;
}

bool CataloguePage::UserJustActed() const {
    return sinceUserAction_.isValid() &&
           sinceUserAction_.elapsed() < std::chrono::milliseconds(kUserActionLasts).count();
}

bool CataloguePage::StartedByPage(const QUrl& url, NavigationType type) {
    if (!IsNetworkScheme(url.scheme().toLower().toStdString())) return false;
    // The program's own loads and steps, and whatever a web page the user went to does.
    if (type == NavigationTypeTyped || type == NavigationTypeBackForward) return false;
    if (IsNetworkScheme(this->url().scheme().toLower().toStdString())) return false;
    // The web server's redirects of a web page the user asked for.
    if (type == NavigationTypeRedirect && webPageComing_) return false;
    return !UserJustActed();
}

void CataloguePage::NewWindow(QWebEngineNewWindowRequest& request) {
    // Not handled, the window is not made: the script's window.open answers null.
    const QUrl target = request.requestedUrl();
    if (!request.isUserInitiated() || !UserJustActed() || target.isEmpty()) return;
    QTimer::singleShot(0, this, [this, target] { emit openHere(target); });
}

std::string CataloguePage::AddressOf(const QUrl& url) {
    // Decoded to bytes, not through a Unicode string: a folder name that is
    // not valid UTF-8 must come back as the very bytes the folder has.
    return QByteArray::fromPercentEncoding(url.toEncoded()).toStdString();
}

bool CataloguePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (StartedByPage(url, type)) return false;
    if (!decide_) return true;
    if (type == NavigationTypeBackForward && !ownStep_) {
        // Not the program's Back: the step goes through the program's own
        // Back instead, after this call. The entry asked for is the
        // history's current entry while the engine decides on it.
        AfterRefusedStep(history()->currentItemIndex(), 0);
        return false;
    }
    std::shared_ptr<void> held = hold_ ? hold_() : nullptr;
    ++inPass_;
    bool allowed = true;
    try {
        allowed = decide_(AddressOf(url), isMainFrame, type);
    } catch (...) {
        // A failure the pass did not handle must not reach the browser's
        // call: the navigation is refused.
        allowed = false;
    }
    --inPass_;
    // A step of the program's own that the dispatcher refused loads nothing.
    if (type == NavigationTypeBackForward && isMainFrame && !allowed) ownStep_ = false;
    if (allowed && isMainFrame && IsNetworkScheme(url.scheme().toLower().toStdString())) webPageComing_ = true;
    return allowed;
}

void CataloguePage::AfterRefusedStep(int asked, int tries) {
    // The refused step stays the history's current entry until the browser
    // has dropped it; then the current entry is the page on show, from which
    // the program's Back counts, and an entry before it was a step Back. The
    // entry on show is read from the history itself, not remembered from the
    // engine's reports of loaded pages: after a link the program refused and
    // answered with a page of its own, the engine does not always report that
    // page as loaded. (Should the engine never drop the step, it is taken for
    // a step Back after a second: the catalogue has no Forward.)
    QTimer::singleShot(tries == 0 ? 0 : 10, this, [this, asked, tries] {
        const int shown = history()->currentItemIndex();
        if (shown == asked && tries < 100) return AfterRefusedStep(asked, tries + 1);
        emit historyStepAsked(asked <= shown);
    });
}

QWebEnginePage* CataloguePage::createWindow(WebWindowType) { return nullptr; }

void CataloguePage::UrlChanged(const QUrl& url) {
    const bool samePage = shown_.isValid() && shown_.adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment);
    if (samePage && url.hasFragment() && url != shown_) emit inPageJump(url);
    shown_ = url;
}

}  // namespace varnel
