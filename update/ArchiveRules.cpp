#include "update/ArchiveRules.h"

#include "toolbox/Text.h"

namespace varnel {

std::optional<std::string> SafeMemberPath(std::string_view stored) {
    std::string name(stored);
    for (char& c : name)
        if (c == '\\') c = '/';
    if (name.empty() || name.front() == '/') return std::nullopt;
    if (name.size() >= 2 && name[1] == ':') return std::nullopt;  // a drive letter
    std::string out;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == ".." || part.size() > 255) return std::nullopt;
        for (unsigned char c : part)
            if (c < 0x20 || c == 0x7f) return std::nullopt;
        if (!out.empty()) out += '/';
        out += part;
    }
    if (out.empty() || !IsUpdatableFile(out)) return std::nullopt;
    return out;
}

bool IsUpdatableFile(std::string_view relative) {
    const std::size_t slash = relative.rfind('/');
    const std::string_view file = slash == std::string_view::npos ? relative : relative.substr(slash + 1);
    if (file.empty() || file.front() == '.') return false;
    if (EqualsNoCase(relative, "Prices.dta")) return true;
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) return false;
    const std::string ext = LCase(file.substr(dot + 1));
    static const char* const allowed[] = {"html", "htm", "css", "gif", "jpg", "jpeg", "png", "bmp",
                                          "wav", "pdf", "vts", "txt"};
    for (const char* a : allowed)
        if (ext == a) return true;
    return false;
}

}  // namespace varnel
