// The build of a keyword group's cells: found from four fields of its items, and kept.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include <utility>

#include "db/InParts.h"
#include "indexes/PictureCellsFormat.h"
#include "toolbox/PictureGroups.h"

namespace varnel {

namespace {

// The items of the group with the type's name whose ids lie in ?2 .. ?3, as the stored query
// GetGroupByKWID selects them: only the fields that make the cells, in no order (the caller
// sorts them by the query's order, catalogue order and id). The ids are those of the type's
// rows `groupIds` selects.
std::string GroupScan(std::string_view groupIds) {
    return "SELECT i.ITEM_ID, i.CAT_ORDER, i.IMAGE, i.ITEM_TYPE "
           "FROM ITEM_INFO_ROOT_VAR_GROUP i JOIN KEYWORD_TYPES t ON t.KEYWORD_TYPE_ID = ?1 "
           "WHERE i.ITEM_ID IN (" + std::string(groupIds) + ")";
}

// The ids of the type's rows in ?2 .. ?3, every row of the type walked.
constexpr std::string_view kGroupIds =
    "SELECT k.ITEM_ID FROM KEYWORD_VALUES k WHERE k.KEYWORD_TYPE_ID = ?1 AND k.ITEM_ID BETWEEN ?2 AND ?3";

// The most values of a type whose ranges of ids the scan seeks one by one.
constexpr std::size_t kMostSoughtValues = 16;

// The values of the keyword type `groupId`, each once as the column tells values apart (case
// aside), found by seeking past each in the index of types and values: a few seeks for a type
// of a few values. None when the type holds more than kMostSoughtValues or a value that is not
// text.
std::optional<std::vector<db::Value>> TypeValues(const db::Database& catalog, const std::string& groupId) {
    std::vector<db::Value> values;
    for (;;) {
        std::optional<db::Value> next;
        bool text = true;
        catalog.scan(values.empty() ? "SELECT VALUE FROM KEYWORD_VALUES WHERE KEYWORD_TYPE_ID = ?1 AND "
                                      "VALUE IS NOT NULL ORDER BY VALUE LIMIT 1"
                                    : "SELECT VALUE FROM KEYWORD_VALUES WHERE KEYWORD_TYPE_ID = ?1 AND "
                                      "VALUE > ?2 ORDER BY VALUE LIMIT 1",
                     values.empty() ? std::vector<db::Value>{db::Value(groupId)}
                                    : std::vector<db::Value>{db::Value(groupId), values.back()},
                     [&](const db::RowView& row) {
                         text = row.isText(0);
                         if (text) next = db::Value(row.text(0));
                         return false;
                     });
        if (!text) return std::nullopt;
        if (!next) return values;
        if (values.size() == kMostSoughtValues) return std::nullopt;
        values.push_back(std::move(*next));
    }
}

// The ids of the type's rows in ?2 .. ?3 for a type of `count` values bound from ?4 on: the
// rows of each value, and those without one, sought in their range of ids.
std::string GroupIdsByValues(std::size_t count) {
    std::string list;
    for (std::size_t v = 0; v < count; ++v) list += (v == 0 ? "?" : ", ?") + std::to_string(4 + v);
    return "SELECT k.ITEM_ID FROM KEYWORD_VALUES k WHERE k.KEYWORD_TYPE_ID = ?1 AND "
           "k.VALUE IN (" + list + ") AND k.ITEM_ID BETWEEN ?2 AND ?3 "
           "UNION ALL SELECT k.ITEM_ID FROM KEYWORD_VALUES k WHERE k.KEYWORD_TYPE_ID = ?1 AND "
           "k.VALUE IS NULL AND k.ITEM_ID BETWEEN ?2 AND ?3";
}

// The group's items as the scan reads them, in catalogue order.
struct GroupItems {
    std::vector<std::int64_t> ids;
    std::vector<std::int64_t> orders;
    std::vector<bool> groupRow;
    std::vector<bool> hasPicture;
    std::vector<std::size_t> pictureEnd;  // end of each item's picture in `pictures`
    std::string pictures;

