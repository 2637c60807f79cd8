// The network gate of the catalogue's web engine, spoken to in SOCKS5 as the engine speaks to it:
// it opens a connection only where a request the guard let go went, and only for this process
// (where the engine's network service runs); another process, of this user or another, is closed
// unread. A relayed connection ends when the way to its host has closed, and the gate serves only
// so many connections at once.
#include "adapters/qt/NetworkGate.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/gui/support/GuiSupport.h"

namespace varnel {
namespace {

// A connection to a loopback port of this machine, closed when it goes.
class Connection {
public:
    explicit Connection(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<uint16_t>(port));
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~Connection() {
        if (fd_ >= 0) ::close(fd_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Send(const std::string& bytes) const {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Exactly `n` bytes, or fewer when the other side ends first or nothing comes within 20 s.
    std::string Receive(std::size_t n) const {
        std::string got;
        while (got.size() < n) {
            pollfd in{fd_, POLLIN, 0};
            if (::poll(&in, 1, 20000) != 1) break;
            char buffer[256];
            const ssize_t r = ::recv(fd_, buffer, std::min(sizeof buffer, n - got.size()), 0);
            if (r <= 0) break;
            got.append(buffer, static_cast<std::size_t>(r));
        }
        return got;
    }
    // True when the other side has closed the connection (within `ms`), having sent nothing more.
    bool Ended(int ms) const {
        pollfd in{fd_, POLLIN, 0};
        char byte;
        return ::poll(&in, 1, ms) == 1 && ::recv(fd_, &byte, 1, 0) == 0;
    }
    bool open() const { return fd_ >= 0; }

private:
    int fd_;
};

// The SOCKS5 greeting and a request to connect to `host` on `port`; answers the reply's code
// (0: connected), or -1 when the gate answered nothing.
int RequestConnection(const Connection& gate, const std::string& host, int port) {
    if (!gate.Send(std::string("\x05\x01\x00", 3)) || gate.Receive(2) != std::string("\x05\x00", 2)) return -1;
    std::string request("\x05\x01\x00\x03", 4);
    request += static_cast<char>(host.size());
    request += host;
    request += static_cast<char>(port >> 8);
    request += static_cast<char>(port & 0xFF);
    if (!gate.Send(request)) return -1;
    const std::string reply = gate.Receive(10);
    return reply.size() == 10 ? static_cast<unsigned char>(reply[1]) : -1;
}

// A loopback listener that echoes what it is sent, counting who connects.
class Echo {
public:
    Echo() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at);
        ::listen(fd_, 16);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &size);
        port = ntohs(at.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~Echo() {
        done_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }

    int port = 0;
    std::atomic<int> callers{0};

private:
    void Serve() {
        while (!done_) {
            pollfd in{fd_, POLLIN, 0};
            if (::poll(&in, 1, 100) != 1) continue;
            const int caller = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (caller < 0) continue;
            ++callers;
            std::thread([caller] {
                char buffer[256];
                for (ssize_t n; (n = ::recv(caller, buffer, sizeof buffer, 0)) > 0;)
                    ::send(caller, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL);
                ::close(caller);
            }).detach();
        }
    }

    int fd_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

TEST(NetworkGateTest, AConnectionGoesOnlyWhereARequestWentAndEndsWhenTheWayCloses) {
    NetworkGate& gate = NetworkGate::Instance();
    ASSERT_GT(gate.Port(), 0);
    Echo echo;
    {
        const Connection refused(gate.Port());
        EXPECT_EQ(RequestConnection(refused, "127.0.0.1", echo.port), 2);  // not allowed
    }
    gate.Allow("127.0.0.1", echo.port);
    const Connection relayed(gate.Port());
    ASSERT_EQ(RequestConnection(relayed, "127.0.0.1", echo.port), 0);
    ASSERT_TRUE(relayed.Send("catalogue"));
    EXPECT_EQ(relayed.Receive(9), "catalogue");
    EXPECT_EQ(echo.callers, 1);
    // No request goes there any more: the way closes, and the relayed connection with it.
    gate.Allow("127.0.0.1", echo.port, std::chrono::milliseconds(0));
    EXPECT_TRUE(relayed.Ended(20000));
}

// Another process of this user (or, where the test may take it, of the user nobody) speaks to
// the gate as the engine would, to a host a request just went to: closed, unread and unanswered.
TEST(NetworkGateTest, AnotherProcessIsClosedUnread) {
    NetworkGate& gate = NetworkGate::Instance();
    Echo echo;
    gate.Allow("127.0.0.1", echo.port);
    const QString script = QStringLiteral(
        "import socket, sys\n"
        "s = socket.create_connection(('127.0.0.1', int(sys.argv[1])))\n"
        "host = b'127.0.0.1'\n"
        "try:\n"
        "    s.sendall(b'\\x05\\x01\\x00' + b'\\x05\\x01\\x00\\x03' + bytes([len(host)]) + host + "
        "int(sys.argv[2]).to_bytes(2, 'big'))\n"
        "except OSError:\n"
        "    pass\n"
        "got = b''\n"
        "try:\n"
        "    while True:\n"
        "        b = s.recv(64)\n"
        "        if not b: break\n"
        "        got += b\n"
        "except OSError:\n"
        "    pass\n"
        "print('answered:' + got.hex())\n");
    QStringList users{QString()};
    if (::getuid() == 0 && QFile::exists(QStringLiteral("/usr/bin/setpriv"))) users << QStringLiteral("nobody");
    for (const QString& user : users) {
        QProcess other;
        QStringList args{QStringLiteral("-c"), script, QString::number(gate.Port()), QString::number(echo.port)};
        if (user.isEmpty()) {
            other.start(QStringLiteral("/usr/bin/python3"), args);
        } else {
            other.start(QStringLiteral("/usr/bin/setpriv"),
                        QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                    QStringLiteral("--clear-groups"), QStringLiteral("/usr/bin/python3")} +
                            args);
        }
        ASSERT_TRUE(other.waitForFinished(60000)) << user.toStdString();
        EXPECT_EQ(other.readAllStandardOutput().trimmed().toStdString(), "answered:")
            << user.toStdString() << other.readAllStandardError().toStdString();
    }
    EXPECT_EQ(echo.callers, 0);
}

// More connections than the gate serves at once: the ones past the bound are closed at once,
// and the gate never serves more than the bound.
TEST(NetworkGateTest, OnlySoManyConnectionsAreServedAtOnce) {
    NetworkGate& gate = NetworkGate::Instance();
    constexpr int kMore = 8;
    std::vector<std::unique_ptr<Connection>> connections;
    for (int i = 0; i < NetworkGate::kMostConnections + kMore; ++i) {
        connections.push_back(std::make_unique<Connection>(gate.Port()));
        ASSERT_TRUE(connections.back()->open());
    }
    std::vector<bool> ended(connections.size(), false);
    const auto endedCount = [&] { return static_cast<int>(std::count(ended.begin(), ended.end(), true)); };
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (std::size_t i = 0; i < connections.size(); ++i)
                if (!ended[i]) ended[i] = connections[i]->Ended(0);
            return endedCount() >= kMore;
        },
        20000));
    EXPECT_LE(gate.MostServedAtOnce(), NetworkGate::kMostConnections);
    EXPECT_GT(gate.MostServedAtOnce(), 0);
}

}  // namespace
}  // namespace varnel
