/*
 * Scans the rows in order and stops at the first Type cell reading "REQ ACC"; a throw before that
 * answers false.
 */
#include "contracts/GridRows.h"

#include "contracts/ProjectColumns.h"

namespace varnel {

bool GridHasReqAcc(const GridRows& grid) {
    try {
        for (int row = 0; row < grid.RowCount(); ++row)
            if (grid.CellText(row, GridPosition(ProjectColumn::Type)) == "REQ ACC") return true;
    } catch (...) {
    }
    return false;
}

}  // namespace varnel
