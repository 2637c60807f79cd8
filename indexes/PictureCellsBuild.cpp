// The build of a keyword group's cells: found from four fields of its items, and kept.
#include <algorithm>

#include "indexes/PictureCellsFormat.h"
#include "toolbox/PictureGroups.h"

namespace varnel {

namespace {

// The items of the group with the type's name, as the stored query GetGroupByKWID selects them,
// in its order: only the fields that make the cells.
constexpr std::string_view kGroupScan =
    "SELECT i.ITEM_ID, i.CAT_ORDER, i.IMAGE, i.ITEM_TYPE "
    "FROM ITEM_INFO_ROOT_VAR_GROUP i JOIN KEYWORD_TYPES t ON t.KEYWORD_TYPE_ID = ?1 "
    "WHERE i.ITEM_ID IN (SELECT k.ITEM_ID FROM KEYWORD_VALUES k WHERE k.KEYWORD_TYPE_ID = ?1) "
    "ORDER BY i.CAT_ORDER, i.ITEM_ID";

// The group's items as the scan reads them, in catalogue order.
struct GroupItems {
    std::vector<std::int64_t> ids;
    std::vector<bool> groupRow;
    std::vector<bool> hasPicture;
    std::vector<std::size_t> pictureEnd;  // end of each item's picture in `pictures`
    std::string pictures;
};

// The group's cells and pictures, found from four fields of its items; none when an item's
// catalogue order is not a whole number or a picture is neither text nor Null.
std::optional<FoundGroup> FindGroup(const db::Database& catalog, const std::string& groupId, bool skipGroupRows,
                                    GroupItems& items) {
    bool plain = true;
    catalog.scan(kGroupScan, {db::Value(groupId)}, [&](const db::RowView& row) {
        // The types are asked before any value is read (a reading may convert it).
        const bool hasPicture = !row.isNull(2);
        if (!row.isInteger(1) || (hasPicture && !row.isText(2))) {
            plain = false;
            return false;
        }
        items.groupRow.push_back(row.isText(3) && row.text(3) == "Group");
        items.ids.push_back(row.integer(0));
        items.hasPicture.push_back(hasPicture);
        if (hasPicture) items.pictures += row.text(2);
        items.pictureEnd.push_back(items.pictures.size());
        return true;
    });
    if (!plain) return std::nullopt;

    FoundGroup found;
    KeywordGroupCells& cells = found.cells;
    cells.items = items.ids.size();
    found.ids.reserve(items.ids.size());
    std::vector<long> rows(items.ids.size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<long>(i);
    const std::string_view pictures = items.pictures;
    const auto pictureOf = [&](long i) -> std::optional<std::string_view> {
        const auto r = static_cast<std::size_t>(i);
        if (!items.hasPicture[r]) return std::nullopt;
        const std::size_t begin = r == 0 ? 0 : items.pictureEnd[r - 1];
        return pictures.substr(begin, items.pictureEnd[r] - begin);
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
