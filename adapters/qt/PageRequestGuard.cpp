#include "adapters/qt/PageRequestGuard.h"

#include <QUrl>

namespace varnel {

PageRequest PageRequestGuard::RequestOf(const QWebEngineUrlRequestInfo& info) {
    const QUrl url = info.requestUrl();
    PageRequest request;
    request.scheme = url.scheme().toLower().toStdString();
    // A file address naming another machine reads nothing here.
    const QString host = url.host();
    if (request.scheme == "file" && (host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0))
        request.path = url.path(QUrl::FullyDecoded).toStdString();
    const auto type = info.resourceType();
    request.navigation = type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame ||
                         type == QWebEngineUrlRequestInfo::ResourceTypeSubFrame;
    request.requester = info.initiator().scheme().toLower().toStdString();
    return request;
}

void PageRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (!rule_ || !rule_(RequestOf(info))) info.block(true);
}

}  // namespace varnel
