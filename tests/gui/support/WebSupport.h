#pragma once
// Helpers of the real-window tests that work the catalogue's browser as a user does: wait for a
// page, run a script in it to find where an element stands, click there with the mouse, type
// into the focused field, and answer the message boxes that come up.
#include <QApplication>
#include <QMessageBox>
#include <deque>
#include <memory>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <string>
#include <utility>
#include <vector>

#include "tests/gui/support/GuiSupport.h"

namespace varnel {

// True once `holds` answers true, within `ms` milliseconds of the event loop.
template <typename F>
bool Until(F&& holds, int ms = kPatienceMs) {
    return WaitUntil(std::forward<F>(holds), ms);
}

// A page of the demo data folder's www folder, as the browser addresses it.
inline QUrl DataPage(const std::string& name) {
    return QUrl::fromLocalFile(QString::fromStdString(std::string(VARNEL_DEMO_DATA_DIR) + "/www/" + name));
}

// A text as a script's string literal.
inline QString Quoted(QString text) {
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// The result of a script run in the page's main frame; an empty one when the page has not
// answered within 15 seconds (a page navigating away may never answer: callers that poll ask
// again). An answer that comes later finds nothing of the call left to write to.
inline QVariant Js(QWebEngineView* view, const QString& script) {
    struct Answer {
        QVariant result;
        bool done = false;
    };
    const auto answer = std::make_shared<Answer>();
    view->page()->runJavaScript(script, [answer](const QVariant& v) {
        answer->result = v;
        answer->done = true;
    });
    Until([&] { return answer->done; }, 15000);
    return answer->result;
}

// The address of the main frame's own document once it has loaded ("" while it loads): what the
// user sees, which the engine's report of a finished load does not always announce (after a
// refused link answered with another page it sometimes never comes), and which the browser's
// address, already the new page's while the old one still shows, does not tell.
inline QUrl LoadedDocument(QWebEngineView* view) {
    return QUrl(Js(view, QStringLiteral("document.readyState == 'complete' ? location.href : ''")).toString());
}

// Waits until the main frame shows `url` and has loaded it.
inline bool ShowsPage(QWebEngineView* view, const QUrl& url, int ms = kPatienceMs) {
    return Until([&] { return view->url() == url && LoadedDocument(view) == url; }, ms);
}

// True once the document `doc` ("document", "frames[0].document") has finished loading.
inline bool DocumentLoaded(QWebEngineView* view, const QString& doc) {
    return Until([&] { return Js(view, doc + QStringLiteral(".readyState")).toString() == "complete"; });
}

// True when every picture of the document `doc` ("document", "frames[0].document") has loaded.
inline bool PicturesLoaded(QWebEngineView* view, const QString& doc = QStringLiteral("document")) {
    return Until([&] {
        return Js(view, QStringLiteral("Array.from(%1.images).every(function(i){return i.complete && "
                                       "i.naturalWidth > 0;})")
                            .arg(doc))
            .toBool();
    });
}

// Waits until the main frame shows `url`, loaded whole with its pictures and those of its frames.
inline bool ShowsWholePage(QWebEngineView* view, const QUrl& url) {
    const QString loaded = QStringLiteral(
        "(function(){function ok(d){return d.readyState=='complete'&&Array.from(d.images).every(function(i){"
        "return i.complete&&i.naturalWidth>0;});}if(!ok(document))return '';"
        "for(var i=0;i<frames.length;i++){try{if(!ok(frames[i].document))return '';}catch(e){return '';}}"
        "return location.href;})()");
    return Until([&] { return view->url() == url && QUrl(Js(view, loaded).toString()) == url; });
}

// The widget that takes the browser's mouse and keys.
inline QWidget* Input(QWebEngineView* view) { return view->focusProxy() ? view->focusProxy() : view; }

// The centre of the element `selector` selects in the document `doc` (scrolled into view; of its
// first piece that has a size, for a link that wraps or begins with a blank), in the browser's
// coordinates; `frame` names the frame element of the main document that holds the document
// ("" for the main document). With `reached`, also whether a click there reaches the element:
// the element under that spot in its document is it or lies inside it. (-1, -1) when there is
// none.
inline QPoint Centre(QWebEngineView* view, const QString& doc, const QString& selector,
                     const QString& frame = QString(), bool* reached = nullptr) {
    const QString frameElement =
        frame.isEmpty() ? QStringLiteral("null") : QStringLiteral("document.querySelector(%1)").arg(frame);
    const QVariantList xy = Js(view, QStringLiteral(
        "(function(){var d=%1;var e=d.querySelector(%2);var f=%3;if(!e)return [];"
        "e.scrollIntoView({block:'center'});var r=Array.from(e.getClientRects()).find(function(c){"
        "return c.width>0&&c.height>0;})||e.getBoundingClientRect();"
        "var x=r.left+r.width/2,y=r.top+r.height/2;var o=f?f.getBoundingClientRect():{left:0,top:0};"
        "var hit=d.elementFromPoint(x,y);"
        "var reached=r.width>0&&r.height>0&&!!hit&&(hit===e||e.contains(hit));"
        "return [o.left+x,o.top+y,reached];})()")
                                       .arg(doc, selector, frameElement))
                                .toList();
    if (xy.size() != 3) return {-1, -1};
    if (reached) *reached = xy[2].toBool();
    return {qRound(xy[0].toDouble()), qRound(xy[1].toDouble())};
}

// Where a click reaches the element `selector` selects (as Centre) once the page's layout has
// settled: the same spot in two measurements 100 ms apart, with the element under it. A spot
// measured while pictures, frames or fonts still move the layout sends the click elsewhere.
// (-1, -1) when no such spot comes within `ms`.
inline QPoint SettledCentre(QWebEngineView* view, const QString& doc, const QString& selector,
                            const QString& frame = QString(), int ms = kPatienceMs) {
    QPoint at(-1, -1);
    const bool settled = Until(
        [&] {
            bool reached = false;
            const QPoint before = Centre(view, doc, selector, frame);
            QTest::qWait(100);
            at = Centre(view, doc, selector, frame, &reached);
            return at.x() >= 0 && at == before && reached;
        },
        ms);
    return settled ? at : QPoint(-1, -1);
}

// A click of the left mouse button at a point of the browser.
inline void ClickAt(QWebEngineView* view, const QPoint& at) {
    QTest::mouseMove(Input(view), at);
    QTest::qWait(30);
    QTest::mouseClick(Input(view), Qt::LeftButton, Qt::NoModifier, at);
}

// The mouse moved over a point of the browser.
inline void HoverAt(QWebEngineView* view, const QPoint& at) {
    QTest::mouseMove(Input(view), at);
    QMouseEvent move(QEvent::MouseMove, at, Input(view)->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Input(view), &move);
}

// Keys typed into the field that has the focus, then Return.
inline void TypeAndEnter(QWebEngineView* view, const QString& text) {
    QTest::keyClicks(Input(view), text);
    QTest::qWait(50);
    QTest::keyClick(Input(view), Qt::Key_Return);
}

// Answers the message boxes that come up while it lives: each is recorded, pictured (a
// screenshot under `shotPrefix` + its number) and answered with the next of the scripted
// `answers`, or with `otherwise` once they are used up; a box without that button gets OK,
// and one without OK is closed.
class MessageBoxes {
public:
    struct Seen {
        std::string title, text;
        QMessageBox::Icon icon;
    };

    explicit MessageBoxes(QString shotPrefix, std::deque<QMessageBox::StandardButton> answers = {},
                          QMessageBox::StandardButton otherwise = QMessageBox::Ok)
        : prefix_(std::move(shotPrefix)), answers_(std::move(answers)), otherwise_(otherwise) {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start();
    }

    const std::vector<Seen>& seen() const { return seen_; }
    // The texts of the boxes seen, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Seen& s : seen_) out.push_back(s.text);
        return out;
    }

private:
    void Answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->property("answered").toBool()) return;
        box->setProperty("answered", true);
        seen_.push_back({box->windowTitle().toStdString(), box->text().toStdString(), box->icon()});
        QTest::qWait(100);
        SaveScreenshot(box, prefix_ + QString::number(seen_.size()));
        QMessageBox::StandardButton answer = otherwise_;
        if (!answers_.empty()) {
            answer = answers_.front();
            answers_.pop_front();
        }
        QAbstractButton* button = box->button(answer);
        if (!button) button = box->button(QMessageBox::Ok);
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            box->reject();
    }

    QString prefix_;
    std::deque<QMessageBox::StandardButton> answers_;
    QMessageBox::StandardButton otherwise_;
    QTimer timer_;
    std::vector<Seen> seen_;
};

}  // namespace varnel
