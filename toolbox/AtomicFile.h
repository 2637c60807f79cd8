#pragma once
// Writing a file whole: the text goes into a temporary file beside the target
// (".<name>.XXXXXX.part", in the same folder), is flushed to the disk, and
// takes the target's name in one rename. Readers see the old file or the new
// one, whole, never a part; a failed write leaves the old file as it was and
// no temporary file behind. What a crash leaves is swept by
// SweepAtomicLeftovers at the next start.
#include <string>
#include <string_view>
#include <system_error>

namespace varnel {

// Writes `text` as the file `path` with permission bits `mode`. `sync`
// flushes the data to the disk before the rename (files the user would miss:
// settings, the pick list, exports, prices); generated pages skip it. Answers
// the error of the step that failed, or no error.
std::error_code WriteFileAtomically(const std::string& path, std::string_view text, unsigned mode = 0644,
                                    bool sync = true);

// Removes the temporary files of interrupted writes from a folder (only
// names WriteFileAtomically makes, only regular files, not below it).
// Answers how many went.
int SweepAtomicLeftovers(const std::string& folder);

// Removes the temporary files of interrupted writes of the one file `path`
// (".<name>.XXXXXX.part" beside it, regular files only). Answers how many
// went.
int SweepAtomicLeftoversOf(const std::string& path);

// A free name beside `path` to keep a file under that cannot be used as it
// is: "<path>.bak", else "<path>.bak2", "<path>.bak3", ...
std::string KeptFileName(const std::string& path);

}  // namespace varnel
