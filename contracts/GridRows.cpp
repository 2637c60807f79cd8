#include "contracts/GridRows.h"

namespace varnel {

bool GridHasReqAcc(const GridRows& grid) {
    try {
        for (int row = 0; row < grid.RowCount(); ++row)
            if (grid.CellText(row, 3) == "REQ ACC") return true;
    } catch (...) {
    }
    return false;
}

int CountGridRows(const GridRows& grid) {
    try {
        return grid.RowCount();
    } catch (...) {
        return 0;
    }
}

}  // namespace varnel
