#include "adapters/qt/NetworkGate.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>
#include <tuple>

namespace varnel {

namespace {

using Steady = std::chrono::steady_clock;

// How long the engine has to say where it wants to go, and the gate to get there.
constexpr int kHandshakeMs = 10000;
constexpr int kConnectMs = 15000;

// SOCKS5's words (RFC 1928).
constexpr unsigned char kVersion = 5;
constexpr unsigned char kNoAuthentication = 0;
constexpr unsigned char kNoAcceptableMethod = 0xFF;
constexpr unsigned char kConnect = 1;
constexpr unsigned char kIPv4 = 1, kDomainName = 3, kIPv6 = 4;
enum Reply : unsigned char {
    kSucceeded = 0,
    kGeneralFailure = 1,
    kNotAllowed = 2,
    kHostUnreachable = 4,
    kConnectionRefused = 5,
    kCommandNotSupported = 7,
    kAddressNotSupported = 8,
};

// A socket, closed when it goes.
class Socket {
public:
    explicit Socket(int fd = -1) : fd_(fd) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads exactly `n` bytes within the deadline.
bool ReadExactly(int fd, void* into, std::size_t n, Steady::time_point deadline) {
    auto* at = static_cast<unsigned char*>(into);
    while (n > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
        if (left <= 0) return false;
        pollfd in{fd, POLLIN, 0};
        const int ready = ::poll(&in, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t got = ::recv(fd, at, n, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteAll(int fd, const void* from, std::size_t n) {
    const auto* at = static_cast<const unsigned char*>(from);
    while (n > 0) {
        const ssize_t sent = ::send(fd, at, n, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        at += sent;
        n -= static_cast<std::size_t>(sent);
    }
    return true;
}

void Answer(int fd, Reply reply) {
    const unsigned char answer[] = {kVersion, reply, 0, kIPv4, 0, 0, 0, 0, 0, 0};
    WriteAll(fd, answer, sizeof answer);
}

// The host as the allowed list keeps it: lower case, an IPv6 address without brackets.
std::string HostKey(std::string host, int port) {
    if (host.size() > 1 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return host + " " + std::to_string(port);
}

// A connection to one of the host's addresses within kConnectMs, or -1 with the reply that
// tells why not.
int ConnectTo(const std::string& host, int port, Reply& why) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
        why = kHostUnreachable;
        return -1;
    }
    why = kConnectionRefused;
    int connected = -1;
    for (addrinfo* a = found; a && connected < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) continue;
        bool ok = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        if (!ok && errno == EINPROGRESS) {
            pollfd out{fd, POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            ok = ::poll(&out, 1, kConnectMs) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 &&
                 error == 0;
        }
        if (ok) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            connected = fd;
        } else {
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    return connected;
}

// What the kernel's table of TCP connections (/proc/net/tcp, /proc/net/tcp6) says of one
// connection: its owner and its socket's inode.
struct TcpEntry {
    unsigned long uid = 0;
    unsigned long inode = 0;
};

// An IPv4 address and port as the table writes them: the address's four bytes as one hex
// number in this machine's order, in its IPv4 form ("0100007F:1F90") or mapped to IPv6.
std::pair<std::string, std::string> TableForms(const sockaddr_in& a) {
    char v4[32], v6[64];
    std::snprintf(v4, sizeof v4, "%08X:%04X", static_cast<unsigned>(a.sin_addr.s_addr), ntohs(a.sin_port));
    std::snprintf(v6, sizeof v6, "0000000000000000FFFF0000%08X:%04X", static_cast<unsigned>(a.sin_addr.s_addr),
                  ntohs(a.sin_port));
    return {v4, v6};
}

// The entry of the connection from `from` to `to`, or none.
std::optional<TcpEntry> FindTcpEntry(const sockaddr_in& from, const sockaddr_in& to) {
    const auto [from4, from6] = TableForms(from);
    const auto [to4, to6] = TableForms(to);
    for (const auto& [table, local, remote] : {std::tuple{"/proc/net/tcp", from4, to4}, std::tuple{"/proc/net/tcp6", from6, to6}}) {
        std::ifstream lines(table);
        std::string line;
        std::getline(lines, line);  // the heading
        while (std::getline(lines, line)) {
            // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode
            std::istringstream fields(line);
            std::string slot, at, peer, state, queues, timer, retransmits;
            TcpEntry entry;
            int timeout = 0;
            if (!(fields >> slot >> at >> peer >> state >> queues >> timer >> retransmits >> entry.uid >> timeout >>
                  entry.inode))
                continue;
            if (at == local && peer == remote) return entry;
        }
    }
    return std::nullopt;
}

// True when one of this process's open descriptors is the socket of that inode.
bool OwnSocket(unsigned long inode) {
    const std::string wanted = "socket:[" + std::to_string(inode) + "]";
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds) return false;
    bool found = false;
    while (const dirent* e = ::readdir(fds)) {
        char target[64] = {};
        const std::string link = std::string("/proc/self/fd/") + e->d_name;
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0 && wanted == std::string_view(target, static_cast<std::size_t>(n))) {
            found = true;
            break;
        }
    }
    ::closedir(fds);
    return found;
}

}  // namespace

NetworkGate& NetworkGate::Instance() {
    // Never destroyed: its threads serve the engine until the process ends.
    static NetworkGate* gate = new NetworkGate();
    return *gate;
}

NetworkGate::NetworkGate() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (fd >= 0) ::close(fd);
        return;
    }
    listener_ = fd;
    port_ = ntohs(address.sin_port);
    std::thread([this] { AcceptConnections(); }).detach();
}

void NetworkGate::AcceptConnections() {
    for (;;) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno != EINTR && errno != ECONNABORTED) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // Another process's connection, or one more than the gate serves, is closed unread.
        if (!FromThisProcess(client) || serving_ >= kMostConnections) {
            ::close(client);
            continue;
        }
        const int now = ++serving_;
        for (int most = mostAtOnce_; now > most && !mostAtOnce_.compare_exchange_weak(most, now);) {
        }
        std::thread([this, client] {
            Serve(client);
            --serving_;
        }).detach();
    }
}

bool NetworkGate::FromThisProcess(int socket) const {
    sockaddr_in peer{}, own{};
    socklen_t peerSize = sizeof peer, ownSize = sizeof own;
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0 || peer.sin_family != AF_INET ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&own), &ownSize) != 0)
        return false;
    // The connecting end: from the peer's address to the gate's.
    const std::optional<TcpEntry> entry = FindTcpEntry(peer, own);
    return entry && entry->uid == ::getuid() && entry->inode != 0 && OwnSocket(entry->inode);
}

