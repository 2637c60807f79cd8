#pragma once
// Port: unpacking one downloaded archive into a staging folder. An archive
// with one member that breaks the caller's rule, or that is anything but a
// plain file or folder, is refused whole: nothing of it is written.
#include <cstdint>
#include <functional>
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
    // A member's stored name as the relative path it is written under, or
    // nothing when the member may not be installed (the update's rule).
    std::function<std::optional<std::string>(std::string_view stored)> memberPath;
};

class ArchiveExtractor {
public:
    virtual ~ArchiveExtractor() = default;
    // Unpacks every member of `archive` into the empty folder `staging`,
    // answering the members' relative paths (as `limits.memberPath` gave them) in
    // `files`. Answers "" or the message to show; on a message `staging` may
    // hold parts, which the caller removes.
    virtual std::string Extract(const std::string& archive, const std::string& staging, const ArchiveLimits& limits,
                                std::vector<std::string>& files) = 0;
};

}  // namespace varnel
