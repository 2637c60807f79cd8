#pragma once
// The cells of a keyword group's grid found without reading the group whole:
// the grid shows one cell per picture (its first product in catalogue order
// and the number of products that share it) and one per product without a
// picture, as the grid over the group regrouped by picture (SortByCatalogImage)
// shows them. The cells are found from four fields of the group's items and
// kept per version of the catalogue file; the shown fields are then read for
// the cells' items alone. Beside the cells the same file keeps where each
// picture's items stand in the regrouped group, so that the list of one
// picture's products ("n Available Options") reads those products alone.
//
// Its three parts: the format (PictureCellsFormat.h, .cpp: the kept file
// written, read and checked), the build (PictureCellsBuild.cpp: the cells
// found from the group's items, and kept) and the query (PictureCells.cpp).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"

namespace varnel {

// One cell of the grid: the item it shows and how many items share its picture.
struct PictureCell {
    std::int64_t item = 0;
    std::uint32_t size = 1;
    bool operator==(const PictureCell& o) const { return item == o.item && size == o.size; }
};

// Whether a row's catalogue order (its column `order`) is a whole number and its picture (column
// `picture`) a text or Null: the rows whose cells are found from their items; a reading that
// meets another leaves the grid to the rows regrouped whole. The kinds are asked before any
// value is read (a reading may convert it).
inline bool RowMakesCells(const db::RowView& row, int order, int picture) {
    return row.isInteger(order) && (row.isNull(picture) || row.isText(picture));
}

// The cells of one keyword group.
struct KeywordGroupCells {
    std::uint64_t items = 0;  // the items of the group (group rows too)
    std::vector<PictureCell> cells;
};

// The cells of the keyword group `groupId` (the items that carry a keyword of
// that type, as the stored query GetGroupByKWID answers them) in the grid's
// order: by picture (told apart exactly; each item without a picture a cell of
// its own), the pictures in the catalogue order of their first items. With
// `skipGroupRows` the group rows (ITEM_TYPE "Group") are neither shown nor
// counted, as an SKEY grid leaves them out. None when an item's catalogue
// order is not a whole number or a picture is neither text nor Null (the
// caller then regroups the whole group). Throws db::DbError.
std::optional<KeywordGroupCells> FindPictureCells(const db::Database& catalog, const std::string& groupId,
                                                  bool skipGroupRows);

// Every item of a keyword group (group rows too) in the order of the group
// regrouped by picture, each picture's items together: the pictures' runs in
// that order and the items' ids. Views into the bytes it holds (a kept file
// mapped, or the bytes just made).
struct KeywordGroupPictures {
    struct Run {
        bool hasPicture = false;
        std::string_view picture;  // told apart exactly; empty without a picture
        std::uint64_t first = 0;   // the index of its first item in the order
        std::uint64_t count = 0;
    };
    std::vector<Run> runs;
    std::string_view ids;  // 8 bytes an item, in the order
    std::shared_ptr<const void> bytes;

    // The id of the item at `index` in the order (below the group's item count).
    std::int64_t Id(std::uint64_t index) const;

    // The items of every picture equal to `picture` letter case aside (as
    // db::Recordset::filter compares), in the regrouped order: their ids, their
    // places in the group regrouped (from 1) and their pictures as told apart
    // exactly. None for a Null.
    struct Items {
        std::vector<std::int64_t> ids;
        std::vector<long> places;
        std::vector<std::string_view> pictures;  // views into the bytes held
    };
    Items Of(const db::Value& picture) const;
};

// A keyword group's grid: its cells and their items' shown fields, and where
// each picture's items stand in the group regrouped.
struct KeywordGroupGrid {
    KeywordGroupCells cells;
    db::Recordset shown;  // as ReadCellFields reads it
    std::shared_ptr<const KeywordGroupPictures> pictures;
};

// The cells as FindPictureCells finds them and the group's pictures, kept in
// `folder` per version of the catalogue file and taken from there (mapped,
// not copied) at the next opening, with the cells' items' shown fields. A
// kept file that is damaged, of another version, or names a cell's item the
// catalogue lacks is not trusted: the cells are found again and kept anew. No folder (or no identity of the catalogue file): found as
// without one. `kept` (when given) says whether the cells came from the kept
// file. None as FindPictureCells. Throws db::DbError.
std::optional<KeywordGroupGrid> KeepPictureCells(const db::Database& catalog, const std::string& folder,
                                                 const std::string& groupId, bool skipGroupRows,
                                                 bool* kept = nullptr);

// The grid as KeepPictureCells answers it from a kept file alone: none (nothing
// found, nothing read but the kept file) when `folder` keeps no cells of the
// group that it trusts for the catalogue file as it is now, or their items'
// fields cannot be read as kept. Throws db::DbError.
std::optional<std::optional<KeywordGroupGrid>> KeptPictureCells(const db::Database& catalog, const std::string& folder,
                                                                const std::string& groupId, bool skipGroupRows);

// Finds the cells and pictures of the keyword group as KeepPictureCells does
// at a first opening and keeps them in `folder`, without reading the cells'
// fields: the long part of a first opening, for a connection of its own away
// from the window. Nothing is kept when `cancelled` holds once they are found.
// False when nothing was kept. Throws db::DbError.
bool FindAndKeepPictureCells(const db::Database& catalog, const std::string& folder, const std::string& groupId,
                             bool skipGroupRows, const std::function<bool()>& cancelled);

// The fields a grid shows (ITEM_ID, ITEM_NUMBER, IMAGE, TITLE_1, TITLE_2,
// THUMBNAIL_DESC, DIMENSIONS, ITEM_TYPE) of the cells' items, one row per
// cell in the cells' order; none when an item is not in the catalogue.
std::optional<db::Recordset> ReadCellFields(const db::Database& catalog, const std::vector<PictureCell>& cells);

// The cells of a grid over the rows `rows` (numbers the caller gives its
// items, in catalogue order), as the grid over them regrouped by picture
// (SortByCatalogImage) shows them: one cell per picture, holding its first
// row's item and the number of rows that share it, the pictures in the order
// of their first rows; one cell per row without a picture, at the place of
// the first such row. `picture(row)` answers the row's picture (told apart
// exactly; its text stays valid until the call ends) or none, `item(row)` its
// item id; rows for which `leftOut(row)` holds are neither shown nor counted.
std::vector<PictureCell> CellsByPicture(const std::vector<long>& rows,
                                        const std::function<std::optional<std::string_view>(long)>& picture,
                                        const std::function<std::int64_t(long)>& item,
                                        const std::function<bool(long)>& leftOut);

}  // namespace varnel
