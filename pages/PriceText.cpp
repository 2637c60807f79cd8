/*
 * Converts price texts to whole cents and back to display text, and strips "," and "$"; these
 * functions share no state.
 */
#include "pages/PriceText.h"

namespace varnel {

long long NumericCents(std::string_view text) {
    long long whole = 0;
    int fraction = 0, places = 0, next = -1;
    bool inFraction = false, any = false, sign = false, minus = false;
    for (char c : text) {
        if (c == ' ' || c == '\t') continue;
        // A sign counts only before any digit or point; a later sign ends the reading.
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
            // Integer digits past the cap are dropped, so whole * 100 stays within long long.
            if (whole < 1000000000000000LL) whole = whole * 10 + d;
        } else if (places < 2) {
            fraction = fraction * 10 + d;
            ++places;
        } else if (next < 0) {
            next = d;
        }
    }
    if (!any) return 0;
    while (places < 2) {
        fraction *= 10;
        ++places;
    }
    long long value = whole * 100 + fraction;
    // Rounding works on the magnitude before the sign: "-1.235" gives 123, then 124, then -124.
    if (next >= 5) ++value;
    return minus ? -value : value;
}

std::string FormatAmount(long long cents) {
    const bool negative = cents < 0;
    const unsigned long long v = negative ? static_cast<unsigned long long>(-cents) : static_cast<unsigned long long>(cents);
    const std::string whole = std::to_string(v / 100);
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A comma goes before each digit with a multiple of three digits after it: "1234" becomes
        // "1,234".
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
        grouped += whole[i];
    }
    const unsigned long long f = v % 100;
    return std::string(negative ? "-" : "") + grouped + "." + static_cast<char>('0' + f / 10) +
           static_cast<char>('0' + f % 10);
}

std::string WithoutCommasAndDollars(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ',' && c != '$') out += c;
    return out;
}

}  // namespace varnel
