/*
 * Reads the server's update list, and the dates that both the list and the settings stamp use.
 * ReadUpdateList splits the text into lines and takes each value's name, date (ReadUpdateDate),
 * size (ReadListNumber) and optional digest. It skips entries that are no newer than lastUpdate,
 * refuses those that fail the name, date, size or digest checks, and merges names that differ only
 * in case. ReadUpdateDate counts seconds from 0001-01-01 plus one day, so no real date reads as 0
 * ("never"); FormatUpdateDate takes that day off again.
 */
#include "update/UpdateList.h"

#include <cctype>
#include <chrono>
#include <cstdio>

#include "ports/ArchiveExtractor.h"
#include "toolbox/Rounding.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

using namespace std::chrono;

// The first day update times count from.
constexpr sys_days kFirstDay = year{1} / January / 1;

// A civil date of years 1 to 9999, the dates an update list can hold.
std::optional<year_month_day> CivilDate(int y, int m, int d) {
    // date.ok() then refuses days past the month's end, such as 2/30, or 2/29 in a year that is
    // not a leap year.
    if (y < 1 || y > 9999) return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    if (m < 1 || d < 1 || !date.ok()) return std::nullopt;
    return date;
}

// Reads an unsigned decimal of 1..maxDigits digits at `at`.
bool ReadDigits(std::string_view s, std::size_t& at, int maxDigits, int& out) {
    // Reading stops after maxDigits. If no digit was read, or another digit follows, the result is
    // false, so "123" with maxDigits 2 fails instead of reading 12.
    std::size_t start = at;
    out = 0;
    while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])) && at - start < std::size_t(maxDigits))
        out = out * 10 + (s[at++] - '0');
    return at > start && (at >= s.size() || !std::isdigit(static_cast<unsigned char>(s[at])));
}

bool Expect(std::string_view s, std::size_t& at, char c) {
    if (at < s.size() && s[at] == c) {
        ++at;
        return true;
    }
    return false;
}

}  // namespace

// Blanks are removed first, so " 1 024.5" reads 1024.5. A 'd' or 'D' exponent is rewritten as 'e',
// so "1.5D3" reads 1500. An exponent mark with no digits after it is dropped, so "12e" reads 12.
double ReadListNumber(std::string_view text) {
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t') s += c;
    std::size_t i = 0;
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) number += s[i++], digits = true;
    if (i < s.size() && s[i] == '.') {
        number += s[i++];
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) number += s[i++], digits = true;
    }
    // A bare sign or point, such as "-" or ".", has no digits and reads as 0.
    if (!digits) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::string exponent = "e";
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
        const std::size_t first = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])) && j - first < 4) exponent += s[j++];
        if (j > first) number += exponent;
    }
    return std::strtod(number.c_str(), nullptr);
}

std::optional<UpdateTime> ReadUpdateDate(std::string_view text) {
    const std::string s = Trim(text);
    std::size_t at = 0;
    int y = 0, m = 0, d = 0;
    bool us = false;
    // A dash at index 4 picks the ISO form. The check at != 4 then demands exactly four year
    // digits.
    if (s.size() >= 10 && s[4] == '-') {
        if (!ReadDigits(s, at, 4, y) || at != 4 || !Expect(s, at, '-') || !ReadDigits(s, at, 2, m) ||
            !Expect(s, at, '-') || !ReadDigits(s, at, 2, d))
            return std::nullopt;
    } else {
        if (!ReadDigits(s, at, 2, m) || !Expect(s, at, '/') || !ReadDigits(s, at, 2, d) || !Expect(s, at, '/'))
            return std::nullopt;
        const std::size_t yearAt = at;
        if (!ReadDigits(s, at, 4, y)) return std::nullopt;
        // A one- or two-digit year goes through WindowedYear, a four-digit year stands as written,
        // and a three-digit year is refused.
        if (at - yearAt <= 2) y = WindowedYear(y);
        else if (at - yearAt == 3) return std::nullopt;
        us = true;
    }
    const std::optional<year_month_day> date = CivilDate(y, m, d);
    if (!date) return std::nullopt;
    int hh = 0, mm = 0, ss = 0;
    if (at < s.size()) {
        // A time must be set off by a blank or 'T'; any run of them is skipped.
        if (s[at] != ' ' && s[at] != 'T') return std::nullopt;
        while (at < s.size() && (s[at] == ' ' || s[at] == 'T')) ++at;
        if (!ReadDigits(s, at, 2, hh) || !Expect(s, at, ':') || !ReadDigits(s, at, 2, mm)) return std::nullopt;
        // Seconds are optional, but a colon after the minutes must be followed by digits.
        if (Expect(s, at, ':') && !ReadDigits(s, at, 2, ss)) return std::nullopt;
        std::size_t rest = at;
        while (rest < s.size() && s[rest] == ' ') ++rest;
        const std::string suffix = UCase(s.substr(rest));
        // AM and PM are accepted only after the US form; an ISO date with a suffix is refused. 12
        // AM becomes hour 0, 12 PM stays 12, and 1 PM becomes 13.
        if (us && (suffix == "AM" || suffix == "PM")) {
            if (hh < 1 || hh > 12) return std::nullopt;
            hh = hh % 12 + (suffix == "PM" ? 12 : 0);
        } else if (!suffix.empty()) {
            return std::nullopt;
        }
        if (hh > 23 || mm > 59 || ss > 59) return std::nullopt;
    }
    const std::int64_t dayCount = (sys_days{*date} - kFirstDay).count();
    // For example, 0001-01-02 12:00:00 gives 1 × 86400 + 43200 + 86400 = 216000, while the first
    // instant of the first day gives 86400.
    return (dayCount * 86400 + hh * 3600 + mm * 60 + ss) + 86400;  // never 0
}

