/*
 * Runs an FTP session on one libcurl easy handle driven through a multi handle, so the control
 * connection stays open between requests. Each request calls Reset, which clears the options but
 * keeps the connection, then sets a URL built by Url and runs in Perform; CodeOf turns the result
 * into the port's error codes. The session tracks the login folder (entry_) and the current folder
 * (folder_) itself, and ChangeDirectory only probes a target. Abort may come from another thread:
 * it sets an atomic flag that the callbacks and Perform's loop check, and it wakes the poll under
 * a mutex it shares with Disconnect.
 */
#include "adapters/ftp/CurlFtpClient.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

#include "ports/FtpClient.h"

namespace varnel {

namespace {

// The transfer code of a libcurl result.
std::error_code CodeOf(CURLcode rc) {
    // Several libcurl codes share one code where they mean the same to the caller, and every
    // unlisted code falls to the catch-all value.
    switch (rc) {
    case CURLE_OK: return {};
    case CURLE_FAILED_INIT: return kFtpNetworkInit;
    case CURLE_OUT_OF_MEMORY: return kFtpOutOfMemory;
    case CURLE_URL_MALFORMAT:
    case CURLE_BAD_FUNCTION_ARGUMENT:
    case CURLE_UNSUPPORTED_PROTOCOL: return kFtpBadParameter;
    case CURLE_COULDNT_RESOLVE_HOST: return kFtpBadHost;
    case CURLE_FTP_ACCEPT_FAILED: return kFtpNoAccept;
    case CURLE_COULDNT_CONNECT: return kFtpNoConnection;
    case CURLE_FTP_PORT_FAILED: return kFtpBindFailed;
    case CURLE_RECV_ERROR: return kFtpReadFailed;
    case CURLE_SEND_ERROR: return kFtpWriteFailed;
    case CURLE_PARTIAL_FILE: return kFtpEndOfData;
    case CURLE_OPERATION_TIMEDOUT: return kFtpTimedOut;
    case CURLE_GOT_NOTHING: return kFtpHostClosed;
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST: return kFtpNoDataConnection;
    case CURLE_ABORTED_BY_CALLBACK: return kFtpCancelled;
    case CURLE_WRITE_ERROR: return kFtpWriteLocal;
    case CURLE_LOGIN_DENIED: return kFtpLoginFailed;
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_REMOTE_FILE_NOT_FOUND: return kFtpFileUnavailable;
    case CURLE_REMOTE_DISK_FULL: return kFtpServerFull;
    case CURLE_REMOTE_ACCESS_DENIED: return kFtpAccessDenied;
    case CURLE_FILESIZE_EXCEEDED: return kFtpTooLarge;
    case CURLE_FTP_WEIRD_SERVER_REPLY: return kFtpUnexpectedReply;
    case CURLE_USE_SSL_FAILED: return kFtpPlainOnly;  // AUTH TLS refused
    case CURLE_SSL_CONNECT_ERROR: return kFtpSecureFailed;
    case CURLE_SSL_CACERT_BADFILE: return kFtpCaFileUnusable;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM: return kFtpCertificateFailed;
    default: return FtpErrc{25727};  // "Unknown problem with server"
    }
}

// "/" form of a folder: one leading "/", one trailing "/".
std::string Folder(std::string dir) {
    // "" and "/" give "/", "pub" gives "/pub/", and "/pub/x" gives "/pub/x/"; the empty check
    // comes first, so front() and back() never see an empty string.
    if (dir.empty() || dir.front() != '/') dir.insert(dir.begin(), '/');
    if (dir.back() != '/') dir += '/';
    return dir;
}

class CurlFtpClient : public FtpClient {
public:
    explicit CurlFtpClient(FtpAccount account) : account_(std::move(account)) {
        static std::once_flag once;
        // Global init runs once per process, even when several clients are built from different
        // threads.
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        // If either handle could not be made, every request answers kFtpNetworkInit.
        curl_ = curl_easy_init();
        multi_ = curl_multi_init();
    }
    ~CurlFtpClient() override { Disconnect(); }

