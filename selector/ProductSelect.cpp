#include "selector/ProductSelect.h"

#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/Databases.h"

namespace varnel {

namespace {

// One field of the sort field set: where it is read in the caller's set and
// the scratch tables' field it is kept in.
struct SortField {
    std::string_view from;
    std::string_view to;
};

constexpr SortField kBaseFields[] = {
    {"ITEM_ID", "ITEM_ID"},       {"ITEM_NUMBER", "ITEM_NUMBER"},     {"IMAGE", "IMAGE"},
    {"CAT_ORDER", "CAT_ORDER"},   {"TITLE_1", "TITLE_1"},             {"TITLE_2", "TITLE_2"},
    {"DIMENSIONS", "DIMENSIONS"}, {"SIM_PROD_DESC", "SIM_PROD_DESC"}, {"THUMBNAIL_DESC", "THUMBNAIL_DESC"},
    {"ITEM_TYPE", "ITEM_TYPE"},
};

constexpr SortField kKeywordFields[] = {
    {"ITEM_DESCRIPTION", "ITEM_DESCRIPTION"},
    {"KEYWORD_TYPE_ID", "KEYWORD_TYPE_ID"},
    {"KEYWORD_TYPE", "KEYWORD_TYPE"},
    {"FAUCET", "FAUCET"},
};

constexpr SortField kSuiteFields[] = {
    {"DESCRIPTION", "ITEM_DESCRIPTION"},
    {"PDF", "PDF"},
};

// The base fields, then those of the named group.
std::vector<SortField> SortFieldSet(const std::string& fieldGroup) {
    std::vector<SortField> fields(std::begin(kBaseFields), std::end(kBaseFields));
    if (fieldGroup == kFieldGroupKeyword) fields.insert(fields.end(), std::begin(kKeywordFields), std::end(kKeywordFields));
    if (fieldGroup == kFieldGroupSuite) fields.insert(fields.end(), std::begin(kSuiteFields), std::end(kSuiteFields));
    return fields;
}

// "INSERT INTO table (f1, ..., fn) VALUES (?1, ..., ?n)".
std::string InsertStatement(std::string_view table, const std::vector<std::string_view>& fields) {
    std::string sql = "INSERT INTO " + std::string(table) + " (";
    std::string values;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) {
            sql += ", ";
            values += ", ";
        }
        sql += fields[i];
        values += "?" + std::to_string(i + 1);
    }
    return sql + ") VALUES (" + values + ")";
}

// The rows of S (catalogue order) in regrouped order: the picture groups in
// the order of their first rows, each group's rows in S order. One pass.
std::vector<long> RegroupedOrder(const db::Recordset& s) {
    const int image = s.fieldIndex("IMAGE");
    // Null pictures form one group apart from every text picture.
    using Key = std::pair<bool, std::string>;
    std::map<Key, std::size_t> groupOf;
    std::vector<std::vector<long>> groups;
    for (long i = 0; i < s.recordCount(); ++i) {
        const db::Value& v = s.row(i)[static_cast<std::size_t>(image)];
        const Key key{v.isNull(), v.text()};
        auto [it, added] = groupOf.try_emplace(key, groups.size());
        if (added) groups.emplace_back();
        groups[it->second].push_back(i);
    }
    std::vector<long> order;
    order.reserve(static_cast<std::size_t>(s.recordCount()));
    for (const auto& g : groups) order.insert(order.end(), g.begin(), g.end());
    return order;
}

}  // namespace

db::Recordset SortByCatalogImage(App& app, db::Recordset& rs, const std::string& fieldGroup) {
    const std::vector<SortField> fields = SortFieldSet(fieldGroup);

    // Every field of the group must be in the caller's set.
    std::vector<int> source;
    std::vector<std::string_view> target;
    for (const SortField& f : fields) {
        const int index = rs.fieldIndex(f.from);
        if (index < 0) throw db::DbError("Item not found in this collection.");
        source.push_back(index);
        target.push_back(f.to);
    }

    db::Database db = db::Database::open(ProjectFolderDbPath(app), db::OpenMode::ReadWrite);
    // The scratch rows of a large result stay in memory on this connection
    // of its own rather than spilling into the file.
    db.execute("PRAGMA cache_size = -65536");
    // Rows another program left in the scratch tables go first, for good.
    if (!db.openSnapshot("SELECT 1 FROM CATALOG_IMAGE_SORT_TABLE_ONE UNION ALL "
                         "SELECT 1 FROM CATALOG_IMAGE_SORT_TABLE_TWO LIMIT 1")
             .eof()) {
        db::Transaction clear(db);
        db.queryDef("ClearCatImageTableOne").execute();
        db.queryDef("ClearCatImageTableTwo").execute();
        clear.commit();
    }
    // The regrouping itself is never kept: the transaction that fills and
    // empties the scratch tables is rolled back at the end, so the file is
    // not written and the tables are empty again whatever happens.
    db::Transaction work(db);

    // Table ONE: the caller's items, the fields of the group.
    const std::string intoOne = InsertStatement("CATALOG_IMAGE_SORT_TABLE_ONE", target);
    std::vector<db::Value> values(target.size());
    for (long r = 0; r < rs.recordCount(); ++r) {
        const std::vector<db::Value>& row = rs.row(r);
        for (std::size_t k = 0; k < source.size(); ++k) values[k] = row[static_cast<std::size_t>(source[k])];
        db.execute(intoOne, values);
    }

    // Table TWO: the same fields from ONE in catalogue order, regrouped, with
    // their place in NewSort.
    const db::Recordset s = db.queryDef("GetAllCatSortedRecords").openSnapshot();
    std::vector<int> fromOne;
    for (std::string_view name : target) fromOne.push_back(s.fieldIndex(name));
    std::vector<std::string_view> twoFields = target;
    twoFields.push_back("NewSort");
    const std::string intoTwo = InsertStatement("CATALOG_IMAGE_SORT_TABLE_TWO", twoFields);
    values.resize(twoFields.size());
    long newSort = 0;
    for (long r : RegroupedOrder(s)) {
        const std::vector<db::Value>& row = s.row(r);
        for (std::size_t k = 0; k < fromOne.size(); ++k) values[k] = row[static_cast<std::size_t>(fromOne[k])];
        values.back() = db::Value(++newSort);
        db.execute(intoTwo, values);
    }

    db::Recordset result = db.queryDef("GetAllCatImageSortedRecords").openSnapshot();
    db.queryDef("ClearCatImageTableOne").execute();
    db.queryDef("ClearCatImageTableTwo").execute();
    return result;  // `work` rolls back
}

}  // namespace varnel
