/*
 * Sizes and cuts parallel readings: MostReadParts fixes the number of parts once, and IdRanges
 * splits a table's key span into contiguous ranges.
 */
#include "db/InParts.h"

#include <algorithm>
#include <string>
#include <thread>

namespace varnel::db {

std::size_t MostReadParts() {
    // hardware_concurrency may report 0, and the clamp turns that into 2.
    static const std::size_t parts = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8);
    return parts;
}

std::vector<IdRange> IdRanges(const Database& catalog, std::string_view table, std::string_view key,
                              std::size_t most) {
    // Each end on its own: SQLite finds one min() or max() at the key's end, both in one
    // statement by walking the table.
    const std::string keyed = std::string(key) + ") FROM " + std::string(table) + ")";
    std::int64_t first = 0, last = -1;
    catalog.scan("SELECT (SELECT min(" + keyed + ", (SELECT max(" + keyed, {}, [&](const RowView& row) {
        if (row.isInteger(0) && row.isInteger(1)) first = row.integer(0), last = row.integer(1);
        return false;
    });
    // An empty table gives Null min and max, which leaves last below first.
    if (last < first) return {};
    const std::int64_t span = last - first + 1;
    const std::int64_t atMost = std::max<std::int64_t>(1, static_cast<std::int64_t>(most));
    // Example: keys 1..10000 with most 8 give 10000 / 4096 = 2 parts with step 5000, so 1..5000
    // and 5001..10000; the last range takes any remainder.
    const std::int64_t parts = std::clamp<std::int64_t>(span / kFewestIdsARange, 1, atMost);
    const std::int64_t step = span / parts;
    std::vector<IdRange> ranges;
    for (std::int64_t p = 0; p < parts; ++p)
        ranges.push_back({first + p * step, p + 1 == parts ? last : first + (p + 1) * step - 1});
    return ranges;
}

}  // namespace varnel::db
