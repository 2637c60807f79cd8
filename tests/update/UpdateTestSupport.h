#pragma once
// What the price update's tests share: real FTP servers on loopback ports
// (pyftpdlib for plain FTP, vsftpd for FTPS; started and stopped by their
// process ids), and archives written with libarchive exactly as a test names
// their members.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/TestArchive.h"

namespace varnel::test {

// pyftpdlib serving `root` to the user "upd" (with `password`) and to
// anonymous.
class FtpServer {
public:
    struct Options {
        std::string password;
        long throttle = 0;  // bytes a second; 0 is unlimited
        std::string tlsCert{};
        long stallAfter = 0;  // a transfer that reaches this many bytes stops sending ...
        int stallSeconds = 0;  // ... for this long, once
        bool anonymous = true;  // the anonymous login is served
    };
    FtpServer(const std::string& root, const Options& options) {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe");
        std::vector<std::string> args = {"/usr/bin/python3", VARNEL_UPDATE_TEST_DIR "/ftpd.py", root};
        if (!options.password.empty()) args.insert(args.end(), {"--password", options.password});
        if (options.throttle) args.insert(args.end(), {"--throttle", std::to_string(options.throttle)});
        if (!options.tlsCert.empty()) args.insert(args.end(), {"--tls", options.tlsCert});
        if (!options.anonymous) args.push_back("--no-anonymous");
        if (options.stallAfter)
            args.insert(args.end(), {"--stall-after", std::to_string(options.stallAfter), "--stall-seconds",
                                     std::to_string(options.stallSeconds)});
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        char line[32] = {};
        FILE* f = ::fdopen(out[0], "r");
        if (!f || !std::fgets(line, sizeof line, f)) {
            if (f) std::fclose(f);
            Stop();
            throw std::runtime_error("the FTP server did not start");
        }
        std::fclose(f);
        port_ = std::stoi(line);
    }
    ~FtpServer() { Stop(); }
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    int port() const { return port_; }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    // Kills the server at once (a lost connection).
    void Kill() {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
        Stop();
    }
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// Starts a program with its arguments (no shell); answers its pid.
inline pid_t Spawn(std::vector<std::string> args, bool quiet = true) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (quiet) {
            if (std::FILE* null = std::fopen("/dev/null", "w")) {
                ::dup2(::fileno(null), 1);
                ::dup2(::fileno(null), 2);
            }
        }
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// A loopback port no one listens on now.
inline int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(s);
    return ntohs(a.sin_port);
}

// True once something answers on the loopback port with an FTP greeting.
inline bool Greets(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    char reply[4] = {};
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::recv(s, reply, 3, MSG_WAITALL) == 3 &&
                    std::string(reply) == "220";
    ::close(s);
    return ok;
}

// A loopback port that takes connections and never says a word (a server
// that hangs before its greeting); closed with the object.
class SilentListener {
public:
    SilentListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 4) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length) != 0)
            throw std::runtime_error("no listening socket");
        port_ = ntohs(a.sin_port);
    }
    ~SilentListener() { ::close(fd_); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    // Waits until a client has connected (its connection waits to be taken); false when none
    // did within `limit`, a limit that only ends a test gone wrong.
    bool WaitForCaller(std::chrono::seconds limit = std::chrono::seconds(60)) const {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, static_cast<int>(std::chrono::milliseconds(limit).count())) == 1;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// vsftpd serving `root` to anonymous users over explicit FTPS only (TLS on
// the control and the data connections), on a loopback port, as the test's
// user, with its own configuration and a certificate for 127.0.0.1 that it
// makes in a folder of its own (`certificate()`, for the client to trust).
class TlsFtpServer {
public:
    explicit TlsFtpServer(const std::string& root) {
        const int made = ::waitpid(Spawn({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days",
                                          "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                                          "-keyout", work_.path() + "/key.pem", "-out", certificate()}),
                                    nullptr, 0);
        if (made <= 0) throw std::runtime_error("openssl did not run");
        std::mt19937 random(std::random_device{}());
        const int passive = 20000 + static_cast<int>(random() % 20000);
        port_ = FreePort();
        std::ofstream(work_.path() + "/vsftpd.conf")
            << "listen=YES\nlisten_address=127.0.0.1\nlisten_port=" << port_
            << "\nbackground=NO\nrun_as_launching_user=YES\nseccomp_sandbox=NO\n"
               "anonymous_enable=YES\nlocal_enable=NO\nwrite_enable=NO\nanon_root="
            << root << "\nssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_data_ssl=YES\nforce_anon_logins_ssl=YES\n"
            << "rsa_cert_file=" << certificate() << "\nrsa_private_key_file=" << work_.path() << "/key.pem\n"
            << "pasv_enable=YES\npasv_address=127.0.0.1\npasv_min_port=" << passive
            << "\npasv_max_port=" << passive + 40 << "\nxferlog_enable=NO\nvsftpd_log_file=" << work_.path()
            << "/vsftpd.log\n";
        pid_ = Spawn({"/usr/sbin/vsftpd", work_.path() + "/vsftpd.conf"});
        // Up once it greets: a minute at most, which only a server that cannot start reaches.
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!Greets(port_) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!Greets(port_)) {
            Stop();
            throw std::runtime_error("vsftpd did not start");
        }
    }
    ~TlsFtpServer() { Stop(); }
    TlsFtpServer(const TlsFtpServer&) = delete;
    TlsFtpServer& operator=(const TlsFtpServer&) = delete;

    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string certificate() const { return work_.path() + "/cert.pem"; }
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    TempDir work_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace varnel::test
