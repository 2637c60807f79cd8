/*
 * Checks a member name stored in an archive before anything is unpacked. SafeMemberPath turns the
 * stored name into a tidy relative path and refuses absolute, climbing or malformed names. It then
 * passes the result to UpdatableFileRefusal, which decides from the file name and its place
 * whether an update may bring it. Each refusal comes back as a reason text rather than as an error
 * code.
 */
#include "update/ArchiveRules.h"

#include "contracts/PageBook.h"
#include "toolbox/PageKinds.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

// The user's own files, wherever an archive would put them.
constexpr const char* kOwnFiles[] = {"VarnelProjFolder.dta", "PickList.prj", "VarnelCD.INI", "update.netrc",
                                     "TempFolder.tmp"};

}  // namespace

MemberPlace SafeMemberPath(std::string_view stored) {
    std::string name(stored);
    // Backslashes are turned into slashes before the absolute check, so "\x" is refused the same
    // way as "/x".
    for (char& c : name)
        if (c == '\\') c = '/';
    const char* const outside = "is a path outside the folder";
    if (name.empty() || name.front() == '/') return {"", outside};
    // Any name whose second character is ':' is refused, so "C:x" with no slash after the colon is
    // caught too.
    if (name.size() >= 2 && name[1] == ':') return {"", outside};  // a drive letter
    std::string out;
    std::size_t start = 0;
    // The `<=` also handles the text after the last slash; a trailing slash gives an empty part,
    // which is skipped. For example, "a//./b/" becomes "a/b".
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") return {"", outside};
        if (part.size() > 255) return {"", "is a name longer than a file name may be"};
        for (unsigned char c : part)
            if (c < 0x20 || c == 0x7f) return {"", "is a name with a control character"};
        if (!out.empty()) out += '/';
        out += part;
    }
    // A name made only of empty and "." parts, such as "./.", leaves nothing to install.
    if (out.empty()) return {"", "is not a file the catalogue uses"};
    std::string refusal = UpdatableFileRefusal(out);
    if (!refusal.empty()) return {"", std::move(refusal)};
    return {out, ""};
}

std::string UpdatableFileRefusal(std::string_view relative) {
    const std::size_t slash = relative.rfind('/');
    const std::string_view file = slash == std::string_view::npos ? relative : relative.substr(slash + 1);
    // Own files are matched by their file name alone, ignoring case, so "x/pICKlist.PRJ" is
    // refused in any folder.
    for (const char* own : kOwnFiles)
        if (EqualsNoCase(file, own)) return "is one of your own files, which an update never replaces";
    const std::string_view top = relative.substr(0, relative.find('/'));
    // This tests the first character of each part: "docs/.git/x" is refused at ".git". The break
    // on the last part is needed because find returning npos would make `at` wrap around to 0.
    for (std::size_t at = 0; at < relative.size(); at = relative.find('/', at) + 1) {
        if (relative[at] == '.') return "is a hidden name, not a file the catalogue uses";
        if (relative.find('/', at) == std::string_view::npos) break;
    }
    // At the top of the install folder only the named databases pass; generated pages get a
    // message of their own.
    if (slash == std::string_view::npos) {
        for (const char* database : kUpdatableDatabases)
            if (EqualsNoCase(relative, database)) return "";
        if (PageBook::GeneratedPageName(relative)) return "is a page the catalogue writes itself";
        return "is not a file the catalogue uses";
    }
    // This compares only the first part, ignoring case, so "TEMPORARY/a.htm" is refused.
    if (EqualsNoCase(top, "temporary")) return "is in the download folder, not a file the catalogue uses";
    if (IsPageKind(file)) return "";
    return "is not a file the catalogue uses";
}

}  // namespace varnel
