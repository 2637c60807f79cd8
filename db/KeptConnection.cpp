/*
 * Keeps idle read-only connections in one process-wide queue guarded by keepLock, each tagged with
 * its path and the identity its file had when the connection opened. Lend takes the first idle
 * entry for the path whose identity still matches, closing the mismatched ones, or else opens a
 * new connection. GiveBack, run by the destructor and by move assignment, queues the connection
 * again only when it is still keepable and unshared.
 */
#include "db/KeptConnection.h"

#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <mutex>

#include <sqlite3.h>

namespace varnel::db {

namespace {

struct Kept {
    std::string path;
    Database db;
    KeptConnection::FileIdentity identity;
};

std::mutex keepLock;
// The idle connections, the longest idle first.
std::deque<Kept>& Keep() {
    static auto* keep = new std::deque<Kept>();  // outlives every static that might give back
    return *keep;
}

}  // namespace

bool KeptConnection::Identify(const std::string& path, FileIdentity& identity) {
    struct stat st;
    // A file that cannot be stat'ed has no identity, and Lend then opens a connection that is
    // never kept.
    if (::stat(path.c_str(), &st) != 0) return false;
    identity = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                static_cast<unsigned long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                static_cast<long long>(st.st_mtim.tv_nsec)};
    return true;
}

KeptConnection KeptConnection::Lend(const std::string& path) {
    FileIdentity now;
    const bool known = Identify(path, now);
    std::deque<Kept> stale;
    {
        const std::lock_guard<std::mutex> hold(keepLock);
        std::deque<Kept>& keep = Keep();
        for (auto k = keep.begin(); k != keep.end();) {
            if (k->path != path) {
                ++k;
                continue;
            }
            if (known && k->identity == now) {
                KeptConnection lent(std::move(k->db), now, true);
                keep.erase(k);
                // The bound of values is that of the connections opened now.
                const std::size_t longest = std::min<std::size_t>(LongestValue(), std::numeric_limits<int>::max());
                // sqlite3_limit takes an int, so the bound is capped at int's maximum.
                sqlite3_limit(lent.db_.handle(), SQLITE_LIMIT_LENGTH, static_cast<int>(longest));
                return lent;
            }
            // Same path but a changed or unknown file: the entry is moved out to be closed.
            stale.push_back(std::move(*k));
            k = keep.erase(k);
        }
    }
    // The stale ones close here, outside the lock.
    stale.clear();
    Database opened = Database::open(path, OpenMode::ReadOnlyKept);
    // A file replaced while it was being opened is read once and not kept.
    FileIdentity after;
    const bool same = known && Identify(path, after) && after == now;
    return KeptConnection(std::move(opened), now, same);
}

KeptConnection::KeptConnection(KeptConnection&& other) noexcept
    : db_(std::move(other.db_)), identity_(other.identity_), keepable_(other.keepable_) {
    // This way the moved-from object never queues anything when it is destroyed.
    other.keepable_ = false;
}

KeptConnection& KeptConnection::operator=(KeptConnection&& other) noexcept {
    if (this != &other) {
        // The connection held so far is given back, or closed, before it is overwritten.
        GiveBack();
        db_ = std::move(other.db_);
        identity_ = other.identity_;
        keepable_ = other.keepable_;
        other.keepable_ = false;
    }
    return *this;
}

KeptConnection::~KeptConnection() { GiveBack(); }

void KeptConnection::GiveBack() {
    if (!db_.isOpen()) return;
    Database db = std::move(db_);
    FileIdentity now;
    // Kept only when nobody else holds it and its file is the one it opened.
    if (!keepable_ || db.conn_.use_count() != 1 || !Identify(db.path(), now) || !(now == identity_)) return;
    try {
        db.setStopWhen({});
        db.setTimeLimit(kStatementTimeLimit);
    } catch (...) {
        // If the limits cannot be reset, the connection is dropped here and closes instead of
        // being kept.
        return;
    }
    std::deque<Kept> closed;
    {
        const std::lock_guard<std::mutex> hold(keepLock);
        std::deque<Kept>& keep = Keep();
        const std::string path = db.path();
        keep.push_back({path, std::move(db), identity_});
        // Above kMostKept the oldest go first; closed is destroyed after the lock is released, so
        // they close outside it.
        while (keep.size() > kMostKept) {
            closed.push_back(std::move(keep.front()));
            keep.pop_front();
        }
    }
}

void KeptConnection::CloseIdle() {
    std::deque<Kept> closed;
    const std::lock_guard<std::mutex> hold(keepLock);
    // closed was declared before the lock and so outlives it: the swapped-out connections close
    // after the mutex is released.
    closed.swap(Keep());
}

std::size_t KeptConnection::Idle() {
    const std::lock_guard<std::mutex> hold(keepLock);
    return Keep().size();
}

}  // namespace varnel::db
