#pragma once
// Read-only connections kept open between reads of the same file.
//
// A connection opened for one reading starts cold: every page it reads is mapped (or copied)
// anew, which is most of the time of a reading the user waits for at catalogue scale (a
// keyword group's first opening reads a third of a million items). A kept connection lent
// again has its file's pages mapped already and its statements prepared.
//
//  - Lend(path) hands out a connection to `path` nobody else holds: an idle kept one when the
//    file is still the one it opened (same device, inode, size and time of change), else a new
//    one. A connection to a file since replaced (an update renames a new file over the old) is
//    closed, never lent.
//  - The connection goes back when the lending ends, with the program's statement limit, no
//    stop and the longest value of the connections opened now; it is closed instead when a
//    copy of it is still held (a result that reads later) or its file changed while it was open.
//  - At most kMostKept connections are kept idle, the oldest closed first. An idle one holds no
//    lock (OpenMode::ReadOnlyKept): a writer of the file is never kept waiting by the keep.
//  - Lending and giving back are safe from any thread; a lent connection is used by one thread
//    at a time, as every connection is.
#include <cstddef>
#include <string>

#include "db/Database.h"

namespace varnel::db {

class KeptConnection {
public:
    // The connections kept idle at most: one reading's parts and a little more.
    static constexpr std::size_t kMostKept = 8;

    // Throws DbError as Database::open does.
    static KeptConnection Lend(const std::string& path);

    KeptConnection(KeptConnection&& other) noexcept;
    KeptConnection& operator=(KeptConnection&& other) noexcept;
    KeptConnection(const KeptConnection&) = delete;
    KeptConnection& operator=(const KeptConnection&) = delete;
    ~KeptConnection();

    const Database& operator*() const { return db_; }
    const Database* operator->() const { return &db_; }

    // Closes every idle connection (the program's end; tests that remove their files).
    static void CloseIdle();
    // The idle connections kept now.
    static std::size_t Idle();

    // What tells a file from another put in its place.
    struct FileIdentity {
        unsigned long long device = 0, inode = 0, size = 0;
        long long changedSeconds = 0, changedNanoseconds = 0;
        bool operator==(const FileIdentity&) const = default;
    };

private:
    static bool Identify(const std::string& path, FileIdentity& identity);

    KeptConnection(Database db, FileIdentity identity, bool keepable)
        : db_(std::move(db)), identity_(identity), keepable_(keepable) {}
    void GiveBack();

    Database db_;
    FileIdentity identity_;
    bool keepable_ = false;
};

}  // namespace varnel::db
