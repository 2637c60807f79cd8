#pragma once
// What the price update's tests share: a real FTP server on a loopback port
// (pyftpdlib, started and stopped by its process id), and archives written
// with libarchive exactly as a test names their members.
#include <archive.h>
#include <archive_entry.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace varnel::test {

// pyftpdlib serving `root` to the user "upd" (with `password`) and to
// anonymous.
class FtpServer {
public:
    struct Options {
        std::string password;
        long throttle = 0;  // bytes a second; 0 is unlimited
        std::string tlsCert{};
    };
    FtpServer(const std::string& root, const Options& options) {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe");
        std::vector<std::string> args = {"/usr/bin/python3", VARNEL_UPDATE_TEST_DIR "/ftpd.py", root};
        if (!options.password.empty()) args.insert(args.end(), {"--password", options.password});
        if (options.throttle) args.insert(args.end(), {"--throttle", std::to_string(options.throttle)});
        if (!options.tlsCert.empty()) args.insert(args.end(), {"--tls", options.tlsCert});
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

// A member of a test archive.
struct Member {
    std::string name;
    std::string content;
    enum Kind { File, Folder, Symlink, Hardlink, Fifo } kind = File;
    std::string target{};  // of a link
};

enum class ArchiveFormat { Zip, TarGz, Tar };

// Writes the archive `path` with the members as given (names unchanged).
inline void WriteArchive(const std::string& path, const std::vector<Member>& members,
                         ArchiveFormat format = ArchiveFormat::Zip) {
    archive* a = archive_write_new();
    if (format == ArchiveFormat::Zip) archive_write_set_format_zip(a);
    else archive_write_set_format_pax_restricted(a);
    if (format == ArchiveFormat::TarGz) archive_write_add_filter_gzip(a);
    if (archive_write_open_filename(a, path.c_str()) != ARCHIVE_OK) throw std::runtime_error("archive open");
    for (const Member& m : members) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, m.name.c_str());
        archive_entry_set_perm(e, 0644);
        switch (m.kind) {
        case Member::File:
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_size(e, static_cast<la_int64_t>(m.content.size()));
            break;
        case Member::Folder: archive_entry_set_filetype(e, AE_IFDIR); break;
        case Member::Symlink:
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_set_symlink(e, m.target.c_str());
            break;
        case Member::Hardlink:
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_hardlink(e, m.target.c_str());
            break;
        case Member::Fifo: archive_entry_set_filetype(e, AE_IFIFO); break;
        }
        archive_write_header(a, e);
        if (m.kind == Member::File && !m.content.empty()) archive_write_data(a, m.content.data(), m.content.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

}  // namespace varnel::test
