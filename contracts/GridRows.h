#pragma once
// The rows of a grid as the project windows show them, and the two walks over
// them that the project folder makes.
#include <string>

namespace varnel {

// The rows of a grid as the project windows show them.
class GridRows {
public:
    virtual ~GridRows() = default;
    virtual int RowCount() const = 0;
    // The text of a cell; throws std::out_of_range past the last row.
    virtual std::string CellText(int row, int column) const = 0;
};

// True when a row's accessory type (column 3) is exactly "REQ ACC"; false on
// any failure.
bool GridHasReqAcc(const GridRows& grid);
// The number of rows; 0 on any failure.
int CountGridRows(const GridRows& grid);

}  // namespace varnel
