#include "projects/frmCustText.h"

#include <cctype>
#include <ctime>
#include <cstdio>
#include <vector>

#include "app/App.h"
#include "toolbox/Text.h"

namespace varnel {

const char* const kCustTextFields[kCustTextBoxes] = {"Name",  "Address 1", "Address 2", "City",     "State", "Zip",
                                                     "Voice", "Fax",       "Email",     "Comments", "Date"};
const char* const kCustTextCaptions[kCustTextBoxes] = {"Name:",  "Address 1:", "Address 2:", "City:",     "State:",
                                                       "Zip:",   "Voice:",     "Fax:",       "EMail:",    "Comments:",
                                                       "Date:"};
// The Date box takes the whole text the user types ("September 30, 2001"):
// OK stores it as mm/dd/yyyy or refuses it, never a date read from a cut text.
const int kCustTextMaxLength[kCustTextBoxes] = {0, 0, 0, 0, 2, 0, 0, 0, 0, 80, 0};

namespace {

constexpr int kDateBox = 10;

// The first `limit` characters (not bytes) of a UTF-8 text.
std::string Limited(const std::string& text, int limit) {
    if (limit <= 0) return text;
    int chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == limit) return text.substr(0, i);
    }
    return text;
}

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int month, int year) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && LeapYear(year) ? 29 : days[month - 1];
}

std::string Format(int month, int day, int year) {
    char out[40];
    std::snprintf(out, sizeof out, "%02d/%02d/%04d", month, day, year);
    return out;
}

}  // namespace

void EnsureAddressBlockRow(const db::Database& projects) {
    db::Transaction t(projects);
    if (projects.openSnapshot("SELECT count(*) FROM TableInfo").row(0)[0].toInt() == 0)
        projects.execute("INSERT INTO TableInfo DEFAULT VALUES");
    t.commit();
}

namespace {

// A number or a month's name of a typed date, with the separators before it.
struct DatePart {
    std::string text;
    bool name = false;
    std::string before;
    bool ordinal = false;  // a day written "3rd"
};

// The English ending of an ordinal day: "st" for 1, 21 and 31, "nd", "rd", "th".
std::string OrdinalEnding(int day) {
    if (day % 100 >= 11 && day % 100 <= 13) return "th";
    switch (day % 10) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

// Splits a date into numbers and names; false for a character no date holds,
// or an ordinal ending that is not its number's ("3th").
bool SplitDate(const std::string& text, std::vector<DatePart>& parts) {
    std::string separators;
    for (const char c : Trim(text)) {
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        const bool letter = std::isalpha(static_cast<unsigned char>(c)) != 0;
        if (digit || letter) {
            if (parts.empty() || !separators.empty() || parts.back().name != letter) {
                parts.push_back({"", letter, separators});
                separators.clear();
            }
            parts.back().text += c;
        } else if (c == '/' || c == '-' || c == '.' || c == ',' || c == ' ') {
            separators += c;
        } else {
            return false;
        }
    }
    // Letters right after a number are its ordinal ending, when they are one.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        DatePart& number = parts[i - 1];
        if (!parts[i].name || !parts[i].before.empty() || number.name || number.ordinal) continue;
        const std::string ending = LCase(parts[i].text);
        if (ending != "st" && ending != "nd" && ending != "rd" && ending != "th") continue;
        if (number.text.size() > 2 || ending != OrdinalEnding(std::stoi(number.text))) return false;
        number.ordinal = true;
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
        --i;
    }
    return true;
}

// The month (1 to 12) of a name, whole or its first three letters or more.
int MonthOfName(const std::string& name) {
    static const char* const months[] = {"january", "february", "march",     "april",   "may",      "june",
                                         "july",    "august",   "september", "october", "november", "december"};
    const std::string lower = LCase(name);
    if (lower.size() < 3) return 0;
    for (int m = 0; m < 12; ++m)
        if (std::string_view(months[m]).substr(0, lower.size()) == lower) return m + 1;
    return 0;
}

// A year as typed: four digits as they stand, one or two windowed; 0 for
// any other length.
int YearOf(const std::string& digits) {
    if (digits.size() == 4) return std::stoi(digits);
    if (digits.size() <= 2) return WindowedYear(std::stoi(digits));
    return 0;
}

}  // namespace

std::optional<std::string> NormaliseDate(const std::string& text, DateForm region) {
    std::vector<DatePart> parts;
    if (!SplitDate(text, parts) || parts.size() != 3) return std::nullopt;
    int names = 0;
    for (const DatePart& p : parts) {
        if (p.name) ++names;
        else if (p.text.size() > 4) return std::nullopt;
    }
    auto small = [&](int i) { return parts[i].text.size() <= 2 ? std::stoi(parts[i].text) : 0; };
    int month = 0, day = 0, year = 0;
    int dayPart = -1;  // the part that is the day, the only one an ordinal ending may follow
    if (names == 0) {
        // Numbers split by one separator, the same twice.
        const std::string& sep = parts[1].before;
        if (sep.size() != 1 || sep != parts[2].before || std::string("/-.").find(sep) == std::string::npos)
            return std::nullopt;
        if (parts[0].text.size() == 4) {
            year = std::stoi(parts[0].text);
            month = small(1);
            day = small(dayPart = 2);
        } else {
            const int first = small(0), second = small(1);
            bool dayFirst = sep == ".";
            if (sep[0] == region.separator && region.order != DateForm::YearMonthDay)
                dayFirst = region.order == DateForm::DayMonthYear;
            // A number that can be no month is the day.
            if (first > 12 && second <= 12) dayFirst = true;
            if (second > 12 && first <= 12) dayFirst = false;
            dayPart = dayFirst ? 0 : 1;
            month = dayFirst ? second : first;
            day = dayFirst ? first : second;
            year = YearOf(parts[2].text);
        }
    } else if (names == 1 && parts[0].name) {  // March 3, 2001
        month = MonthOfName(parts[0].text);
        day = small(dayPart = 1);
        year = YearOf(parts[2].text);
    } else if (names == 1 && parts[1].name) {
        month = MonthOfName(parts[1].text);
        if (parts[0].text.size() == 4) {  // 2001-Mar-03
            year = std::stoi(parts[0].text);
            day = small(dayPart = 2);
        } else {  // 3 Mar 2001
            day = small(dayPart = 0);
            year = YearOf(parts[2].text);
        }
    } else {
        return std::nullopt;
    }
    for (int i = 0; i < 3; ++i)
        if (parts[static_cast<std::size_t>(i)].ordinal && i != dayPart) return std::nullopt;
    if (year < 100 || month < 1 || month > 12 || day < 1 || day > DaysIn(month, year)) return std::nullopt;
    return Format(month, day, year);
}

