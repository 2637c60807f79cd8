#pragma once
// Reads of one catalogue side by side, each part on a connection of its own.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>
#include <thread>
#include <vector>

#include "db/Database.h"
#include "db/KeptConnection.h"

namespace varnel::db {

// The most parts a reading runs side by side (a long list, a category's values): one a core
// of the machine, at least two and at most eight (more connections gain little).
std::size_t MostReadParts();

// Runs `read(k, connection)` for the parts 0 .. count - 1 side by side: the first through
// `catalog` here, the others each on a thread and a read-only connection of its own to the same
// file (lent by KeptConnection: warm from the last reading), at the priority of the thread that
// asks (a reading the user does not wait for runs below the window's). A part that fails stops
// the others (`stopped`, which the parts read between their statements) and throws its failure
// here, once every part has ended.
template <typename Read>
void InParts(const Database& catalog, std::size_t count, std::atomic<bool>& stopped, Read read) {
    std::vector<std::exception_ptr> failures(count);
    std::vector<std::thread> threads;
    for (std::size_t k = 1; k < count; ++k) {
        threads.emplace_back([&, k] {
            try {
                const KeptConnection own = KeptConnection::Lend(catalog.path());
                read(k, *own);
            } catch (...) {
                failures[k] = std::current_exception();
                stopped = true;
            }
        });
    }
    try {
        read(0, catalog);
    } catch (...) {
        failures[0] = std::current_exception();
        stopped = true;
    }
    for (std::thread& t : threads) t.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

// The pieces a reading is cut into for each of its parts, when it is long enough.
inline constexpr std::size_t kPiecesAPart = 4;

// Runs `read(part, piece, connection)` for the pieces 0 .. count - 1 in parts side by side as
// InParts runs its parts (part 0 on the thread that asks), up to MostReadParts() of them, each
// part taking the next piece not yet taken when it ends one: a part the machine slows leaves its
// next pieces to the others. A piece is read whole by one part; which part reads it, and when,
// is not said. After a failure or a stop, the pieces not yet taken are not read.
template <typename Read>
void InPieces(const Database& catalog, std::size_t count, std::atomic<bool>& stopped, Read read) {
    std::atomic<std::size_t> next{0};
    const std::size_t parts = std::clamp<std::size_t>(count, 1, MostReadParts());
    InParts(catalog, parts, stopped, [&](std::size_t part, const Database& on) {
        for (std::size_t piece = next++; piece < count && !stopped; piece = next++) read(part, piece, on);
    });
}

// A range of ids first .. last (both in) that a part reads.
struct IdRange {
    std::int64_t first = 0, last = -1;
};

// The fewest ids a range covers: a small catalogue is read at once.
inline constexpr std::int64_t kFewestIdsARange = 4096;

// The ids of `table`'s integer primary key `key`, from its least to its greatest, cut into up
// to `most` ranges of kFewestIdsARange ids or more (one range for a small table, none for an
// empty one): the parts, or pieces, of a reading of the table's rows by ranges of ids. Throws
// DbError.
std::vector<IdRange> IdRanges(const Database& catalog, std::string_view table, std::string_view key,
                              std::size_t most = MostReadParts());

}  // namespace varnel::db
