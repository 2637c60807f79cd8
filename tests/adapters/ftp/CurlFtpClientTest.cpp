// The FTP connection over libcurl against a real server on a loopback port.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <netinet/in.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "adapters/ftp/CurlFtpClient.h"
#include "tests/support/TempDir.h"
#include "tests/update/UpdateTestSupport.h"
#include "update/FtpCodes.h"

namespace fs = std::filesystem;

namespace varnel {
namespace {

// Reads the whole file in binary mode, so the bytes compared are exactly those written, with no
// newline translation.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Members are built in declaration order, so root exists before the server that serves its folder;
// local receives the downloads and the netrc file, and received holds the byte count and SHA-256
// of the last download.
class FtpClientTest : public ::testing::Test {
protected:
    // Three served files: a 40-byte list in the login folder, one file in a subfolder, and a
    // 200000-byte file for the size-limit and abort cases.
    FtpClientTest() {
        root.write("updates.ini", "[Files]\nFile1=Prices.zip, 03/15/2024, 5\n");
        root.write("sub/file.txt", "in the sub folder");
        root.write("big.bin", std::string(200000, 'b'));
        ::chmod(netrc().c_str(), 0600);
    }
    // Writes the credentials file into local and returns its path; RefusedLoginsAndClosedPorts
    // overwrites the same file with a wrong password.
    std::string netrc() const { return local.write("update.netrc", "machine 127.0.0.1 login upd password hunter\n"); }
    // With an empty user no netrc file is set; a named user reads its password from the netrc in
    // local, whose password is the one the server accepts.
    FtpAccount Account(const std::string& user = "") const {
        FtpAccount a;
        a.host = server.host();
        a.user = user;
        if (!user.empty()) a.netrcFile = local.path() + "/update.netrc";
        return a;
    }
    // Downloads into local under the given name, with a progress callback that never aborts; max 0
    // puts no limit on the size, since the 200000-byte file is read with it elsewhere.
    std::error_code Get(FtpClient& client, const std::string& remote, const std::string& name, std::int64_t max = 0) {
        return client.GetFile(remote, local.path() + "/" + name, max, [](std::int64_t, std::int64_t) { return true; },
                              received);
    }

