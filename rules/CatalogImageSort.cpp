#include "rules/CatalogImageSort.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace varnel {

namespace {

// The answer's fields: those of the regrouping table, in its order, then the
// place.
constexpr std::string_view kAnswerFields[] = {
    "ITEM_ID",       "ITEM_NUMBER",    "IMAGE",     "CAT_ORDER",        "TITLE_1",
    "TITLE_2",       "DIMENSIONS",     "SIM_PROD_DESC", "THUMBNAIL_DESC", "ITEM_TYPE",
    "ITEM_DESCRIPTION", "KEYWORD_TYPE_ID", "KEYWORD_TYPE", "FAUCET",      "PDF",
    "NewSort"};

// The answer's whole-number fields (ITEM_ID, CAT_ORDER, KEYWORD_TYPE_ID, NewSort).
constexpr bool kIntegerField[] = {true,  false, false, true,  false, false, false, false,
                                  false, false, false, true,  false, false, false, true};
static_assert(std::size(kIntegerField) == std::size(kAnswerFields));

// One field of a group: where it is read in the caller's set and the answer's
// field it fills.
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

int AnswerIndex(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kAnswerFields); ++i)
        if (kAnswerFields[i] == name) return static_cast<int>(i);
    return -1;
}

// A catalogue order as a whole-number column orders it: Null first, then
// numbers (text that reads wholly as a number counts as that number), then
// other text. The text is a view of the caller's value.
struct OrderKey {
    int rank = 0;  // 0 Null, 1 number, 2 text
    double number = 0;
    std::string_view text;
    bool operator<(const OrderKey& o) const {
        if (rank != o.rank) return rank < o.rank;
        if (rank == 1) return number < o.number;
        return text < o.text;
    }
};

OrderKey CatalogueOrder(const db::Value& v) {
    if (v.isNull()) return {};
    if (v.isInteger() || v.isReal()) return {1, v.toDouble(), {}};
    const std::string& t = std::get<std::string>(v.raw());
    if (!t.empty()) {
        char* end = nullptr;
        const double d = std::strtod(t.c_str(), &end);
        if (end && *end == '\0') return {1, d, {}};
    }
    return {2, 0, t};
}

// The rows of `rs` in regrouped order: catalogue order (stable), then the
// picture groups in the order of their first rows, each group's rows in
// catalogue order.
std::vector<long> RegroupedOrder(const db::Recordset& rs, int image, int catOrder) {
    const long n = rs.recordCount();
    std::vector<OrderKey> keys;
    keys.reserve(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) keys.push_back(CatalogueOrder(rs.row(i)[static_cast<std::size_t>(catOrder)]));
    std::vector<long> sorted(static_cast<std::size_t>(n));
    std::iota(sorted.begin(), sorted.end(), 0L);
    std::stable_sort(sorted.begin(), sorted.end(), [&](long a, long b) {
        return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
    });

    // A picture that is a number is grouped by its decimal form, kept here
    // while the groups are made.
    std::deque<std::string> numberTexts;
    const std::vector<std::vector<long>> groups =
        GroupByPicture(sorted, [&](long i) -> std::optional<std::string_view> {
            const db::Value& v = rs.row(i)[static_cast<std::size_t>(image)];
            if (v.isNull()) return std::nullopt;
            return v.isText() ? std::string_view(std::get<std::string>(v.raw())) : numberTexts.emplace_back(v.text());
        });
    std::vector<long> order;
    order.reserve(static_cast<std::size_t>(n));
    for (const auto& g : groups) order.insert(order.end(), g.begin(), g.end());
    return order;
}

// A whole-number column keeps numbers as whole numbers and numeric text as a
// number, as the regrouping table stores them.
db::Value AsInteger(const db::Value& v) {
    if (v.isReal() && v.toDouble() == static_cast<double>(v.toInt())) return db::Value(static_cast<long long>(v.toInt()));
    if (v.isText()) {
        const OrderKey k = CatalogueOrder(v);
        if (k.rank == 1 && k.number == static_cast<double>(static_cast<long long>(k.number)))
            return db::Value(static_cast<long long>(k.number));
    }
    return v;
}

