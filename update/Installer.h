#pragma once
// Installing one downloaded archive: unpacked into a staging folder inside the
// install folder, its databases checked, then each file switched in
// with one rename over the file it replaces, so readers always find the old
// file or the new one, whole. A failure leaves the install folder as it was.
#include <chrono>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "ports/ArchiveExtractor.h"
#include "ports/Failure.h"

namespace varnel {

// Why switching a file in failed: an error_code of InstallCategory(), the
// failure's detail naming the file (and, for a link, the link after a line
// break); or the install was cancelled before anything was switched in.
enum class InstallErrc : int { NoPermission = 1, InUse, Link, Cancelled };
const std::error_category& InstallCategory();
inline std::error_code make_error_code(InstallErrc code) { return {static_cast<int>(code), InstallCategory()}; }

}  // namespace varnel

template <>
struct std::is_error_code_enum<varnel::InstallErrc> : std::true_type {};

namespace varnel {

// The download folder of the update, in the install folder.
inline constexpr const char* kDownloadFolderName = "temporary";

// "" when the database at `path` is fit to be switched in as `name` (one of
// the catalogue databases an update brings), else why not: it opens, carries
// exactly the program's schema and stored queries for its kind
// (app/SchemaCheck.h; refused by name before anything reads its rows),
// passes SQLite's quick check, holds no value longer than the program reads
// (db::LongestValue, refused with its table named) and is not in WAL mode.
// Every statement of the check runs under the statement limit (the quick check
// and the reading of every value, which read the whole file, under one that
// grows with the file's size, or `checkLimit` when it is not zero) and stops
// soon after `cancelled` (when given) answers true; the answer then says
// nothing of the file.
std::string DatabaseRefusal(const std::string& path, const std::string& name,
                            const std::function<bool()>& cancelled = {},
                            std::chrono::milliseconds checkLimit = {});

// Installs the archive into `installFolder`. A member's name takes the
// spelling of the file it replaces in the install folder or, failing that,
// in the data folder `dataFolder` ("PRICES.DTA" installs as "Prices.dta").
// Folders and files are made and replaced relative to the install folder,
// never through a link in it. An archive without a file is refused. Answers
// no failure or why (an unpacking's or an install's); after a success `switched` (when given) holds the installed names, relative to the
// install folder. Once `cancelled` (when given) answers true, before any file
// is switched in (a database check in progress is interrupted), the install
// ends with InstallErrc::Cancelled and the install folder as it was.
// `checkLimit`: the time limit of each database's quick check, as
// DatabaseRefusal takes it.
Failure InstallArchive(ArchiveExtractor& extractor, const std::string& archive, const std::string& installFolder,
                       const std::string& dataFolder, const ArchiveLimits& limits,
                       std::vector<std::string>* switched = nullptr, const std::function<bool()>& cancelled = {},
                       std::chrono::milliseconds checkLimit = {});

// Removes the staging folders that installs cut short by a crash left in the
// install folder (".update-staging-" and six characters: real folders, not
// links, directly in it), with what they hold. Answers how many went.
int RemoveStagingLeftovers(const std::string& installFolder);

// Removes what a download cut short by a crash left: the files of the
// download folder "temporary" of the install folder (partial archives,
// the update list), and the folder itself when that empties it. A link in
// its place is removed, never followed. Answers how many files went.
int RemoveDownloadLeftovers(const std::string& installFolder);

}  // namespace varnel
