#pragma once
// The table of the program's windows other than the main window: one row
// per window (or job), each a function of the window's view folder that makes
// the window's core, tells the host how its view is made, and plugs the
// window into the main window's ports. MakeMainWindow (composition/
// Catalogue.h) walks it once.
#include <vector>

#include "adapters/qt/WindowContext.h"

namespace varnel {

struct WindowRow {
    void (*add)(WindowContext& context);
};

// The rows, in the order they are added.
const std::vector<WindowRow>& WindowRows();

}  // namespace varnel
