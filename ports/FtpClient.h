#pragma once
// Port: one FTP connection to the price server. The update owns one client
// for the whole run and calls it from one thread at a time (its background
// job). Every call answers no error or one of the transfer codes below.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

namespace varnel {

// A transfer code: its number (257xx) is the value of an error_code of
// FtpCategory(), whose message is the code's text ("Error during FTP
// download" for a number without one).
enum class FtpErrc : int {};
const std::error_category& FtpCategory();
inline std::error_code make_error_code(FtpErrc code) { return {static_cast<int>(code), FtpCategory()}; }

}  // namespace varnel

template <>
struct std::is_error_code_enum<varnel::FtpErrc> : std::true_type {};

namespace varnel {

// The transfer codes.
// The user cancelled the transfer (no message of its own).
inline constexpr FtpErrc kFtpCancelled{25731};
inline constexpr FtpErrc kFtpNetworkInit{25701};
inline constexpr FtpErrc kFtpOutOfMemory{25706};
inline constexpr FtpErrc kFtpBadParameter{25707};
inline constexpr FtpErrc kFtpBadHost{25709};
inline constexpr FtpErrc kFtpNoAccept{25710};
inline constexpr FtpErrc kFtpNoConnection{25711};
inline constexpr FtpErrc kFtpBindFailed{25713};
inline constexpr FtpErrc kFtpReadFailed{25715};
inline constexpr FtpErrc kFtpWriteFailed{25716};
inline constexpr FtpErrc kFtpEndOfData{25719};
inline constexpr FtpErrc kFtpTimedOut{25722};
inline constexpr FtpErrc kFtpHostClosed{25724};
inline constexpr FtpErrc kFtpNoDataConnection{25728};
inline constexpr FtpErrc kFtpCreateLocal{25737};
inline constexpr FtpErrc kFtpWriteLocal{25740};
inline constexpr FtpErrc kFtpLoginFailed{25741};
inline constexpr FtpErrc kFtpFileUnavailable{25743};
inline constexpr FtpErrc kFtpServerFull{25744};
inline constexpr FtpErrc kFtpAccessDenied{25751};
inline constexpr FtpErrc kFtpTooLarge{25752};
inline constexpr FtpErrc kFtpUnexpectedReply{25754};
// The secure connection failed (its handshake broke off).
inline constexpr FtpErrc kFtpSecureFailed{25799};
// The server's certificate did not verify (untrusted, expired, another host).
inline constexpr FtpErrc kFtpCertificateFailed{25797};
// The server offers only plain FTP: it refused to begin TLS.
inline constexpr FtpErrc kFtpPlainOnly{25796};
// The server took the connection and never answered (no greeting, no reply
// to the login) within the connection's time limit.
inline constexpr FtpErrc kFtpNoGreeting{25795};
// The file of certificate authorities could not be used (no certificate in it).
inline constexpr FtpErrc kFtpCaFileUnusable{25794};


// Where the client logs in. The password is never here: it stays in the
// netrc file the client reads (`netrcFile`, empty for an anonymous login).
struct FtpAccount {
    std::string host;         // "name" or "name:port"
    std::string user;         // "" logs in as anonymous
    std::string netrcFile;    // curl's netrc format, readable by the user only
    bool requireTls = false;  // FTPS with the certificate and host checked
    std::string caFile;       // extra certificate authorities ("" for the system's)
    long connectTimeoutSeconds = 20;
    long stallSeconds = 30;   // no byte for this long ends the transfer
};

// What a finished GetFile received.
struct FtpReceived {
    std::int64_t bytes = 0;
    std::string sha256;  // lower-case hex of the bytes written
};

class FtpClient {
public:
    virtual ~FtpClient() = default;
    // Logs in; answers no error or the failure's code.
    virtual std::error_code Connect() = 0;
    // The remote folder the session stands in ("/" form, ending in "/").
    virtual std::string CurrentDirectory() const = 0;
    virtual std::error_code ChangeDirectory(const std::string& folder) = 0;
    // Fetches `remote` (relative to the current folder) into the new file
    // `local`, at most `maxBytes` bytes. `progress(received, announced)` runs
    // on the caller's thread during the transfer; answering false aborts it
    // (code kFtpCancelled). On any failure `local` does not exist afterwards.
    virtual std::error_code GetFile(const std::string& remote, const std::string& local, std::int64_t maxBytes,
                                    const std::function<bool(std::int64_t, std::int64_t)>& progress,
                                    FtpReceived& received) = 0;
    // Ends the session (QUIT); answers nothing.
    virtual void Disconnect() = 0;
    // Ends the call running on another thread at once (it answers
    // kFtpCancelled), and every later one. Safe from any thread.
    virtual void Abort() = 0;
};

using FtpClientFactory = std::function<std::unique_ptr<FtpClient>(const FtpAccount&)>;

}  // namespace varnel
