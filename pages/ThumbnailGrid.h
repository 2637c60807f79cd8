#pragma once
// The thumbnail grid: the table body of product pictures with their captions
// that most result pages show (the selector's result, relationship, group,
// search, keyword, family, licensed-line, bath-accessory and suite pages).
//
// Rows of picture cells alternate with rows of caption cells and rows of
// spacer cells. Products that stand next to each other in the result set and
// share one picture (IMAGE) are one cell: in a grid of more than three
// columns (the large layout) its caption offers "<n> Available Options", an
// LKEY link to the list of those products; in a grid of three columns or
// fewer (the small layout) the picture itself links to that list.
#include <cstdint>
#include <string>
#include <vector>

#include "db/Database.h"

namespace varnel {

// What a builder hands the grid besides its result set.
struct ThumbnailGridOptions {
    // The key of a single product's picture link: "SKEY", "TKEY", "GKEY" or
    // "ZKEY". Group rows (ITEM_TYPE "Group") are left out of SKEY grids.
    std::string linkKey = "SKEY";
    // The pictures' folder under the data folder's www folder: "tpimages",
    // "tgimages" for the two-column grid.
    std::string pictureFolder = "tpimages";
    // 4 or 2 (at most 6 make sense); a count below 1 counts as 1.
    int columns = 4;
    // Not empty: a shared picture's link in the small layout is an NKEY link
    // with this argument.
    std::string optionArgument;
    // The category, group id and list suffix written into the list argument
    // of a shared picture's LKEY link, and the category used when `category`
    // is empty.
    std::string category;
    std::string groupId;
    std::string listSuffix;
    std::string fallbackCategory;
};

// Builds the grid over the rows of `rs` (fields ITEM_NUMBER, IMAGE, TITLE_1,
// TITLE_2, THUMBNAIL_DESC, DIMENSIONS, and ITEM_TYPE on SKEY grids; a missing
// field reads as Null) and answers its text. The set is left past its last
// row. A set without rows gives a grid without cells.
//
// Every group row of an SKEY grid is left out, wherever it stands. A row
// without a picture is a cell of its own that links the product by its
// number; a row without a product number shows no number.
std::string BuildThumbnailTable(db::Recordset& rs, const ThumbnailGridOptions& options);

// Builds the grid of cells found beforehand: row i of `firstRows` is the
// first product of a cell that stands for `sizes[i]` products sharing its
// picture (a row without a picture, a cell of one product). Every row is a
// cell as it stands: none is left out or joined to another. The set is left
// past its last row.
std::string BuildThumbnailTable(db::Recordset& firstRows, const std::vector<std::uint32_t>& sizes,
                                const ThumbnailGridOptions& options);

// The caption text of a product: TITLE_1 (or TITLE_2 when TITLE_1 is Null),
// " " + TITLE_2 when both are there and differ, " " + THUMBNAIL_DESC and
// "<br>" + DIMENSIONS when there. Empty texts count as there.
std::string ThumbnailDescription(const db::Value& title1, const db::Value& title2, const db::Value& thumbnailDesc,
                                 const db::Value& dimensions);

}  // namespace varnel