// The rows `rows` of `rs`, in that order, with the fields of the regrouping table (those of the
// field group filled, the others Null) and NewSort `places[i]` for the i-th of them. Every field
// of the group must be in `rs`.
db::Recordset RegroupedRows(const db::Recordset& rs, const std::string& fieldGroup, const std::vector<long>& rows,
                            const std::vector<long>& places) {
    std::vector<std::pair<int, int>> copies;  // (caller's index, answer's index)
    for (const SortField& f : SortFieldSet(fieldGroup)) {
        const int index = rs.fieldIndex(f.from);
        if (index < 0) throw db::DbError("Item not found in this collection.");
        copies.emplace_back(index, AnswerIndex(f.to));
    }
    const int newSort = AnswerIndex("NewSort");

    std::vector<std::vector<db::Value>> answer;
    answer.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::vector<db::Value> row(std::size(kAnswerFields));
        const std::vector<db::Value>& in = rs.row(rows[i]);
        for (auto [from, to] : copies) {
            const db::Value& v = in[static_cast<std::size_t>(from)];
            row[static_cast<std::size_t>(to)] = kIntegerField[to] ? AsInteger(v) : v;
        }
        row[static_cast<std::size_t>(newSort)] = db::Value(places[i]);
        answer.push_back(std::move(row));
    }
    return db::Recordset(std::vector<std::string>(std::begin(kAnswerFields), std::end(kAnswerFields)),
                         std::move(answer));
}

}  // namespace

db::Recordset SortByCatalogImage(const db::Recordset& rs, const std::string& fieldGroup) {
    const int image = rs.fieldIndex("IMAGE"), catOrder = rs.fieldIndex("CAT_ORDER");
    if (image < 0 || catOrder < 0) throw db::DbError("Item not found in this collection.");
    const std::vector<long> order = RegroupedOrder(rs, image, catOrder);
    std::vector<long> places(order.size());
    std::iota(places.begin(), places.end(), 1L);
    return RegroupedRows(rs, fieldGroup, order, places);
}

db::Recordset RegroupedPart(db::Recordset rs, const std::string& fieldGroup, const std::vector<long>& places) {
    if (places.size() != static_cast<std::size_t>(rs.recordCount()))
        throw std::invalid_argument("RegroupedPart: one place per row");
    // A set that has the answer's fields already, each of the group in its place, becomes the
    // answer in place.
    const std::vector<std::string> answerFields(std::begin(kAnswerFields), std::end(kAnswerFields));
    std::vector<bool> filled(answerFields.size(), false);
    bool inPlace = rs.columns() == answerFields;
    for (const SortField& f : SortFieldSet(fieldGroup)) {
        inPlace = inPlace && f.from == f.to;
        filled[static_cast<std::size_t>(AnswerIndex(f.to))] = true;
    }
    if (!inPlace) {
        std::vector<long> rows(places.size());
        std::iota(rows.begin(), rows.end(), 0L);
        return RegroupedRows(rs, fieldGroup, rows, places);
    }
    const auto newSort = static_cast<std::size_t>(AnswerIndex("NewSort"));
    std::vector<std::vector<db::Value>> rows = db::Recordset::TakeRows(std::move(rs));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<db::Value>& row = rows[r];
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (!filled[i]) row[i] = db::Value();
            else if (kIntegerField[i]) row[i] = AsInteger(row[i]);
        }
        row[newSort] = db::Value(places[r]);
    }
    return db::Recordset(answerFields, std::move(rows));
}

db::Recordset SortByCatalogImageAtFirstUse(std::function<db::Recordset()> read, const std::string& fieldGroup,
                                           db::Recordset::FilterWithoutRows filter) {
    return db::Recordset::ReadAtFirstUse(std::vector<std::string>(std::begin(kAnswerFields), std::end(kAnswerFields)),
                                         [read = std::move(read), fieldGroup] {
                                             return SortByCatalogImage(read(), fieldGroup);
                                         },
                                         std::move(filter));
}

}  // namespace varnel
