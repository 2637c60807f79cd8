#include "rules/ItemTypes.h"

#include "toolbox/Text.h"

namespace varnel {

std::string GetItemType(const std::string& category) {
    static constexpr std::string_view kGroups[] = {"STUDIO SERIES", "STUDIO SERIES - BATH", "SUITES & COLLECTIONS",
                                                   "FABLEWOOD"};
    for (std::string_view g : kGroups)
        if (category == g) return "Group";
    return "Root/Var";
}

bool IsVesselsCase(bool servicePartsMode, bool vesselsSelected, const std::string& category) {
    return servicePartsMode && vesselsSelected && UCase(category) == kLavatoriesCategory;
}

namespace {

// The fields of the selector's complete data, as its stored queries name them.
constexpr const char* kCompleteDataFields =
    "SELECT i.ITEM_ID AS ITEM_ID, i.ITEM_NUMBER AS ITEM_NUMBER, i.IMAGE AS IMAGE, i.CAT_ORDER AS CAT_ORDER, "
    "i.TITLE_1 AS TITLE_1, i.TITLE_2 AS TITLE_2, i.DIMENSIONS AS DIMENSIONS, i.SIM_PROD_DESC AS SIM_PROD_DESC, "
    "i.THUMBNAIL_DESC AS THUMBNAIL_DESC, i.ITEM_TYPE AS ITEM_TYPE, i.ITEM_DESCRIPTION AS ITEM_DESCRIPTION, "
    "i.ITEM_DESCRIPTION AS DESCRIPTION, i.PDF AS PDF, i.FAUCET AS FAUCET ";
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
constexpr const char* kCatalogueOrder = "ORDER BY i.CAT_ORDER, i.ITEM_ID";

// The items of a category (?1) of an item type (?2), as ProductSelectorGetProductCountRV selects them.
constexpr const char* kCategoryItems =
    "FROM ITEM_INFO_ROOT_VAR_GROUP AS i WHERE i.ITEM_TYPE = ?2 "
    "AND i.ITEM_ID IN (SELECT c.ITEM_ID FROM KEYWORD_VALUES AS c WHERE c.KEYWORD_TYPE_ID = 1146 AND c.VALUE = ?1) ";

// A statement and its parameters.
struct Statement {
    std::string sql;
    std::vector<db::Value> params;
};

// The vessels of `itemType` with the fields `fields`, ending with `tail` (an order or a limit).
Statement Vessels(const std::string& itemType, const char* fields, const char* tail) {
    Statement s;
    std::string excluded;
    for (std::string_view number : kVesselsExclusions) {
        s.params.emplace_back(number);
        excluded += (excluded.empty() ? "?" : ", ?") + std::to_string(s.params.size());
    }
    s.params.emplace_back(itemType);
    const std::string type = "?" + std::to_string(s.params.size());
    s.sql = std::string(fields) +
            "FROM ITEM_INFO_ROOT_VAR_GROUP AS i "
            "WHERE i.ITEM_NUMBER NOT IN (" + excluded + ") AND i.ITEM_TYPE = " + type +
            " AND EXISTS (SELECT 1 FROM KEYWORD_VALUES AS k WHERE k.ITEM_ID = i.ITEM_ID "
            "AND k.KEYWORD_TYPE_ID = 1191 AND k.VALUE = 'Vessels') " + tail;
    return s;
}

// The selector category's items (the vessels with `vessels`) with the fields `fields`, ending with `tail`.
Statement CategoryItems(const std::string& category, bool vessels, const char* fields, const char* tail) {
    if (vessels) return Vessels(GetItemType(category), fields, tail);
    return {std::string(fields) + kCategoryItems + tail, {db::Value(category), db::Value(GetItemType(category))}};
}

}  // namespace

db::Recordset VesselsSelection(const db::Database& catalog, const std::string& itemType) {
    const Statement s = Vessels(itemType, kCompleteDataFields, kCatalogueOrder);
    return catalog.openSnapshot(s.sql, s.params);
}

std::vector<std::int64_t> VesselsSelectionIds(const db::Database& catalog, const std::string& itemType) {
    const Statement s = Vessels(itemType, "SELECT i.ITEM_ID AS ITEM_ID ", kCatalogueOrder);
    const db::Recordset rs = catalog.openSnapshot(s.sql, s.params);
    std::vector<std::int64_t> ids;
    ids.reserve(static_cast<std::size_t>(rs.recordCount()));
    for (long r = 0; r < rs.recordCount(); ++r) ids.push_back(rs.row(r)[0].toInt());
    return ids;
}

db::Recordset SelectorCategoryProducts(const db::Database& catalog, const std::string& category, bool vessels) {
    if (vessels) {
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
    const Statement s = CategoryItems(category, vessels, "SELECT 1 ", "LIMIT 1");
    return catalog.openSnapshot(s.sql, s.params).recordCount() > 0;
}

void ScanSelectorCategory(const db::Database& catalog, const std::string& category, bool vessels,
                          const std::function<bool(const db::RowView&)>& row) {
    const Statement s = CategoryItems(category, vessels, kScanFields, kCatalogueOrder);
    catalog.scan(s.sql, s.params, row);
}

std::string IdList(const std::vector<std::int64_t>& ids) {
    std::string list = "[";
    for (std::int64_t id : ids) {
        if (list.size() > 1) list += ',';
        list += std::to_string(id);
    }
    return list + ']';
}

db::Recordset SelectorProductsByIds(const db::Database& catalog, const std::vector<std::int64_t>& ids) {
    return catalog.openSnapshot(std::string(kCompleteDataFields) +
                                    "FROM ITEM_INFO_ROOT_VAR_GROUP AS i "
                                    "WHERE i.ITEM_ID IN (SELECT value FROM json_each(?1)) "
                                    "ORDER BY i.CAT_ORDER, i.ITEM_ID",
                                {db::Value(IdList(ids))});
}

bool IsExcludedVessel(std::string_view itemNumber) {
    for (std::string_view number : kVesselsExclusions)
        if (EqualsNoCase(number, itemNumber)) return true;
    return false;
}

}  // namespace varnel
