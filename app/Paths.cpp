#include "app/Paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "toolbox/Text.h"

namespace varnel {

namespace fs = std::filesystem;

namespace {

// A usable folder setting: not blank and absolute.
bool IsUsableFolder(const std::string& folder) {
    const std::string t = Trim(folder);
    return !t.empty() && t.front() == '/';
}

// Splits a relative name into its folder components; false when it climbs
// out with "..".
bool SplitComponents(std::string_view relative, std::vector<std::string>& parts) {
    std::string name(relative);
    std::replace(name.begin(), name.end(), '\\', '/');
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = RTrim(std::string_view(name).substr(start, end - start));
        if (part == "..") return false;
        if (!part.empty() && part != ".") parts.push_back(std::move(part));
        start = end + 1;
    }
    return true;
}

// True when the path exists; `link` tells whether it is a symbolic link.
bool Exists(const std::string& path, bool& link) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return false;
    link = S_ISLNK(st.st_mode);
    return true;
}

// What tells one state of a folder from another: the file system's identity of the folder and
// the times of its last change, to the nanosecond. Creating, removing or renaming an entry
// changes the times.
struct FolderStamp {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FolderStamp& o) const {
        return device == o.device && inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

bool Later(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// A folder's entries by their names folded to one letter case: for each, the entry the
// resolver takes (the first in sorted order when several differ only in case).
using FoldedEntries = std::unordered_map<std::string, std::string>;

FoldedEntries ListFolder(const std::string& folder, bool& ok) {
    FoldedEntries entries;
    DIR* dir = ::opendir(folder.c_str());
    ok = dir != nullptr;
    if (!dir) return entries;
    while (const dirent* e = ::readdir(dir)) {
        std::string entry = e->d_name;
        auto [at, added] = entries.try_emplace(FoldedText(entry), entry);
        if (!added && entry < at->second) at->second = std::move(entry);
    }
    ::closedir(dir);
    return entries;
}

// The listings of the folders the resolver looked into, each kept while its folder stays as it
// was listed, so that a folder holding thousands of pages is not read again for every name
// looked up in it. The resolver may run on a worker thread beside the UI thread: one lock
// guards the listings.
class FolderListings {
public:
    // The entry of `folder` whose name equals `name` in any letter case; empty when none.
    std::string Find(const std::string& folder, const std::string& name) {
        // The kernel stamps a change with its coarse clock, so two changes within one tick of
        // it leave the same times. A listing is kept only when it was begun in a later tick
        // than the folder's last change: any change after it then shows as new times.
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        struct stat st;
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
        const FolderStamp stamp{st.st_dev, st.st_ino, st.st_mtim, st.st_ctim};
        const std::string key = FoldedText(name);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            const auto kept = listings_.find(folder);
            if (kept != listings_.end() && kept->second.stamp == stamp) return Lookup(kept->second.entries, key);
        }
        bool ok = false;
        FoldedEntries entries = ListFolder(folder, ok);
        if (!ok) return {};
        std::string found = Lookup(entries, key);
        if (Later(now, st.st_mtim) && Later(now, st.st_ctim)) {
            std::lock_guard<std::mutex> lock(mutex_);
            // A bound on what is kept: the program looks into a handful of folders.
            if (listings_.size() >= kFolders && !listings_.count(folder)) listings_.clear();
            listings_[folder] = Listing{stamp, std::move(entries)};
        }
        return found;
    }

private:
    static std::string Lookup(const FoldedEntries& entries, const std::string& key) {
        const auto found = entries.find(key);
        return found == entries.end() ? std::string() : found->second;
    }
    struct Listing {
        FolderStamp stamp;
        FoldedEntries entries;
    };
    static constexpr std::size_t kFolders = 64;
    std::mutex mutex_;
    std::unordered_map<std::string, Listing> listings_;
};

// The entry of `folder` whose name equals `name` in any letter case; the
// first in sorted order when several do. Empty when none.
std::string FindNoCase(const std::string& folder, const std::string& name) {
    static FolderListings listings;
    return listings.Find(folder, name);
}

// True when the two folder settings name one folder.
bool SameFolder(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    if (::stat(Trim(a).c_str(), &sa) == 0 && ::stat(Trim(b).c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return CanonicalPath(a) == CanonicalPath(b);
}

}  // namespace

std::string CanonicalPath(const std::string& path) {
    // An existing path: the system resolves it in one call.
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        std::string p(real);
        std::free(real);
        return p;
    }
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::path(path), ec);
    return ec ? std::string() : p.string();
}

