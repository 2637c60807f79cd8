#pragma once
// Installing one downloaded archive: unpacked into a staging folder inside the
// install folder, its prices database checked, then each file switched in
// with one rename over the file it replaces, so readers always find the old
// file or the new one, whole. A failure leaves the install folder as it was.
#include <string>

#include "ports/ArchiveExtractor.h"

namespace varnel {

// The stored queries the catalogue reads from the prices database.
inline constexpr const char* kPricesQueries[] = {"GetProductPrice", "GetColorName", "GetColorCode",
                                                  "GetProductColorPriceInfo"};

// A prices database fit to be switched in: it opens, passes SQLite's quick
// check, holds the four stored queries, and is not in WAL mode.
bool IsSoundPricesFile(const std::string& path);

// Installs the archive into `installFolder`. A member's name takes the
// spelling of the file it replaces in the install folder or, failing that,
// in the data folder `dataFolder` ("PRICES.DTA" installs as "Prices.dta").
// Answers "" or the message to show.
std::string InstallArchive(ArchiveExtractor& extractor, const std::string& archive, const std::string& installFolder,
                           const std::string& dataFolder, const ArchiveLimits& limits);

// Switches the staged file `staged` in as `target` with one rename (no
// moment without a whole file at `target`); stale SQLite journals of a
// prices database at `target` go first. Answers 0 or the errno of the
// failed step.
int SwitchFileIn(const std::string& staged, const std::string& target);

// Removes the staging folders that installs cut short by a crash left in the
// install folder (".update-staging-" and six characters: real folders, not
// links, directly in it), with what they hold. Answers how many went.
int RemoveStagingLeftovers(const std::string& installFolder);

}  // namespace varnel
