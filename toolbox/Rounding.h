#pragma once
// The one rounding of the program: a number worked out in fractions (a place
// or size in twips or pixels, a percentage, a size in kilobytes, a quantity)
// becomes a whole number by this rule alone.
#include <cmath>
#include <cstdint>

namespace varnel {

// The nearest whole number, halves to the even neighbour (12.5 gives 12,
// 13.5 gives 14), as the catalogue's windows and lists have always rounded;
// 0 for a value that is no number or lies beyond the range of a whole number.
inline std::int64_t RoundHalfEven(double value) {
    if (!std::isfinite(value) || std::fabs(value) > 9.0e18) return 0;
    return static_cast<std::int64_t>(std::nearbyint(value));  // the default rounding mode is to even
}

}  // namespace varnel
