/*
 * Checks the money helpers against tables. Each stored price text goes through ParseMoney,
 * IsUnpriced and NumericCents, and each cent amount goes through the three formatters. A round
 * trip confirms that ParseMoney and NumericCents read back what FormatDollars and FormatTotal
 * write. The StoredPrice rows mark where the strict stored-amount reader and the looser page
 * reader part ways. Signs, three decimals, trailing text and a bare leading or trailing point give
 * no stored amount, yet the pages still read a number from them.
 */
#include "toolbox/Money.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace varnel {
namespace {

// One stored price form and what every reader makes of it.
struct StoredPrice {
    std::string text;
    // Only IsUnpriced sees this flag; ParseMoney and NumericCents still read the text as given,
    // which is why the Null "12.00" row keeps 1200 cents.
    bool isNull;
    // Empty when the text is no stored amount, even where NumericCents still finds a number in it.
    std::optional<Cents> amount;  // ParseMoney
    bool unpriced;                // IsUnpriced
    Cents numeric;                // NumericCents, as the pages read prices
};

// Lets gtest name a failing row by its text and Null flag instead of printing the struct's bytes.
void PrintTo(const StoredPrice& c, std::ostream* os) { *os << '"' << c.text << '"' << (c.isNull ? " (Null)" : ""); }

class StoredPriceTest : public ::testing::TestWithParam<StoredPrice> {};

TEST_P(StoredPriceTest, ReadsTheForm) {
    const StoredPrice& c = GetParam();
    EXPECT_EQ(ParseMoney(c.text), c.amount);
    // In these rows a price is unpriced when it is Null, when ParseMoney finds no amount, or when
    // the amount is zero, as "12.00" with Null, "19.99 each" and "0" show in turn.
    EXPECT_EQ(IsUnpriced(c.text, c.isNull), c.unpriced);
    EXPECT_EQ(NumericCents(c.text), c.numeric);
}

// NumericCents rounds to whole cents: "1.005" gives 101 and "1.004" gives 100. A trailing or
// leading point reads as zero cents or tens of cents, so "12." gives 1200 and ".5" gives 50.
INSTANTIATE_TEST_SUITE_P(
    Forms, StoredPriceTest,
    ::testing::Values(
        StoredPrice{"$2,469.00", false, 246900, false, 246900},
        StoredPrice{"2469", false, 246900, false, 246900},
        StoredPrice{" 245.5", false, 24550, false, 24550},
        StoredPrice{"$1,234,567.89 ", false, 123456789, false, 123456789},
        StoredPrice{"0.89", false, 89, false, 89},
        // "0" stands for no price.
        StoredPrice{"0", false, 0, true, 0},
        StoredPrice{"0.00", false, 0, true, 0},
        StoredPrice{"", false, std::nullopt, true, 0},
        StoredPrice{"   ", false, std::nullopt, true, 0},
        StoredPrice{"", true, std::nullopt, true, 0},
        // A Null price is unpriced whatever text a reader gave it.
        StoredPrice{"12.00", true, 1200, true, 1200},
        StoredPrice{"Note: call for price", false, std::nullopt, true, 0},
        StoredPrice{"See Note 4", false, std::nullopt, true, 0},
        StoredPrice{"Price Not Found", false, std::nullopt, true, 0},
        StoredPrice{"TBA", false, std::nullopt, true, 0},
        // Text after a number: no amount, but the pages read its number.
        StoredPrice{"19.99 each", false, std::nullopt, true, 1999},
        // Three decimals are no stored amount; the pages round them.
        StoredPrice{"1.005", false, std::nullopt, true, 101},
        StoredPrice{"1.004", false, std::nullopt, true, 100},
        // A sign is no stored amount; the pages keep it.
        StoredPrice{"-3.25", false, std::nullopt, true, -325},
        StoredPrice{" $ 7.05", false, 705, false, 705},
        StoredPrice{"12.", false, std::nullopt, true, 1200},
        StoredPrice{".5", false, std::nullopt, true, 50}));

// One cent amount and its three written forms. FormatAmount only groups digits, FormatDollars adds
// a dollar sign and FormatTotal adds a dollar sign and a space. A minus goes in front of the
// dollar sign.
struct Formatted {
    Cents cents;
    std::string amount;   // FormatAmount
    std::string dollars;  // FormatDollars
    std::string total;    // FormatTotal
};

void PrintTo(const Formatted& c, std::ostream* os) { *os << c.cents; }

class FormatTest : public ::testing::TestWithParam<Formatted> {};

TEST_P(FormatTest, WritesEveryForm) {
    const Formatted& c = GetParam();
    EXPECT_EQ(FormatAmount(c.cents), c.amount);
    EXPECT_EQ(FormatDollars(c.cents), c.dollars);
    EXPECT_EQ(FormatTotal(c.cents), c.total);
}

// 99999 and 100000 sit on either side of the first comma: 999.99 against 1,000.00. -123456 shows
// the minus kept outside the grouping, as -1,234.56.
INSTANTIATE_TEST_SUITE_P(Amounts, FormatTest,
                         ::testing::Values(Formatted{0, "0.00", "$0.00", "$ 0.00"},
                                           Formatted{5, "0.05", "$0.05", "$ 0.05"},
                                           Formatted{89, "0.89", "$0.89", "$ 0.89"},
                                           Formatted{246900, "2,469.00", "$2,469.00", "$ 2,469.00"},
                                           Formatted{100000, "1,000.00", "$1,000.00", "$ 1,000.00"},
                                           Formatted{99999, "999.99", "$999.99", "$ 999.99"},
                                           Formatted{123456789, "1,234,567.89", "$1,234,567.89", "$ 1,234,567.89"},
                                           Formatted{-500, "-5.00", "-$5.00", "-$ 5.00"},
                                           Formatted{-123456, "-1,234.56", "-$1,234.56", "-$ 1,234.56"}));

// Whole numbers are grouped the same way, with no cents; the minus stays in front of the first
// group.
TEST(FormatCountTest, GroupsThousands) {
    EXPECT_EQ(FormatCount(0), "0");
    EXPECT_EQ(FormatCount(999), "999");
    EXPECT_EQ(FormatCount(1000), "1,000");
    EXPECT_EQ(FormatCount(1234567), "1,234,567");
    EXPECT_EQ(FormatCount(-1234), "-1,234");
}

// FormatTotal's space after the dollar sign still reads back through ParseMoney, as the " $ 7.05"
// row also shows.
TEST(MoneyRoundTripTest, AFormattedAmountReadsBackTheSame) {
    for (Cents c : {0LL, 1LL, 99LL, 100LL, 123456LL, 99999999LL}) {
        EXPECT_EQ(ParseMoney(FormatDollars(c)), c);
        EXPECT_EQ(ParseMoney(FormatTotal(c)), c);
        EXPECT_EQ(NumericCents(FormatDollars(c)), c);
    }
}

// Every comma and dollar sign anywhere in the text is dropped, not only those in a number, so the
// note loses its comma too.
TEST(WithoutCommasAndDollarsTest, KeepsEverythingElse) {
    EXPECT_EQ(WithoutCommasAndDollars("$1,234.50"), "1234.50");
    EXPECT_EQ(WithoutCommasAndDollars("Note: $5, or so"), "Note: 5 or so");
}

}  // namespace
}  // namespace varnel
