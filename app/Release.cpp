/*
 * Writes and reads the fixed "YYYY-MM-DD" form that the settings file carries. It compares an
 * installed date with the build's, and shows a date in the locale's short form, using the ISO form
 * when that yields nothing.
 */
#include "app/Release.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "toolbox/Text.h"

namespace varnel {

std::string IsoDate(CalendarDate date) {
    char text[16];
    // %04d and %02d pad with zeros: {2000, 1, 15} gives "2000-01-15".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string ReleaseDateText() { return IsoDate(kReleaseDate); }

std::optional<CalendarDate> ParseIsoDate(std::string_view text) {
    const std::string t = Trim(text);
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
    auto number = [&](std::size_t from, std::size_t count) {
        int v = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            // A non-digit makes that part -1, which the caller then refuses.
            if (t[i] < '0' || t[i] > '9') return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    const CalendarDate d{number(0, 4), number(5, 2), number(8, 2)};
    if (d.year < 0 || d.month < 0 || d.day < 0) return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year(d.year), std::chrono::month(static_cast<unsigned>(d.month)),
                                          std::chrono::day(static_cast<unsigned>(d.day))};
    // `ok()` rejects a month outside 1 to 12 or a day past the month's end: "2001-02-29" fails,
    // "2000-02-29" passes.
    if (!ymd.ok()) return std::nullopt;
    return d;
}

bool IsThisRelease(std::string_view installedReleaseDate) {
    const auto date = ParseIsoDate(installedReleaseDate);
    return date && *date == kReleaseDate;
}

std::string ShortDate(CalendarDate date) {
    std::tm tm{};
    tm.tm_year = date.year - 1900;
    tm.tm_mon = date.month - 1;
    tm.tm_mday = date.day;
    tm.tm_hour = 12;
    // -1 leaves it to the C library to decide whether daylight saving applies.
    tm.tm_isdst = -1;
    char text[64];
    const std::size_t n = std::strftime(text, sizeof text, "%x", &tm);
    // `strftime` returns 0 when the result is empty or does not fit in 64 bytes; the ISO form is
    // used then.
    return n ? std::string(text, n) : IsoDate(date);
}

}  // namespace varnel
