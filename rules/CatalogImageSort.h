#pragma once
// The regrouping of a set of catalogue items by their catalogue picture, which
// the selector's results and the page builders' grids use; the grouping itself
// (GroupByPicture) is toolbox/PictureGroups.h.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"
#include "toolbox/PictureGroups.h"

namespace varnel {

// The field groups a caller names: which fields of its set reach the result.
//  ""               ITEM_ID, ITEM_NUMBER, IMAGE, CAT_ORDER, TITLE_1, TITLE_2,
//                   DIMENSIONS, SIM_PROD_DESC, THUMBNAIL_DESC, ITEM_TYPE
//  "FieldGroup_1"   those and ITEM_DESCRIPTION, KEYWORD_TYPE_ID, KEYWORD_TYPE,
//                   FAUCET
//  "FieldGroup_2"   those of "" and the input's DESCRIPTION (answered as
//                   ITEM_DESCRIPTION) and PDF
// Any other text is taken as "" (the names are compared exactly).
inline constexpr const char* kFieldGroupKeyword = "FieldGroup_1";
inline constexpr const char* kFieldGroupSuite = "FieldGroup_2";

// The items of `rs` regrouped by catalogue picture (IMAGE): in catalogue order
// (CAT_ORDER, ties in the order of `rs`), except that an item whose picture an
// earlier item already showed stands right after the other items of that
// picture. So the pictures come in the catalogue order of their first items
// and each picture's items stand together, in catalogue order among
// themselves: A(p) B(q) C(p) D(r) E(q) gives A C B E D. Pictures are told
// apart exactly (letter case counts); items without a picture form one group
// of their own.
//
// The answer is a new snapshot with the fields of the project folder's
// regrouping table CATALOG_IMAGE_SORT_TABLE_TWO, in its order (the fields of
// the field group filled, the others Null), and NewSort, the item's place
// 1, 2, 3 ...; a set without rows gives a snapshot without rows. `rs` is only
// read. The work is done in memory: no database is opened or written.
// A set that lacks a field of its group throws db::DbError with the text to
// show ("Item not found in this collection."); nothing is shown here.
db::Recordset SortByCatalogImage(const db::Recordset& rs, const std::string& fieldGroup);

// The same regrouping of the set `read()` answers, made at the answer's first
// use (see db::Recordset::ReadAtFirstUse): its fields are known at once. A
// filter of it is first asked of `filter`, which answers it without the
// reading when it can (a keyword group's rows of one picture).
db::Recordset SortByCatalogImageAtFirstUse(std::function<db::Recordset()> read, const std::string& fieldGroup,
                                           db::Recordset::FilterWithoutRows filter = {});

// A part of a regrouped set read apart: the rows of `rs` (with the fields of
// the field group, as SortByCatalogImage reads them), in their order, as
// SortByCatalogImage answers them, the i-th with NewSort `places[i]`, its
// place in the whole regrouped set (one place per row). A set read with the
// answer's fields already, in the answer's order, is made the answer in place
// (its rows moved, not copied, when nothing else holds them). Throws
// db::DbError as SortByCatalogImage.
db::Recordset RegroupedPart(db::Recordset rs, const std::string& fieldGroup, const std::vector<long>& places);

}  // namespace varnel
