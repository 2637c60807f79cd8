#pragma once
// Fixed pieces of page text that several page builders write.
#include <string_view>

namespace varnel {

// The rule under a page title (the LINE marker of the thumbnail template), as
// the catalogue has always written it.
inline constexpr std::string_view kSeparatorLine = "<hr noshade color=\"#000000\"align=\"right\">";

// The mark a keyword page puts on the category trail: the similar-products list
// then takes its products from the page on show.
inline constexpr std::string_view kSimilarProductsException = "Similar Products Exception";

}  // namespace varnel
