#pragma once
// The catalogue's item types, and the vessels of Parts & Service: rules that
// the main window, the page builders and the selector share.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"
#include "db/IdList.h"
#include "db/InParts.h"

namespace varnel {


// "Group" for the group categories "STUDIO SERIES", "STUDIO SERIES - BATH",
// "SUITES & COLLECTIONS" and "FABLEWOOD" (exact letter case), otherwise
// "Root/Var".
std::string GetItemType(const std::string& category);

// The Parts & Service category "VESSELS", which the selector shows as
// LAVATORIES narrowed to vessels.
inline constexpr std::string_view kVesselsCategory = "VESSELS";
inline constexpr std::string_view kLavatoriesCategory = "LAVATORIES";
// The decorated vessels that the vessels selection leaves out (ITEM_NUMBER).
inline constexpr std::array<std::string_view, 6> kVesselsExclusions = {
    "14270-PE", "14270-CB", "14270-WS", "14271-PE", "14271-CB", "14271-WS"};

// The vessels case: Parts & Service shows LAVATORIES as VESSELS, when VESSELS
// was chosen and the category on show is LAVATORIES.
bool IsVesselsCase(bool servicePartsMode, bool vesselsSelected, const std::string& category);

// The vessels of the catalogue: the items of `itemType` whose attribute 1191
// is "Vessels", without the excluded decorated vessels (bound as values), in
// catalogue order, with the fields of the selector's complete data.
db::Recordset VesselsSelection(const db::Database& catalog, const std::string& itemType);

// The rows of the items `ids` with the fields of the selector's complete
// data, in catalogue order (CAT_ORDER, then ITEM_ID), as the complete-data
// queries answer them; ids the catalogue lacks are left out.
db::Recordset SelectorProductsByIds(const db::Database& catalog, const std::vector<std::int64_t>& ids);

// The products of a selector category as the selector's page holds them
// before any choice: the vessels selection in the vessels case (`vessels`),
// else the rows of the stored query ProductSelectorGetProductCountRV for the
// category. The set is read at its first use (its fields are known at once),
// so that a click that only opens the selector reads none of them.
db::Recordset SelectorCategoryProducts(const db::Database& catalog, const std::string& category, bool vessels);

// Whether the selector category (the vessels selection with `vessels`) has a
// product, found from its first product alone. Throws db::DbError.
bool SelectorCategoryHasProducts(const db::Database& catalog, const std::string& category, bool vessels);

// Reads the items of the selector category (the vessels selection with
// `vessels`) one at a time, each once, as SelectorCategoryProducts holds
// them: in catalogue order when `ordered`, else as the catalogue finds them
// (sparing the statement a sort); with `ids`, only those whose ids lie in it.
// `row` sees ITEM_ID, CAT_ORDER and IMAGE (columns 0 to 2) and answers false
// to stop. Throws db::DbError.
void ScanSelectorCategory(const db::Database& catalog, const std::string& category, bool vessels, bool ordered,
                          const std::function<bool(const db::RowView&)>& row,
                          const std::optional<db::IdRange>& ids = std::nullopt);

// True for an item number the vessels selection leaves out.
bool IsExcludedVessel(std::string_view itemNumber);

}  // namespace varnel
