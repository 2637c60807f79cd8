#include "adapters/qt/CataloguePage.h"

#include <QDesktopServices>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWebEngineHistory>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace varnel {

namespace {

// Schemes whose addresses this browser shows itself: the folders' files and the engine's own
// pages. Every other address is another program's (the web's, mail's, ...).
constexpr const char* kSchemesShownHere[] = {"file",       "about",  "data",         "blob",
                                             "filesystem", "chrome", "chrome-error", "chrome-extension",
                                             "devtools",   "qrc",    "view-source",  "javascript"};

// Notes, in every frame, the address of the link the user clicked (or took with Enter, which
// the engine hands on as the user's click), as the link had it at the click, in a property of
// the top frame's window of this world; any other click or key of the user's clears it. A
// frame of another origin notes nothing.
constexpr const char* kNoteUsersLinks = R"JS(
(function () {
  'use strict';
  function keep(address) {
    try { window.top.varnelUsersLink = address; } catch (e) { }
  }
  function clear(event) { if (event.isTrusted) keep(''); }
  function note(event) {
    if (!event.isTrusted) return;
    var link = event.target instanceof Element ? event.target.closest('a[href], area[href]') : null;
    keep(link ? String(link.href) : '');
  }
  window.addEventListener('pointerdown', clear, true);
  window.addEventListener('keydown', clear, true);
  window.addEventListener('click', note, true);
  window.addEventListener('auxclick', note, true);
})();
)JS";

// Answers the note of the user's link and clears it.
constexpr const char* kTakeUsersLink =
    "(function () { var a = window.varnelUsersLink || ''; window.varnelUsersLink = ''; return a; })()";

QWebEngineScript UsersLinkScript() {
    QWebEngineScript script;
    script.setName(QStringLiteral("varnel-users-link"));
    script.setWorldId(CataloguePage::kLinkWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(QString::fromLatin1(kNoteUsersLinks));
    return script;
}

}  // namespace

CataloguePage::CataloguePage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
    connect(this, &QWebEnginePage::urlChanged, this, &CataloguePage::UrlChanged);
    connect(this, &QWebEnginePage::loadFinished, this, [this] { ownStep_ = false; });
    connect(this, &QWebEnginePage::newWindowRequested, this, &CataloguePage::NewWindow);
    // The engine's own popup rule besides: no window a script opens without the user.
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    scripts().insert(UsersLinkScript());
}

bool CataloguePage::ShownHere(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    for (const char* own : kSchemesShownHere)
        if (scheme == QLatin1String(own)) return true;
    return false;
}

void CataloguePage::OpenIfUsersLink(const QUrl& url) {
    const QPointer<CataloguePage> self(this);
    runJavaScript(QString::fromLatin1(kTakeUsersLink), kLinkWorld, [self, url](const QVariant& noted) {
        if (!self) return;
        const QString link = noted.toString();
        const bool users = !link.isEmpty() && QUrl(link) == url;
        if (users && self->openOutside_) {
            self->openOutside_(url);
        } else if (users) {
            QDesktopServices::openUrl(url);
        }
        emit self->outsideAddressAsked(url, users);
    });
}

void CataloguePage::NewWindow(QWebEngineNewWindowRequest& request) {
    // Not handled, the window is not made: the script's window.open answers null.
    const QUrl target = request.requestedUrl();
    if (target.isEmpty()) return;
    if (!ShownHere(target)) return OpenIfUsersLink(target);
    if (!request.isUserInitiated()) return;
    QTimer::singleShot(0, this, [this, target] { emit openHere(target); });
}

std::string CataloguePage::AddressOf(const QUrl& url) {
    // Decoded to bytes, not through a Unicode string: a folder name that is
    // not valid UTF-8 must come back as the very bytes the folder has.
    return QByteArray::fromPercentEncoding(url.toEncoded()).toStdString();
}

bool CataloguePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (!ShownHere(url)) {
        // Never here; only a link the user clicked can open it elsewhere, as the note tells.
        if (type == NavigationTypeLinkClicked) {
            OpenIfUsersLink(url);
        } else {
            QTimer::singleShot(0, this, [this, url] { emit outsideAddressAsked(url, false); });
        }
        return false;
    }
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
