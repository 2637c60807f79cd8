#include "toolbox/Memory.h"

#include <malloc.h>

namespace varnel {

void KeepFreedMemoryForReuse() {
    // Up to 64 MiB freed at the top of the heap stays with the program, and
    // the heap grows 16 MiB at a time.
    ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
    ::mallopt(M_TOP_PAD, 16 << 20);
    // A large block (a long page's text, the rows of a long list) comes from
    // the heap as well: mapped apart, as it would be from 128 KiB up once the
    // settings above are made, it went back to the system when freed and was
    // taken afresh, a page fault per 4 KiB, at every request.
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

}  // namespace varnel
