#pragma once
// Port: unpacking one downloaded archive into a staging folder, and the rules
// every member must pass. An archive with one member that breaks a rule is
// refused whole: nothing of it is written.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// The texts of a failed unpacking.
inline constexpr const char* kExtractAborted = "File extraction aborted";
inline constexpr const char* kUnknownMethod = "Unknown compression method";
inline constexpr const char* kExtractInternalError =
    "Internal error on file extraction.  Please re-install the CD-ROM.  If the problem persists, call "
    "technical support";

struct ArchiveLimits {
    std::int64_t maxTotalBytes = std::int64_t(512) << 20;  // all members unpacked together
    int maxMembers = 10000;
};

class ArchiveExtractor {
public:
    virtual ~ArchiveExtractor() = default;
    // Unpacks every member of `archive` into the empty folder `staging`,
    // answering the members' relative paths (as SafeMemberPath gave them) in
    // `files`. Answers "" or the message to show; on a message `staging` may
    // hold parts, which the caller removes.
    virtual std::string Extract(const std::string& archive, const std::string& staging, const ArchiveLimits& limits,
                                std::vector<std::string>& files) = 0;
};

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
