#pragma once
// The update list the price server publishes ("updates.ini"): one line per
// archive, "key=name, date, size[, sha256=hex]". Which archives are newer
// than the last complete update, how their sizes and dates read, and the
// date stamp the update keeps in the settings file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// A calendar time counted in seconds from 0001-01-01 00:00:00 (no time zone:
// the server's clock as the list gives it). 0 is "never".
using UpdateTime = std::int64_t;

// One archive the update takes from the list.
struct UpdateEntry {
    std::string name;     // a plain file name on the server
    UpdateTime date = 0;  // when the server published it
    std::int64_t size = 0;
    std::string sha256;   // lower-case hex, or "" when the list gives none
};

// Reads a number the way the list's sizes have always been read: blanks are
// ignored anywhere, reading stops at the first character that cannot belong
// to a number, and no digits read as 0.
double ReadListNumber(std::string_view text);

// Reads a date of the list or of the stamp: "M/D/YYYY" (or "M/D/YY", 00 to
// 29 read as 20xx) or "YYYY-MM-DD", each with an optional time "h:mm[:ss]"
// (and " AM"/" PM" after the US form).
std::optional<UpdateTime> ReadUpdateDate(std::string_view text);

// The stamp's one written form: "MM/DD/YYYY HH:MM:SS".
std::string FormatUpdateDate(UpdateTime time);

// A listed name the update may fetch: a plain file name (letters, digits,
// ".", "_", "-"; no folders, no "..", up to 255 characters).
bool IsPlainArchiveName(std::string_view name);

// An entry of the list the update will not fetch, and why.
struct RefusedEntry {
    std::string name;    // as listed, control characters shown as \xNN
    std::string reason;  // "not a plain file name", ...
};

// What a reading of the list found.
struct UpdateListReading {
    // The entries newer than the last update, in list order. A name listed
    // twice is taken once, with its newest entry.
    std::vector<UpdateEntry> taken;
    // Entries that would have been taken but for a name that is no plain file
    // name, a date that cannot be read, a size not above 0 or above the cap,
    // or a malformed checksum.
    std::vector<RefusedEntry> refused;
    // Lines read as an entry (a name, a date and a size), taken or not.
    int entries = 0;
};

// Reads the list. Lines without "=" are skipped, and so are values with
// fewer than two commas; after the size, a field "sha256=<hex>" gives the
// archive's digest and other fields are ignored.
UpdateListReading ReadUpdateList(std::string_view text, UpdateTime lastUpdate);

// The largest archive the update accepts (and the largest list total).
inline constexpr std::int64_t kMaxArchiveSize = std::int64_t(1) << 32;

}  // namespace varnel
