/*
 * Builds the catalogue SQL behind the product selector's categories and vessels. A Selection pairs
 * a condition on KEYWORD_VALUES with a condition on ITEM_INFO_ROOT_VAR_GROUP and one shared list
 * of positional parameters. Listing joins the two as an IN subquery. The public functions use that
 * to open snapshots, deferred snapshots, existence checks or row scans. GetItemType turns a
 * category into the ITEM_TYPE value every selection binds.
 */
#include "rules/ItemTypes.h"

#include "toolbox/Text.h"

namespace varnel {

// Compared exactly, so letter case counts: "Fablewood" gives "Root/Var".
std::string GetItemType(const std::string& category) {
    static constexpr std::string_view kGroups[] = {"STUDIO SERIES", "STUDIO SERIES - BATH", "SUITES & COLLECTIONS",
                                                   "FABLEWOOD"};
    for (std::string_view g : kGroups)
        if (category == g) return "Group";
    return "Root/Var";
}

bool IsVesselsCase(bool servicePartsMode, bool vesselsSelected, const std::string& category) {
    // Only the category is uppercased before the comparison; both flags must be true as well.
    return servicePartsMode && vesselsSelected && UCase(category) == kLavatoriesCategory;
}

namespace {

// The fields of the selector's complete data, as its stored queries name them.
constexpr const char* kCompleteDataFields =
    "SELECT i.ITEM_ID AS ITEM_ID, i.ITEM_NUMBER AS ITEM_NUMBER, i.IMAGE AS IMAGE, i.CAT_ORDER AS CAT_ORDER, "
    "i.TITLE_1 AS TITLE_1, i.TITLE_2 AS TITLE_2, i.DIMENSIONS AS DIMENSIONS, i.SIM_PROD_DESC AS SIM_PROD_DESC, "
    "i.THUMBNAIL_DESC AS THUMBNAIL_DESC, i.ITEM_TYPE AS ITEM_TYPE, i.ITEM_DESCRIPTION AS ITEM_DESCRIPTION, "
    "i.ITEM_DESCRIPTION AS DESCRIPTION, i.PDF AS PDF, i.FAUCET AS FAUCET ";
// The aliases above in the same order, so a deferred snapshot knows its fields before the query
// runs. DESCRIPTION repeats ITEM_DESCRIPTION under the name the suite field group reads.
constexpr std::array<const char*, 14> kCompleteDataNames = {
    "ITEM_ID",    "ITEM_NUMBER",   "IMAGE",          "CAT_ORDER", "TITLE_1",          "TITLE_2",     "DIMENSIONS",
    "SIM_PROD_DESC", "THUMBNAIL_DESC", "ITEM_TYPE", "ITEM_DESCRIPTION", "DESCRIPTION", "PDF", "FAUCET"};
// The fields of ProductSelectorGetProductCountRV.
constexpr std::array<const char*, 10> kCategoryNames = {"ITEM_ID",    "ITEM_NUMBER",   "IMAGE",
                                                        "CAT_ORDER",  "TITLE_1",       "TITLE_2",
                                                        "DIMENSIONS", "SIM_PROD_DESC", "THUMBNAIL_DESC",
                                                        "ITEM_TYPE"};
// What an item's picture grid needs of it.
constexpr const char* kScanFields = "SELECT i.ITEM_ID, i.CAT_ORDER, i.IMAGE ";
// ITEM_ID breaks ties between equal catalogue orders, so the order is always the same.
constexpr const char* kCatalogueOrder = "ORDER BY i.CAT_ORDER, i.ITEM_ID";

// The items a selector category holds: the keyword row that names them (a condition on
// KEYWORD_VALUES AS k) and what else their own row must be (on ITEM_INFO_ROOT_VAR_GROUP AS i),
// with the parameters of both.
struct Selection {
    std::string keyword;
    std::string item;
    // Placeholder ?n in either condition is params[n-1].
    std::vector<db::Value> params;
};

// The items of the category `category` (?1) of its item type (?2), as
// ProductSelectorGetProductCountRV selects them.
Selection CategorySelection(const std::string& category) {
    // ?1 binds the category and ?2 its item type from GetItemType.
    return {"k.KEYWORD_TYPE_ID = 1146 AND k.VALUE = ?1", "i.ITEM_TYPE = ?2",
            {db::Value(category), db::Value(GetItemType(category))}};
}

// The vessels of `itemType`, the excluded decorated vessels bound as values.
Selection VesselsOf(const std::string& itemType) {
    // The item condition stays empty until all parameters are numbered.
    Selection s{"k.KEYWORD_TYPE_ID = 1191 AND k.VALUE = 'Vessels'", {}, {}};
    std::string excluded;
    for (std::string_view number : kVesselsExclusions) {
        s.params.emplace_back(number);
        // Each placeholder takes the count after its own push: two exclusions give "?1, ?2", and
        // the item type becomes ?3.
        excluded += (excluded.empty() ? "?" : ", ?") + std::to_string(s.params.size());
    }
    s.params.emplace_back(itemType);
    s.item = "i.ITEM_NUMBER NOT IN (" + excluded + ") AND i.ITEM_TYPE = ?" + std::to_string(s.params.size());
    return s;
}

Selection SelectorSelection(const std::string& category, bool vessels) {
    return vessels ? VesselsOf(GetItemType(category)) : CategorySelection(category);
}

// The selected items with the fields `fields` (a SELECT clause), ending with `tail` (an order).
std::string Listing(const Selection& s, const char* fields, const char* tail) {
    // The tail follows a space; an empty tail leaves the rows unordered.
    return std::string(fields) + "FROM ITEM_INFO_ROOT_VAR_GROUP AS i WHERE " + s.item +
           " AND i.ITEM_ID IN (SELECT k.ITEM_ID FROM KEYWORD_VALUES AS k WHERE " + s.keyword + ") " + tail;
}

}  // namespace

db::Recordset VesselsSelection(const db::Database& catalog, const std::string& itemType) {
    const Selection s = VesselsOf(itemType);
    return catalog.openSnapshot(Listing(s, kCompleteDataFields, kCatalogueOrder), s.params);
}

db::Recordset SelectorCategoryProducts(const db::Database& catalog, const std::string& category, bool vessels) {
    if (vessels) {
        // Both branches defer the query until first use, giving the column names up front. The
        // lambdas capture catalog by value.
        return db::Recordset::ReadAtFirstUse(
            std::vector<std::string>(kCompleteDataNames.begin(), kCompleteDataNames.end()),
            [catalog, itemType = GetItemType(category)] { return VesselsSelection(catalog, itemType); });
    }
    return db::Recordset::ReadAtFirstUse(std::vector<std::string>(kCategoryNames.begin(), kCategoryNames.end()),
                                         [catalog, category] {
                                             db::QueryDef q = catalog.queryDef("ProductSelectorGetProductCountRV");
                                             q.setParam("Key Word Value", category);
                                             q.setParam("Item Type", GetItemType(category));
                                             return q.openSnapshot();
                                         });
}

bool SelectorCategoryHasProducts(const db::Database& catalog, const std::string& category, bool vessels) {
    // Walked from the keyword's rows, the first item that is one ends the statement.
    const Selection s = SelectorSelection(category, vessels);
    // LIMIT 1 makes the count 0 or 1.
    return catalog
               .openSnapshot("SELECT 1 FROM KEYWORD_VALUES AS k CROSS JOIN ITEM_INFO_ROOT_VAR_GROUP AS i "
                             "ON i.ITEM_ID = k.ITEM_ID WHERE " + s.keyword + " AND " + s.item + " LIMIT 1",
                             s.params)
               .recordCount() > 0;
}

void ScanSelectorCategory(const db::Database& catalog, const std::string& category, bool vessels, bool ordered,
                          const std::function<bool(const db::RowView&)>& row, const std::optional<db::IdRange>& ids) {
    // A copy, so the id range can be added to the shared parameters.
    Selection s = SelectorSelection(category, vessels);
    if (ids) {
        s.params.emplace_back(ids->first);
        s.params.emplace_back(ids->last);
        const std::size_t last = s.params.size();
        // The range continues the numbering: a category selection's two parameters make it ?3 and
        // ?4. BETWEEN includes both ends.
        s.keyword += " AND k.ITEM_ID BETWEEN ?" + std::to_string(last - 1) + " AND ?" + std::to_string(last);
    }
    catalog.scan(Listing(s, kScanFields, ordered ? kCatalogueOrder : ""), s.params, row);
}

db::Recordset SelectorProductsByIds(const db::Database& catalog, const std::vector<std::int64_t>& ids) {
    // The ids are bound as one JSON array at ?1 and expanded by json_each. Ids that are missing
    // are simply absent, and duplicates match once.
    return catalog.openSnapshot(std::string(kCompleteDataFields) +
                                    "FROM ITEM_INFO_ROOT_VAR_GROUP AS i "
                                    "WHERE i.ITEM_ID IN (SELECT value FROM json_each(?1)) "
                                    "ORDER BY i.CAT_ORDER, i.ITEM_ID",
                                {db::Value(IdList(ids))});
}

bool IsExcludedVessel(std::string_view itemNumber) {
    // Compared ignoring letter case.
    for (std::string_view number : kVesselsExclusions)
        if (EqualsNoCase(number, itemNumber)) return true;
    return false;
}

}  // namespace varnel
