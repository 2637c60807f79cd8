#pragma once
// The kinds of file the catalogue's pages are made of: pages, styles,
// scripts, pictures, sounds, documents, report templates and texts, told by
// the file name's extension in any letter case. The pages may read these and
// an update may bring them; nothing else of a folder the program writes into.
#include <string_view>

namespace varnel {

inline constexpr const char* kPageKinds[] = {"html", "htm", "css", "js",  "gif", "jpg", "jpeg",
                                             "png",  "bmp", "dib", "wav", "pdf", "vts", "txt"};

// True when the file name (or a path ending in one) has the extension of a
// page kind ("Catalog.HTML", "pictures/x.jpg"); a name without one is none.
bool IsPageKind(std::string_view name);

}  // namespace varnel
