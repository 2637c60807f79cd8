/*
 * Lists the windows other than the main window, each by its name with the function that adds it,
 * in the order they are added.
 */
#include "platform/qt/WindowTable.h"

namespace varnel {

const std::vector<WindowRow>& WindowRows() {
    // Built once, on the first call, and kept for the program's life; the row order is the order
    // of adding.
    static const std::vector<WindowRow> rows = {
        {"frmProjectFolder", AddProjectFolder},
        {"frmPickList", AddPickList},
        {"frmFTPTransfer", AddPriceUpdate},
        {"frmAddToProjectFolder", AddAddToProjectFolder},
        {"frmProductSelect", AddProductSelect},
    };
    return rows;
}

}  // namespace varnel
