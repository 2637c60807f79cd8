/*
 * Keeps the generated pages' bookkeeping for the dispatcher's page builders and Back. Builders
 * register page names in two ordered name lists and cache each page's result set, which also
 * becomes the current set. A step Back selects a page's cached set by file name and deletes the
 * page being left. ClearPageCaches drops every cached set and deletes every recorded file. The
 * static RemoveLeftoverPages sweeps a folder by name pattern and needs no instance.
 */
#include "contracts/PageBook.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/Paths.h"
#include "toolbox/AtomicFile.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

void AddOnce(std::vector<std::string>& list, const std::string& name) {
    if (!Contains(list, name)) list.push_back(name);
}

void Remove(std::vector<std::string>& list, const std::string& name) {
    auto it = std::find(list.begin(), list.end(), name);
    if (it != list.end()) list.erase(it);
}

// A bare file name: no folder part, nothing that climbs out.
bool BareFileName(const std::string& name) {
    // Rejects "", ".", ".." and any name holding "/" or "\", so "../x.html" fails without touching
    // the disk.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// The stems of the numbered pages the builders write, each followed by the
// page number and ".html".
constexpr std::string_view kNumberedStems[] = {
    "thumbnailtemp", "relTemp",      "varTemp",        "grouptemp",          "SearchByDesc",
    "SearchByModNum", "keywordtemp", "FaucetFamilyThumbs", "FaucetFamily",    "BathAccessGroup ",
    "CFD ",           "VFablewood",  "FablewoodGroup", "sctemp",             "OtherPatterns",
    "simTemp",        "frameTemp",   "topTemp",        "botTemp",
};
// The generated pages with fixed names.
constexpr std::string_view kFixedNames[] = {"techdoc1.html", "glosTemp.html", "defs.html", "tglos.html"};

}  // namespace

void PageBook::Names::Add(const std::string& name) {
    // insert answers false for a name already held, so order gets each name once and stays in step
    // with set.
    if (set.insert(name).second) order.push_back(name);
}

void PageBook::Names::Remove(const std::string& name) {
    // Because set and order are kept in step, a name the set held is surely found in order below.
    if (set.erase(name) == 0) return;
    order.erase(std::find(order.begin(), order.end(), name));
}

void PageBook::RegisterTempPage(const std::string& name) { tempPages_.Add(name); }

void PageBook::RegisterFixedTempPage(const std::string& name) { fixedPages_.Add(name); }

bool PageBook::CachePageRecordset(const db::ConstRecordsetRef& rs, const std::string& name) {
    RegisterTempPage(name);
    // A null set is no set: the name may take one later.
    if (PageRecordset(name)) return false;
    // The map and current_ share the same ref; a later set for this name is refused by the check
    // above.
    recordsets_[name] = rs;
    current_ = rs;
    return true;
}

db::ConstRecordsetRef PageBook::PageRecordset(const std::string& name) const {
    const auto found = recordsets_.find(name);
    return found == recordsets_.end() ? nullptr : found->second;
}

void PageBook::SelectPageRecordset(const std::string& address) {
    const std::string a = Trim(address);
    const std::size_t sep = a.find_last_of("\\/");
    if (sep == std::string::npos) return;
    const auto found = recordsets_.find(a.substr(sep + 1));
    if (found != recordsets_.end()) current_ = found->second;
}

void PageBook::AddVisitedPage(const std::string& address, std::size_t position) {
    // Example: "C:/w/frameTemp2.html#ViewColor" with position 21 gives end 20, start 5, the name
    // "frameTemp2.html", then "topTemp2.html".
    if (position == 0 || position > address.size()) return;
    const std::size_t end = position - 1;  // index of the "#"
    std::size_t start = 0;
    // The guard keeps end - 1 from wrapping when "#" opens the address.
    if (end > 0) {
        const std::size_t sep = address.find_last_of("\\/", end - 1);
        if (sep != std::string::npos) start = sep + 1;
    }
    std::string name = address.substr(start, end - start);
    ReplaceInPlace(name, "frame", "top");
    AddOnce(visited_, name);
}

bool PageBook::RemoveVisitedPage(const std::string& name) {
    if (!Contains(visited_, name)) return false;
    Remove(visited_, name);
    return true;
}

void PageBook::ClearVisitedPages() { visited_.clear(); }

PageBook::Removal PageBook::DeleteFile(const std::string& name) const {
    if (!BareFileName(name)) return Removal::Failed;
    // Strips a trailing separator from the install folder before joining, so the path never holds
    // "//"; ENOENT counts as Missing, any other errno as Failed.
    const std::string path = WithoutTrailingSeparator(paths_.InstallFolder()) + "/" + name;
    if (::unlink(path.c_str()) == 0) return Removal::Deleted;
    return errno == ENOENT ? Removal::Missing : Removal::Failed;
}

void PageBook::DeleteTempPage(const std::string& name) {
    auto it = recordsets_.find(name);
    if (it == recordsets_.end()) return;  // no cached set: the page stays for later
    recordsets_.erase(it);
    // Only a numbered page loses its file here; a fixed-name page keeps its name and file, and the
    // name is forgotten whatever the unlink answers.
    if (!tempPages_.set.count(name)) return;
    tempPages_.Remove(name);
    DeleteFile(name);
}

void PageBook::DeleteAll(Names& pages) {
    while (!pages.order.empty()) {
        // Works from the back, newest first; a Missing file goes on, and a Failed one stops with
        // that name and older ones still recorded.
        if (DeleteFile(pages.order.back()) == Removal::Failed) return;
        pages.set.erase(pages.order.back());
        pages.order.pop_back();
    }
}

void PageBook::DeleteTempPages() { DeleteAll(tempPages_); }

void PageBook::DeleteFixedTempPages() { DeleteAll(fixedPages_); }

void PageBook::ClearPageCaches() {
    // current_ is not touched, so the page on show keeps its set.
    recordsets_.clear();
    DeleteTempPages();
    DeleteFixedTempPages();
    ClearVisitedPages();
}

bool PageBook::GeneratedPageName(std::string_view name) {
    for (std::string_view fixed : kFixedNames)
        if (name == fixed) return true;
    constexpr std::string_view ext = ".html";
    // Example: "thumbnailtemp12.html" leaves digits "12" and matches; "thumbnailtemp.html" fails
    // because the stem must be longer than the prefix.
    if (name.size() <= ext.size() || name.substr(name.size() - ext.size()) != ext) return false;
    const std::string_view stem = name.substr(0, name.size() - ext.size());
    for (std::string_view numbered : kNumberedStems) {
        if (stem.size() <= numbered.size() || stem.substr(0, numbered.size()) != numbered) continue;
        const std::string_view digits = stem.substr(numbered.size());
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return true;
    }
    return false;
}

int PageBook::RemoveLeftoverPages(const std::string& installFolder) {
    const std::string folder = WithoutTrailingSeparator(Trim(installFolder));
    // A relative or empty folder answers 0 without reading anything.
    if (folder.empty() || folder.front() != '/') return 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    std::vector<std::string> names;
    // Names are collected and the directory closed before any unlink, so removals cannot change
    // what the walk returns.
    while (const dirent* e = ::readdir(dir))
        if (GeneratedPageName(e->d_name)) names.emplace_back(e->d_name);
    ::closedir(dir);
    int removed = 0;
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        struct stat st;
        // lstat removes a link itself rather than its target; directories and other kinds are
        // skipped, and only successful unlinks are counted.
        if (::lstat(path.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    // The temporary files of page and settings writes a crash interrupted.
    return removed + SweepAtomicLeftovers(folder);
}

}  // namespace varnel
