#pragma once
// How the program keeps the memory it frees.

namespace varnel {

// Keeps the memory of freed pages and result sets for the next request
// instead of handing it back to the system after each one: every page and
// search builds and frees many small rows, and memory taken afresh from the
// system costs a page fault per 4 KiB, several times the work itself. Called
// once at the start of the program.
void KeepFreedMemoryForReuse();

}  // namespace varnel
