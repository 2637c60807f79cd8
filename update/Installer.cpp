#include "update/Installer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string_view>
#include <vector>

#include "db/Database.h"
#include "update/ArchiveRules.h"
#include "toolbox/Text.h"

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

std::string CommitFailure(int error, const std::string& file) {
    if (error == EACCES || error == EPERM || error == EROFS) return "Don't have permission to change " + file;
    return "Unable to overwrite " + file + "\nFile may be in use";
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

bool IsSoundPricesFile(const std::string& path) {
    try {
        db::Database prices = db::Database::open(path, db::OpenMode::ReadOnly);
        db::Recordset check = prices.openSnapshot("PRAGMA quick_check");
        if (check.recordCount() != 1 || check.row(0)[0].text() != "ok") return false;
        db::Recordset mode = prices.openSnapshot("PRAGMA journal_mode");
        if (mode.recordCount() != 1 || EqualsNoCase(mode.row(0)[0].text(), "wal")) return false;
        for (const char* query : kPricesQueries)
            if (!prices.hasQueryDef(query)) return false;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int SwitchFileIn(const std::string& staged, const std::string& target) {
    if (const int rc = SyncPath(staged, false)) return rc;
    if (EqualsNoCase(fs::path(target).extension().string(), ".dta")) {
        // A journal left by a crash beside the old file would be played into
        // the new one at its next opening.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) ::unlink((target + suffix).c_str());
    }
    if (::rename(staged.c_str(), target.c_str()) != 0) return errno;
    SyncPath(fs::path(target).parent_path().string(), true);
    return 0;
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

std::string InstallArchive(ArchiveExtractor& extractor, const std::string& archive, const std::string& installFolder,
                           const std::string& dataFolder, const ArchiveLimits& limits) {
    Staging staging(installFolder);
    if (staging.path().empty()) return CommitFailure(errno, installFolder);
    const fs::path unpacked = fs::path(staging.path()) / "files";
    std::error_code ec;
    fs::create_directory(unpacked, ec);
    std::vector<std::string> files;
    ArchiveLimits rules = limits;
    rules.memberPath = SafeMemberPath;
    std::string message = extractor.Extract(archive, unpacked.string(), rules, files);
    if (!message.empty()) return message;

    // Where each member goes; two members for one file refuse the archive.
    struct Move {
        std::string staged, target, shown;
        bool existed = false;
        std::string backup;
    };
    std::vector<Move> moves;
    std::set<std::string> targets;
    for (const std::string& relative : files) {
        const std::string name = CanonicalName(relative, installFolder, dataFolder);
        if (!targets.insert(LCase(name)).second) return kExtractAborted;
        moves.push_back({(unpacked / relative).string(), (fs::path(installFolder) / name).string(), name, false, ""});
        if (EqualsNoCase(name, "Prices.dta") && !IsSoundPricesFile(moves.back().staged)) return kExtractAborted;
    }

    // Each replaced file is kept by a second name (a hard link) until every
    // file is in, so a failure part-way puts the old ones back.
    const fs::path backups = fs::path(staging.path()) / "replaced";
    fs::create_directory(backups, ec);
    std::size_t done = 0;
    std::string failure;
    for (Move& m : moves) {
        const fs::path target(m.target);
        fs::create_directories(target.parent_path(), ec);
        if (ec || fs::is_symlink(target.parent_path()) || fs::is_symlink(target)) {
            failure = CommitFailure(ec ? ec.value() : EPERM, m.shown);
            break;
        }
        m.existed = fs::exists(target, ec);
        if (m.existed) {
            m.backup = (backups / std::to_string(done)).string();
            if (::link(m.target.c_str(), m.backup.c_str()) != 0) {
                failure = CommitFailure(errno, m.shown);
                break;
            }
        }
        if (const int rc = SwitchFileIn(m.staged, m.target)) {
            failure = CommitFailure(rc, m.shown);
            break;
        }
        ++done;
    }
    if (!failure.empty()) {
        for (std::size_t i = done; i-- > 0;) {
            const Move& m = moves[i];
            if (m.existed) ::rename(m.backup.c_str(), m.target.c_str());
            else ::unlink(m.target.c_str());
        }
        return failure;
    }
    return "";
}

}  // namespace varnel
