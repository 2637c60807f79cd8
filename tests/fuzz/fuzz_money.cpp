// The price texts. Input: eight bytes of an amount in cents, then any text.
// Properties: a formatted amount parses back to the same cents (as far as
// a price can go: ParseMoney refuses amounts beyond it, never misreads them);
// whatever ParseMoney answers formats and parses back to itself; the
// page reading (NumericCents) of every form gives the cents back; no text
// and no amount overflows (UBSan watches the arithmetic).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "toolbox/Money.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace varnel;

namespace {

// Whole dollars the page reading keeps exactly.
constexpr Cents kNumericLimit = 1'000'000'000'000'000LL * 100;
// The most the page reading answers: it stops taking digits at that size.
constexpr Cents kNumericMost = 10'000'000'000'000'000LL * 100;

void CheckAmount(Cents cents) {
    const std::string amount = FormatAmount(cents), dollars = FormatDollars(cents), total = FormatTotal(cents);
    const std::string plain = PlainAmount(cents), count = FormatCount(cents);
    FUZZ_CHECK(amount.size() >= 4 && amount[amount.size() - 3] == '.');
    FUZZ_CHECK(dollars.find('$') != std::string::npos && total.find("$ ") != std::string::npos);
    for (const std::string& text : {amount, dollars, total}) {
        const std::optional<Cents> parsed = ParseMoney(text);
        if (cents < 0) FUZZ_CHECK(!parsed);  // a sign is no price
        else if (cents <= 900'000'000'000'000LL) FUZZ_CHECK(parsed && *parsed == cents);
        else FUZZ_CHECK(!parsed || *parsed == cents);
        if (cents > -kNumericLimit && cents < kNumericLimit) FUZZ_CHECK(NumericCents(text) == cents);
        FUZZ_CHECK(IsUnpriced(text) == (!parsed || *parsed == 0));
    }
    if (cents > -kNumericLimit && cents < kNumericLimit) {
        FUZZ_CHECK(NumericCents(plain) == cents);
        FUZZ_CHECK(NumericCents(dollars) == cents);
    }
    FUZZ_CHECK(WithoutCommasAndDollars(count).find_first_not_of("-0123456789") == std::string::npos);
}

void CheckText(std::string_view text) {
    const std::optional<Cents> parsed = ParseMoney(text);
    if (parsed) {
        FUZZ_CHECK(*parsed >= 0);
        FUZZ_CHECK(ParseMoney(FormatAmount(*parsed)) == parsed);
        FUZZ_CHECK(ParseMoney(FormatDollars(*parsed)) == parsed);
        // What parses as a price reads as the same number on a page.
        FUZZ_CHECK(NumericCents(text) == *parsed);
    }
    const Cents numeric = NumericCents(text);
    FUZZ_CHECK(numeric >= -kNumericMost && numeric <= kNumericMost);
    FUZZ_CHECK(WithoutCommasAndDollars(text).find_first_of("$,") == std::string::npos);
    if (text.find("Note") != std::string_view::npos) FUZZ_CHECK(IsUnpriced(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Cents cents = 0;
    if (size >= sizeof cents) {
        std::memcpy(&cents, data, sizeof cents);
        CheckAmount(cents);
        CheckAmount(cents / 1000);  // ordinary prices as often as huge ones
        CheckAmount(cents % 100'000'000);
    }
    CheckAmount(std::numeric_limits<Cents>::min() + static_cast<Cents>(size));
    CheckText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
