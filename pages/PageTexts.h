#pragma once
// Fixed pieces of page text that several page builders write.
#include <string_view>

namespace varnel {

// The rule under a page title (the LINE marker of the thumbnail template), as
// the catalogue has always written it.
inline constexpr std::string_view kSeparatorLine = "<hr noshade color=\"#000000\"align=\"right\">";

}  // namespace varnel
