#pragma once
// The date the demo data folder's files carry as the date they were made (a
// document's creation date, a workbook's "created"): the moment the
// environment variable SOURCE_DATE_EPOCH names (seconds since 1970-01-01
// UTC), as reproducible builds set it, or else the catalogue's release date,
// 2000-01-15. Never the clock: two builds of one tree write the same bytes.
#include <ctime>

namespace varnel::demo {

// 2000-01-15 00:00:00 UTC.
inline constexpr std::time_t kReleaseDateEpoch = 947894400;

// SOURCE_DATE_EPOCH when it holds a whole number of seconds, else the release
// date.
std::time_t BuildDate();

}  // namespace varnel::demo
