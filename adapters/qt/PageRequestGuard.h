#pragma once
// The web profile's request interceptor: every request of the catalogue's
// pages (pages, frames, pictures, scripts, XHR and fetch, sockets, the wait
// indicators, the PDF viewer) passes the pages' access rule (app/PageAccess)
// before it starts; what the rule refuses never leaves the browser.
// Navigations the rule lets on still go to the dispatcher as before. A
// request to the network that goes opens the network gate (NetworkGate) to
// its host and port for a moment; no connection opens otherwise.
#include <QWebEngineUrlRequestInterceptor>

#include "app/PageAccess.h"

namespace varnel {

class PageRequestGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    // The folders come from `paths` at every request, as the settings hold them then.
    PageRequestGuard(const Paths& paths, QObject* parent) : QWebEngineUrlRequestInterceptor(parent), paths_(paths) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    // The request as the rule reads it.
    static PageRequest RequestOf(const QWebEngineUrlRequestInfo& info);

private:
    const Paths& paths_;
};

}  // namespace varnel
