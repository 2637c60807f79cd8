#pragma once
// The pick list's rows and its file PickList.prj in the install folder.
//
// The file is a short text file of CR LF lines:
//   [PickList]
//   App=Varnel CD
//   [Items]
//   Item<row>=<Product Type> TAB <Part #> TAB <Description> TAB <Quantity>
//   [PickListInfo]
//   LastUpdate=<today in the short date form>
// The reader is lenient: lines in any order and section, keys in any letter
// case, CR, CR LF or LF line ends, UTF-8 or (older files) Windows-1252 text.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "toolbox/AtomicFile.h"  // KeptFileName, for the unreadable file put aside

namespace varnel {

// The grid's columns.
enum PickListColumn { kColNumber = 0, kColType = 1, kColPart = 2, kColDescription = 3, kColQuantity = 4 };
inline constexpr int kPickListColumns = 5;
inline constexpr std::array<const char*, kPickListColumns> kPickListCaptions = {"SNo.", "Product Type", "Part #",
                                                                                "Description", "Quantity"};

// One row of the pick list: its cells by column (the row number "SNo.", the
// product type, the part number, the description, the quantity), as texts.
struct PickListRow {
    std::array<std::string, kPickListColumns> cells;

    const std::string& number() const { return cells[kColNumber]; }
    const std::string& productType() const { return cells[kColType]; }
    const std::string& partNumber() const { return cells[kColPart]; }
    const std::string& description() const { return cells[kColDescription]; }
    const std::string& quantity() const { return cells[kColQuantity]; }
    bool operator==(const PickListRow&) const = default;
};

// A row holds a part only when its product type is not blank.
bool HoldsPart(const PickListRow& row);

// The text of a typed cell as the file can hold it: TAB, CR and LF become
// blanks.
std::string CleanCellText(std::string_view text);

// What the pick list makes of a typed quantity. A number is digits with at
// most one decimal point and an optional sign, blanks around it allowed; it
// is taken from 0.01 to 99,999 with at most two decimals (further decimals
// only zeros), so a part sold by length can be had by the half metre.
enum class QuantityCheck { Accepted, NotNumeric, OutOfRange };
QuantityCheck CheckQuantity(std::string_view text);

// Text read from a file as UTF-8: UTF-8 as it stands (without a leading byte
// order mark), anything else read as Windows-1252.
std::string DecodeFileText(std::string_view bytes);

// The most items a pick list holds: the file numbers its items with 16-bit
// numbers (up to 32,767), and a list typed by hand part by part never comes
// near it. A file with more is not read.
inline constexpr std::size_t kMostPickListItems = 32767;

// The rows of a pick-list file's text, in file order; the row-number cell of
// each is the item's number in the file (a number outside -32768..32767
// becomes the row's place in the list). The reading stops after `most` + 1
// rows: more rows than `most` say the file holds too many.
std::vector<PickListRow> ParsePickList(std::string_view bytes, std::size_t most = kMostPickListItems);

// The whole file for the rows (row r of the list is written as Item<r>; rows
// without a part are skipped, so numbers can have gaps), `today` as its last
// update.
std::string FormatPickList(const std::vector<PickListRow>& rows, std::string_view today);

// The largest file the reader takes: 99,999 items need well under it.
inline constexpr std::size_t kLargestPickListFile = 10u * 1024 * 1024;

// What reading the file found.
struct PickListFileRead {
    enum class State { Missing, Read, Unreadable };
    State state = State::Missing;
    std::vector<PickListRow> rows;
    // Why an unreadable file could not be read: the system's error, or a text of ours.
    std::error_code error;
    std::string reason;
    std::string Why() const { return reason.empty() ? error.message() : reason; }
};
// Reads the file. Unreadable: anything but a regular file (a folder, a link
// that leads nowhere or out of the file's own folder), a file larger than
// kLargestPickListFile (never read past that bound), a failed read, or a
// file of more than kMostPickListItems items (the reason names the limit).
PickListFileRead ReadPickListFile(const std::string& path);

// True when `path` is a regular file (of any length, 0 included).
bool PickListFileExists(const std::string& path);

}  // namespace varnel