    std::error_code Connect() override {
        if (!curl_ || !multi_) return kFtpNetworkInit;
        Reset();
        // A request without a body to the login folder logs in and learns the entry path without
        // fetching a file.
        curl_easy_setopt(curl_, CURLOPT_URL, Url("").c_str());
        curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
        const std::error_code code = Perform();
        if (code == kFtpTimedOut) {
            // Connected, then nothing: the server took the connection and
            // never greeted or answered, which no network fault explains.
            curl_off_t connected = 0;
            // A connect time above zero shows the TCP connection was made before the timeout.
            if (curl_easy_getinfo(curl_, CURLINFO_CONNECT_TIME_T, &connected) == CURLE_OK && connected > 0)
                return kFtpNoGreeting;
        }
        if (code) return code;
        const char* entry = nullptr;
        curl_easy_getinfo(curl_, CURLINFO_FTP_ENTRY_PATH, &entry);
        // Both folders start at the server's entry path, or at "/" if the server reports none.
        entry_ = folder_ = Folder(entry ? entry : "/");
        return {};
    }

    std::string CurrentDirectory() const override { return folder_; }

    std::error_code ChangeDirectory(const std::string& folder) override {
        if (!curl_ || !multi_) return kFtpNetworkInit;
        // A relative name is joined to the current folder: from "/pub/" the name "new" gives
        // "/pub/new/". A target equal to the current folder sends nothing.
        const std::string target = folder.empty() || folder.front() != '/' ? Folder(folder_ + folder) : Folder(folder);
        if (target == folder_) return {};
        Reset();
        curl_easy_setopt(curl_, CURLOPT_URL, Url(target).c_str());
        curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
        const std::error_code code = Perform();
        // folder_ changes only when the server accepted the folder, so a failed change leaves the
        // session where it was.
        if (!code) folder_ = target;
        return code;
    }

