#pragma once
// The address block window "Customize Project Folder": the user's own name,
// address and comments (the one row of TableInfo) that the reports print at
// their top. A dialog window of its own, shown modal over the project folder;
// OK saves, Cancel puts back what the boxes held when it opened.
#include <array>
#include <chrono>
#include <optional>
#include <string>

#include "contracts/HostedToolWindow.h"
#include "ports/Machine.h"

namespace varnel {

namespace db {
class Database;
}
struct App;

inline constexpr int kCustTextBoxes = 11;

// The fields of TableInfo in the order of the boxes, the captions of their
// labels, and the most characters each box takes (0: no limit; the Date box
// has none, and always stores "mm/dd/yyyy").
extern const char* const kCustTextFields[kCustTextBoxes];
extern const char* const kCustTextCaptions[kCustTextBoxes];
extern const int kCustTextMaxLength[kCustTextBoxes];

using CustTexts = std::array<std::string, kCustTextBoxes>;

class CustTextView {
public:
    virtual ~CustTextView() = default;
    virtual void SetTexts(const CustTexts& texts) = 0;
    virtual CustTexts Texts() const = 0;
    // Gives the focus to the Name box, to the Date box.
    virtual void FocusName() = 0;
    virtual void FocusDate() = 0;
};

// Gives TableInfo its one row (with the table's defaults) when it has none;
// throws db::DbError.
void EnsureAddressBlockRow(const db::Database& projects);

// A date as the user types it, as "mm/dd/yyyy"; nullopt for a text that is no
// date. Three numbers split by "/", "-" or ".", the same twice: year first
// with four digits ("2001-01-02"); else a dotted date is day first
// ("2.1.2001", as it is usually meant) and a slashed or dashed one month
// first ("1/2/2001"), except that a date written with the separator of the
// reader's region (`region`) is read in the region's order ("2/1/2001" in a
// region that writes 02/01/2001 for 2 January). Whatever the order, a number
// that can be no month is the day ("25/12/2001", "12.25.2001"). A month's
// name, whole or cut to three letters or more, with or without a point,
// stands before the day ("March 3, 2001"), after it ("3 Mar 2001") or after a
// year ("2001-Mar-03"); the day may carry its ordinal ending ("March 3rd,
// 2001"). Anything more (a weekday, a time) is no date the reader can read
// whole, and gives nullopt. Two-digit years are windowed as everywhere in the
// program (WindowedYear).
std::optional<std::string> NormaliseDate(const std::string& text, DateForm region = {});
// The message of a date that cannot be read, with an example in the
// region's form ("month/day/year (for example 01/31/2001)").
std::string UnreadableDateText(DateForm region);
// A moment's local date as "mm/dd/yyyy".
std::string DateText(std::chrono::system_clock::time_point when);

class frmCustText : public HostedToolWindow<ToolWindow, CustTextView> {
public:
    frmCustText(App& app, ToolWindowHost& host);

    // Shows the window modal (its activation reads the row); `closed` runs
    // when it hides.
    void Open(std::function<void()> closed = {});
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void Form_Load() override {}

private:
    // The row's texts into the boxes, today into an empty date.
    void FillBoxes();
    std::string Today() const;
    DateForm Region() const;

    App& app_;
    CustTexts saved_{};
};

}  // namespace varnel
