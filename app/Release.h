#pragma once
// This build's release: its text and date, and the release date as the setup
// step writes it into the settings file.
#include <optional>
#include <string>
#include <string_view>

namespace varnel {

inline constexpr const char* kReleaseText = "Release v2.3";

struct CalendarDate {
    int year = 0, month = 0, day = 0;
    bool operator==(const CalendarDate&) const = default;
};

// The build's release date, 15 January 2000.
inline constexpr CalendarDate kReleaseDate{2000, 1, 15};

// The release date in the one fixed form that the setup step writes and the
// start-up reads back: "2000-01-15". A regional form would make a correct
// installation refuse to start after a change of language settings.
std::string IsoDate(CalendarDate date);
std::string ReleaseDateText();

// Reads "YYYY-MM-DD" (blanks around it allowed); nothing when the text is no
// such date.
std::optional<CalendarDate> ParseIsoDate(std::string_view text);

// True when the installed release date (as read from the settings file) is
// this build's release date.
bool IsThisRelease(std::string_view installedReleaseDate);

// The date in the user's short regional date form (the C library's locale).
std::string ShortDate(CalendarDate date);

}  // namespace varnel
