#include "adapters/qt/CataloguePage.h"

#include <QTimer>
#include <QWebEngineHistory>

namespace varnel {

namespace {

// A page that exists only to catch the address of a link that asked for a
// new window: it gives the address to its owner and goes.
class WindowCatcher : public QWebEnginePage {
public:
    WindowCatcher(QWebEngineProfile* profile, CataloguePage* owner) : QWebEnginePage(profile, owner), owner_(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        if (!done_) {
            done_ = true;
            const QUrl target = url;
            CataloguePage* owner = owner_;
            QTimer::singleShot(0, owner, [owner, target] { emit owner->openHere(target); });
            deleteLater();
        }
        return false;
    }

private:
    CataloguePage* owner_;
    bool done_ = false;
};

}  // namespace

CataloguePage::CataloguePage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
    connect(this, &QWebEnginePage::urlChanged, this, &CataloguePage::UrlChanged);
    connect(this, &QWebEnginePage::loadFinished, this, [this] {
        ownStep_ = false;
        shownIndex_ = history()->currentItemIndex();
    });
}

std::string CataloguePage::AddressOf(const QUrl& url) {
    // Decoded to bytes, not through a Unicode string: a folder name that is
    // not valid UTF-8 must come back as the very bytes the folder has.
    return QByteArray::fromPercentEncoding(url.toEncoded()).toStdString();
}

bool CataloguePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (!decide_) return true;
    if (type == NavigationTypeBackForward && !ownStep_) {
        // Not the program's Back: the step goes through the program's own
        // Back instead, after this call.
        const bool forward = history()->canGoForward() && history()->forwardItem().url() == url;
        AfterRefusedStep(!forward, 0);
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
    return allowed;
}

void CataloguePage::AfterRefusedStep(bool back, int tries) {
    // The refused step stays the history's current entry until the browser
    // has dropped it; the program's Back counts from the page on show.
    QTimer::singleShot(tries == 0 ? 0 : 10, this, [this, back, tries] {
        if (history()->currentItemIndex() != shownIndex_ && tries < 100) return AfterRefusedStep(back, tries + 1);
        emit historyStepAsked(back);
    });
}

QWebEnginePage* CataloguePage::createWindow(WebWindowType) { return new WindowCatcher(profile(), this); }

void CataloguePage::UrlChanged(const QUrl& url) {
    const bool samePage = shown_.isValid() && shown_.adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment);
    if (samePage && url.hasFragment() && url != shown_) emit inPageJump(url);
    shown_ = url;
}

}  // namespace varnel
