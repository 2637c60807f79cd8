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
const int kCustTextMaxLength[kCustTextBoxes] = {0, 0, 0, 0, 2, 0, 0, 0, 0, 80, 10};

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

std::optional<std::string> NormaliseDate(const std::string& text) {
    // Three numbers split by one kind of separator ("/", "-" or ".").
    std::vector<std::string> parts(1);
    char separator = 0;
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    for (std::size_t i = b; i < e; ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            parts.back() += c;
        } else if ((c == '/' || c == '-' || c == '.') && (!separator || c == separator)) {
            separator = c;
            parts.emplace_back();
        } else {
            return std::nullopt;
        }
    }
    if (parts.size() != 3) return std::nullopt;
    for (const std::string& p : parts)
        if (p.empty() || p.size() > 4) return std::nullopt;
    int month, day, year;
    if (parts[0].size() == 4) {  // year first: 2001-01-02
        year = std::stoi(parts[0]);
        month = std::stoi(parts[1]);
        day = std::stoi(parts[2]);
        if (parts[1].size() > 2 || parts[2].size() > 2) return std::nullopt;
    } else {
        if (parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() == 3) return std::nullopt;
        month = std::stoi(parts[0]);
        day = std::stoi(parts[1]);
        year = std::stoi(parts[2]);
        if (parts[2].size() <= 2) year = WindowedYear(year);
    }
    if (year < 100 || month < 1 || month > 12 || day < 1 || day > DaysIn(month, year)) return std::nullopt;
    return Format(month, day, year);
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

void frmCustText::Open(std::function<void()> closed) {
    ShowModalWindow(std::move(closed));
    Form_Activate();
}

void frmCustText::Form_Activate() {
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
    for (int i = 0; i < kCustTextBoxes; ++i) texts[i] = Limited(texts[i], kCustTextMaxLength[i]);
    // Any date the user wrote is kept as mm/dd/yyyy; no date is today.
    texts[kDateBox] = NormaliseDate(texts[kDateBox]).value_or(Today());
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
