#include "rules/KeywordGroupRows.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

#include "db/IdList.h"
#include "db/InParts.h"
#include "rules/CatalogImageSort.h"
#include "toolbox/TextFold.h"

namespace varnel {

namespace {

// The fields of the stored query GetGroupByKWID, each with what reads it, of the items named in a
// list of ids (?1) for the keyword type ?2, and an empty place: the fields of the group regrouped,
// in their order.
struct GroupField {
    std::string_view name;
    std::string_view read;
};
constexpr GroupField kGroupFields[] = {
    {"ITEM_ID", "i.ITEM_ID"},           {"ITEM_NUMBER", "i.ITEM_NUMBER"},
    {"IMAGE", "i.IMAGE"},               {"CAT_ORDER", "i.CAT_ORDER"},
    {"TITLE_1", "i.TITLE_1"},           {"TITLE_2", "i.TITLE_2"},
    {"DIMENSIONS", "i.DIMENSIONS"},     {"SIM_PROD_DESC", "i.SIM_PROD_DESC"},
    {"THUMBNAIL_DESC", "i.THUMBNAIL_DESC"}, {"ITEM_TYPE", "i.ITEM_TYPE"},
    {"ITEM_DESCRIPTION", "i.ITEM_DESCRIPTION"}, {"KEYWORD_TYPE_ID", "t.KEYWORD_TYPE_ID"},
    {"KEYWORD_TYPE", "t.KEYWORD_TYPE"}, {"FAUCET", "i.FAUCET"},
    {"PDF", "i.PDF"},                   {"NewSort", "NULL"}};

// The statement that reads the fields of the group for a list of ids: every field, or those of
// `only` (and the id and picture, which the rows are checked by), the others Null. The list is
// walked first (CROSS JOIN), so the rows come in its order, without a sort.
std::string GroupFieldsStatement(const std::vector<std::string>& only) {
    std::string sql = "SELECT ";
    for (const GroupField& f : kGroupFields) {
        const bool read = only.empty() || f.name == "ITEM_ID" || f.name == "IMAGE" ||
                          std::any_of(only.begin(), only.end(),
                                      [&](const std::string& name) { return db::EqualsFolded(name, f.name); });
        if (&f != kGroupFields) sql += ", ";
        sql.append(read ? f.read : std::string_view("NULL")).append(" AS ").append(f.name);
    }
    return sql +
           " FROM json_each(?1) j CROSS JOIN ITEM_INFO_ROOT_VAR_GROUP i ON i.ITEM_ID = j.value "
           "JOIN KEYWORD_TYPES t ON t.KEYWORD_TYPE_ID = ?2";
}

// The items a list of a picture reads in one statement: a statement over a catalogue file the
// system has not kept in memory waits for the disk at every item, and stays far within its time
// limit so.
constexpr std::size_t kItemsAStatement = 2048;

}  // namespace

std::optional<db::Recordset> ReadKeywordGroupRows(const db::Database& catalog, const std::string& groupId,
                                                  const std::vector<std::int64_t>& ids,
                                                  const std::vector<long>& places,
                                                  const std::vector<std::string_view>& pictures,
                                                  const std::vector<std::string>& only) {
    if (places.size() != ids.size() || pictures.size() != ids.size()) return std::nullopt;
    // An item named twice is no item of the group's.
    if (std::unordered_set<std::int64_t>(ids.begin(), ids.end()).size() != ids.size()) return std::nullopt;
    const std::string statement = GroupFieldsStatement(only);
    // Statement s reads the ids from s * kItemsAStatement on; part k reads statements k, k + parts ...
    const std::size_t statements = std::max<std::size_t>(1, (ids.size() + kItemsAStatement - 1) / kItemsAStatement);
    // The statements of a long list are read side by side, a few to a part, each part on a
    // connection of its own: the list of a picture of tens of thousands of products is one the
    // user waits for.
    const std::size_t parts = std::min(statements, db::MostReadParts());
    std::vector<std::string> fields;
    std::vector<std::vector<std::vector<db::Value>>> read(statements);
    std::atomic<bool> stopped{false};
    db::InParts(catalog, parts, stopped, [&](std::size_t part, const db::Database& on) {
        for (std::size_t s = part; s < statements && !stopped; s += parts) {
            const std::size_t from = s * kItemsAStatement;
            const std::size_t count = std::min(kItemsAStatement, ids.size() - from);
            db::Recordset rows =
                on.openSnapshot(statement, {db::Value(IdList(ids.data() + from, count)), db::Value(groupId)});
            if (s == 0) fields = rows.columns();
            read[s] = db::Recordset::TakeRows(std::move(rows));
        }
    });
    std::vector<std::vector<db::Value>> rows;
    rows.reserve(ids.size());
    for (std::vector<std::vector<db::Value>>& statementRows : read)
        for (std::vector<db::Value>& row : statementRows) rows.push_back(std::move(row));
    // Each row is the item named in its place of the list, with the picture kept for it.
    if (rows.size() != ids.size()) return std::nullopt;
    const auto id = static_cast<std::size_t>(std::find(fields.begin(), fields.end(), "ITEM_ID") - fields.begin());
    const auto image = static_cast<std::size_t>(std::find(fields.begin(), fields.end(), "IMAGE") - fields.begin());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<db::Value>& row = rows[r];
        if (!row[id].isInteger() || row[id].toInt() != ids[r] || !row[image].isText() ||
            std::get<std::string>(row[image].raw()) != pictures[r])
            return std::nullopt;
    }
    return RegroupedPart(db::Recordset(std::move(fields), std::move(rows)), kFieldGroupKeyword, places);
}

}  // namespace varnel
