#include "platform/qt/WindowTable.h"

namespace varnel {

const std::vector<WindowRow>& WindowRows() {
    static const std::vector<WindowRow> rows = {
        {"frmRegistration", AddRegistration},
    };
    return rows;
}

}  // namespace varnel
