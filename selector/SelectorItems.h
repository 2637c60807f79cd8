#pragma once
// The items of a selector category as its index is built from them.
#include <string>

#include "db/Database.h"
#include "indexes/SelectorIndex.h"

namespace varnel {

// The items of the selector category `category` (the vessels selection with
// `vessels`) as the selector's page holds them, with their pictures. Throws
// db::DbError.
SelectorItems ReadSelectorItems(const db::Database& catalog, const std::string& category, bool vessels);

}  // namespace varnel
