/*
 * Drives a Qt WebEngine page through one queue: Navigate, GoBack and Later add steps, Enqueue arms
 * a single zero-delay timer, and Run drains the steps in order from the event loop. Steps check
 * view_, which goes null once the view is destroyed. Print keeps a heap printer from the dialog
 * until printFinished arrives.
 */
#include "adapters/qt/QtBrowser.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include "adapters/qt/CataloguePage.h"

namespace varnel {

QtBrowser::QtBrowser(QWebEngineView* view, CataloguePage* page, QObject* parent)
    : QObject(parent), view_(view), page_(page) {
    connect(page_, &CataloguePage::openHere, this, [this](const QUrl& url) {
        // The address as encoded: decoding it through a Unicode string would
        // change the bytes of a folder name that is not valid UTF-8.
        Navigate(url.toEncoded().toStdString());
    });
}

QtBrowser::~QtBrowser() { delete printer_; }

void QtBrowser::Navigate(const std::string& url) {
    const QUrl target(QString::fromStdString(url));
    Enqueue([this, target] {
        if (view_) page_->load(target);
    });
}

void QtBrowser::GoBack(int steps) {
    Enqueue([this, steps] {
        if (!view_ || steps < 1) return;
        QWebEngineHistory* h = page_->history();
        // For example, at index 3 with steps 2 the target is item 1; with steps 4 it is -1 and
        // nothing happens.
        const int target = h->currentItemIndex() - steps;
        if (target < 0) return;
        page_->ExpectHistoryStep();
        h->goToItem(h->itemAt(target));
    });
}

void QtBrowser::Later(std::function<void()> step) { Enqueue(std::move(step)); }

void QtBrowser::Stop() { page_->triggerAction(QWebEnginePage::Stop); }

bool QtBrowser::CanGoBack(int steps) const { return page_->history()->currentItemIndex() - steps >= 0; }

std::string QtBrowser::LocationURL() const {
    const QUrl url = page_->url();
    return url.isEmpty() ? std::string() : CataloguePage::AddressOf(url);
}

std::string QtBrowser::HistoryURL(int offset) const {
    QWebEngineHistory* h = page_->history();
    const int i = h->currentItemIndex() + offset;
    if (i < 0 || i >= h->count()) return {};
    return CataloguePage::AddressOf(h->itemAt(i).url());
}

void QtBrowser::Print() {
    if (!view_ || printer_) return;  // one print at a time
    printer_ = new QPrinter(QPrinter::HighResolution);
    printer_->setResolution(300);
    QPrintDialog dialog(printer_, view_->window());
    if (dialog.exec() != QDialog::Accepted) {
        delete printer_;
        printer_ = nullptr;
        return;
    }
    // The printer must live until the page has been printed.
    connect(view_, &QWebEngineView::printFinished, this, [this](bool ok) {
        disconnect(view_, &QWebEngineView::printFinished, this, nullptr);
        delete printer_;
        printer_ = nullptr;
        emit printed(ok);
    });
    view_->print(printer_);
}

void QtBrowser::Enqueue(std::function<void()> step) {
    queue_.push_back(std::move(step));
    // While Run is draining, a new step is only appended and the same loop picks it up, so at most
    // one timer is pending.
    if (scheduled_ || running_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, &QtBrowser::Run);
}

void QtBrowser::Run() {
    scheduled_ = false;
    // Guards against re-entry; steps added meanwhile are run by the outer loop.
    if (running_) return;
    running_ = true;
    while (!queue_.empty()) {
        // The step is taken off the queue before it runs, so a step that enqueues more steps
        // cannot disturb the front of the queue.
        std::function<void()> step = std::move(queue_.front());
        queue_.pop_front();
        step();
    }
    running_ = false;
}

}  // namespace varnel
