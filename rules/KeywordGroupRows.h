#pragma once
// A keyword group's rows read by their items' ids: a part of the group
// regrouped by picture read apart from the rest.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"

namespace varnel {

// The rows of the items `ids` of the keyword group `groupId`, as the filter
// on their picture answers them on the group read whole (GetGroupByKWID) and
// regrouped by SortByCatalogImage with kFieldGroupKeyword: the same rows,
// fields and order, the i-th with its place `places[i]` in the group
// regrouped. When `only` names fields, the others are not read and stay Null
// (the id and picture are always read). None when the catalogue does not hold
// those items each with its picture `pictures[i]` (told apart exactly), or an
// item is named twice (the caller then filters the group read whole). Throws
// db::DbError.
std::optional<db::Recordset> ReadKeywordGroupRows(const db::Database& catalog, const std::string& groupId,
                                                  const std::vector<std::int64_t>& ids,
                                                  const std::vector<long>& places,
                                                  const std::vector<std::string_view>& pictures,
                                                  const std::vector<std::string>& only = {});

}  // namespace varnel
