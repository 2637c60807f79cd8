#include "platform/qt/WindowTable.h"

namespace varnel {

const std::vector<WindowRow>& WindowRows() {
    static const std::vector<WindowRow> rows = {
        {"frmProjectFolder", AddProjectFolder},
        {"frmPickList", AddPickList},
    };
    return rows;
}

}  // namespace varnel
