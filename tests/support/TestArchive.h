/*
 * Builds archive files for tests in zip, plain tar or gzip-compressed tar, keeping each member's
 * name exactly as given. WriteArchive opens the output, then for each Member writes a header whose
 * type follows its Kind and, for a non-empty regular file, its content, and closes the archive at
 * the end.
 */
#pragma once
// Archives written with libarchive exactly as a test names their members.
#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace varnel::test {

// A member of a test archive.
struct Member {
    std::string name;
    std::string content;
    // kind picks the header type; target is read only for Symlink and Hardlink.
    enum Kind { File, Folder, Symlink, Hardlink, Fifo } kind = File;
    std::string target{};  // of a link
};

enum class ArchiveFormat { Zip, TarGz, Tar };

// Writes the archive `path` with the members as given (names unchanged).
inline void WriteArchive(const std::string& path, const std::vector<Member>& members,
                         ArchiveFormat format = ArchiveFormat::Zip) {
    archive* a = archive_write_new();
    if (format == ArchiveFormat::Zip) archive_write_set_format_zip(a);
    else archive_write_set_format_pax_restricted(a);
    if (format == ArchiveFormat::TarGz) archive_write_add_filter_gzip(a);
    if (archive_write_open_filename(a, path.c_str()) != ARCHIVE_OK) throw std::runtime_error("archive open");
    for (const Member& m : members) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, m.name.c_str());
        // Every member, folders and links included, gets mode 0644.
        archive_entry_set_perm(e, 0644);
        switch (m.kind) {
        case Member::File:
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_size(e, static_cast<la_int64_t>(m.content.size()));
            break;
        case Member::Folder: archive_entry_set_filetype(e, AE_IFDIR); break;
        case Member::Symlink:
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_set_symlink(e, m.target.c_str());
            break;
        case Member::Hardlink:
            // A hard link is a regular-file header with no size and no data, naming through target
            // the member whose content it shares.
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_hardlink(e, m.target.c_str());
            break;
        case Member::Fifo: archive_entry_set_filetype(e, AE_IFIFO); break;
        }
        archive_write_header(a, e);
        // The number of bytes written here must match the size set above; an empty file writes no
        // data.
        if (m.kind == Member::File && !m.content.empty()) archive_write_data(a, m.content.data(), m.content.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

}  // namespace varnel::test
