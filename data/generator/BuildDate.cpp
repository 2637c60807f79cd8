/*
 * Returns the reproducible build timestamp from SOURCE_DATE_EPOCH, or kReleaseDateEpoch when it is
 * unset or not plain digits.
 */
#include "data/generator/BuildDate.h"

#include <cstdlib>
#include <string>

namespace varnel::demo {

std::time_t BuildDate() {
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    if (!text || !*text) return kReleaseDateEpoch;
    const std::string digits(text);
    // Twelve digits at most keeps std::stoll in range; a sign, space or letter also falls back.
    if (digits.size() > 12 || digits.find_first_not_of("0123456789") != std::string::npos) return kReleaseDateEpoch;
    return static_cast<std::time_t>(std::stoll(digits));
}

}  // namespace varnel::demo
