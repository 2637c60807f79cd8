/*
 * Reads price texts into whole cents and writes cents back as texts. NumericCents reads leniently
 * and never fails, ParseMoney accepts only plain amounts, and IsUnpriced builds on ParseMoney. The
 * formatters take the magnitude through Magnitude, and Grouped where thousands are separated, then
 * put their own sign in front.
 */
#include "toolbox/Money.h"

namespace varnel {

Cents NumericCents(std::string_view text) {
    long long whole = 0;
    int fraction = 0, places = 0, next = -1;
    bool inFraction = false, any = false, sign = false, minus = false;
    for (char c : text) {
        // Blanks, "$" and "," are skipped anywhere, even between digits, so "1 2" reads 12.00 and
        // "$-5" reads -5.00.
        if (c == ' ' || c == '\t' || c == '$' || c == ',') continue;
        if (!any && !inFraction && !sign && (c == '-' || c == '+')) {
            minus = c == '-';
            sign = true;
            continue;
        }
        if (c == '.' && !inFraction) {
            inFraction = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        any = true;
        const int d = c - '0';
        if (!inFraction) {
            // Whole digits past 10^15 are dropped rather than added, which keeps whole * 100
            // inside a long long.
            if (whole < 1000000000000000LL) whole = whole * 10 + d;
        } else if (places < 2) {
            fraction = fraction * 10 + d;
            ++places;
        } else if (next < 0) {
            next = d;
        }
    }
    // A text with no digit at all, such as "Note: call" or a lone "-", reads 0.
    if (!any) return 0;
    while (places < 2) {
        fraction *= 10;
        ++places;
    }
    long long value = whole * 100 + fraction;
    // Rounding works on the magnitude before the sign goes on, so halves go away from zero:
    // "-1.005" gives 100 + 1 = 101, then -101.
    if (next >= 5) ++value;
    return minus ? -value : value;
}

namespace {

unsigned long long Magnitude(long long value) {
    return value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
}

std::string Grouped(unsigned long long whole) {
    const std::string digits = std::to_string(whole);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that leaves a multiple of three digits to its right: for
        // "1234567" at i = 1 and i = 4, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// The amount without sign: "1,234.50".
std::string Unsigned(Cents cents) {
    const unsigned long long v = Magnitude(cents);
    const unsigned long long f = v % 100;
    // Cents 123450 give "1,234" and ".50"; -5 gives "0.05", since the sign is left to the callers.
    return Grouped(v / 100) + "." + static_cast<char>('0' + f / 10) + static_cast<char>('0' + f % 10);
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<Cents> ParseMoney(std::string_view text) {
    const std::string plain = WithoutCommasAndDollars(Trimmed(text));
    const std::string_view t = Trimmed(plain);
    if (t.empty()) return std::nullopt;
    Cents whole = 0;
    std::size_t i = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        // The check comes before each multiplication, so whole stays at most about 9 * 10^16 and
        // whole * 100 below still fits a long long.
        if (whole > 9'000'000'000'000'000LL / 1000) return std::nullopt;  // far beyond any price
        whole = whole * 10 + (t[i] - '0');
    }
    // A text that does not start with a digit, such as ".5", "-5" or a note, is no amount.
    if (i == 0) return std::nullopt;
    Cents fraction = 0;
    if (i < t.size()) {
        if (t[i] != '.') return std::nullopt;
        const std::string_view decimals = t.substr(i + 1);
        if (decimals.empty() || decimals.size() > 2) return std::nullopt;
        for (char c : decimals) {
            if (c < '0' || c > '9') return std::nullopt;
            fraction = fraction * 10 + (c - '0');
        }
        if (decimals.size() == 1) fraction *= 10;
    }
    return whole * 100 + fraction;
}

bool IsUnpriced(std::string_view listPrice, bool isNull) {
    if (isNull) return true;
    // These tests are case-sensitive and match anywhere in the text; an empty or unreadable text
    // is unpriced by the last line.
    if (listPrice.find("Note") != std::string_view::npos) return true;
    if (listPrice.find("Price Not Found") != std::string_view::npos) return true;
    const std::optional<Cents> amount = ParseMoney(listPrice);
    return !amount || *amount == 0;
}

std::string FormatAmount(Cents cents) { return (cents < 0 ? "-" : "") + Unsigned(cents); }

std::string FormatDollars(Cents cents) { return (cents < 0 ? "-$" : "$") + Unsigned(cents); }

std::string FormatTotal(Cents cents) { return (cents < 0 ? "-$ " : "$ ") + Unsigned(cents); }

std::string FormatCount(long long value) { return (value < 0 ? "-" : "") + Grouped(Magnitude(value)); }

std::string PlainAmount(Cents cents) {
    const unsigned long long v = Magnitude(cents);
    std::string text = (cents < 0 ? "-" : " ") + std::to_string(v / 100);
    const unsigned long long f = v % 100;
    // Cents 24550 give " 245.5", 246900 give " 2469" and 5 give " 0.05": the tens digit always
    // follows the point, the units digit only when it is not zero.
    if (f != 0) {
        text += '.';
        text += static_cast<char>('0' + f / 10);
        if (f % 10 != 0) text += static_cast<char>('0' + f % 10);
    }
    return text;
}

std::string WithoutCommasAndDollars(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ',' && c != '$') out += c;
    return out;
}

}  // namespace varnel
