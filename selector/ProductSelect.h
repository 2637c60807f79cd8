#pragma once
// The product selector's module functions that the page builders use: the
// item type of a category (SelectorServices.h) and the regrouping of a set of
// catalogue items by their catalogue picture.
#include <string>

#include "platform/db/Database.h"
#include "selector/SelectorServices.h"

namespace varnel {

struct App;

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
// (CAT_ORDER), except that an item whose picture an earlier item already
// showed stands right after the other items of that picture. So the pictures
// come in the catalogue order of their first items and each picture's items
// stand together, in catalogue order among themselves: A(p) B(q) C(p) D(r)
// E(q) gives A C B E D. Pictures are told apart exactly (letter case counts);
// items without a picture form one group of their own.
//
// The answer is a snapshot with every field of the scratch table
// CATALOG_IMAGE_SORT_TABLE_TWO (the fields of the field group filled, the
// others Null) and NewSort, the item's place 1, 2, 3 ...; a set without rows
// gives a snapshot without rows. `rs` is only read: callers use the answer.
//
// The work is done in the two scratch tables of the project-folder database,
// on a connection of its own, inside one transaction that is never kept: both
// tables are empty again after every call, also after a failure, and the file
// is not written (rows another program left there are removed first, for
// good). A failure (the database will
// not open, a set that lacks a field of its group, any database error) throws
// db::DbError with the text to show; nothing is shown here, and the caller
// reports it and goes on.
db::Recordset SortByCatalogImage(App& app, db::Recordset& rs, const std::string& fieldGroup);

}  // namespace varnel
