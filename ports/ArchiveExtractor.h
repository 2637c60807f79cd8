#pragma once
// Port: unpacking one downloaded archive into a staging folder. An archive
// with one member that breaks the caller's rule, or that is anything but a
// plain file or folder, is refused whole: nothing of it is written.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "ports/Failure.h"

namespace varnel {

// Why an unpacking failed: an error_code of ArchiveCategory(). A refused
// archive's failure names the archive and, when one member is to blame, the
// member and why, in its detail.
enum class ArchiveErrc : int { Refused = 1, UnknownMethod, InternalError };
const std::error_category& ArchiveCategory();
inline std::error_code make_error_code(ArchiveErrc code) { return {static_cast<int>(code), ArchiveCategory()}; }

}  // namespace varnel

template <>
struct std::is_error_code_enum<varnel::ArchiveErrc> : std::true_type {};

namespace varnel {

// The texts of a failed unpacking (Refused, UnknownMethod, InternalError).
inline constexpr const char* kExtractAborted = "File extraction aborted";
inline constexpr const char* kUnknownMethod = "Unknown compression method";
inline constexpr const char* kExtractInternalError =
    "Internal error on file extraction.  Please re-install the CD-ROM.  If the problem persists, call "
    "technical support";

// Where a member of an archive goes, or why it may not be installed.
struct MemberPlace {
    std::string path;     // relative to the folder; "" when refused
    std::string refusal;  // why not ("is a path outside the folder", ...)
};

struct ArchiveLimits {
    std::int64_t maxTotalBytes = std::int64_t(512) << 20;  // all members unpacked together
    int maxMembers = 10000;
    // A member's stored name as the relative path it is written under, or
    // the reason it may not be installed (the update's rule).
    std::function<MemberPlace(std::string_view stored)> memberPath;
};

// A member's name as a message shows it: control characters as \xNN.
inline std::string ShownMemberName(std::string_view name) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        if (c >= 0x20 && c != 0x7f) out += static_cast<char>(c);
        else out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
    }
    return out;
}

// An archive refused for one member: its message's first line says the
// extraction was aborted, the second names the archive, the member and why
// ("Prices.zip: www/x.html is a link.").
inline Failure ExtractRefusal(std::string_view archive, std::string_view member, std::string_view reason) {
    const std::size_t slash = archive.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? archive : archive.substr(slash + 1);
    return {ArchiveErrc::Refused, std::string(name) + ": " + ShownMemberName(member) + " " + std::string(reason) + "."};
}
// An archive refused whole, for what all its members do together ("holds
// more than an update accepts").
inline Failure ExtractRefusal(std::string_view archive, std::string_view reason) {
    const std::size_t slash = archive.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? archive : archive.substr(slash + 1);
    return {ArchiveErrc::Refused, std::string(name) + " " + std::string(reason) + "."};
}

class ArchiveExtractor {
public:
    virtual ~ArchiveExtractor() = default;
    // Unpacks every member of `archive` into the empty folder `staging`,
    // answering the members' relative paths (as `limits.memberPath` gave them) in
    // `files`. Answers no failure or why; on a failure `staging` may hold
    // parts, which the caller removes.
    virtual Failure Extract(const std::string& archive, const std::string& staging, const ArchiveLimits& limits,
                            std::vector<std::string>& files) = 0;
};

}  // namespace varnel
