#include "rules/PictureCells.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "rules/CatalogImageSort.h"
#include "toolbox/KeptFile.h"

namespace varnel {

namespace {

constexpr std::string_view kMagic = "VARNEL-PICTURE-CELLS";
constexpr std::uint32_t kFormatVersion = 1;
constexpr std::string_view kKind = "cells";
constexpr std::uint64_t kMaxKeptBytes = std::uint64_t{1} << 30;
// What a kept file says of its group.
constexpr std::uint32_t kWholeGroup = 0;  // regrouped whole (an order that is no whole number)
constexpr std::uint32_t kCells = 1;

// The items of the group with the type's name, as the stored query GetGroupByKWID selects them,
// in its order: only the fields that make the cells.
constexpr std::string_view kGroupScan =
    "SELECT i.ITEM_ID, i.CAT_ORDER, i.IMAGE, i.ITEM_TYPE "
    "FROM ITEM_INFO_ROOT_VAR_GROUP i JOIN KEYWORD_TYPES t ON t.KEYWORD_TYPE_ID = ?1 "
    "WHERE i.ITEM_ID IN (SELECT k.ITEM_ID FROM KEYWORD_VALUES k WHERE k.KEYWORD_TYPE_ID = ?1) "
    "ORDER BY i.CAT_ORDER, i.ITEM_ID";

// The fields the grid shows, of the items named in a list of ids.
constexpr std::string_view kCellFields =
    "SELECT ITEM_ID, ITEM_NUMBER, IMAGE, TITLE_1, TITLE_2, THUMBNAIL_DESC, DIMENSIONS, ITEM_TYPE "
    "FROM ITEM_INFO_ROOT_VAR_GROUP WHERE ITEM_ID IN (SELECT value FROM json_each(?1))";

// The group's items as the scan reads them, in catalogue order.
struct GroupItems {
    std::vector<std::int64_t> ids;
    std::vector<bool> groupRow;
    std::vector<bool> hasPicture;
    std::vector<std::size_t> pictureEnd;  // end of each item's picture in `pictures`
    std::string pictures;
};

std::string Serialize(const std::optional<KeywordGroupCells>& found, const std::string& key) {
    ByteWriter out;
    out.Raw(kMagic.data(), kMagic.size());
    out.U32(kFormatVersion);
    out.Text(key);
    out.U32(found ? kCells : kWholeGroup);
    if (!found) return std::move(out.bytes());
    out.U64(found->items);
    out.U64(found->cells.size());
    for (const PictureCell& c : found->cells) {
        out.I64(c.item);
        out.U32(c.size);
    }
    return std::move(out.bytes());
}

// The kept bytes read back: a kept answer (cells, or none for a group regrouped whole), or no
// answer at all when anything is out of its bounds.
std::optional<std::optional<KeywordGroupCells>> Parse(std::string_view bytes, const std::string& key) {
    ByteReader in(bytes);
    if (in.Raw(kMagic.size(), 1) != kMagic || in.U32() != kFormatVersion || in.Text() != key || !in.ok())
        return std::nullopt;
    const std::uint32_t what = in.U32();
    if (what == kWholeGroup && in.AtEnd()) return std::optional<KeywordGroupCells>();
    if (what != kCells) return std::nullopt;
    KeywordGroupCells found;
    found.items = in.U64();
    const std::uint64_t count = in.U64();
    // Each cell takes 12 bytes and shows at least one item of the group.
    if (!in.ok() || count > found.items || count > in.Left() / 12) return std::nullopt;
    found.cells.reserve(static_cast<std::size_t>(count));
    std::uint64_t shown = 0;
    for (std::uint64_t c = 0; c < count; ++c) {
        PictureCell cell;
        cell.item = in.I64();
        cell.size = in.U32();
        shown += cell.size;
        if (cell.size == 0 || shown > found.items) return std::nullopt;
        found.cells.push_back(cell);
    }
    if (!in.AtEnd()) return std::nullopt;
    return std::optional<KeywordGroupCells>(std::move(found));
}

}  // namespace

std::optional<KeywordGroupCells> FindPictureCells(const db::Database& catalog, const std::string& groupId,
                                                  bool skipGroupRows) {
    GroupItems items;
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

    KeywordGroupCells found;
    found.items = items.ids.size();
    std::vector<long> rows(items.ids.size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<long>(i);
    const std::string_view pictures = items.pictures;
    const auto groups = GroupByPicture(rows, [&](long i) -> std::optional<std::string_view> {
        const auto r = static_cast<std::size_t>(i);
        if (!items.hasPicture[r]) return std::nullopt;
        const std::size_t begin = r == 0 ? 0 : items.pictureEnd[r - 1];
        return pictures.substr(begin, items.pictureEnd[r] - begin);
    });
    for (const std::vector<long>& group : groups) {
        const bool picture = items.hasPicture[static_cast<std::size_t>(group.front())];
        PictureCell cell{0, 0};
        for (long i : group) {
            const auto r = static_cast<std::size_t>(i);
            if (skipGroupRows && items.groupRow[r]) continue;
            if (!picture) {
                // Each item without a picture is a cell of its own.
                found.cells.push_back({items.ids[r], 1});
                continue;
            }
            if (cell.size++ == 0) cell.item = items.ids[r];
        }
        if (cell.size > 0) found.cells.push_back(cell);
    }
    return found;
}

std::vector<PictureCell> CellsByPicture(const std::vector<long>& rows,
                                        const std::function<std::optional<std::string_view>(long)>& picture,
                                        const std::function<std::int64_t(long)>& item,
                                        const std::function<bool(long)>& leftOut) {
    std::vector<PictureCell> cells;
    for (const std::vector<long>& group : GroupByPicture(rows, picture)) {
        const bool pictured = picture(group.front()).has_value();
        PictureCell cell{0, 0};
        for (long i : group) {
            if (leftOut(i)) continue;
            if (!pictured) {
                // Each row without a picture is a cell of its own.
                cells.push_back({item(i), 1});
                continue;
            }
            if (cell.size++ == 0) cell.item = item(i);
        }
        if (cell.size > 0) cells.push_back(cell);
    }
    return cells;
}

std::optional<db::Recordset> ReadCellFields(const db::Database& catalog, const std::vector<PictureCell>& cells) {
    std::string ids = "[";
    for (const PictureCell& c : cells) {
        if (ids.size() > 1) ids += ",";
        ids += std::to_string(c.item);
    }
    ids += "]";
    const db::Recordset read = catalog.openSnapshot(kCellFields, {db::Value(ids)});
    if (read.recordCount() != static_cast<long>(cells.size())) return std::nullopt;
    std::unordered_map<std::int64_t, long> rowOf;
    rowOf.reserve(cells.size());
    for (long r = 0; r < read.recordCount(); ++r) rowOf.emplace(read.row(r)[0].toInt(), r);
    std::vector<std::vector<db::Value>> rows;
    rows.reserve(cells.size());
    for (const PictureCell& c : cells) {
        const auto it = rowOf.find(c.item);
        if (it == rowOf.end()) return std::nullopt;
        rows.push_back(read.row(it->second));
    }
    return db::Recordset(read.columns(), std::move(rows));
}

std::optional<KeywordGroupGrid> KeepPictureCells(const db::Database& catalog, const std::string& folder,
                                                 const std::string& groupId, bool skipGroupRows, bool* kept) {
    using Answer = std::optional<KeywordGroupGrid>;
    // Cells with their items' fields; none when an item is missing from the catalogue.
    const auto withFields = [&](std::optional<KeywordGroupCells> found) -> std::optional<Answer> {
        if (!found) return Answer();
        std::optional<db::Recordset> shown = ReadCellFields(catalog, found->cells);
        if (!shown) return std::nullopt;
        return Answer(KeywordGroupGrid{std::move(*found), std::move(*shown)});
    };
    const std::optional<KeptPlace> place =
        KeptPlace::For(folder, kKind, kFormatVersion, catalog.isOpen() ? catalog.path() : std::string(),
                       groupId + (skipGroupRows ? "|without group rows" : "|all"));
    return KeepOrBuild<Answer>(
        place, kMaxKeptBytes,
        [&](std::string_view bytes, const std::string& key) -> std::optional<Answer> {
            std::optional<std::optional<KeywordGroupCells>> found = Parse(bytes, key);
            if (!found) return std::nullopt;
            return withFields(std::move(*found));
        },
        [&]() -> Answer {
            // Cells just found name items of the catalogue (read through the same connection, which
            // never sees the file change); were one missing, the group would be regrouped whole.
            std::optional<Answer> grid = withFields(FindPictureCells(catalog, groupId, skipGroupRows));
            return grid ? std::move(*grid) : Answer();
        },
        [](const Answer& grid, const std::string& key) {
            return Serialize(grid ? std::optional<KeywordGroupCells>(grid->cells) : std::nullopt, key);
        },
        kept);
}

}  // namespace varnel