std::string FormatUpdateDate(UpdateTime time) {
    if (time <= 0) return "";
    const std::int64_t t = time - 86400;
    // Going back, 216000 − 86400 = 129600 is day 1 plus 43200 seconds, which prints as "01/02/0001
    // 12:00:00".
    const year_month_day date{kFirstDay + days{t / 86400}};
    const int secs = static_cast<int>(t % 86400);
    char out[48];
    std::snprintf(out, sizeof out, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()), secs / 3600, secs / 60 % 60,
                  secs % 60);
    return out;
}

bool IsPlainArchiveName(std::string_view name) {
    // Because the first character must be a letter or digit, names cannot start with a dot or a
    // dash.
    if (name.empty() || name.size() > 255 || !std::isalnum(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
    return name.find("..") == std::string_view::npos;
}

UpdateListReading ReadUpdateList(std::string_view text, UpdateTime lastUpdate) {
    // A leading UTF-8 byte order mark is skipped, so the first line's key still reads.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    UpdateListReading reading;
    std::vector<UpdateEntry>& taken = reading.taken;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Lines ending in CR LF lose the CR, so the last field does not carry it.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view value = line.substr(eq + 1);
        // A backslash right after the "=" is dropped before the fields are split.
        if (!value.empty() && value.front() == '\\') value.remove_prefix(1);
        const std::size_t c1 = value.find(',');
        if (c1 == std::string_view::npos) continue;
        const std::size_t c2 = value.find(',', c1 + 1);
        if (c2 == std::string_view::npos) continue;  // a name but no date and no size
        // The count includes entries that are later skipped as old, skipped for a zero size, or
        // refused.
        ++reading.entries;

        UpdateEntry e;
        e.name = Trim(value.substr(0, c1));
        const auto date = ReadUpdateDate(value.substr(c1 + 1, c2 - c1 - 1));
        std::string_view rest = value.substr(c2 + 1);
        // Fields after the size: a digest, or anything else, which is ignored.
        bool badDigest = false;
        const std::size_t c3 = rest.find(',');
        if (c3 != std::string_view::npos) {
            std::string_view fields = rest.substr(c3 + 1);
            rest = rest.substr(0, c3);
            while (!fields.empty()) {
                const std::size_t comma = fields.find(',');
                const std::string field = Trim(fields.substr(0, comma));
                fields = comma == std::string_view::npos ? std::string_view() : fields.substr(comma + 1);
                // The "sha256=" prefix matches in any case. If the field appears twice, the later
                // one decides both the digest and whether it is malformed.
                if (LCase(field.substr(0, 7)) != "sha256=") continue;
                e.sha256 = LCase(field.substr(7));
                badDigest = e.sha256.size() != 64 || e.sha256.find_first_not_of("0123456789abcdef") != std::string::npos;
            }
        }
        const double size = ReadListNumber(rest);
        // A size that rounds to 0 is skipped silently: it is neither taken nor refused.
        e.size = RoundHalfEven(size);
        if (e.size == 0) continue;  // nothing to fetch
        // Old entries are dropped before any check, so a bad name on an old entry is not reported.
        // An entry whose date cannot be read passes on here and is refused below.
        if (date && *date <= lastUpdate) continue;

        const char* reason = nullptr;
        if (e.name.empty()) continue;
        if (!IsPlainArchiveName(e.name)) reason = "not a plain file name";
        else if (!date) reason = "its date cannot be read";
        else if (e.size < 0 || e.size > kMaxArchiveSize || size > static_cast<double>(kMaxArchiveSize))
            reason = "its size is not one the update accepts";
        else if (badDigest) reason = "its sha256 is not 64 hexadecimal digits";
        if (reason) {
            reading.refused.push_back({ShownMemberName(e.name), reason});
            continue;
        }
        e.date = *date;

        bool merged = false;
        // A later entry whose name matches in any case replaces the earlier one in place when its
        // date is the same or newer; otherwise it is dropped. For example, "A.zip" on 1/1 and then
        // "a.zip" on 2/1 leave one entry, "a.zip" dated 2/1, in the first one's position.
        for (UpdateEntry& earlier : taken) {
            if (!EqualsNoCase(earlier.name, e.name)) continue;
            if (e.date >= earlier.date) earlier = e;
            merged = true;
        }
        if (!merged) taken.push_back(std::move(e));
    }
    return reading;
}

}  // namespace varnel
