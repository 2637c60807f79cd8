#include "toolbox/Memory.h"

#include <malloc.h>

namespace varnel {

void KeepFreedMemoryForReuse() {
    // Up to 64 MiB freed at the top of the heap stays with the program, and
    // the heap grows 16 MiB at a time.
    ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
    ::mallopt(M_TOP_PAD, 16 << 20);
}

}  // namespace varnel
