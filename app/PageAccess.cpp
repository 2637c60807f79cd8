#include "app/PageAccess.h"

#include <sys/stat.h>

#include <string_view>

#include "toolbox/PageKinds.h"

namespace varnel {

namespace {

// Schemes of pages that come from the web.
bool IsWebPage(std::string_view scheme) { return scheme == "http" || scheme == "https"; }

// The part of the resolved `target` below the resolved folder `root` ("" for the folder
// itself), or nothing when it lies outside.
bool Below(const std::string& target, const std::string& root, std::string_view& rest) {
    if (root.empty() || target.empty()) return false;
    if (target == root) {
        rest = {};
        return true;
    }
    const std::size_t start = root == "/" ? 1 : root.size() + 1;
    if (target.size() < start || target.compare(0, root.size(), root) != 0 || target[start - 1] != '/') return false;
    rest = std::string_view(target).substr(start);
    return true;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HasHiddenName(std::string_view rest) {
    for (std::size_t at = 0; at < rest.size(); at = rest.find('/', at) + 1) {
        if (rest[at] == '.') return true;
        if (rest.find('/', at) == std::string_view::npos) break;
    }
    return false;
}

}  // namespace

bool PageMayReadFile(const std::string& path, const Paths& paths) {
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) return false;
    const std::string target = CanonicalPath(path);
    if (target.empty()) return false;
    // The install folder first: when the data folder lies in it (or is it), its rule holds.
    std::string_view rest;
    if (Below(target, CanonicalPath(paths.InstallFolder()), rest))
        return !rest.empty() && !HasHiddenName(rest) && IsPageKind(rest) && !IsFolder(target);
    const std::string& data = paths.DataFolder();
    return !data.empty() && data.front() == '/' && Below(target, CanonicalPath(data), rest);
}

bool PageMayLoad(const PageRequest& request, const Paths& paths) {
    if (request.scheme == "file") return PageMayReadFile(request.path, paths);
    if (IsNetworkScheme(request.scheme)) return request.navigation || IsWebPage(request.requester);
    return true;
}

}  // namespace varnel