void NetworkGate::Allow(const std::string& host, int port, std::chrono::milliseconds lasts) {
    const std::string key = HostKey(host, port);
    const Steady::time_point now = Steady::now();
    std::lock_guard<std::mutex> hold(lock_);
    for (auto it = allowed_.begin(); it != allowed_.end();) it = it->second <= now ? allowed_.erase(it) : std::next(it);
    allowed_[key] = now + lasts;
}

bool NetworkGate::Allowed(const std::string& host, int port) { return OpenUntil(HostKey(host, port)) > Steady::now(); }

Steady::time_point NetworkGate::OpenUntil(const std::string& key) {
    std::lock_guard<std::mutex> hold(lock_);
    const auto it = allowed_.find(key);
    return it == allowed_.end() ? Steady::time_point() : it->second;
}

void NetworkGate::Relay(int a, int b, const std::string& key) {
    // How long the relay waits (for bytes, or for room to write them) before it looks again
    // whether the way is still open.
    constexpr std::chrono::milliseconds kLook{1000};
    const timeval look{0, static_cast<suseconds_t>(std::chrono::microseconds(kLook).count())};
    for (const int fd : {a, b}) ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &look, sizeof look);
    const auto open = [&] { return OpenUntil(key) > Steady::now(); };
    // Writes all of it while the way is open.
    const auto pass = [&](int to, const char* at, std::size_t n) {
        while (n > 0) {
            const ssize_t sent = ::send(to, at, n, MSG_NOSIGNAL);
            if (sent > 0) {
                at += sent;
                n -= static_cast<std::size_t>(sent);
            } else if (sent < 0 && errno == EINTR) {
                continue;
            } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && open()) {
                continue;
            } else {
                return false;
            }
        }
        return true;
    };
    char buffer[16384];
    bool aOpen = true, bOpen = true;
    while (aOpen || bOpen) {
        const Steady::time_point now = Steady::now(), until = OpenUntil(key);
        if (until <= now) return;
        const auto wait = std::min(std::chrono::ceil<std::chrono::milliseconds>(until - now), kLook);
        // A side that has ended is left out (a negative descriptor is not polled).
        pollfd fds[2] = {{aOpen ? a : -1, POLLIN, 0}, {bOpen ? b : -1, POLLIN, 0}};
        const int ready = ::poll(fds, 2, static_cast<int>(wait.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return;
        for (int side = 0; side < 2 && ready > 0; ++side) {
            if (!(fds[side].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const int from = side == 0 ? a : b, to = side == 0 ? b : a;
            const ssize_t got = ::recv(from, buffer, sizeof buffer, 0);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return;
            if (got == 0) {
                // That side has said all it will: the other hears the end.
                ::shutdown(to, SHUT_WR);
                (side == 0 ? aOpen : bOpen) = false;
            } else if (!pass(to, buffer, static_cast<std::size_t>(got))) {
                return;
            }
        }
    }
}

void NetworkGate::Serve(int fd) {
    const Socket client(fd);
    const Steady::time_point deadline = Steady::now() + std::chrono::milliseconds(kHandshakeMs);
    // The greeting: the version and the ways to log in the engine knows; the gate asks none.
    unsigned char head[2];
    if (!ReadExactly(fd, head, 2, deadline) || head[0] != kVersion) return;
    unsigned char methods[255];
    if (!ReadExactly(fd, methods, head[1], deadline)) return;
    const bool plain = std::find(methods, methods + head[1], kNoAuthentication) != methods + head[1];
    const unsigned char choice[] = {kVersion, plain ? kNoAuthentication : kNoAcceptableMethod};
    if (!WriteAll(fd, choice, sizeof choice) || !plain) return;

    // The request: where to.
    unsigned char request[4];
    if (!ReadExactly(fd, request, 4, deadline) || request[0] != kVersion) return;
    std::string host;
    if (request[3] == kIPv4 || request[3] == kIPv6) {
        unsigned char raw[16];
        const bool v4 = request[3] == kIPv4;
        if (!ReadExactly(fd, raw, v4 ? 4 : 16, deadline)) return;
        char text[INET6_ADDRSTRLEN] = {};
        ::inet_ntop(v4 ? AF_INET : AF_INET6, raw, text, sizeof text);
        host = text;
    } else if (request[3] == kDomainName) {
        unsigned char length = 0;
        if (!ReadExactly(fd, &length, 1, deadline)) return;
        host.resize(length);
        if (!ReadExactly(fd, host.data(), length, deadline)) return;
    } else {
        return Answer(fd, kAddressNotSupported);
    }
    unsigned char portBytes[2];
    if (!ReadExactly(fd, portBytes, 2, deadline)) return;
    const int port = portBytes[0] << 8 | portBytes[1];
    if (request[1] != kConnect) return Answer(fd, kCommandNotSupported);
    if (host.empty() || host.find('\0') != std::string::npos || !Allowed(host, port)) return Answer(fd, kNotAllowed);

    Reply why = kGeneralFailure;
    const Socket server(ConnectTo(host.front() == '[' ? host.substr(1, host.size() - 2) : host, port, why));
    if (server.get() < 0) return Answer(fd, why);
    Answer(fd, kSucceeded);
    Relay(fd, server.get(), HostKey(host, port));
}

void NetworkGate::RouteEngineThroughGate() {
    // Without a gate, a port nothing listens on: the engine then reaches nothing.
    const int port = Instance().Port() > 0 ? Instance().Port() : 1;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Every connection through the gate, the machine's own addresses too, with the host's
    // name: the engine looks up no name itself (but the gate's address), so no name a page
    // makes up reaches a name server. No UDP: WebRTC keeps to the proxy, which carries none,
    // and WebTransport is not offered to pages.
    for (const QByteArray& flag :
         {QByteArray("--proxy-server=socks5://127.0.0.1:").append(QByteArray::number(port)),
          QByteArray("--proxy-bypass-list=<-loopback>"),
          QByteArray("--host-resolver-rules=\"MAP * ~NOTFOUND, EXCLUDE 127.0.0.1\""),
          QByteArray("--force-webrtc-ip-handling-policy=disable_non_proxied_udp"),
          QByteArray("--disable-blink-features=WebTransport")}) {
        if (!flags.isEmpty()) flags += ' ';
        flags += flag;
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

namespace {

// The engine starts after the application object: its switches are set as that comes, in
// every program that shows the catalogue's pages (the catalogue, its window tests, its
// benches), before any of them can start it.
void RouteAtStart() { NetworkGate::RouteEngineThroughGate(); }

Q_COREAPP_STARTUP_FUNCTION(RouteAtStart)

}  // namespace

}  // namespace varnel
