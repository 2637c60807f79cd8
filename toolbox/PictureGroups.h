#pragma once
// The catalogue's grouping of items by their picture: the rule that the
// regrouping of result sets (rules/CatalogImageSort.h), the grids' cells and
// the kept indexes (indexes/) share.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace varnel {

// The picture groups of the rows `rows` (numbers the caller gives its rows),
// taken in catalogue order: `picture(row)` answers the row's picture (its text
// stays valid until the call ends), or none for a row without one. Pictures
// are told apart exactly (letter case counts); the rows without a picture form
// one group of their own. Answers every group's rows, the groups in the order
// of their first rows and each group's rows in the order given.
std::vector<std::vector<long>> GroupByPicture(const std::vector<long>& rows,
                                              const std::function<std::optional<std::string_view>(long)>& picture);

}  // namespace varnel
