#include "update/Installer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "app/SchemaCheck.h"
#include "db/Database.h"
#include "toolbox/Text.h"
#include "update/ArchiveRules.h"

namespace fs = std::filesystem;

namespace varnel {

namespace {

// The name of an entry of `folder` equal to `part` but for letter case, or
// "" when there is none (or more than one).
std::string FindNoCase(const fs::path& folder, const std::string& part) {
    std::error_code ec;
    if (fs::exists(folder / part, ec)) return part;
    std::string found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!EqualsNoCase(name, part)) continue;
        if (!found.empty()) return "";
        found = name;
    }
    return found;
}

// The spelling a member installs under: each part takes the name of the
// existing entry of the install folder, else of the data folder.
std::string CanonicalName(const std::string& relative, const fs::path& install, const fs::path& data) {
    std::string out;
    fs::path inInstall = install, inData = data;
    std::size_t start = 0;
    while (start < relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        std::string part = relative.substr(start, end - start);
        start = end + 1;
        std::string found = FindNoCase(inInstall, part);
        if (found.empty() && !data.empty()) found = FindNoCase(inData, part);
        if (!found.empty()) part = found;
        inInstall /= part;
        inData /= part;
        if (!out.empty()) out += '/';
        out += part;
    }
    return out;
}

int SyncPath(const std::string& path, bool folder) {
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return errno;
    const int rc = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return rc;
}

class InstallFailures : public FailureCategory {
public:
    const char* name() const noexcept override { return "install"; }
    std::string Describe(int value, const std::string& detail) const override {
        switch (static_cast<InstallErrc>(value)) {
        case InstallErrc::NoPermission: return "Don't have permission to change " + detail;
        case InstallErrc::Link: return "Unable to overwrite " + detail + " is a link";
        case InstallErrc::InUse: break;
        case InstallErrc::Cancelled: return "The install was cancelled.";
        }
        return "Unable to overwrite " + detail + "\nFile may be in use";
    }
};

Failure CommitFailure(int error, const std::string& file) {
    if (error == EACCES || error == EPERM || error == EROFS) return {InstallErrc::NoPermission, file};
    return {InstallErrc::InUse, file};
}

Failure LinkFailure(const std::string& file, const std::string& link) {
    return {InstallErrc::Link, file + "\n" + link};
}

