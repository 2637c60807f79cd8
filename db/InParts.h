#pragma once
// Reads of one catalogue side by side, each part on a connection of its own.
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

#include "db/Database.h"
#include "db/KeptConnection.h"

namespace varnel::db {

// The most parts a reading the user waits for runs side by side (a long list, a category's
// values): more connections gain little on the machines the catalogue runs on.
inline constexpr std::size_t kMostReadParts = 4;

// Runs `read(k, connection)` for the parts 0 .. count - 1 side by side: the first through
// `catalog` here, the others each on a thread and a read-only connection of its own to the same
// file (lent by KeptConnection: warm from the last reading), at the priority of the thread that asks (a reading the user does not wait for runs below
// the window's). A part that fails stops the others (`stopped`, which the parts read between
// their statements) and throws its failure here, once every part has ended.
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

}  // namespace varnel::db
