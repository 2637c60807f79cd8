/*
 * Replaces a file by writing a uniquely named temporary file in the same folder and renaming it
 * over the target. Any failure along the way removes the temporary file, so the target changes
 * only through the rename. Names are made by WriteFileAtomically and recognised again by
 * IsLeftoverName in both sweeps, so all of them depend on the same ".<name>.XXXXXX.part" shape,
 * kSuffix and kUniqueLength. KeptFileName only probes for an unused ".bak" name.
 */
#include "toolbox/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace varnel {

namespace {

constexpr std::string_view kSuffix = ".part";
constexpr std::size_t kUniqueLength = 6;  // the XXXXXX of mkstemps

std::error_code LastError() { return {errno, std::generic_category()}; }

// Whether a file name is one of ours: "." name "." six characters ".part".
bool IsLeftoverName(std::string_view name) {
    // The shortest accepted name has 14 characters: a dot, one name character, a dot, six unique
    // characters and ".part".
    if (name.size() < 1 + 1 + 1 + kUniqueLength + kSuffix.size()) return false;
    if (name.front() != '.' || name.substr(name.size() - kSuffix.size()) != kSuffix) return false;
    // This is where the dot before the six unique characters must be. For
    // ".prices.csv.a1B2c3.part" (23 characters) it is at 23 − 5 − 6 − 1 = 11.
    const std::size_t dot = name.size() - kSuffix.size() - kUniqueLength - 1;
    return name[dot] == '.';
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::error_code WriteFileAtomically(const std::string& path, std::string_view text, unsigned mode, bool sync) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) return std::make_error_code(std::errc::is_a_directory);

    std::string temp = folder + "." + name + "." + std::string(kUniqueLength, 'X') + std::string(kSuffix);
    // mkostemps rewrites the Xs in place, so it needs a writable NUL-terminated copy; temp then
    // takes the name that was actually created.
    std::vector<char> buffer(temp.begin(), temp.end());
    buffer.push_back('\0');
    const int fd = ::mkostemps(buffer.data(), static_cast<int>(kSuffix.size()), O_CLOEXEC);
    if (fd < 0) return LastError();
    temp.assign(buffer.data());

    std::error_code error;
    // fchmod sets `mode` exactly, without the umask taking bits away. The || stops at the first
    // failing step, and that step's errno is kept.
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0 || !WriteAll(fd, text) || (sync && ::fsync(fd) != 0))
        error = LastError();
    if (::close(fd) != 0 && !error) error = LastError();
    if (!error && std::rename(temp.c_str(), path.c_str()) != 0) error = LastError();
    // Any failure, even one after the file was closed, removes the temporary file.
    if (error) ::unlink(temp.c_str());
    return error;
}

namespace {

// Removes the regular files of `folder` whose names `ours` accepts.
template <typename Ours>
int Sweep(const std::string& folder, Ours ours) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return 0;
    const int dirFd = ::dirfd(dir);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsLeftoverName(entry->d_name) || !ours(std::string_view(entry->d_name))) continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlinkat(dirFd, entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace

int SweepAtomicLeftovers(const std::string& folder) {
    return Sweep(folder, [](std::string_view) { return true; });
}

int SweepAtomicLeftoversOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string prefix = "." + (slash == std::string::npos ? path : path.substr(slash + 1)) + ".";
    if (prefix.size() <= 2) return 0;
    return Sweep(folder, [&](std::string_view name) {
        // For "data/prices.csv" the prefix is ".prices.csv." (12 characters), so only 23-character
        // names in "data/" qualify.
        return name.size() == prefix.size() + kUniqueLength + kSuffix.size() && name.substr(0, prefix.size()) == prefix;
    });
}

std::string KeptFileName(const std::string& path) {
    struct stat st {};
    std::string name = path + ".bak";
    // lstat counts any existing entry, even a dangling symlink, as taken. With "x.bak" and
    // "x.bak2" present, the answer is "x.bak3".
    for (int n = 2; ::lstat(name.c_str(), &st) == 0; ++n) name = path + ".bak" + std::to_string(n);
    return name;
}

}  // namespace varnel
