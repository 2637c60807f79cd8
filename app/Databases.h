#pragma once
// Opening the program's databases: the catalogue ("VarnelCD.dta", or
// "SPVarnelCD.dta" for Parts & Service) and the prices ("Prices.dta"), both
// read-only from the data folder (the install folder's copy preferred), and
// the user's project folder ("VarnelProjFolder.dta" in the install folder),
// read and written.
//
// The openers tell the user about a failure themselves; callers only look at
// what they get back.
#include <chrono>
#include <string>
#include <string_view>

#include "app/App.h"
#include "db/Database.h"

namespace varnel {

// The file name the catalogue opener uses for an empty name.
inline constexpr const char* kCatalogDbName = "VarnelCD.dta";
inline constexpr const char* kServicePartsDbName = "SPVarnelCD.dta";
inline constexpr const char* kPricesDbName = "Prices.dta";
inline constexpr const char* kProjectFolderDbName = "VarnelProjFolder.dta";

// How long one statement of the connections the window waits on (the
// catalogue, the prices, the project folder) may run before it is stopped:
// the limit every connection has.
using db::kStatementTimeLimit;

// What the user is told when another program holds the project folder's lock.
inline constexpr const char* kProjectFolderInUse = "The project folder is in use by another program.";
// The text telling a failure of the project folder: the in-use text for a
// lock held elsewhere, else the engine's text.
std::string ProjectFolderFailureText(const db::DbError& e);

// Opens a database of the data folder read-only: `name` relative to the data
// folder ("" means "VarnelCD.dta"), found through GetFilePath. A missing file
// is reported ("File not found: " and the path), and a failed open with the
// engine's description; the answer is then a closed Database. Its statements
// have the time limit. A file whose schema or stored queries are not the
// program's own (app/SchemaCheck.h) is refused with a message naming it and
// why; when it is the install folder's copy and the data folder's own copy
// passes, the catalogue reads that one (the message says so, once a run). An
// install-folder copy that does not open at all (cut short, or no database)
// gives way to the data folder's the same way.
db::Database OpenDatabaseFile(App& app, std::string_view name);

// The one path of the project-folder database: the install folder and
// "VarnelProjFolder.dta", exactly as spelled.
std::string ProjectFolderDbPath(const App& app);

// The folder inside the install folder where the program keeps indexes of
// the catalogue files' rows (the selector's categories, the description
// search's texts), one file per catalogue file version. Nothing in it is the
// user's: any file of it may go, and is then built again.
inline constexpr const char* kKeptIndexFolderName = "indexes";
std::string KeptIndexFolder(const App& app);

// What opening the project-folder database gave: the open database, or the
// word that the program cannot go on (the user has been told why).
struct ProjectFolderDb {
    db::Database database;
    bool mustEnd = false;
};

// Opens the project-folder database read and write. When the file is missing
// or does not open (another program holding it: the in-use text), the user is
// told and the answer says the program must end: the start-up ends it; a
// caller in the middle of a session treats it as a failed step and goes on.
//
// A file that is no project folder at all (no database, cut short, none of
// its tables in it, or tables other than the program's own: a view, a
// trigger, a computed column, a table, index or stored query of its own,
// app/ProjectFolderSchema.h) is set aside under a free ".bak" name beside it and the
// data folder's empty project folder (setup/VarnelProjFolder.dta) takes its
// place; the user is told once, with what became of it. When no new one can
// be made, the damaged file stays set aside, its place empty, and the program
// must end.
//
// A file made by a later version of the catalogue (app/ProjectFolderSchema.h)
// is refused with a message and left untouched; the program must end. A file
// that opens is checked next: one damaged inside is told once, after a copy of
// it as it is was kept beside it (before anything writes to it), and stays
// open. A file of an older version is then brought up to this one, every row
// kept. Its statements have the time limit.
ProjectFolderDb OpenProjectFolderDB(App& app);

// Opens a database of the data folder again into `target` (the catalogue on a
// change of mode, the prices after an update). When the new opening fails the
// user has been told and `target` keeps the connection it had, so no later
// query meets a closed database; answers whether `target` now holds the new
// connection.
bool ReopenDatabase(App& app, db::Database& target, std::string_view name);

}  // namespace varnel
