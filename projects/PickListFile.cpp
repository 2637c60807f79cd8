/*
 * Turns the pick-list file's bytes into rows, turns rows back into file text, and reads the file
 * from disk within fixed bounds. ReadPickListFile resolves and checks the path and reads at most
 * one byte past kLargestPickListFile. It then hands the bytes to ParsePickList, which decodes them
 * with DecodeFileText and splits each Item line into cells. FormatPickList goes the other way and
 * passes each cell through CleanCellText so that no cell can break a column or a line.
 * CheckQuantity judges a typed quantity in hundredths.
 */
#include "projects/PickListFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/App.h"
#include "toolbox/Money.h"
#include "toolbox/Rounding.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates
// or code points past U+10FFFF).
bool IsUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        unsigned lowest = 0;
        unsigned cp = 0;
        // The lead byte fixes how many continuation bytes follow and the smallest code point that
        // length may carry; 0xC0, 0xC1 and bytes above 0xF4 can only start overlong or too-large
        // forms, so they fall to the else branch.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, lowest = 0x80, cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, lowest = 0x800, cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, lowest = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra, so that index must be below s.size(); a
        // sequence cut off by the end of the text is refused.
        if (i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Example: E0 80 80 decodes to 0, which is below lowest (0x800), so it is an overlong form
        // and is refused.
        if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += 1 + extra;
    }
    return true;
}

// Writes one to three bytes, so it covers only code points below 0x10000.
void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Windows-1252 bytes 0x80..0x9F; the five bytes it leaves undefined keep
// their own code point, as web browsers read them.
constexpr unsigned kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The number at the start of an item key's text after "ITEM", read as the
// old BASIC Val did: blanks anywhere are ignored, then an optional sign,
// digits, a decimal part and an exponent; no number reads as 0. Rounded to
// the nearest whole number (halves to even); nothing when it lies outside
// -32768..32767.
std::optional<int> ItemNumber(std::string_view text) {
    // Blanks are dropped first, so "1 2" reads as 12 and " - 3" reads as -3.
    std::string compact;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') compact += c;
    std::size_t i = 0;
    std::string number;
    if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) number += compact[i++];
    while (i < compact.size() && std::isdigit(static_cast<unsigned char>(compact[i]))) number += compact[i++];
    if (i < compact.size() && compact[i] == '.') {
        number += compact[i++];
        while (i < compact.size() && std::isdigit(static_cast<unsigned char>(compact[i]))) number += compact[i++];
    }
    // BASIC's D exponent is taken as E. The exponent is kept only when digits follow it, so "5E"
    // reads as 5 and "2E3" reads as 2000.
    if (i < compact.size() && (compact[i] == 'e' || compact[i] == 'E' || compact[i] == 'd' || compact[i] == 'D')) {
        std::string exponent = "e";
        std::size_t j = i + 1;
        if (j < compact.size() && (compact[j] == '+' || compact[j] == '-')) exponent += compact[j++];
        const std::size_t digits = j;
        while (j < compact.size() && std::isdigit(static_cast<unsigned char>(compact[j]))) exponent += compact[j++];
        if (j > digits) number += exponent;
    }
    double value = 0;
    // With no leading number, as for "X" or an empty text, value stays 0; a bare "Item" key
    // therefore yields 0.
    if (!number.empty()) value = std::strtod(number.c_str(), nullptr);
    // Values larger than 65536 are refused before rounding, so RoundHalfEven only sees small
    // finite numbers; the exact -32768..32767 bound is checked next. Example: "12.5" rounds to 12
    // and "13.5" to 14.
    if (!std::isfinite(value) || std::fabs(value) > 65536) return std::nullopt;
    const std::int64_t whole = RoundHalfEven(value);
    if (whole < -32768 || whole > 32767) return std::nullopt;
    return static_cast<int>(whole);
}

}  // namespace

bool HoldsPart(const PickListRow& row) { return !IsTextBoxEmpty(row.productType()); }

std::string CleanCellText(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return out;
}

