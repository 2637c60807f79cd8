/*
 * Extracts an update archive in two passes, each with its own libarchive reader. The first pass
 * reads every header without writing anything. It checks the member count, the link and file type,
 * the caller's path rule, case-insensitive name clashes and the declared sizes, and fills `files`
 * with the mapped paths. The second pass reopens the archive and writes each non-folder member, in
 * the same order, to the matching entry of `files` below `staging`. The byte total is checked
 * again there because a header need not carry a size.
 */
#include "adapters/archive/LibArchiveExtractor.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <set>

#include "toolbox/Text.h"

namespace varnel {

namespace {

// Deleter that lets a Reader free its handle on every return path, including the early refusals in
// both passes.
struct ReaderFree {
    void operator()(archive* a) const { archive_read_free(a); }
};
using Reader = std::unique_ptr<archive, ReaderFree>;

// Gives an empty Reader when allocation or opening fails, and callers treat both as InternalError;
// 64 * 1024 is the block size libarchive reads the file with.
Reader Open(const std::string& path) {
    Reader a(archive_read_new());
    if (!a) return a;
    archive_read_support_format_zip(a.get());
    archive_read_support_format_tar(a.get());
    archive_read_support_format_gnutar(a.get());
    archive_read_support_filter_gzip(a.get());
    if (archive_read_open_filename(a.get(), path.c_str(), 64 * 1024) != ARCHIVE_OK) a.reset();
    return a;
}

// The failure of a reading error.
Failure ReadFailure(archive* a) {
    // libarchive names an unsupported method or an encryption in its text
    // only (its error number is a general "file format" one).
    const char* text = archive_error_string(a);
    // With no error text nothing is found below, so the result is InternalError.
    const std::string said = text ? LCase(text) : "";
    if (said.find("compression method") != std::string::npos || said.find("encrypt") != std::string::npos)
        return {ArchiveErrc::UnknownMethod};
    return {ArchiveErrc::InternalError};
}

// Makes the folders of `relative` below `root`, never through a link.
int OpenParent(const std::string& root, const std::string& relative, std::string& leaf) {
    // Walks `relative` one folder at a time: it creates each missing folder and reopens it with
    // O_NOFOLLOW, so a link at any level fails the open. For "a/b/c.txt" it goes through a, then
    // b, and returns b's descriptor with leaf "c.txt"; the caller closes that descriptor. On
    // failure it returns -1 and leaves nothing open.
    int dir = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    std::size_t start = 0;
    for (;;) {
        // Checked at the top of the loop so a failed open of root, or of the previous part, ends
        // the walk.
        if (dir < 0) return -1;
        const std::size_t slash = relative.find('/', start);
        if (slash == std::string::npos) {
            leaf = relative.substr(start);
            return dir;
        }
        const std::string part = relative.substr(start, slash - start);
        start = slash + 1;
        if (::mkdirat(dir, part.c_str(), 0755) != 0 && errno != EEXIST) {
            ::close(dir);
            return -1;
        }
        const int next = ::openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(dir);
        dir = next;
    }
}

}  // namespace

// After a refusal in the first pass `files` keeps the paths accepted so far; only a read error
// clears it. Failures in the second pass can leave files already written in staging.
Failure LibArchiveExtractor::Extract(const std::string& path, const std::string& staging,
                                     const ArchiveLimits& limits, std::vector<std::string>& files) {
    files.clear();
    // First pass: every header, before anything is written.
    {
        Reader a = Open(path);
        if (!a) return {ArchiveErrc::InternalError};
        archive_entry* entry = nullptr;
        std::set<std::string> seen;
        std::int64_t total = 0;
        int members = 0;
        int rc;
        while ((rc = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK) {
            // Folders count too, since the count comes before they are skipped.
            if (++members > limits.maxMembers) return ExtractRefusal(path, "holds more files than an update accepts");
            const char* stored = archive_entry_pathname(entry);
            const std::string member = stored ? stored : "";
            const mode_t type = archive_entry_filetype(entry);
            // Folders are not written; OpenParent makes the ones a file needs.
            if (type == AE_IFDIR) continue;
            if (archive_entry_is_encrypted(entry)) return {ArchiveErrc::UnknownMethod};
            if (type == AE_IFLNK || archive_entry_hardlink(entry) || archive_entry_symlink(entry))
                return ExtractRefusal(path, member, "is a link");
            if (type != AE_IFREG || !stored) return ExtractRefusal(path, member, "is not a plain file");
            MemberPlace place;
            // Without a memberPath rule every non-folder member is refused; the rule maps the
            // stored name to the staging path or gives a refusal text.
            if (limits.memberPath) place = limits.memberPath(member);
            else place.refusal = "is not a file the catalogue uses";
            if (!place.refusal.empty()) return ExtractRefusal(path, member, place.refusal);
            // Keyed on the lowercased mapped path, so "Data/A.txt" and "data/a.txt" clash even
            // where the file system tells them apart.
            if (!seen.insert(LCase(place.path)).second)
                return ExtractRefusal(path, member, "is a second file of the same name (names differ only in case)");
            // A member whose header gives no size adds nothing here; the second pass counts its
            // bytes as they are read.
            if (archive_entry_size_is_set(entry)) {
                total += archive_entry_size(entry);
                if (archive_entry_size(entry) < 0 || total > limits.maxTotalBytes)
                    return ExtractRefusal(path, "holds more bytes than an update accepts");
            }
            files.push_back(place.path);
        }
        if (rc != ARCHIVE_EOF) {
            files.clear();
            return ReadFailure(a.get());
        }
    }

    // Second pass: the files, each written new below the staging folder.
    Reader a = Open(path);
    if (!a) return {ArchiveErrc::InternalError};
    archive_entry* entry = nullptr;
    std::int64_t total = 0;
    std::size_t index = 0;
    int rc;
    while ((rc = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK) {
        if (archive_entry_filetype(entry) == AE_IFDIR) continue;
        // Members are matched to `files` by position, counting only non-folder entries in both
        // passes.
        if (index >= files.size()) return {ArchiveErrc::InternalError};  // the archive changed under us
        const std::string relative = files[index++];
        std::string leaf;
        const int dir = OpenParent(staging, relative, leaf);
        if (dir < 0) return {ArchiveErrc::InternalError};
        // O_EXCL makes an existing file or link at the target fail the member instead of being
        // overwritten.
        const int fd = ::openat(dir, leaf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        ::close(dir);
        if (fd < 0) return {ArchiveErrc::InternalError};
        Failure failure;
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        std::int64_t written = 0;
        for (;;) {
            const int r = archive_read_data_block(a.get(), &block, &size, &offset);
            if (r == ARCHIVE_EOF) break;
            if (r != ARCHIVE_OK) {
                failure = ReadFailure(a.get());
                break;
            }
            // Sparse tar members leave holes: they are written as given.
            if (offset != written && ::lseek(fd, offset, SEEK_SET) < 0) {
                failure = {ArchiveErrc::InternalError};
                break;
            }
            // Holes count toward the total: with 100 bytes written and a block at offset 4196 of
            // size 512, the total grows by 512 + 4096 = 4608.
            total += static_cast<std::int64_t>(size) + (offset - written > 0 ? offset - written : 0);
            if (total > limits.maxTotalBytes) {
                failure = ExtractRefusal(path, "holds more bytes than an update accepts");
                break;
            }
            const char* data = static_cast<const char*>(block);
            // Loops over partial writes and retries on EINTR; a zero or failed write ends the
            // member.
            for (size_t done = 0; done < size && !failure;) {
                const ssize_t w = ::write(fd, data + done, size - done);
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) failure = {ArchiveErrc::InternalError};
                else done += static_cast<size_t>(w);
            }
            // The end of the last block, which the truncate below uses as the file's length.
            written = offset + static_cast<la_int64_t>(size);
            if (failure) break;
        }
        // Sets the length to the end of the last block read, so the file ends there even if the
        // last step was a seek.
        if (!failure && ::ftruncate(fd, written) != 0) failure = {ArchiveErrc::InternalError};
        ::close(fd);
        if (failure) return failure;
    }
    if (rc != ARCHIVE_EOF) return ReadFailure(a.get());
    // Fewer members than the first pass saw also fails.
    if (index != files.size()) return {ArchiveErrc::InternalError};
    return {};
}

}  // namespace varnel