    std::error_code GetFile(const std::string& remote, const std::string& local, std::int64_t maxBytes,
                            const std::function<bool(std::int64_t, std::int64_t)>& progress,
                            FtpReceived& received) override {
        received = {};
        if (!curl_ || !multi_) return kFtpNetworkInit;
        if (remote.empty() || local.empty()) return kFtpBadParameter;
        Sink sink;
        // O_EXCL fails on an existing local file; that file is left as it was and is not unlinked
        // below.
        sink.fd = ::open(local.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (sink.fd < 0) return kFtpCreateLocal;
        sink.max = maxBytes;
        sink.progress = &progress;
        sink.client = this;
        // The hash covers the bytes after they are written, so it matches what the local file
        // holds.
        sink.digest = EVP_MD_CTX_new();
        EVP_DigestInit_ex(sink.digest, EVP_sha256(), nullptr);

        Reset();
        // In the login folder the URL carries no folder, so the file is relative to the entry
        // path; any other folder is written out absolutely by Url.
        curl_easy_setopt(curl_, CURLOPT_URL, Url(folder_ == entry_ ? "" : folder_, remote).c_str());
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &Sink::Write);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &sink);
        // The request's progress callback becomes Sink::Progress, which also ends the transfer on
        // Abort.
        curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &Sink::Progress);
        curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, &sink);
        // Lets libcurl refuse a file whose announced size is already too large; Sink::Write holds
        // received bytes to the same bound.
        if (maxBytes > 0) curl_easy_setopt(curl_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
        std::error_code code = Perform();
        // Sink's flags take precedence because a zero return from Write reaches libcurl's result
        // only as a generic write error.
        if (sink.tooLarge) code = kFtpTooLarge;
        else if (sink.writeFailed) code = kFtpWriteLocal;
        // Flushed to disk before the transfer counts as received.
        if (!code && ::fsync(sink.fd) != 0) code = kFtpWriteLocal;
        if (::close(sink.fd) != 0 && !code) code = kFtpWriteLocal;
        unsigned char hash[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        // Finished and freed on every path, failed ones too.
        EVP_DigestFinal_ex(sink.digest, hash, &length);
        EVP_MD_CTX_free(sink.digest);
        // A failed transfer leaves no partial file behind.
        if (code) {
            ::unlink(local.c_str());
            return code;
        }
        // Two lowercase hex digits per byte, high nibble first: a byte of 0xA7 gives "a7".
        static const char hex[] = "0123456789abcdef";
        for (unsigned i = 0; i < length; ++i) {
            received.sha256 += hex[hash[i] >> 4];
            received.sha256 += hex[hash[i] & 15];
        }
        received.bytes = sink.bytes;
        return {};
    }

    void Disconnect() override {
        // Under the lock, so Abort never wakes a multi handle that is being freed.
        std::lock_guard<std::mutex> lock(abortLock_);
        if (curl_) curl_easy_cleanup(curl_);
        if (multi_) curl_multi_cleanup(multi_);  // says QUIT on the open connection
        curl_ = nullptr;
        multi_ = nullptr;
    }

    void Abort() override {
        // Set before the lock is taken, so an abort still reaches a request while Disconnect holds
        // the mutex; Perform reads the flag even without a wake.
        aborted_ = true;
        std::lock_guard<std::mutex> lock(abortLock_);
        // Ends the curl_multi_poll wait at once instead of after the next timeout.
        if (multi_) curl_multi_wakeup(multi_);
    }

private:
    // Where the bytes of a transfer go.
    struct Sink {
        int fd = -1;
        std::int64_t bytes = 0, max = 0;
        bool tooLarge = false, writeFailed = false;
        const std::function<bool(std::int64_t, std::int64_t)>* progress = nullptr;
        EVP_MD_CTX* digest = nullptr;

        static size_t Write(char* data, size_t size, size_t count, void* user) {
            Sink& s = *static_cast<Sink*>(user);
            const size_t n = size * count;
            // The whole chunk is refused before any of it is written: with max 1000 and 900 bytes
            // stored, a 200-byte chunk sets tooLarge. A max of zero means no bound.
            if (s.max > 0 && s.bytes + static_cast<std::int64_t>(n) > s.max) {
                s.tooLarge = true;
                return 0;
            }
            // Loops over partial writes and retries on EINTR.
            for (size_t done = 0; done < n;) {
                const ssize_t w = ::write(s.fd, data + done, n - done);
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) {
                    s.writeFailed = true;
                    return 0;
                }
                done += static_cast<size_t>(w);
            }
            EVP_DigestUpdate(s.digest, data, n);
            s.bytes += static_cast<std::int64_t>(n);
            // Any return other than n makes libcurl end the transfer.
            return n;
        }
        static int Progress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
            Sink& s = *static_cast<Sink*>(user);
            // Abort wins over the caller's callback, and a non-zero answer ends the transfer as
            // CURLE_ABORTED_BY_CALLBACK, which becomes kFtpCancelled.
            if (s.client->aborted_) return 1;
            // An empty callback only leaves the abort check; otherwise the caller's false cancels
            // the transfer, and it gets the bytes so far first and the total second.
            if (!*s.progress) return 0;
            return (*s.progress)(dlnow, dltotal) ? 0 : 1;
        }
        // Points back to the client so Progress can read aborted_.
        const CurlFtpClient* client = nullptr;
    };

    // Ends a request at once when the session is aborted (also while the
    // connection is being made, when no transfer reports progress).
    static int AbortCheck(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        // Every request gets this callback from Reset; GetFile replaces it with Sink::Progress,
        // which checks the same flag.
        return static_cast<CurlFtpClient*>(user)->aborted_ ? 1 : 0;
    }

    // Runs the request set up on the handle through the session's multi
    // handle, which keeps the connection between requests and lets Abort
    // wake the wait at once. The wait between two looks is short: libcurl
    // does not always give the poll the socket an FTP request waits on
    // before a file's first byte, and a wait of a second then held about one
    // request in three for the whole second with its answer already there.
    std::error_code Perform() {
        constexpr int kLookAgainMs = 50;
        // An aborted session starts no further request.
        if (aborted_) return kFtpCancelled;
        if (curl_multi_add_handle(multi_, curl_) != CURLM_OK) return kFtpNetworkInit;
        CURLcode result = CURLE_OK;
        for (;;) {
            if (aborted_) {
                result = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            int running = 0;
            if (curl_multi_perform(multi_, &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
            // Only the done message for this easy handle sets the result; any other message is
            // read and dropped.
            if (running == 0) {
                int left = 0;
                while (CURLMsg* m = curl_multi_info_read(multi_, &left))
                    if (m->msg == CURLMSG_DONE && m->easy_handle == curl_) result = m->data.result;
                break;
            }
            // Waits at most kLookAgainMs, or less when a socket is ready or Abort wakes it.
            if (curl_multi_poll(multi_, nullptr, 0, kLookAgainMs, nullptr) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
        }
        // Removed on every exit, so the next Perform can add the handle again; the connection
        // stays with the multi handle.
        curl_multi_remove_handle(multi_, curl_);
        return CodeOf(result);
    }

    // The options every request of the session sets afresh.
    void Reset() {
        curl_easy_reset(curl_);  // keeps the open connection
        // Only plain ftp URLs are followed; TLS comes through CURLOPT_USE_SSL below.
        curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "ftp");
        // Keeps libcurl from using signals, for instance for name-lookup timeouts.
        curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl_, CURLOPT_FTP_USE_EPSV, 1L);
        // One CWD to the whole folder path, then the command on the file.
        curl_easy_setopt(curl_, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
        curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, account_.connectTimeoutSeconds);
        curl_easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, account_.stallSeconds);
        // A transfer slower than one byte per second for stallSeconds is ended as a timeout.
        curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, account_.stallSeconds);
        curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &CurlFtpClient::AbortCheck);
        curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
        // Without an account name the login is anonymous.
        if (account_.user.empty()) {
            curl_easy_setopt(curl_, CURLOPT_USERNAME, "anonymous");
            curl_easy_setopt(curl_, CURLOPT_PASSWORD, "a@b");
        } else {
            // The account name goes in the address (see Url): libcurl then
            // takes its password from the netrc file's entry for this host and
            // login.
            if (!account_.netrcFile.empty()) {
                // CURL_NETRC_OPTIONAL uses a netrc entry when one matches and otherwise logs in
                // with the address's details alone.
                curl_easy_setopt(curl_, CURLOPT_NETRC_FILE, account_.netrcFile.c_str());
                curl_easy_setopt(curl_, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
            }
        }
        if (account_.requireTls) {
            // The handle's TLS session cache stays on: servers that insist
            // the data connection resumes the control connection's session
            // (vsftpd's require_ssl_reuse) need it.
            curl_easy_setopt(curl_, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
            // The server's certificate must verify and must name the host.
            curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
            // Without a CA file libcurl's default store is used.
            if (!account_.caFile.empty()) curl_easy_setopt(curl_, CURLOPT_CAINFO, account_.caFile.c_str());
        }
    }

    // "ftp://host/" and a path relative to the login folder, or an absolute
    // folder written with a leading "%2F".
    std::string Url(const std::string& folder, const std::string& file = "") const {
        // Percent-encodes a single URL part; an escape that fails yields an empty part.
        auto escape = [this](const std::string& part) {
            char* e = curl_easy_escape(curl_, part.c_str(), static_cast<int>(part.size()));
            std::string out = e ? e : "";
            curl_free(e);
            return out;
        };
        std::string url = "ftp://";
        // The name is escaped so an "@", ":" or "/" in it cannot change the URL's structure.
        if (!account_.user.empty()) url += escape(account_.user) + "@";
        url += account_.host + "/";
        if (!folder.empty()) {
            // "%2F" makes the path start at the server's root instead of the login folder.
            url += "%2F";
            std::size_t start = 1;
            while (start < folder.size()) {
                const std::size_t end = folder.find('/', start);
                url += escape(folder.substr(start, end - start)) + "/";
                start = end + 1;
            }
        }
        // With no file name the URL ends in "/", which addresses the folder itself.
        return url + escape(file);
    }

    FtpAccount account_;
    CURL* curl_ = nullptr;
    CURLM* multi_ = nullptr;
    // Atomic because Abort writes it from another thread while callbacks and Perform read it.
    std::atomic<bool> aborted_{false};
    std::mutex abortLock_;  // Abort against Disconnect
    // "/" until Connect reads the server's entry path.
    std::string entry_ = "/", folder_ = "/";
};

}  // namespace

std::unique_ptr<FtpClient> MakeCurlFtpClient(const FtpAccount& account) {
    return std::make_unique<CurlFtpClient>(account);
}

}  // namespace varnel
