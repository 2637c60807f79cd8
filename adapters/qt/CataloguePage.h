#pragma once
// The page of the catalogue's browser: it hands every navigation (main frame,
// frames, Back) to the main window's dispatcher before it starts, and turns
// links that would open a window of their own into navigations of this page.
//
// A page of the catalogue goes to the network only where the user asked: a
// navigation to a web address (main frame or frame) or a new window leaves a
// catalogue page only within a few seconds of the user's click or key in the
// browser (and a new window only when the engine, too, counts it the user's);
// whatever a page's script starts by itself is refused. A web page the user
// went to goes its own way, as any browser lets it.
//
// The only work done inside the browser's call is the dispatcher's pass;
// everything the pass asks for runs after the call has returned (QtBrowser).
#include <QElapsedTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace varnel {

class CataloguePage : public QWebEnginePage {
    Q_OBJECT
public:
    // Decides a navigation: the decoded address, whether it is the main
    // frame's, its type; answers whether the browser may go there.
    using Decide = std::function<bool(const std::string& address, bool mainFrame, NavigationType type)>;
    // Something held for the length of a pass (message boxes wait meanwhile).
    using Hold = std::function<std::shared_ptr<void>()>;

    CataloguePage(QWebEngineProfile* profile, QObject* parent);

    void SetDecider(Decide decide) { decide_ = std::move(decide); }
    void SetHold(Hold hold) { hold_ = std::move(hold); }

    // True while the dispatcher decides a navigation.
    bool InPass() const { return inPass_ > 0; }

    // The program itself is about to step through the history (its Back):
    // the history navigations that follow, until the page has loaded, are
    // its own. Any other history step (a key, a mouse button, a menu) is
    // refused and reported as historyStepAsked.
    void ExpectHistoryStep() { ownStep_ = true; }

    // The address as the dispatcher reads it: the whole URL, path, query and
    // fragment, with every escape decoded to its byte ("%20" is a blank;
    // bytes that are not UTF-8 stay as they are).
    static std::string AddressOf(const QUrl& url);

    // How long a click or key of the user in the browser counts for what
    // follows it: as long as the engine's own user activation.
    static constexpr std::chrono::seconds kUserActionLasts{5};

signals:
    // A link asked for a window of its own: the address to open here.
    void openHere(const QUrl& url);
    // The main frame jumped inside its page (no navigation was asked about).
    void inPageJump(const QUrl& url);
    // The user asked for a step Back (or Forward) through the browser's own
    // history; the step was refused. Emitted after the browser's call.
    void historyStepAsked(bool back);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    // No window of its own: a link that asks for one comes as newWindowRequested.
    QWebEnginePage* createWindow(WebWindowType type) override;
    // Notes the user's clicks and keys in the browser.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UrlChanged(const QUrl& url);
    // A link or script asked for a new window: the user's own opens its address here.
    void NewWindow(QWebEngineNewWindowRequest& request);
    // The user clicked or typed in the browser within kUserActionLasts.
    bool UserJustActed() const;
    // The navigation goes to another machine without the user having asked for it: a page
    // of the catalogue started it by itself.
    bool StartedByPage(const QUrl& url, NavigationType type);
    // Tells of a refused step to the history entry `asked` once the browser
    // has dropped it.
    void AfterRefusedStep(int asked, int tries);

    Decide decide_;
    Hold hold_;
    int inPass_ = 0;
    bool ownStep_ = false;
    // The main frame's address last reported: a jump inside the page changes only its fragment.
    QUrl shown_;
    // Since the user's last click or key in the browser (invalid: none yet).
    QElapsedTimer sinceUserAction_;
    // A web page the user asked for is on its way: the web server's redirects follow it.
    bool webPageComing_ = false;
};

}  // namespace varnel
