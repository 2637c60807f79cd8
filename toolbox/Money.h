#pragma once
// Money: the one home of price texts. Amounts are whole cents; nothing else
// in the program parses or formats a price.
//
// The stored price forms are many: "$2,469.00", "2469", " 245.5", "0" (a
// product without a price), a note ("Note: call for price"), "Price Not
// Found", Null. ParseMoney reads the ones that are prices; IsUnpriced is the
// one rule of what is not.
#include <optional>
#include <string>
#include <string_view>

namespace varnel {

using Cents = long long;

// A price text as an amount: blanks trimmed, "$" and "," dropped, then digits
// with at most two decimals ("2,469", "$1,234.50", " 245.5 ", "0"). Anything
// else (a note, "Price Not Found", "", a sign, three decimals) is no amount.
std::optional<Cents> ParseMoney(std::string_view text);

// True when a list price stands for no price: Null (`isNull`), empty, a text
// containing "Note", "Price Not Found", an amount of 0, or any text that is no
// amount.
bool IsUnpriced(std::string_view listPrice, bool isNull = false);

// The number a text starts with, as the catalogue's pages have always read
// prices: blanks, "$" and "," are skipped wherever they stand, then an optional sign,
// digits and one "." as the decimal point; reading stops at the first other
// character. A text that does not start with a number reads 0 ("Note: ..."
// is 0). Rounded half away from zero to whole cents.
Cents NumericCents(std::string_view text);

// "##,##0.00": thousands separated by ",", at least one digit before the
// point, two after it ("1,234.50", "0.89", "-5.00"), whatever the locale.
std::string FormatAmount(Cents cents);
// "$#,##0.00": "$2,469.00", "-$5.00".
std::string FormatDollars(Cents cents);
// "$ #,##0.00" (totals): "$ 2,469.00", "-$ 5.00".
std::string FormatTotal(Cents cents);
// "#,##0" of a whole number: "1,234".
std::string FormatCount(long long value);

// A plain number text of an amount, as the pending rows of the add-to-project
// window hold extended prices: a leading blank ("-" when below zero), no
// thousands separators, the decimals only as far as they are not zero
// (" 245.5", " 2469", " 0.5", " 0").
std::string PlainAmount(Cents cents);

// A price text without its "," and "$" signs.
std::string WithoutCommasAndDollars(std::string_view text);

}  // namespace varnel