// The sign is noted but the text is still read through, so "-x" is NotNumeric while "-1" is
// OutOfRange.
QuantityCheck CheckQuantity(std::string_view text) {
    const std::string t = Trim(text);
    std::size_t at = 0;
    const bool negative = at < t.size() && t[at] == '-';
    if (at < t.size() && (t[at] == '-' || t[at] == '+')) ++at;
    // Whole and fraction digits, read as hundredths; beyond five whole digits
    // (leading zeros aside) the number is too big whatever follows.
    long long hundredths = 0;
    int wholeDigits = 0, digits = 0;
    bool point = false, tooBig = false, tooFine = false;
    int decimals = 0;
    for (; at < t.size(); ++at) {
        const char c = t[at];
        // A second point counts as a non-digit and makes the text NotNumeric.
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return QuantityCheck::NotNumeric;
        ++digits;
        if (!point) {
            // Leading zeros do not count toward the five whole digits: "000012" counts two.
            if (wholeDigits > 0 || c != '0') ++wholeDigits;
            if (wholeDigits > 5) tooBig = true;
            else hundredths = hundredths * 10 + (c - '0');
        } else if (++decimals <= 2) {
            hundredths = hundredths * 10 + (c - '0');
        } else if (c != '0') {
            tooFine = true;
        }
    }
    if (digits == 0) return QuantityCheck::NotNumeric;
    if (tooBig) return QuantityCheck::OutOfRange;
    // Scales up when fewer than two decimals were typed: "1.5" gives 15, then 150, that is 1.50.
    for (int d = std::min(decimals, 2); d < 2; ++d) hundredths *= 10;
    // Zero, negatives and anything over 99,999.00 are out of range. Example: "007.50" gives 750
    // and is Accepted.
    if (tooFine || negative || hundredths < 1 || hundredths > 99999 * 100LL) return QuantityCheck::OutOfRange;
    return QuantityCheck::Accepted;
}

