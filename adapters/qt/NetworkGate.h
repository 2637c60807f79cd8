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
//
// The gate serves only this program's engine, whose network service runs in
// the program's own process: a connection from any other process (of this
// user or another) is closed before a word is read. A relayed connection ends
// when the way to its host and port has closed (no request went there for
// kAllowedFor), and at most kMostConnections are served at once, each on a
// thread of its own; one more is closed at once.
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace varnel {

class NetworkGate {
public:
    // How long a request the guard let go opens the way to its host and port.
    static constexpr std::chrono::seconds kAllowedFor{30};
    // How many connections the gate serves at once.
    static constexpr int kMostConnections = 32;

    // The gate of this process, listening on a loopback port from the first
    // call on, for as long as the process runs.
    static NetworkGate& Instance();

    // The loopback port the gate listens on; 0 when it could not listen (the
    // engine then reaches nothing: its proxy is a port nothing listens on).
    int Port() const { return port_; }

    // The guard let a request go to `host` (as the address names it) on
    // `port`: a connection to them may open, and connections to them go on,
    // for `lasts` from now (kAllowedFor, or less: none from now on).
    void Allow(const std::string& host, int port, std::chrono::milliseconds lasts = kAllowedFor);
    // A connection to `host` on `port` may open now.
    bool Allowed(const std::string& host, int port);

    // How many connections are served now, and the most served at once so far.
    int Serving() const { return serving_; }
    int MostServedAtOnce() const { return mostAtOnce_; }

    // True when the connection `socket` that the gate accepted comes from a socket of this
    // process of this user (looked up in the kernel's table of TCP connections).
    bool FromThisProcess(int socket) const;

    // The engine's switches for the gate, set before the engine starts: the
    // gate as the proxy of every connection, no name lookups, no UDP of
    // WebRTC, no WebTransport. Added to QTWEBENGINE_CHROMIUM_FLAGS (what is
    // there stays).
    static void RouteEngineThroughGate();

private:
    NetworkGate();
    void AcceptConnections();
    // One connection of the engine: the SOCKS5 greeting and request, the
    // check, then the bytes both ways until both sides end or the way closes.
    void Serve(int client);
    // Carries the bytes between the engine's connection and the host's until both have
    // ended, or until the way to the host (`key`) has closed.
    void Relay(int client, int server, const std::string& key);
    // Until when the way `key` ("host port") is open (the past when it is not).
    std::chrono::steady_clock::time_point OpenUntil(const std::string& key);

    int listener_ = -1;
    int port_ = 0;
    std::mutex lock_;
    // "host port" -> until when it may be reached.
    std::unordered_map<std::string, std::chrono::steady_clock::time_point> allowed_;
    std::atomic<int> serving_{0};
    std::atomic<int> mostAtOnce_{0};
};

}  // namespace varnel
