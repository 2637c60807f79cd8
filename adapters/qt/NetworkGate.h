#pragma once
// The one way out to the network for the catalogue's web engine. The engine
// starts with the gate as its SOCKS5 proxy for every connection, the
// machine's own addresses included, and looks up no host name itself, so each
// connection it would open reaches the gate first, with the host name as the
// page named it, and no name a page makes up reaches a name server. The gate
// resolves the name of a connection it lets through itself. The gate opens a
// connection only to a host and port the page request guard (PageRequestGuard)
// has just let a request go to; a connection a page could open without a
// request the guard sees (WebRTC's TURN over TCP, among others) is refused
// there. The engine sends no UDP through a proxy: WebRTC's non-proxied UDP
// and WebTransport are switched off besides.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace varnel {

class NetworkGate {
public:
    // How long a request the guard let go opens the way to its host and port.
    static constexpr std::chrono::seconds kAllowedFor{30};

    // The gate of this process, listening on a loopback port from the first
    // call on, for as long as the process runs.
    static NetworkGate& Instance();

    // The loopback port the gate listens on; 0 when it could not listen (the
    // engine then reaches nothing: its proxy is a port nothing listens on).
    int Port() const { return port_; }

    // The guard let a request go to `host` (as the address names it) on
    // `port`: a connection to them may open for kAllowedFor.
    void Allow(const std::string& host, int port);
    // A connection to `host` on `port` may open now.
    bool Allowed(const std::string& host, int port);

    // The engine's switches for the gate, set before the engine starts: the
    // gate as the proxy of every connection, no name lookups, no UDP of
    // WebRTC, no WebTransport. Added to QTWEBENGINE_CHROMIUM_FLAGS (what is
    // there stays).
    static void RouteEngineThroughGate();

private:
    NetworkGate();
    void AcceptConnections();
    // One connection of the engine: the SOCKS5 greeting and request, the
    // check, then the bytes both ways until either side ends.
    void Serve(int client);

    int listener_ = -1;
    int port_ = 0;
    std::mutex lock_;
    // "host port" -> until when it may be reached.
    std::unordered_map<std::string, std::chrono::steady_clock::time_point> allowed_;
};

}  // namespace varnel
