/*
 * Turns each request of the engine into a PageRequest for the rule and blocks it when no rule is
 * set or the rule refuses it; a request let go to a network scheme also opens the network gate's
 * way to its host and port.
 */
#include "adapters/qt/PageRequestGuard.h"

#include <QUrl>

#include "adapters/qt/NetworkGate.h"

namespace varnel {

PageRequest PageRequestGuard::RequestOf(const QWebEngineUrlRequestInfo& info) {
    const QUrl url = info.requestUrl();
    PageRequest request;
    request.scheme = url.scheme().toLower().toStdString();
    // A file address naming another machine reads nothing here.
    const QString host = url.host();
    // Only a file address with no host or with localhost gets a path.
    if (request.scheme == "file" && (host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0))
        request.path = url.path(QUrl::FullyDecoded).toStdString();
    const auto type = info.resourceType();
    request.navigation = type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame ||
                         type == QWebEngineUrlRequestInfo::ResourceTypeSubFrame;
    request.requester = info.initiator().scheme().toLower().toStdString();
    return request;
}

void PageRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const PageRequest request = RequestOf(info);
    if (!rule_ || !rule_(request)) {
        info.block(true);
        return;
    }
    // The network gate opens a connection only where a request went a moment before.
    if (IsNetworkScheme(request.scheme)) {
        const QUrl url = info.requestUrl();
        const bool secure = request.scheme == "https" || request.scheme == "wss";
        NetworkGate::Instance().Allow(url.host(QUrl::FullyEncoded).toStdString(), url.port(secure ? 443 : 80));
    }
}

}  // namespace varnel
