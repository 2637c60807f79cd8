/*
 * Matches a file name's last extension, letter case aside, against the page kinds.
 */
#include "toolbox/PageKinds.h"

#include "toolbox/Text.h"

namespace varnel {

bool IsPageKind(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    // A dot in a folder name is never taken for an extension.
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view ext = name.substr(dot + 1);
    for (const char* kind : kPageKinds)
        if (EqualsNoCase(ext, kind)) return true;
    return false;
}

}  // namespace varnel