    TempDir root, local;
    test::FtpServer server{root.path(), {"hunter"}};
    FtpReceived received;
};

TEST_F(FtpClientTest, LogsInAndFetchesFilesOnOneConnection) {
    // Once with no user and once with the netrc account, each on a fresh client.
    for (const std::string user : {"", "upd"}) {
        auto client = MakeCurlFtpClient(Account(user));
        ASSERT_EQ(client->Connect(), std::error_code()) << user;
        EXPECT_EQ(client->CurrentDirectory(), "/");
        // GetFile refuses to write over an existing file, so the previous round's copy is removed
        // first.
        fs::remove(local.path() + "/list.tmp");
        EXPECT_EQ(Get(*client, "updates.ini", "list.tmp"), std::error_code());
        EXPECT_EQ(ReadFile(local.path() + "/list.tmp"), "[Files]\nFile1=Prices.zip, 03/15/2024, 5\n");
        // 8 bytes for "[Files]\n" plus 32 for the entry line make 40; the digest is 64 hex
        // characters.
        EXPECT_EQ(received.bytes, 40);
        EXPECT_EQ(received.sha256.size(), 64u);
        // Into a folder and back to the login folder's file again.
        EXPECT_EQ(client->ChangeDirectory("sub"), std::error_code());
        // The current directory is reported with a trailing slash, and an absolute path to the
        // folder already current still succeeds.
        EXPECT_EQ(client->CurrentDirectory(), "/sub/");
        EXPECT_EQ(client->ChangeDirectory("/sub"), std::error_code());
        fs::remove(local.path() + "/file.txt");
        EXPECT_EQ(Get(*client, "file.txt", "file.txt"), std::error_code());
        EXPECT_EQ(ReadFile(local.path() + "/file.txt"), "in the sub folder");
        EXPECT_EQ(client->ChangeDirectory("/"), std::error_code());
        client->Disconnect();
    }
}

TEST_F(FtpClientTest, FailuresGiveTheirCodesAndLeaveNoFile) {
    auto client = MakeCurlFtpClient(Account());
    ASSERT_EQ(client->Connect(), std::error_code());
    // A missing remote file gives its own code and leaves no partial local file.
    EXPECT_EQ(Get(*client, "missing.zip", "missing.zip"), kFtpFileUnavailable);
    EXPECT_FALSE(fs::exists(local.path() + "/missing.zip"));
    EXPECT_EQ(client->ChangeDirectory("nowhere"), kFtpAccessDenied);
    // More bytes than the caller allows.
    EXPECT_EQ(Get(*client, "big.bin", "big.bin", 1000), kFtpTooLarge);
    EXPECT_FALSE(fs::exists(local.path() + "/big.bin"));
    // A file already there is never written through.
    local.write("taken.tmp", "mine");
    // The local file is left untouched.
    EXPECT_EQ(Get(*client, "updates.ini", "taken.tmp"), kFtpCreateLocal);
    EXPECT_EQ(ReadFile(local.path() + "/taken.tmp"), "mine");
    // The caller aborts.
    const std::error_code code = client->GetFile("big.bin", local.path() + "/abort.bin", 0,
                                                 [](std::int64_t now, std::int64_t) { return now == 0; }, received);
    // The callback allows only the report at zero bytes, so the transfer stops at the first
    // progress with data, and the partial file is removed.
    EXPECT_EQ(code, kFtpCancelled);
    EXPECT_FALSE(fs::exists(local.path() + "/abort.bin"));
}

TEST_F(FtpClientTest, RefusedLoginsAndClosedPorts) {
    // The netrc now holds a password the server rejects.
    local.write("update.netrc", "machine 127.0.0.1 login upd password wrong\n");
    auto refused = MakeCurlFtpClient(Account("upd"));
    EXPECT_EQ(refused->Connect(), kFtpLoginFailed);

    // A port nobody listens on.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // Binding to port 0 of the loopback address lets the kernel pick a free port; getsockname
    // reads it back, and closing the socket without listening leaves a port that refuses
    // connections.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);
    FtpAccount closed = Account();
    closed.host = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
    EXPECT_EQ(MakeCurlFtpClient(closed)->Connect(), kFtpNoConnection);

    // An account that must use TLS on a server without it.
    FtpAccount secure = Account("upd");
    // A plain-FTP server answers a TLS-only account with a code of its own rather than a login
    // attempt.
    secure.requireTls = true;
    EXPECT_EQ(MakeCurlFtpClient(secure)->Connect(), kFtpPlainOnly);
}

// Explicit FTPS: the server's certificate must be one the client trusts, for
// the host it connects to.
TEST(FtpClientTls, AnAccountLogsInOverTlsOnlyWithATrustedCertificate) {
    TempDir root, keys;
    root.write("updates.ini", "listed");
    const std::string cert = keys.path() + "/server.pem";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl("/usr/bin/openssl", "openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", cert.c_str(), "-out",
                cert.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Without the certificate the TLS cases cannot run, so the test stops here.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    test::FtpServer server(root.path(), {"hunter", 0, cert});
    const std::string netrc = keys.write("update.netrc", "machine 127.0.0.1 login upd password hunter\n");
    ::chmod(netrc.c_str(), 0600);
    FtpAccount account;
    account.host = server.host();
    account.user = "upd";
    account.netrcFile = netrc;
    account.requireTls = true;
    // Not trusted: no login, no password sent.
    EXPECT_EQ(MakeCurlFtpClient(account)->Connect(), kFtpCertificateFailed);
    // Naming the self-signed certificate as the CA file makes it trusted.
    account.caFile = cert;
    // Trusted: the login goes through the encrypted control connection.
    EXPECT_EQ(MakeCurlFtpClient(account)->Connect(), std::error_code());
}

// Files over explicit FTPS from vsftpd, which encrypts the data connections
// too and wants each to resume the control connection's TLS session.
TEST(FtpClientTls, FilesComeOverTlsOnOneConnection) {
    TempDir root, local;
    root.write("updates.ini", "listed");
    // The large file between two small ones checks that several encrypted data connections run on
    // one control connection.
    root.write("big.bin", std::string(300000, 'b'));
    test::TlsFtpServer server(root.path());
    FtpAccount account;
    account.host = server.host();
    account.requireTls = true;
    account.caFile = server.certificate();
    auto client = MakeCurlFtpClient(account);
    ASSERT_EQ(client->Connect(), std::error_code());
    FtpReceived received;
    const auto keep = [](std::int64_t, std::int64_t) { return true; };
    for (const char* name : {"updates.ini", "big.bin", "updates.ini"}) {
        const std::string to = local.path() + "/" + name;
        // Removed first because GetFile does not write over an existing file.
        std::filesystem::remove(to);
        EXPECT_EQ(client->GetFile(name, to, 0, keep, received), std::error_code()) << name;
        EXPECT_EQ(ReadFile(to), root.read(name)) << name;
    }
    client->Disconnect();

    // Plain FTP to a server that wants TLS is refused by the server.
    account.requireTls = false;
    // The client is told not to require TLS, and the TLS-only server rejects the plain login.
    EXPECT_EQ(MakeCurlFtpClient(account)->Connect(), kFtpLoginFailed);
}

}  // namespace
}  // namespace varnel
