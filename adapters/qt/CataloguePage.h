#pragma once
// The page of the catalogue's browser: it hands every navigation (main frame,
// frames, Back) to the main window's dispatcher before it starts, and turns
// links that would open a window of their own into navigations of this page.
//
// An address this browser does not show itself (a web site, mail, any other
// program's address) never loads here, and only the user's own link reaches
// it: a click or Enter of the user's on a link (<a href>, <area href>) whose
// address is the one asked for opens it in the desktop's program for it (the
// web browser, the mail program). Anything else that asks for such an address
// goes nowhere: a page's script after the user's click on text or key, a
// script's click on a link, a form, a frame, a window a script opens.
//
// The user's link is noted by a script of a world of its own (kLinkWorld) in
// every frame of the page, which the page's own scripts can neither see nor
// reach: it hears only the engine's trusted events (a script's click, key or
// event is never trusted) and notes the address of the link the user clicked,
// as it was at the click; any other click or key of the user's clears the
// note. The browser's call is refused at once; the note is read after it
// (taken, so one click opens one address) and compared with the address.
//
// The only work done inside the browser's call is the dispatcher's pass;
// everything the pass asks for runs after the call has returned (QtBrowser).
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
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

    // Opens an address in the desktop's program for it.
    using OpenOutside = std::function<void(const QUrl& url)>;

    void SetDecider(Decide decide) { decide_ = std::move(decide); }
    // How the user's own link to an address of another program opens (QDesktopServices::openUrl
    // unless set; the tests record it instead).
    void SetOpenOutside(OpenOutside open) { openOutside_ = std::move(open); }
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

    // True for the addresses this browser shows itself: the folders' files
    // and the engine's own pages (about:blank, data:, the PDF viewer's).
    static bool ShownHere(const QUrl& url);

    // The world of the script that notes the user's links.
    static constexpr int kLinkWorld = QWebEngineScript::UserWorld + 1;

signals:
    // A link asked for a window of its own: the address to open here.
    void openHere(const QUrl& url);
    // The main frame jumped inside its page (no navigation was asked about).
    void inPageJump(const QUrl& url);
    // The user asked for a step Back (or Forward) through the browser's own
    // history; the step was refused. Emitted after the browser's call.
    void historyStepAsked(bool back);
    // An address this browser does not show was asked for, not by the user's
    // own link, and went nowhere; or it was, and went to the desktop's
    // program for it (`opened`). Emitted after the browser's call.
    void outsideAddressAsked(const QUrl& url, bool opened);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    // No window of its own: a link that asks for one comes as newWindowRequested.
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    void UrlChanged(const QUrl& url);
    // A link or script asked for a new window: the user's own opens its address here.
    void NewWindow(QWebEngineNewWindowRequest& request);
    // Opens `url` in the desktop's program for it when the note says the user's own link asked
    // for it; after the browser's call.
    void OpenIfUsersLink(const QUrl& url);
    // Tells of a refused step to the history entry `asked` once the browser
    // has dropped it.
    void AfterRefusedStep(int asked, int tries);

    Decide decide_;
    Hold hold_;
    OpenOutside openOutside_;
    int inPass_ = 0;
    bool ownStep_ = false;
    // The main frame's address last reported: a jump inside the page changes only its fragment.
    QUrl shown_;
};

}  // namespace varnel
