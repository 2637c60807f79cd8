#pragma once
// The Browser port over a Qt WebEngine view.
//
// Requests and deferred steps go into one queue, which runs once control is
// back in the event loop, in order; a step that opens a modal window (a
// question, the pick list) holds the queue until it returns. A requested
// navigation reaches the dispatcher through the page's navigation call, as a
// pass of its own.
#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>

#include "ports/Browser.h"

class QWebEngineView;
class QPrinter;

namespace varnel {

class CataloguePage;

class QtBrowser : public QObject, public Browser {
    Q_OBJECT
public:
    QtBrowser(QWebEngineView* view, CataloguePage* page, QObject* parent = nullptr);
    ~QtBrowser() override;

    void Navigate(const std::string& url) override;
    void GoBack(int steps = 1) override;
    void Later(std::function<void()> step) override;
    void Stop() override;
    bool CanGoBack(int steps = 1) const override;
    std::string LocationURL() const override;
    std::string HistoryURL(int offset) const override;
    void Print() override;

    // True while queued work is waiting or running.
    bool Busy() const { return scheduled_ || running_; }

signals:
    // The print command has finished (ok: the page went to the printer).
    void printed(bool ok);

private:
    void Enqueue(std::function<void()> step);
    void Run();

    QPointer<QWebEngineView> view_;
    CataloguePage* page_;
    std::deque<std::function<void()>> queue_;
    bool scheduled_ = false;
    bool running_ = false;
    QPrinter* printer_ = nullptr;
};

}  // namespace varnel
