#pragma once
// The web profile's request interceptor: every request of the catalogue's
// pages (pages, frames, pictures, scripts, XHR and fetch, sockets, the wait
// indicators, the PDF viewer) passes the pages' access rule (app/PageAccess,
// handed over by the composition) before it starts; what the rule refuses
// never leaves the browser. Navigations the rule lets on still go to the
// dispatcher as before. A request to the network that goes opens the network
// gate (NetworkGate) to its host and port for a moment; no connection opens
// otherwise.
#include <QWebEngineUrlRequestInterceptor>

#include "ports/PageRequest.h"

namespace varnel {

class PageRequestGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    PageRequestGuard(PageRule rule, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), rule_(std::move(rule)) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    // The request as the rule reads it.
    static PageRequest RequestOf(const QWebEngineUrlRequestInfo& info);

private:
    PageRule rule_;
};

}  // namespace varnel
