#pragma once
// The products of one picture of a keyword group ("n Available Options"),
// read by their ids alone from the group's kept pictures.
#include <optional>
#include <string>
#include <vector>

#include "db/Database.h"
#include "indexes/PictureCells.h"

namespace varnel {

// The rows of the keyword group `groupId` whose IMAGE is `picture` (compared
// as db::Recordset::filter compares, without regard to letter case), as the
// filter answers them on the group read whole (GetGroupByKWID) and regrouped
// by SortByCatalogImage with kFieldGroupKeyword: the same rows, fields, order
// and places, read by the items' ids alone. When `only` names fields, the
// others are not read and stay Null (the id and picture are always read). None
// when the catalogue does not hold those items with those pictures (the caller
// then filters the group read whole). Throws db::DbError.
std::optional<db::Recordset> ReadPictureRows(const db::Database& catalog, const std::string& groupId,
                                             const KeywordGroupPictures& pictures, const db::Value& picture,
                                             const std::vector<std::string>& only = {});

}  // namespace varnel
