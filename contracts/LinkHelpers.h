#pragma once
// Small helpers the dispatcher, the page builders and the project windows
// share: the file addresses of the two folders, catalogue look-ups, a caption
// wrapper, link-token cutting and filters on the current page's result set.
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"

namespace varnel {

struct App;
class PageBook;

// The file address of the data folder ("file:///…", percent-encoded, no
// trailing "/"): the base of every link and picture of the catalogue's pages.
std::string CDLocURL(const App& app);
// The file address of the install folder, where the generated pages lie.
std::string HDLocURL(const App& app);

// True for the two products "11687" and "11656", compared exactly.
bool IsSpecialItemID(const std::string& productNumber);

// The product's category name (stored query GetProdProdCat), or "".
std::string LookupProductCategory(const App& app, const std::string& productNumber);

// The other patterns of the product's category (stored queries
// GetProductCategory, then GetOtherPatternsInfo): rows with DESCRIPTION,
// VARIATION_CODE and JPG_VARIATION_PHOTO. A product without a category has
// none.
db::Recordset GetOtherPatterns(const App& app, const std::string& productNumber);

// Breaks a caption into lines of at least 25 characters joined by "<BR>",
// each break in place of a blank. A text shorter than 26 characters, the
// rest of a text after its last blank, and everything from a line that
// already holds "<br>" (any case) stay as they are.
std::string WrapWithBreaks(const std::string& text);

// A new set of the rows whose field equals the value (text, any letter case).
db::RecordsetRef FilterRecordset(const db::Recordset& rs, std::string_view field, const std::string& value);

// The rows of the current page's set whose IMAGE is the picture of the text's
// first picture field ("##" picture "||", blanks around the picture dropped),
// with only the fields `only` when it names any (as db::Recordset::filter).
// An empty set when no page cached one.
db::RecordsetRef GetImageRecordset(const PageBook& pages, const std::string& text,
                                   const std::vector<std::string>& only = {});

// True when the text, blanks removed at both ends, ends with "||" and holds
// "##".
bool IsImageLink(const std::string& text);

}  // namespace varnel