    std::string_view Picture(std::size_t r) const {
        const std::size_t begin = r == 0 ? 0 : pictureEnd[r - 1];
        return std::string_view(pictures).substr(begin, pictureEnd[r] - begin);
    }
    void Add(std::int64_t id, std::int64_t order, bool isGroupRow, std::optional<std::string_view> picture) {
        ids.push_back(id);
        orders.push_back(order);
        groupRow.push_back(isGroupRow);
        hasPicture.push_back(picture.has_value());
        if (picture) pictures += *picture;
        pictureEnd.push_back(pictures.size());
    }
};

// The group's items read in catalogue order; false when an item's catalogue order is not a
// whole number or a picture is neither text nor Null. The ids of a large catalogue are read in
// ranges side by side (db::InPieces), each range sorted by the part that read it, and the ranges
// merged by catalogue order and id, as the stored query sorts them.
bool ReadGroupItems(const db::Database& catalog, const std::string& groupId, GroupItems& items) {
    // A type of a few values is sought value by value in each range of ids, and read in pieces;
    // the rows of any other type are walked whole for each range, and read in as few ranges as
    // there are parts.
    const std::optional<std::vector<db::Value>> values = TypeValues(catalog, groupId);
    const std::string scan = GroupScan(values ? GroupIdsByValues(values->size()) : std::string(kGroupIds));
    const std::vector<db::IdRange> ranges = db::IdRanges(
        catalog, "ITEM_INFO_ROOT_VAR_GROUP", "ITEM_ID", db::MostReadParts() * (values ? db::kPiecesAPart : 1));
    const std::size_t parts = ranges.size();
    if (parts == 0) return true;

    std::vector<GroupItems> read(parts);
    std::vector<std::vector<std::uint32_t>> sorted(parts);  // each range's rows in catalogue order
    std::atomic<bool> stopped{false};
    std::atomic<bool> plain{true};
    db::InPieces(catalog, parts, stopped, [&](std::size_t, std::size_t part, const db::Database& on) {
        std::vector<db::Value> asked = {db::Value(groupId), db::Value(ranges[part].first),
                                        db::Value(ranges[part].last)};
        if (values) asked.insert(asked.end(), values->begin(), values->end());
        on.scan(scan, asked, [&](const db::RowView& row) {
            if (stopped) return false;
            if (!RowMakesCells(row, 1, 2)) {
                plain = false;
                stopped = true;
                return false;
            }
            read[part].Add(row.integer(0), row.integer(1), row.isText(3) && row.text(3) == "Group",
                           row.isNull(2) ? std::nullopt : std::optional<std::string_view>(row.text(2)));
            return true;
        });
        GroupItems& mine = read[part];
        std::vector<std::uint32_t>& order = sorted[part];
        order.resize(mine.ids.size());
        for (std::size_t r = 0; r < order.size(); ++r) order[r] = static_cast<std::uint32_t>(r);
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return std::pair(mine.orders[a], mine.ids[a]) < std::pair(mine.orders[b], mine.ids[b]);
        });
    });
    if (!plain) return false;
    // The ranges' rows merged, the range whose next row comes first taken from the top of a heap;
    // the ranges share no id.
    std::vector<std::size_t> next(parts, 0);
    const auto key = [&](std::size_t p) {
        const std::uint32_t r = sorted[p][next[p]];
        return std::pair(read[p].orders[r], read[p].ids[r]);
    };
    const auto later = [&](std::size_t a, std::size_t b) { return key(b) < key(a); };
    std::vector<std::size_t> heap;
    for (std::size_t p = 0; p < parts; ++p)
        if (!sorted[p].empty()) heap.push_back(p);
    std::make_heap(heap.begin(), heap.end(), later);
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        const std::size_t best = heap.back();
        const GroupItems& from = read[best];
        const std::size_t r = sorted[best][next[best]++];
        items.Add(from.ids[r], from.orders[r], from.groupRow[r],
                  from.hasPicture[r] ? std::optional<std::string_view>(from.Picture(r)) : std::nullopt);
        if (next[best] < sorted[best].size())
            std::push_heap(heap.begin(), heap.end(), later);
        else
            heap.pop_back();
    }
    return true;
}