std::string UnreadableDateText(DateForm region) {
    const std::string sep(1, region.separator);
    const auto form = [&](const char* a, const char* b, const char* c, const char* x, const char* y, const char* z) {
        return std::string(a) + sep + b + sep + c + " (for example " + x + sep + y + sep + z + ")";
    };
    const std::string typed = region.order == DateForm::DayMonthYear   ? form("day", "month", "year", "31", "01", "2001")
                              : region.order == DateForm::YearMonthDay ? form("year", "month", "day", "2001", "01", "31")
                                                                       : form("month", "day", "year", "01", "31", "2001");
    return "The date could not be read. Please type it as " + typed + ", or leave it empty for today's date.";
}

std::string DateText(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    return Format(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

frmCustText::frmCustText(App& app, ToolWindowHost& host) : HostedToolWindow(host, "frmCustText"), app_(app) {}

std::string frmCustText::Today() const {
    return DateText(app_.ports.clock ? app_.ports.clock->Now() : std::chrono::system_clock::now());
}

DateForm frmCustText::Region() const { return app_.ports.clock ? app_.ports.clock->LocalDateForm() : DateForm{}; }

void frmCustText::Open(std::function<void()> closed) {
    ShowModalWindow(std::move(closed));
    FillBoxes();
}

void frmCustText::FillBoxes() {
    if (!view()) return;
    CustTexts texts{};
    try {
        const db::Recordset rs = app_.dbProjectFolder.openSnapshot(
            R"(SELECT "Name", "Address 1", "Address 2", "City", "State", "Zip", "Voice", "Fax", "Email",
                      "Comments", "Date" FROM TableInfo ORDER BY rowid LIMIT 1)");
        if (rs.recordCount() > 0)
            for (int i = 0; i < kCustTextBoxes; ++i) texts[i] = rs.row(0)[static_cast<std::size_t>(i)].text();
    } catch (const db::DbError& e) {
        app_.dialogs().MsgBox(e.what(), MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
    }
    if (texts[kDateBox].empty()) texts[kDateBox] = Today();
    saved_ = texts;
    view()->SetTexts(texts);
    view()->FocusName();
}

void frmCustText::cmdOK_Click() {
    if (!view()) return;
    CustTexts texts = view()->Texts();
    // Any date the user wrote is kept as mm/dd/yyyy; no date is today. A
    // text that is no date is not replaced behind the user's back: the
    // window stays open on it. The date the window showed, left as it was,
    // is read in the form it is kept in, month first: read in the order of
    // a region that writes the day first it would become another date.
    const DateForm form = texts[kDateBox] == saved_[kDateBox] ? DateForm{} : Region();
    if (IsTextBoxEmpty(texts[kDateBox])) {
        texts[kDateBox] = Today();
    } else if (const std::optional<std::string> date = NormaliseDate(texts[kDateBox], form)) {
        texts[kDateBox] = *date;
    } else {
        app_.dialogs().MsgBox(UnreadableDateText(Region()), MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
        view()->FocusDate();
        return;
    }
    for (int i = 0; i < kCustTextBoxes; ++i) texts[i] = Limited(texts[i], kCustTextMaxLength[i]);
    view()->SetTexts(texts);
    try {
        const db::Database& db = app_.dbProjectFolder;
        db::Transaction t(db);
        std::vector<db::Value> values(texts.begin(), texts.end());
        const auto changed = db.execute(
            R"(UPDATE TableInfo SET "Name" = ?1, "Address 1" = ?2, "Address 2" = ?3, "City" = ?4, "State" = ?5,
                   "Zip" = ?6, "Voice" = ?7, "Fax" = ?8, "Email" = ?9, "Comments" = ?10, "Date" = ?11
               WHERE rowid = (SELECT min(rowid) FROM TableInfo))",
            values);
        if (changed == 0)
            db.execute(R"(INSERT INTO TableInfo ("Name", "Address 1", "Address 2", "City", "State", "Zip", "Voice",
                          "Fax", "Email", "Comments", "Date") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11))",
                       values);
        t.commit();
    } catch (const db::DbError& e) {
        // The window stays open with what the user wrote.
        app_.dialogs().MsgBox("The address block could not be saved.\n" + std::string(e.what()), MsgButtons::OK,
                              MsgIcon::Exclamation, kAppTitle);
        return;
    }
    Hide();
}

void frmCustText::cmdCancel_Click() {
    if (view()) view()->SetTexts(saved_);
    Hide();
}

}  // namespace varnel