// An open folder, closed when it goes.
class Folder {
public:
    explicit Folder(int fd = -1) : fd_(fd) {}
    Folder(Folder&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Folder& operator=(Folder&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Folder() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

// Opens the folder that holds `relative` below the open folder `root`,
// making the missing folders on the way, never through a link. Answers the
// folder and the file's own name, or a closed folder with `error` (an errno)
// or `link` (the part of `relative` that is a link) set.
Folder OpenTargetFolder(int root, const std::string& relative, std::string& leaf, int& error, std::string& link) {
    Folder dir(::fcntl(root, F_DUPFD_CLOEXEC, 0));
    std::size_t start = 0;
    for (;;) {
        if (dir.fd() < 0) {
            error = errno;
            return Folder();
        }
        const std::size_t slash = relative.find('/', start);
        if (slash == std::string::npos) {
            leaf = relative.substr(start);
            return dir;
        }
        const std::string part = relative.substr(start, slash - start);
        if (::mkdirat(dir.fd(), part.c_str(), 0755) != 0 && errno != EEXIST) {
            error = errno;
            return Folder();
        }
        Folder next(::openat(dir.fd(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.fd() < 0) {
            const int why = errno;
            struct stat st {};
            if (::fstatat(dir.fd(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
                link = relative.substr(0, slash);
                return Folder();
            }
            errno = why;
        }
        dir = std::move(next);
        start = slash + 1;
    }
}

constexpr std::string_view kStagingPrefix = ".update-staging-";
constexpr std::size_t kStagingUnique = 6;  // the XXXXXX of mkdtemp

// The staging folder, removed with whatever it holds when the install ends.
class Staging {
public:
    explicit Staging(const std::string& installFolder) {
        std::string pattern =
            (fs::path(installFolder) / (std::string(kStagingPrefix) + std::string(kStagingUnique, 'X'))).string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~Staging() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

const std::error_category& InstallCategory() {
    static const InstallFailures category;
    return category;
}

namespace {

// The time the quick check of a file of `bytes` may take: the statement limit, and a second more
// for every 25 MB it reads (a slow disk reads that much).
std::chrono::milliseconds QuickCheckTimeLimit(const std::string& path) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    return db::kStatementTimeLimit + std::chrono::milliseconds(error ? 0 : bytes / 25000);
}

// Why the file holds a value no connection of the program reads (longer than the bound every
// connection has, db::LongestValue), naming its table; or "". Reads every row of every table
// under the file's statement limit.
std::string LongValue(const db::Database& file) {
    const db::Recordset tables = file.openSnapshot("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    for (long i = 0; i < tables.recordCount(); ++i) {
        const std::string table = tables.row(i)[0].text();
        std::string quoted = "\"";
        for (const char c : table) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        try {
            file.scan("SELECT * FROM " + quoted + "\"", {}, [](const db::RowView&) { return true; });
        } catch (const db::DbError& e) {
            if (!e.tooLong()) throw;
            return "its table " + table + " holds a value longer than " + db::SizeText(db::LongestValue());
        }
    }
    return "";
}

}  // namespace

std::string DatabaseRefusal(const std::string& path, const std::string& name, const std::function<bool()>& cancelled,
                            std::chrono::milliseconds checkLimit) {
    const std::string refused = "is not a database the catalogue accepts: ";
    std::chrono::milliseconds limit = db::kStatementTimeLimit;
    db::Database file;
    try {
        file = db::Database::open(path, db::OpenMode::ReadOnly);
    } catch (const std::exception&) {
        return refused + "it does not open as a database";
    }
    try {
        if (cancelled) file.setStopWhen(cancelled);
        // Its tables by name first: the quick check reads every column of every row.
        if (const std::string why = SchemaRefusal(file, CatalogueFileKindOf(name)); !why.empty()) return refused + why;
        // The quick check reads the whole file: a catalogue of a million products takes seconds
        // to read. Its limit grows with the file (the user can cancel it meanwhile).
        limit = checkLimit.count() > 0 ? checkLimit : QuickCheckTimeLimit(path);
        file.setTimeLimit(limit);
        if (file.quickCheck() != "ok") return refused + "it is damaged";
        // A value longer than the catalogue reads would stop every page that shows it.
        if (const std::string why = LongValue(file); !why.empty()) return refused + why;
        const db::Recordset mode = file.openSnapshot("PRAGMA journal_mode");
        if (mode.recordCount() != 1 || EqualsNoCase(mode.row(0)[0].text(), "wal")) return refused + "it is in WAL mode";
        return "";
    } catch (const db::DbError& e) {
        if (e.stopped())
            return refused + "its check did not finish within " +
                   std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) +
                   " seconds";
        if (e.damaged()) return refused + "it is damaged";
        return refused + "it does not open as a database";
    } catch (const std::exception&) {
        return refused + "it does not open as a database";
    }
}

int RemoveStagingLeftovers(const std::string& installFolder) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(installFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != kStagingPrefix.size() + kStagingUnique ||
            name.compare(0, kStagingPrefix.size(), kStagingPrefix) != 0)
            continue;
        std::error_code rm;
        if (!it->is_directory(rm) || it->is_symlink(rm)) continue;
        if (fs::remove_all(it->path(), rm) != static_cast<std::uintmax_t>(-1) && !rm) ++removed;
    }
    return removed;
}

int RemoveDownloadLeftovers(const std::string& installFolder) {
    const fs::path folder = fs::path(installFolder) / kDownloadFolderName;
    std::error_code ec;
    if (fs::is_symlink(folder, ec)) return fs::remove(folder, ec) ? 1 : 0;
    if (!fs::is_directory(folder, ec)) return 0;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code rm;
        if ((it->is_symlink(rm) || it->is_regular_file(rm)) && fs::remove(it->path(), rm)) ++removed;
    }
    fs::remove(folder, ec);  // only when empty
    return removed;
}

Failure InstallArchive(ArchiveExtractor& extractor, const std::string& archive, const std::string& installFolder,
                       const std::string& dataFolder, const ArchiveLimits& limits,
                       std::vector<std::string>* switched, const std::function<bool()>& cancelled,
                       std::chrono::milliseconds checkLimit) {
    const auto stopped = [&] { return cancelled && cancelled(); };
    if (switched) switched->clear();
    Staging staging(installFolder);
    if (staging.path().empty()) return CommitFailure(errno, installFolder);
    const fs::path unpacked = fs::path(staging.path()) / "files";
    std::error_code ec;
    fs::create_directory(unpacked, ec);
    std::vector<std::string> files;
    ArchiveLimits rules = limits;
    rules.memberPath = SafeMemberPath;
    Failure unpacking = extractor.Extract(archive, unpacked.string(), rules, files);
    if (unpacking) return unpacking;
    // An archive that brings nothing is no update: installing it would stamp
    // the prices as the most recent while none came.
    if (files.empty()) return ExtractRefusal(archive, "is an empty archive: it holds no file to install");

    // Where each member goes; two members for one file refuse the archive.
    struct Move {
        std::string staged, shown;
        Folder folder;  // the target's folder, open
        std::string leaf;
        bool existed = false;
        std::string backup;
    };
    std::vector<Move> moves;
    std::set<std::string> targets;
    for (const std::string& relative : files) {
        const std::string name = CanonicalName(relative, installFolder, dataFolder);
        if (!targets.insert(LCase(name)).second)
            return ExtractRefusal(archive, relative, "is a second file of the same name (names differ only in case)");
        Move m;
        m.staged = (unpacked / relative).string();
        m.shown = name;
        for (const char* database : kUpdatableDatabases) {
            if (!EqualsNoCase(name, database)) continue;
            const std::string refusal = DatabaseRefusal(m.staged, name, cancelled, checkLimit);
            if (stopped()) return {InstallErrc::Cancelled};
            if (!refusal.empty()) return ExtractRefusal(archive, relative, refusal);
        }
        moves.push_back(std::move(m));
    }
    // Past this point the files are switched in together, or none is.
    if (stopped()) return {InstallErrc::Cancelled};

    // Each replaced file is kept by a second name (a hard link) until every
    // file is in, so a failure part-way puts the old ones back. Every folder
    // and file is reached from the install folder without following a link.
    const Folder root(::open(installFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.fd() < 0) return CommitFailure(errno, installFolder);
    const fs::path backups = fs::path(staging.path()) / "replaced";
    fs::create_directory(backups, ec);
    const Folder backupFolder(::open(backups.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (backupFolder.fd() < 0) return CommitFailure(errno, installFolder);
    std::size_t done = 0;
    Failure failure;
    for (Move& m : moves) {
        int error = 0;
        std::string link;
        m.folder = OpenTargetFolder(root.fd(), m.shown, m.leaf, error, link);
        if (m.folder.fd() < 0) {
            failure = link.empty() ? CommitFailure(error, m.shown) : LinkFailure(m.shown, link);
            break;
        }
        struct stat st {};
        m.existed = ::fstatat(m.folder.fd(), m.leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (m.existed && S_ISLNK(st.st_mode)) {
            failure = LinkFailure(m.shown, m.shown);
            break;
        }
        if (m.existed) {
            m.backup = std::to_string(done);
            if (::linkat(m.folder.fd(), m.leaf.c_str(), backupFolder.fd(), m.backup.c_str(), 0) != 0) {
                failure = CommitFailure(errno, m.shown);
                break;
            }
        }
        if (const int rc = SyncPath(m.staged, false)) {
            failure = CommitFailure(rc, m.shown);
            break;
        }
        if (EqualsNoCase(fs::path(m.leaf).extension().string(), ".dta")) {
            // A journal left by a crash beside the old file would be played
            // into the new one at its next opening.
            for (const char* suffix : {"-journal", "-wal", "-shm"})
                ::unlinkat(m.folder.fd(), (m.leaf + suffix).c_str(), 0);
        }
        if (::renameat(AT_FDCWD, m.staged.c_str(), m.folder.fd(), m.leaf.c_str()) != 0) {
            failure = CommitFailure(errno, m.shown);
            break;
        }
        ::fsync(m.folder.fd());
        ++done;
    }
    if (failure) {
        for (std::size_t i = done; i-- > 0;) {
            const Move& m = moves[i];
            if (m.existed) ::renameat(backupFolder.fd(), m.backup.c_str(), m.folder.fd(), m.leaf.c_str());
            else ::unlinkat(m.folder.fd(), m.leaf.c_str(), 0);
        }
        return failure;
    }
    if (switched)
        for (const Move& m : moves) switched->push_back(m.shown);
    return {};
}

}  // namespace varnel