// The group's cells and pictures, found from four fields of its items; none when an item's
// catalogue order is not a whole number or a picture is neither text nor Null.
std::optional<FoundGroup> FindGroup(const db::Database& catalog, const std::string& groupId, bool skipGroupRows,
                                    GroupItems& items) {
    if (!ReadGroupItems(catalog, groupId, items)) return std::nullopt;

    FoundGroup found;
    KeywordGroupCells& cells = found.cells;
    cells.items = items.ids.size();
    found.ids.reserve(items.ids.size());
    std::vector<long> rows(items.ids.size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<long>(i);
    const auto pictureOf = [&](long i) -> std::optional<std::string_view> {
        const auto r = static_cast<std::size_t>(i);
        if (!items.hasPicture[r]) return std::nullopt;
        return items.Picture(r);
    };
    for (const std::vector<long>& group : GroupByPicture(rows, pictureOf)) {
        const std::optional<std::string_view> picture = pictureOf(group.front());
        found.runs.push_back({picture, group.size()});
        for (long i : group) found.ids.push_back(items.ids[static_cast<std::size_t>(i)]);
        AddPictureCells(
            group, picture.has_value(), [&](long i) { return items.ids[static_cast<std::size_t>(i)]; },
            [&](long i) { return skipGroupRows && items.groupRow[static_cast<std::size_t>(i)]; }, cells.cells);
    }
    return found;
}

}  // namespace

std::optional<KeywordGroupCells> FindPictureCells(const db::Database& catalog, const std::string& groupId,
                                                  bool skipGroupRows) {
    GroupItems items;
    std::optional<FoundGroup> found = FindGroup(catalog, groupId, skipGroupRows, items);
    if (!found) return std::nullopt;
    return std::move(found->cells);
}

bool FindAndKeepPictureCells(const db::Database& catalog, const std::string& folder, const std::string& groupId,
                             bool skipGroupRows, const std::function<bool()>& cancelled) {
    const std::optional<KeptPlace> place = CellsPlace(catalog, folder, groupId, skipGroupRows);
    if (!place) return false;
    GroupItems items;
    std::string bytes = SerializeCells(FindGroup(catalog, groupId, skipGroupRows, items), place->key());
    return !cancelled() && place->Write(std::move(bytes));
}

std::optional<KeywordGroupGrid> KeepPictureCells(const db::Database& catalog, const std::string& folder,
                                                 const std::string& groupId, bool skipGroupRows, bool* kept) {
    using Answer = std::optional<KeywordGroupGrid>;
    if (kept) *kept = false;
    if (std::optional<Answer> grid = KeptPictureCells(catalog, folder, groupId, skipGroupRows)) {
        if (kept) *kept = true;
        return std::move(*grid);
    }

    // Found anew, read back from the bytes kept. Cells just found name items of the catalogue
    // (read through the same connection, which never sees the file change); were one missing,
    // the group would be regrouped whole.
    const std::optional<KeptPlace> place = CellsPlace(catalog, folder, groupId, skipGroupRows);
    const std::string key = place ? place->key() : std::string();
    GroupItems items;
    auto bytes = std::make_shared<const std::string>(SerializeCells(FindGroup(catalog, groupId, skipGroupRows, items), key));
    std::optional<std::optional<KeptGroup>> found = ParseCells(*bytes, key, bytes);
    std::optional<Answer> grid = found ? CellsWithFields(catalog, std::move(*found)) : std::nullopt;
    if (!grid || !*grid) {
        if (place) place->Write(SerializeCells(std::nullopt, key));
        return Answer();
    }
    if (place) place->Write(*bytes);
    return std::move(*grid);
}

}  // namespace varnel
