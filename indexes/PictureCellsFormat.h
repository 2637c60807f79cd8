#pragma once
// The format of a keyword group's kept cells (PictureCells.h), shared by the
// parts of the index: what the kept file holds of a group, written, read and
// checked (PictureCellsFormat.cpp), the place of a group's file, and how a
// picture's items make cells.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"
#include "indexes/PictureCells.h"
#include "toolbox/KeptFile.h"

namespace varnel {

inline constexpr std::string_view kCellsMagic = "VARNEL-PICTURE-CELLS";
inline constexpr std::uint32_t kCellsFormat = 2;
inline constexpr std::string_view kCellsKind = "cells";
inline constexpr std::uint64_t kMaxKeptCellsBytes = std::uint64_t{1} << 30;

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


// What a kept file holds of a group with cells.
struct KeptGroup {
    KeywordGroupCells cells;
    std::shared_ptr<const KeywordGroupPictures> pictures;
};

// The bytes read back (`owner` holds them): a kept answer (cells and pictures, or none for a

// The file's bytes: the cells and the pictures of a group, or the word that it is regrouped
// whole (none).
std::string SerializeCells(const std::optional<FoundGroup>& found, const std::string& key);
// The bytes read back (`owner` holds them): a kept answer (cells and pictures, or none for a
// group regrouped whole), or no answer at all when anything is out of its bounds.
std::optional<std::optional<KeptGroup>> ParseCells(std::string_view bytes, const std::string& key,
                                                   std::shared_ptr<const void> owner);

// Where the cells of a keyword group are kept for the catalogue file as it is now; none without
// a folder or an identity of the file.
std::optional<KeptPlace> CellsPlace(const db::Database& catalog, const std::string& folder,
                                    const std::string& groupId, bool skipGroupRows);

// The kept cells `found` with their items' shown fields (ReadCellFields): the grid; none (no
// grid) for a group regrouped whole; no answer when an item is missing from the catalogue.
std::optional<std::optional<KeywordGroupGrid>> CellsWithFields(const db::Database& catalog,
                                                               std::optional<KeptGroup> found);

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

}  // namespace varnel
