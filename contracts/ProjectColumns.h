#pragma once
// The project folder's grid as one table: a row per column of the grid, in the
// grid's order, with its caption, the field of the project's lines it shows (of
// TableProjectFolder, as the stored query QueryProjectName reads them), whether
// it is shown, what the user may do in it, how wide it is and how its cells
// show their text. The project folder's core and view, the walk over the grid
// (contracts/GridRows.h) and the project report read their columns here by
// name; nothing else numbers them.
//
// A column added here shows the field of the same name: the field comes into
// the project-folder database by a step of app/ProjectFolderSchema.h (README,
// "Adding a project column").
#include <cstddef>
#include <iterator>

namespace varnel {

enum class ProjectColumn {
    Room,
    Qty,
    ModelNumber,
    Type,
    Colour,
    Description,
    ListPrice,
    ExtPrice,
    Parent,
    ColourCode,
    Pdf,
    BaseModelNumber,
    Index,
};

// What the user may do in a cell: nothing, type a quantity, or pick the room
// or one of the line's product's colours from a list.
enum class CellEdit { Locked, TypedQuantity, RoomList, ColourList };

// How wide a shown column is: as wide as its widest text, or that but first to
// give way when the grid is too narrow for every column (the free texts).
enum class ColumnWidth { OfItsText, GivesWay };

// How a cell shows the stored text: as it stands; as a number (to the right);
// as a price (to the right, an amount as "$1,234.50", a note as it stands).
enum class CellShape { Text, Number, Price };

struct ProjectGridColumn {
    ProjectColumn column;
    const char* caption;
    const char* field;
    bool shown;
    CellEdit edit;
    ColumnWidth width;
    CellShape shape;
};

namespace project_grid {
using enum ProjectColumn;
using enum CellEdit;
using enum ColumnWidth;
using enum CellShape;

inline constexpr ProjectGridColumn kTable[] = {
    // column         caption             field                shown  edit            width      shape
    {Room,            "Room",             "Location",          true,  RoomList,       GivesWay,  Text},
    {Qty,             "Qty",              "Quantity",          true,  TypedQuantity,  OfItsText, Number},
    {ModelNumber,     "Model Number",     "Model Number",      true,  Locked,         OfItsText, Text},
    {Type,            "Type",             "Accessory Type",    true,  Locked,         OfItsText, Text},
    {Colour,          "Color/Finish",     "Color",             true,  ColourList,     GivesWay,  Text},
    {Description,     "Description",      "Description",       true,  Locked,         GivesWay,  Text},
    {ListPrice,       "Sugg. List Price", "List Price",        true,  Locked,         OfItsText, Price},
    {ExtPrice,        "Ext. Price",       "Ext Price",         true,  Locked,         OfItsText, Price},
    {Parent,          "Parent",           "Parent",            false, Locked,         OfItsText, Text},
    {ColourCode,      "Color Code",       "Color Code",        false, Locked,         OfItsText, Text},
    {Pdf,             "PDF",              "PDF",               false, Locked,         OfItsText, Text},
    {BaseModelNumber, "Base Model Number", "Base Model Number", false, Locked,        OfItsText, Text},
    {Index,           "",                 "Index",             false, Locked,         OfItsText, Text},
};
}  // namespace project_grid

inline constexpr const auto& kProjectGrid = project_grid::kTable;
inline constexpr int kProjectGridColumns = static_cast<int>(std::size(kProjectGrid));

// The position of a column in the grid (-1 for none).
constexpr int GridPosition(ProjectColumn column) {
    for (int i = 0; i < kProjectGridColumns; ++i)
        if (kProjectGrid[i].column == column) return i;
    return -1;
}

// The row of a column.
constexpr const ProjectGridColumn& GridColumn(ProjectColumn column) { return kProjectGrid[GridPosition(column)]; }

// The field of the project's lines a column shows.
constexpr const char* FieldOf(ProjectColumn column) { return GridColumn(column).field; }

// No column stands in the table twice.
constexpr bool EachColumnOnce() {
    for (int i = 0; i < kProjectGridColumns; ++i)
        if (GridPosition(kProjectGrid[i].column) != i) return false;
    return true;
}
static_assert(EachColumnOnce(), "a column stands twice in the project grid");

}  // namespace varnel
