#pragma once
// What a downloaded archive may install: the rule every member's name must
// pass before anything of the archive is written.
#include <string>
#include <string_view>

#include "ports/ArchiveExtractor.h"

namespace varnel {

// The catalogue databases an update may replace, by name, at the top of the
// install folder.
inline constexpr const char* kUpdatableDatabases[] = {"Prices.dta", "VarnelCD.dta", "SPVarnelCD.dta"};

// A member's stored name as a relative path under the install folder ("\"
// read as "/", empty and "." parts dropped), or why it may not be installed:
// an absolute name ("/x", "\x", "C:x") or one that climbs with "..", a
// control character or a part longer than 255 bytes, or no file an update
// brings (see UpdatableFileRefusal).
MemberPlace SafeMemberPath(std::string_view stored);

// "" when an update may bring the file at `relative` (a tidy relative path),
// else why not. An update brings the three catalogue databases by name at
// the top, and inside folders the kinds of file the data folder holds:
// pages, styles, scripts, pictures, sounds, documents, report templates and
// texts. It never brings the user's own files (project database, pick list,
// settings, password file), the files the program writes itself (generated
// pages, kept indexes: every other file at the top), hidden names or the
// download folder.
std::string UpdatableFileRefusal(std::string_view relative);

}  // namespace varnel
