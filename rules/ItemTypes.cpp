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

db::Recordset Vessels(const db::Database& catalog, const std::string& itemType, const char* fields) {
    std::string excluded;
    std::vector<db::Value> params;
    for (std::string_view number : kVesselsExclusions) {
        params.emplace_back(number);
        excluded += (excluded.empty() ? "?" : ", ?") + std::to_string(params.size());
    }
    params.emplace_back(itemType);
    const std::string type = "?" + std::to_string(params.size());
    return catalog.openSnapshot(
        std::string(fields) +
            "FROM ITEM_INFO_ROOT_VAR_GROUP AS i "
            "WHERE i.ITEM_NUMBER NOT IN (" + excluded + ") AND i.ITEM_TYPE = " + type +
            " AND EXISTS (SELECT 1 FROM KEYWORD_VALUES AS k WHERE k.ITEM_ID = i.ITEM_ID "
            "AND k.KEYWORD_TYPE_ID = 1191 AND k.VALUE = 'Vessels') "
            "ORDER BY i.CAT_ORDER, i.ITEM_ID",
        params);
}

}  // namespace

db::Recordset VesselsSelection(const db::Database& catalog, const std::string& itemType) {
    return Vessels(catalog, itemType, kCompleteDataFields);
}

std::vector<std::int64_t> VesselsSelectionIds(const db::Database& catalog, const std::string& itemType) {
    const db::Recordset rs = Vessels(catalog, itemType, "SELECT i.ITEM_ID AS ITEM_ID ");
    std::vector<std::int64_t> ids;
    ids.reserve(static_cast<std::size_t>(rs.recordCount()));
    for (long r = 0; r < rs.recordCount(); ++r) ids.push_back(rs.row(r)[0].toInt());
    return ids;
}

db::Recordset SelectorProductsByIds(const db::Database& catalog, const std::vector<std::int64_t>& ids) {
    // The ids travel as one bound JSON array, never as SQL text.
    std::string list = "[";
    for (std::int64_t id : ids) {
        if (list.size() > 1) list += ',';
        list += std::to_string(id);
    }
    list += ']';
    return catalog.openSnapshot(std::string(kCompleteDataFields) +
                                    "FROM ITEM_INFO_ROOT_VAR_GROUP AS i "
                                    "WHERE i.ITEM_ID IN (SELECT value FROM json_each(?1)) "
                                    "ORDER BY i.CAT_ORDER, i.ITEM_ID",
                                {db::Value(list)});
}

bool IsExcludedVessel(std::string_view itemNumber) {
    for (std::string_view number : kVesselsExclusions)
        if (EqualsNoCase(number, itemNumber)) return true;
    return false;
}

}  // namespace varnel