bool IsInsideFolder(const std::string& path, const std::string& folder) {
    const std::string root = CanonicalPath(folder);
    const std::string target = CanonicalPath(path);
    if (root.empty() || target.empty()) return false;
    if (root == "/") return true;
    return target == root || (target.size() > root.size() && target.compare(0, root.size(), root) == 0 &&
                              target[root.size()] == '/');
}

namespace {

// Resolve, telling through `found` whether every name matched an existing
// entry (otherwise the rest of the path stands as spelled).
std::string ResolveIn(const std::string& root, std::string_view relative, bool& found);

}  // namespace

std::string Paths::Resolve(const std::string& root, std::string_view relative) {
    bool found = false;
    return ResolveIn(root, relative, found);
}

namespace {

std::string ResolveIn(const std::string& root, std::string_view relative, bool& found) {
    found = false;
    std::vector<std::string> parts;
    if (!SplitComponents(relative, parts)) return {};
    std::string current = WithoutTrailingSeparator(root);
    bool matching = true;
    // A path of plain names without "..", none of them a link, cannot leave
    // the root; only a link among them needs the full check.
    bool links = false;
    for (const std::string& part : parts) {
        const std::string exact = current + "/" + part;
        bool link = false;
        if (!matching || Exists(exact, link)) {
            links = links || link;
            current = exact;
        } else if (const std::string other = FindNoCase(current, part); other.empty()) {
            matching = false;  // the rest stays as spelled
            current = exact;
        } else {
            current += "/" + other;
            link = Exists(current, link) && link;
            links = links || link;
        }
        // A link whose target does not exist would be followed by a write
        // to wherever it points: refused, as the check below cannot see it.
        struct stat st;
        if (link && ::stat(current.c_str(), &st) != 0) return {};
    }
    // Also when the rest of the name does not exist: the deepest existing
    // part, links followed, must lie inside the root.
    if (links && !IsInsideFolder(current, root)) return {};
    found = matching;
    return current;
}

}  // namespace

std::string Paths::GetFilePath(std::string_view relative) const {
    if (!relative.empty() && (relative.front() == '\\' || relative.front() == '/')) relative.remove_prefix(1);
    const std::string& cd = s_.CDLocPath;
    const std::string& hd = s_.HDLocPath;
    if (IsUsableFolder(hd) && !SameFolder(hd, cd)) {
        bool found = false;
        const std::string copy = ResolveIn(hd, relative, found);
        if (found && IsReadableFile(copy)) return copy;
    }
    return Resolve(cd, relative);
}

std::string Paths::InstallFolder() const {
    return IsUsableFolder(s_.HDLocPath) ? Trim(s_.HDLocPath) : DefaultInstallFolder();
}

std::string Paths::InstallPath(std::string_view relative) const { return Resolve(InstallFolder(), relative); }

bool Paths::FileExists(std::string_view path) const {
    std::string clean = StripQuotes(path);
    std::replace(clean.begin(), clean.end(), '\\', '/');
    if (clean.size() > 1 && clean.back() == '/') clean.pop_back();
    if (clean.empty()) return false;
    if (IsReadableFile(clean)) return true;
    // Look again, allowing for letter case, under the two folders.
    for (const std::string& root : {s_.CDLocPath, InstallFolder()}) {
        if (!IsUsableFolder(root)) continue;
        const std::string base = WithoutTrailingSeparator(Trim(root));
        if (clean.size() > base.size() && clean.compare(0, base.size(), base) == 0 && clean[base.size()] == '/') {
            const std::string found = Resolve(base, std::string_view(clean).substr(base.size() + 1));
            if (!found.empty() && IsReadableFile(found)) return true;
        }
    }
    return false;
}

bool IsReadableFile(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::string StripQuotes(std::string_view text) {
    std::string t = Trim(text);
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
    return t;
}

std::string FileUrl(std::string_view absolutePath) {
    return "file://" + PercentEncode(absolutePath, "!$&'()*+,;=:@/");
}

}  // namespace varnel
