#pragma once
// The rows of the project folder's grid as the project windows show them, and
// the walk over them that the project folder makes.
#include <string>

namespace varnel {

// The rows of a grid as the project windows show them.
class GridRows {
public:
    virtual ~GridRows() = default;
    virtual int RowCount() const = 0;
    // The text of the cell in the column at `position` of the project grid
    // (contracts/ProjectColumns.h); throws std::out_of_range past the last row.
    virtual std::string CellText(int row, int position) const = 0;
};

// True when a row's Type column reads exactly "REQ ACC"; false on any failure.
bool GridHasReqAcc(const GridRows& grid);

}  // namespace varnel
