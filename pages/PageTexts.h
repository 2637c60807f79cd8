#pragma once
// Pieces of page text that several page builders write.
#include <string>
#include <string_view>

#include "pages/Html.h"
#include "db/Database.h"

namespace varnel {

// The rule under a page title (the LINE marker of the thumbnail template), as
// the catalogue has always written it.
inline constexpr std::string_view kSeparatorLine = "<hr noshade color=\"#000000\"align=\"right\">";

// The mark a keyword page puts on the category trail: the similar-products list
// then takes its products from the page on show.
inline constexpr std::string_view kSimilarProductsException = "Similar Products Exception";

// A description line of a product page: a blank and the text, or nothing
// for Null.
inline std::string DescriptionLine(const db::Value& v) { return v.isNull() ? std::string() : " " + v.text(); }

// A picture of a page: <img src="<src>" border = "0">, the address escaped for the attribute.
inline std::string PictureTag(std::string_view src) {
    return "<img src=\"" + HtmlAttribute(src) + "\" border = \"0\">";
}

}  // namespace varnel
