#pragma once
// Reading and writing the list-price texts of the prices database on the
// detail page.
#include <string>
#include <string_view>

namespace varnel {

// The number a text starts with, as the catalogue has always read prices:
// blanks are skipped wherever they stand, then an optional sign, digits and
// one "." as the decimal point; reading stops at the first other character.
// A text that does not start with a number reads 0 ("Note: ..." is 0).
// The value is answered in whole cents, rounded half away from zero.
long long NumericCents(std::string_view text);

// Cents written with the format "##,##0.00": thousands separated by ",", at
// least one digit before the point, two after it ("1,234.50", "0.89",
// "-5.00"), whatever the locale.
std::string FormatAmount(long long cents);

// A price text without its "," and "$" signs.
std::string WithoutCommasAndDollars(std::string_view text);

}  // namespace varnel
