// The query of a keyword group's cells: the kept cells with their items' shown fields, the
// items of one picture, and the cells of a grid over rows.
#include "indexes/PictureCells.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "db/IdList.h"
#include "indexes/PictureCellsFormat.h"
#include "toolbox/PictureGroups.h"
#include "toolbox/TextFold.h"

namespace varnel {

namespace {

// The fields the grid shows, of the items named in a list of ids.
constexpr std::string_view kCellFields =
    "SELECT ITEM_ID, ITEM_NUMBER, IMAGE, TITLE_1, TITLE_2, THUMBNAIL_DESC, DIMENSIONS, ITEM_TYPE "
    "FROM ITEM_INFO_ROOT_VAR_GROUP WHERE ITEM_ID IN (SELECT value FROM json_each(?1))";

}  // namespace

// Copies the index-th 8-byte id out of the raw `ids` bytes, so the bytes need no alignment of
// their own.
std::int64_t KeywordGroupPictures::Id(std::uint64_t index) const {
    std::int64_t id = 0;
    std::memcpy(&id, ids.data() + index * sizeof id, sizeof id);
    return id;
}

// Gathers the items of every run whose picture equals `picture`, with letter case not counting; a
// Null picture has no items.
KeywordGroupPictures::Items KeywordGroupPictures::Of(const db::Value& picture) const {
    Items items;
    if (picture.isNull()) return items;
    const std::string wanted = picture.text();
    for (const Run& run : runs) {
        if (!run.hasPicture || !db::EqualsFolded(run.picture, wanted)) continue;
        for (std::uint64_t i = run.first; i < run.first + run.count; ++i) {
            items.ids.push_back(Id(i));
            // Places count from 1 in the group's regrouped order: a run with first 4 and count 2
            // gives ids 4 and 5 at places 5 and 6.
            items.places.push_back(static_cast<long>(i + 1));
            items.pictures.push_back(run.picture);
        }
    }
    return items;
}

std::vector<PictureCell> CellsByPicture(const std::vector<long>& rows,
                                        const std::function<std::optional<std::string_view>(long)>& picture,
                                        const std::function<std::int64_t(long)>& item,
                                        const std::function<bool(long)>& leftOut) {
    std::vector<PictureCell> cells;
    // A group's rows share one picture, so its first row says whether the group has a picture at
    // all.
    for (const std::vector<long>& group : GroupByPicture(rows, picture))
        AddPictureCells(group, picture(group.front()).has_value(), item, leftOut, cells);
    return cells;
}

std::optional<db::Recordset> ReadCellFields(const db::Database& catalog, const std::vector<PictureCell>& cells) {
    std::vector<std::int64_t> items;
    items.reserve(cells.size());
    for (const PictureCell& c : cells) items.push_back(c.item);
    const db::Recordset read = catalog.openSnapshot(kCellFields, {db::Value(IdList(items))});
    // A count other than one row per cell yields none, whether an item is missing or one is read
    // twice.
    if (read.recordCount() != static_cast<long>(cells.size())) return std::nullopt;
    std::unordered_map<std::int64_t, long> rowOf;
    rowOf.reserve(cells.size());
    for (long r = 0; r < read.recordCount(); ++r) rowOf.emplace(read.row(r)[0].toInt(), r);
    std::vector<std::vector<db::Value>> rows;
    rows.reserve(cells.size());
    // Puts the rows in the order of the cells, not the order the database returned them.
    for (const PictureCell& c : cells) {
        const auto it = rowOf.find(c.item);
        if (it == rowOf.end()) return std::nullopt;
        rows.push_back(read.row(it->second));
    }
    return db::Recordset(read.columns(), std::move(rows));
}

// The outer none means the shown fields could not be read; the inner none passes on that no kept
// group was found.
std::optional<std::optional<KeywordGroupGrid>> CellsWithFields(const db::Database& catalog,
                                                               std::optional<KeptGroup> found) {
    using Answer = std::optional<KeywordGroupGrid>;
    if (!found) return Answer();
    std::optional<db::Recordset> shown = ReadCellFields(catalog, found->cells.cells);
    if (!shown) return std::nullopt;
    return Answer(KeywordGroupGrid{std::move(found->cells), std::move(*shown), std::move(found->pictures)});
}

std::optional<std::optional<KeywordGroupGrid>> KeptPictureCells(const db::Database& catalog, const std::string& folder,
                                                                const std::string& groupId, bool skipGroupRows) {
    const std::optional<KeptPlace> place = CellsPlace(catalog, folder, groupId, skipGroupRows);
    // No place for the kept file, for this catalogue state, group and skipGroupRows, means nothing
    // kept can be read.
    if (!place) return std::nullopt;
    // The kept file is mapped, not copied: the pictures' ids stay in it for the page's lists.
    const std::shared_ptr<const KeptMapping> mapped = MapKeptFile(place->path(), kMaxKeptCellsBytes, true);
    if (!mapped) return std::nullopt;
    std::optional<std::optional<KeptGroup>> found = ParseCells(mapped->bytes(), place->key(), mapped);
    // ParseCells returns none when the mapped bytes are not a valid kept file for this key; that
    // is passed on as none.
    if (!found) return std::nullopt;
    return CellsWithFields(catalog, std::move(*found));
}

}  // namespace varnel
