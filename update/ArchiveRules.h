#pragma once
// What a downloaded archive may install: the rule every member's name must
// pass before anything of the archive is written.
#include <optional>
#include <string>
#include <string_view>

namespace varnel {

// A member's stored name as a relative path under the install folder: "\"
// read as "/", empty and "." parts dropped. Nothing when the name is absolute
// ("/x", "\x", "C:x"), climbs with "..", holds control characters or a part
// longer than 255 bytes, or is no file the update may install (see
// IsUpdatableFile).
std::optional<std::string> SafeMemberPath(std::string_view stored);

// The kinds of file an update may bring: the prices database "Prices.dta"
// and the data folder's pages, styles, pictures, sounds, documents and
// report templates. The user's own files (project folder, pick list,
// settings) never match.
bool IsUpdatableFile(std::string_view relative);

}  // namespace varnel
