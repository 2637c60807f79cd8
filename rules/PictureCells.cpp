#include "rules/PictureCells.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "rules/CatalogImageSort.h"
#include "rules/ItemTypes.h"
#include "toolbox/KeptFile.h"
#include "toolbox/TextFold.h"

namespace varnel {

namespace {

constexpr std::string_view kMagic = "VARNEL-PICTURE-CELLS";
constexpr std::uint32_t kFormatVersion = 2;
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


// The group's items as the scan reads them, in catalogue order.
struct GroupItems {
    std::vector<std::int64_t> ids;
    std::vector<bool> groupRow;
    std::vector<bool> hasPicture;
    std::vector<std::size_t> pictureEnd;  // end of each item's picture in `pictures`
    std::string pictures;
};

// A keyword group as the scan finds it: its cells, and its items' ids in the regrouped order
// with the runs of its pictures.
struct FoundGroup {
    KeywordGroupCells cells;
    std::vector<std::int64_t> ids;
    struct Run {
        std::optional<std::string_view> picture;  // a view into the scan's pictures
        std::uint64_t count = 0;
    };
    std::vector<Run> runs;
};

// The file's bytes: the cells and the pictures of a group, or the word that it is regrouped whole.
std::string Serialize(const std::optional<FoundGroup>& found, const std::string& key) {
    ByteWriter out;
    out.Raw(kMagic.data(), kMagic.size());
    out.U32(kFormatVersion);
    out.Text(key);
    out.U32(found ? kCells : kWholeGroup);
    if (!found) return std::move(out.bytes());
    out.U64(found->cells.items);
    out.U64(found->cells.cells.size());
    for (const PictureCell& c : found->cells.cells) {
        out.I64(c.item);
        out.U32(c.size);
    }
    out.U64(found->runs.size());
    for (const FoundGroup::Run& run : found->runs) {
        out.U32(run.picture ? 1 : 0);
        out.Text(run.picture.value_or(std::string_view()));
        out.U64(run.count);
    }
    out.Raw(found->ids.data(), found->ids.size() * sizeof(std::int64_t));
    return std::move(out.bytes());
}

// What a kept file holds of a group with cells.
struct KeptGroup {
    KeywordGroupCells cells;
    std::shared_ptr<const KeywordGroupPictures> pictures;
};

// The bytes read back (`owner` holds them): a kept answer (cells and pictures, or none for a
// group regrouped whole), or no answer at all when anything is out of its bounds.
std::optional<std::optional<KeptGroup>> Parse(std::string_view bytes, const std::string& key,
                                              std::shared_ptr<const void> owner) {
    ByteReader in(bytes);
    if (in.Raw(kMagic.size(), 1) != kMagic || in.U32() != kFormatVersion || in.Text() != key || !in.ok())
        return std::nullopt;
    const std::uint32_t what = in.U32();
    if (what == kWholeGroup && in.AtEnd()) return std::optional<KeptGroup>();
    if (what != kCells) return std::nullopt;
    KeptGroup found;
    KeywordGroupCells& cells = found.cells;
    cells.items = in.U64();
    const std::uint64_t count = in.U64();
    // Each cell takes 12 bytes and shows at least one item of the group.
    if (!in.ok() || count > cells.items || count > in.Left() / 12) return std::nullopt;
    cells.cells.reserve(static_cast<std::size_t>(count));
    std::uint64_t shown = 0;
    for (std::uint64_t c = 0; c < count; ++c) {
        PictureCell cell;
        cell.item = in.I64();
        cell.size = in.U32();
        shown += cell.size;
        if (cell.size == 0 || shown > cells.items) return std::nullopt;
        cells.cells.push_back(cell);
    }

    // The runs (each at least 16 bytes and one item) cover the items exactly; then every item's id.
    auto pictures = std::make_shared<KeywordGroupPictures>();
    const std::uint64_t runs = in.U64();
    if (!in.ok() || runs > cells.items || runs > in.Left() / 16) return std::nullopt;
    pictures->runs.reserve(static_cast<std::size_t>(runs));
    std::uint64_t covered = 0;
    for (std::uint64_t r = 0; r < runs; ++r) {
        KeywordGroupPictures::Run run;
        const std::uint32_t hasPicture = in.U32();
        run.picture = in.Text();
        run.count = in.U64();
        run.hasPicture = hasPicture == 1;
        run.first = covered;
        if (!in.ok() || hasPicture > 1 || (!run.hasPicture && !run.picture.empty()) || run.count == 0 ||
            run.count > cells.items - covered)
            return std::nullopt;
        covered += run.count;
        pictures->runs.push_back(run);
    }
    if (covered != cells.items) return std::nullopt;
    pictures->ids = in.Raw(cells.items, sizeof(std::int64_t));
    if (!in.AtEnd()) return std::nullopt;
    pictures->bytes = std::move(owner);
    found.pictures = std::move(pictures);
    return std::optional<KeptGroup>(std::move(found));
}

// Adds to `cells` the cells of one picture's rows `group` (in catalogue order): one cell for
// the picture, holding its first shown row's item and the number of rows shown, or, when the
// rows have no picture, one cell per row. Rows for which `leftOut(row)` holds are not shown.
template <class ItemOf, class LeftOut>
void AddPictureCells(const std::vector<long>& group, bool pictured, const ItemOf& item, const LeftOut& leftOut,
                     std::vector<PictureCell>& cells) {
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

std::int64_t KeywordGroupPictures::Id(std::uint64_t index) const {
    std::int64_t id = 0;
    std::memcpy(&id, ids.data() + index * sizeof id, sizeof id);
    return id;
}

std::optional<KeywordGroupCells> FindPictureCells(const db::Database& catalog, const std::string& groupId,
                                                  bool skipGroupRows) {
    GroupItems items;
    std::optional<FoundGroup> found = FindGroup(catalog, groupId, skipGroupRows, items);
    if (!found) return std::nullopt;
    return std::move(found->cells);
}

std::vector<PictureCell> CellsByPicture(const std::vector<long>& rows,
                                        const std::function<std::optional<std::string_view>(long)>& picture,
                                        const std::function<std::int64_t(long)>& item,
                                        const std::function<bool(long)>& leftOut) {
    std::vector<PictureCell> cells;
    for (const std::vector<long>& group : GroupByPicture(rows, picture))
        AddPictureCells(group, picture(group.front()).has_value(), item, leftOut, cells);
    return cells;
}

std::optional<db::Recordset> ReadCellFields(const db::Database& catalog, const std::vector<PictureCell>& cells) {
    std::vector<std::int64_t> items;
    items.reserve(cells.size());
    for (const PictureCell& c : cells) items.push_back(c.item);
    const db::Recordset read = catalog.openSnapshot(kCellFields, {db::Value(IdList(items))});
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

namespace {

// Where the cells of a keyword group are kept for the catalogue file as it is now; none without
// a folder or an identity of the file.
std::optional<KeptPlace> CellsPlace(const db::Database& catalog, const std::string& folder,
                                    const std::string& groupId, bool skipGroupRows) {
    return KeptPlace::For(folder, kKind, kFormatVersion, catalog.isOpen() ? catalog.path() : std::string(),
                          groupId + (skipGroupRows ? "|without group rows" : "|all"));
}

// Cells with their items' fields; none when an item is missing from the catalogue.
std::optional<std::optional<KeywordGroupGrid>> WithFields(const db::Database& catalog,
                                                          std::optional<KeptGroup> found) {
    using Answer = std::optional<KeywordGroupGrid>;
    if (!found) return Answer();
    std::optional<db::Recordset> shown = ReadCellFields(catalog, found->cells.cells);
    if (!shown) return std::nullopt;
    return Answer(KeywordGroupGrid{std::move(found->cells), std::move(*shown), std::move(found->pictures)});
}

}  // namespace

std::optional<std::optional<KeywordGroupGrid>> KeptPictureCells(const db::Database& catalog, const std::string& folder,
                                                                const std::string& groupId, bool skipGroupRows) {
    const std::optional<KeptPlace> place = CellsPlace(catalog, folder, groupId, skipGroupRows);
    if (!place) return std::nullopt;
    // The kept file is mapped, not copied: the pictures' ids stay in it for the page's lists.
    const std::shared_ptr<const KeptMapping> mapped = MapKeptFile(place->path(), kMaxKeptBytes, true);
    if (!mapped) return std::nullopt;
    std::optional<std::optional<KeptGroup>> found = Parse(mapped->bytes(), place->key(), mapped);
    if (!found) return std::nullopt;
    return WithFields(catalog, std::move(*found));
}

bool FindAndKeepPictureCells(const db::Database& catalog, const std::string& folder, const std::string& groupId,
                             bool skipGroupRows, const std::function<bool()>& cancelled) {
    const std::optional<KeptPlace> place = CellsPlace(catalog, folder, groupId, skipGroupRows);
    if (!place) return false;
    GroupItems items;
    std::string bytes = Serialize(FindGroup(catalog, groupId, skipGroupRows, items), place->key());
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
    auto bytes = std::make_shared<const std::string>(Serialize(FindGroup(catalog, groupId, skipGroupRows, items), key));
    std::optional<std::optional<KeptGroup>> found = Parse(*bytes, key, bytes);
    std::optional<Answer> grid = found ? WithFields(catalog, std::move(*found)) : std::nullopt;
    if (!grid || !*grid) {
        if (place) place->Write(Serialize(std::nullopt, key));
        return Answer();
    }
    if (place) place->Write(*bytes);
    return std::move(*grid);
}

std::optional<db::Recordset> ReadPictureRows(const db::Database& catalog, const std::string& groupId,
                                             const KeywordGroupPictures& pictures, const db::Value& picture,
                                             const std::vector<std::string>& only) {
    // The items of every picture that is the one asked for, letter case aside, in the regrouped
    // order, each with its place and its picture as told apart exactly.
    std::vector<std::int64_t> ids;
    std::vector<long> places;
    std::vector<std::string_view> shown;
    if (!picture.isNull()) {
        const std::string wanted = picture.text();
        for (const KeywordGroupPictures::Run& run : pictures.runs) {
            if (!run.hasPicture || !db::EqualsFolded(run.picture, wanted)) continue;
            for (std::uint64_t i = run.first; i < run.first + run.count; ++i) {
                ids.push_back(pictures.Id(i));
                places.push_back(static_cast<long>(i + 1));
                shown.push_back(run.picture);
            }
        }
    }
    // An item named twice is no item of the group's.
    if (std::unordered_set<std::int64_t>(ids.begin(), ids.end()).size() != ids.size()) return std::nullopt;
    const std::string statement = GroupFieldsStatement(only);
    std::vector<std::string> fields;
    std::vector<std::vector<db::Value>> rows;
    rows.reserve(ids.size());
    for (std::size_t from = 0; from == 0 || from < ids.size(); from += kItemsAStatement) {
        const std::size_t count = std::min(kItemsAStatement, ids.size() - from);
        db::Recordset read =
            catalog.openSnapshot(statement, {db::Value(IdList(ids.data() + from, count)), db::Value(groupId)});
        fields = read.columns();
        for (std::vector<db::Value>& row : db::Recordset::TakeRows(std::move(read))) rows.push_back(std::move(row));
    }
    // Each row is the item named in its place of the list, with the picture kept for it.
    if (rows.size() != ids.size()) return std::nullopt;
    const auto id = static_cast<std::size_t>(std::find(fields.begin(), fields.end(), "ITEM_ID") - fields.begin());
    const auto image = static_cast<std::size_t>(std::find(fields.begin(), fields.end(), "IMAGE") - fields.begin());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<db::Value>& row = rows[r];
        if (!row[id].isInteger() || row[id].toInt() != ids[r] || !row[image].isText() ||
            std::get<std::string>(row[image].raw()) != shown[r])
            return std::nullopt;
    }
    return RegroupedPart(db::Recordset(std::move(fields), std::move(rows)), kFieldGroupKeyword, places);
}

}  // namespace varnel