// Valid UTF-8 is kept byte for byte, apart from a leading byte order mark; otherwise each byte is
// taken as one Windows-1252 character.
std::string DecodeFileText(std::string_view bytes) {
    if (IsUtf8(bytes)) {
        if (StartsWith(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
        return std::string(bytes);
    }
    std::string out;
    // Non-ASCII bytes grow to two or three bytes, so this reserve is only a first guess.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) out += ch;
        else if (c < 0xA0) AppendUtf8(out, kCp1252High[c - 0x80]);
        else AppendUtf8(out, c);
    }
    return out;
}

std::vector<PickListRow> ParsePickList(std::string_view bytes, std::size_t most) {
    const std::string text = DecodeFileText(bytes);
    std::vector<PickListRow> rows;
    std::size_t start = 0;
    // Reading stops once most + 1 rows exist, which is enough for the caller to see that the list
    // is too long without parsing the rest.
    while (start < text.size() && rows.size() <= most) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line = std::string_view(text).substr(start, end - start);
        // A line ends at CR, CR LF or LF.
        start = end;
        if (start < text.size() && text[start] == '\r') ++start;
        // CR LF is consumed as one line end, so it leaves no empty line between; a lone CR or a
        // lone LF also ends a line.
        if (start < text.size() && text[start] == '\n') ++start;

        const std::size_t eq = line.find('=');
        // Section headers and other lines without '=' are skipped, as are keys that do not start
        // with ITEM and Item lines whose value is empty.
        if (eq == std::string_view::npos) continue;
        const std::string key = UCase(Trim(line.substr(0, eq)));
        const std::string value = Trim(line.substr(eq + 1));
        if (!StartsWith(key, "ITEM") || value.empty()) continue;

        PickListRow row;
        // Reads the text after the four letters "ITEM". An item number out of range becomes the
        // row's 1-based place in the list.
        const std::optional<int> number = ItemNumber(std::string_view(key).substr(4));
        row.cells[kColNumber] = std::to_string(number ? *number : static_cast<int>(rows.size()) + 1);
        std::size_t from = 0;
        // Cells are filled from Product Type on, one per TAB-separated field. Fewer fields leave
        // the later cells empty, and text after a fifth field is not kept.
        for (int col = kColType; col < kPickListColumns; ++col) {
            const std::size_t tab = value.find('\t', from);
            row.cells[col] = value.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Each kept row is written as Item<r+1>, where r is its place among all rows, so skipped rows
// leave gaps. The row-number cell is not written, because the reader rebuilds it from the key.
std::string FormatPickList(const std::vector<PickListRow>& rows, std::string_view today) {
    std::string out = "[PickList]\r\nApp=" + std::string(kAppTitle) + "\r\n[Items]\r\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!HoldsPart(rows[r])) continue;
        out += "Item" + std::to_string(r + 1) + "=";
        for (int col = kColType; col < kPickListColumns; ++col) {
            if (col != kColType) out += '\t';
            // Cleaning keeps a typed TAB or line end from splitting a cell or the line when the
            // file is read back.
            out += CleanCellText(rows[r].cells[col]);
        }
        out += "\r\n";
    }
    out += "[PickListInfo]\r\nLastUpdate=" + std::string(today) + "\r\n";
    return out;
}

namespace {

PickListFileRead Unreadable(std::error_code error, std::string reason = {}) {
    PickListFileRead result;
    result.state = PickListFileRead::State::Unreadable;
    result.error = error;
    result.reason = std::move(reason);
    return result;
}

// errno can be 0 after some failures. EIO is used then, so the returned code is never empty and
// the `if (error)` checks below still catch the failure.
std::error_code LastError() { return {errno ? errno : EIO, std::generic_category()}; }

// The real path of `path`, or empty when it cannot be resolved.
std::string RealPath(const std::string& path) {
    // Given a null buffer, realpath allocates its result with malloc, so the result is freed here
    // after it is copied.
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return {};
    std::string out(real);
    std::free(real);
    return out;
}

}  // namespace

PickListFileRead ReadPickListFile(const std::string& path) {
    struct stat st {};
    // lstat looks at the path itself, so a symbolic link is seen as a link and checked below
    // rather than followed unchecked.
    if (::lstat(path.c_str(), &st) != 0) {
        // A missing file or folder yields the default result: state Missing with no rows.
        if (errno == ENOENT || errno == ENOTDIR) return {};  // no file: an empty list
        return Unreadable(LastError());
    }
    std::string target = path;
    if (S_ISLNK(st.st_mode)) {
        // A link is followed only to a file of the list's own folder: the
        // list is never read from, nor written over, a file elsewhere.
        const std::size_t slash = path.find_last_of('/');
        // The folder is resolved as well, so both sides compare as real paths; a path without a
        // slash lies in the current folder.
        const std::string folder = RealPath(slash == std::string::npos ? "." : path.substr(0, slash + 1));
        target = RealPath(path);
        if (target.empty()) return Unreadable(LastError());  // it leads nowhere
        // The trailing slash keeps "/data/app" from matching a target in "/data/apps". The prefix
        // test also lets a target in a subfolder pass.
        if (folder.empty() || target.compare(0, folder.size() + 1, folder + "/") != 0)
            return Unreadable({}, "it is a link that leads outside its folder");
    }
    // O_NONBLOCK keeps open from waiting on a FIFO or device; fstat on the opened descriptor then
    // refuses anything but a regular file.
    const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Unreadable(LastError());
    std::string bytes;
    std::error_code error;
    if (::fstat(fd, &st) != 0) {
        error = LastError();
    } else if (!S_ISREG(st.st_mode)) {
        error = std::make_error_code(S_ISDIR(st.st_mode) ? std::errc::is_a_directory : std::errc::invalid_argument);
    } else if (static_cast<std::uint64_t>(st.st_size) > kLargestPickListFile) {
        error = std::make_error_code(std::errc::file_too_large);
    } else {
        // At most one byte past the bound: a file that grew meanwhile is refused unread.
        bytes.resize(kLargestPickListFile + 1);
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            // A read cut short by a signal is retried.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = LastError();
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
        // Reading more bytes than the bound means the file grew after fstat.
        if (!error && got > kLargestPickListFile) error = std::make_error_code(std::errc::file_too_large);
    }
    ::close(fd);
    if (error) return Unreadable(error);
    PickListFileRead result;
    // Parsed with the default limit, so at most kMostPickListItems + 1 rows come back, and one row
    // too many marks the file as unreadable.
    result.rows = ParsePickList(bytes);
    if (result.rows.size() > kMostPickListItems)
        return Unreadable({}, "it holds more than " + FormatCount(static_cast<long long>(kMostPickListItems)) +
                                  " items, the most a pick list holds");
    result.state = PickListFileRead::State::Read;
    return result;
}

bool PickListFileExists(const std::string& path) {
    struct stat st {};
    // stat follows links, unlike the reader's lstat, so a link to a regular file counts as
    // existing.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace varnel
