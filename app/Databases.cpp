#include "app/Databases.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "app/ProjectFolderSchema.h"
#include "app/SchemaCheck.h"
#include "app/Setup.h"
#include "toolbox/AtomicFile.h"

namespace varnel {

namespace {

const char* const kUnableTitle = "Unable to open database";

// "" when the open catalogue or prices file `database` (named `fileName` in the data folder)
// carries the program's own schema and stored queries, else the message that says why not.
std::string CatalogueFileRefusal(const db::Database& database, std::string_view fileName) {
    std::string why;
    try {
        why = SchemaRefusal(database, CatalogueFileKindOf(fileName));
    } catch (const db::DbError& e) {
        why = std::string("it could not be read (") + e.what() + ")";
    }
    return why.empty() ? "" : "'" + database.path() + "' is not a database the catalogue accepts: " + why + ".";
}

// Checks the project folder's file; a damaged one is kept aside as it is (a
// copy: the program goes on with the file) and the user is told.
void CheckProjectFolder(App& app, const db::Database& database, const std::string& path) {
    std::string fault;
    try {
        fault = database.quickCheck();
        if (fault == "ok") return;
    } catch (const db::DbError& e) {
        if (!e.damaged()) return;  // not known to be damaged: the reads will tell
        fault = e.what();
    }
    const std::string kept = KeptFileName(path);
    std::string copied;
    try {
        database.copyTo(kept);
        copied = "A copy of it as it is now was kept as " + kept + ".";
    } catch (const db::DbError& e) {
        copied = std::string("No copy of it could be kept: ") + e.what();
    }
    app.dialogs().MsgBox("The project folder " + path + " is damaged (" + fault + ").\n" + copied, MsgButtons::OK,
                         MsgIcon::Exclamation, kAppTitle);
}

// A message of the engine as a part of a sentence of ours.
std::string WithoutFinalStop(std::string text) {
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// What one opening of the project folder's file gave: the open file, brought
// up to this program's version; or why the file is no project folder at all
// (damaged or cut short: not a database, or none of its tables in it); or the
// word that the program must end, the user told why.
struct ProjectFolderOpening {
    db::Database database;
    std::string damage;
    bool mustEnd = false;
};

// True when the open file holds the project folder's table of lines.
bool HoldsProjectFolder(const db::Database& file) {
    return file
               .openSnapshot("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'TableProjectFolder' "
                             "COLLATE NOCASE")
               .recordCount() > 0;
}

ProjectFolderOpening OpenProjectFolderFile(App& app, const std::string& path) {
    ProjectFolderOpening opened;
    int version = 0;
    // What the file is, read before anything writes to it.
    try {
        opened.database = db::Database::open(path, db::OpenMode::ReadWrite);
        if (!HoldsProjectFolder(opened.database)) {
            opened.database.close();
            opened.damage = "none of the project folder's tables is in it";
            return opened;
        }
        version = ProjectFolderVersion(opened.database);
    } catch (const db::DbError& e) {
        opened.database.close();
        if (e.damaged()) {
            opened.damage = "not a database file";
        } else {
            app.dialogs().MsgBox(ProjectFolderFailureText(e), MsgButtons::OK, MsgIcon::None, kAppTitle);
            opened.mustEnd = true;
        }
        return opened;
    }
    // A later program's file: this one knows neither its tables nor what its
    // rows mean, and leaves it untouched.
    if (version > kProjectFolderVersion) {
        opened.database.close();
        app.dialogs().MsgBox("The project folder " + path + " was made by a later version of the catalogue (its version " +
                                 std::to_string(version) + "; this catalogue reads up to version " +
                                 std::to_string(kProjectFolderVersion) +
                                 ").  It is left as it is; please use the later version of the catalogue.",
                             MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
        opened.mustEnd = true;
        return opened;
    }
    // Anything but the program's own tables is no project folder the catalogue can read: named
    // before anything reads a row (the quick check reads every row, and a column that SQLite
    // computes would hold the start for good).
    try {
        opened.damage = ProjectFolderSchemaRefusal(opened.database, version);
    } catch (const db::DbError& e) {
        if (!e.damaged()) {
            opened.database.close();
            app.dialogs().MsgBox(ProjectFolderFailureText(e), MsgButtons::OK, MsgIcon::None, kAppTitle);
            opened.mustEnd = true;
            return opened;
        }
        opened.damage = "not a database file";
    }
    if (!opened.damage.empty()) {
        opened.database.close();
        return opened;
    }
    try {
        CheckProjectFolder(app, opened.database, path);
        if (version < kProjectFolderVersion) {
            try {
                UpgradeProjectFolder(opened.database);
            } catch (const db::DbError& e) {
                if (e.busy()) throw;
                opened.database.close();
                app.dialogs().MsgBox("The project folder " + path +
                                         " could not be brought up to this version of the catalogue (" +
                                         WithoutFinalStop(e.what()) + ").  It is left as it was.",
                                     MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
                opened.mustEnd = true;
                return opened;
            }
        }
        // One flush per commit: the file takes the write-ahead log at its first opening here
        // (where the file system allows it; otherwise it keeps its rollback journal).
        opened.database.useWriteAheadLog();
        opened.database.setTimeLimit(kStatementTimeLimit);
    } catch (const db::DbError& e) {
        opened.database.close();
        app.dialogs().MsgBox(ProjectFolderFailureText(e), MsgButtons::OK, MsgIcon::None, kAppTitle);
        opened.mustEnd = true;
    }
    return opened;
}

// Renames the file, with its write-ahead log and the log's index, to `kept`:
// "" when done, else why not (a log left beside the file's name would be read
// into a new file of that name, so the file stays where it is).
std::string SetAside(const std::string& path, const std::string& kept) {
    for (const char* suffix : {"-wal", "-shm"}) {
        struct stat st {};
        const std::string part = path + suffix;
        if (::lstat(part.c_str(), &st) != 0) continue;
        if (std::rename(part.c_str(), (kept + suffix).c_str()) != 0) return std::strerror(errno);
    }
    if (std::rename(path.c_str(), kept.c_str()) != 0) return std::strerror(errno);
    return {};
}

// Copies the data folder's empty project folder to `path` (readable by its
// owner only): "" when done, else why not.
std::string CopyEmptyProjectFolder(App& app, const std::string& path) {
    const std::string shipped = Paths::Resolve(app.paths.DataFolder(), kEmptyProjectFolderDb);
    if (shipped.empty() || !IsReadableFile(shipped))
        return std::string("the data folder holds no ") + kEmptyProjectFolderDb;
    try {
        db::Database::open(shipped, db::OpenMode::ReadOnly).copyTo(path);
    } catch (const db::DbError& e) {
        return WithoutFinalStop(e.what());
    }
    return {};
}

}  // namespace

std::string ProjectFolderFailureText(const db::DbError& e) { return e.busy() ? kProjectFolderInUse : e.what(); }

db::Database OpenDatabaseFile(App& app, std::string_view name) {
    const std::string_view fileName = name.empty() ? std::string_view(kCatalogDbName) : name;
    const std::string path = app.GetFilePath(fileName);
    if (!app.FileExists(path)) {
        app.dialogs().MsgBox("File not found: " + path, MsgButtons::OK, MsgIcon::Information, kUnableTitle);
    }
    // The opening is tried even so; it never creates a file, and its failure
    // text says what went wrong.
    std::string refusal;  // why the file is not read, as a message tells it
    std::string failure;  // the engine's text, when the file did not open at all
    try {
        db::Database database = db::Database::open(path, db::OpenMode::ReadOnly);
        refusal = CatalogueFileRefusal(database, fileName);
        if (refusal.empty()) return database;
    } catch (const db::DbError& e) {
        if (!e.damaged()) {
            app.dialogs().MsgBox(e.what(), MsgButtons::OK, MsgIcon::None, kAppTitle);
            return db::Database();
        }
        // Cut short, or no database at all: it gives way as a refused file does.
        refusal = "'" + path + "' is damaged (not a database file).";
        failure = e.what();
    }
    // A file put into the install folder that the catalogue cannot read gives way to the data
    // folder's, when that one is the catalogue's own.
    const std::string shipped = Paths::Resolve(app.paths.DataFolder(), fileName);
    if (!shipped.empty() && shipped != path && IsReadableFile(shipped)) {
        try {
            db::Database database = db::Database::open(shipped, db::OpenMode::ReadOnly);
            if (CatalogueFileRefusal(database, fileName).empty()) {
                const std::string told = refusal + "\nThe catalogue reads " + shipped + " instead.";
                if (app.RefusalsTold.insert(told).second)
                    app.dialogs().MsgBox(told, MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
                return database;
            }
        } catch (const db::DbError&) {
        }
    }
    if (!failure.empty())
        app.dialogs().MsgBox(failure, MsgButtons::OK, MsgIcon::None, kAppTitle);
    else
        app.dialogs().MsgBox(refusal, MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
    return db::Database();
}

std::string ProjectFolderDbPath(const App& app) {
    return WithoutTrailingSeparator(app.paths.InstallFolder()) + "/" + kProjectFolderDbName;
}

std::string KeptIndexFolder(const App& app) {
    return WithoutTrailingSeparator(app.paths.InstallFolder()) + "/" + kKeptIndexFolderName;
}

ProjectFolderDb OpenProjectFolderDB(App& app) {
    const std::string path = ProjectFolderDbPath(app);
    if (!IsReadableFile(path)) {
        app.dialogs().MsgBox(std::string("Database \"") + kProjectFolderDbName +
                                 "\" file not found.  Please run the setup program on the Varnel CD-ROM.",
                             MsgButtons::OK, MsgIcon::Information, kUnableTitle);
        return {db::Database(), true};
    }
    ProjectFolderOpening opened = OpenProjectFolderFile(app, path);
    if (opened.damage.empty()) return {std::move(opened.database), opened.mustEnd};

    // A file that is no project folder the catalogue could read: set aside, as
    // it is, for whoever wants to look into it, and the data folder's empty
    // project folder put in its place. The damage is told once, with what became
    // of it.
    const std::string told = "The project folder " + path + " is damaged (" + opened.damage + ").";
    const std::string kept = KeptFileName(path);
    if (const std::string why = SetAside(path, kept); !why.empty()) {
        app.dialogs().MsgBox(told + "\nIt could not be kept aside as " + kept + " (" + why + "); the catalogue ends.",
                             MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
        return {db::Database(), true};
    }
    std::string why = CopyEmptyProjectFolder(app, path);
    if (why.empty()) {
        opened = OpenProjectFolderFile(app, path);
        if (opened.mustEnd || !opened.damage.empty()) {
            // Only a copy of the data folder's file: nothing of the user's goes with it.
            for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
            why = opened.mustEnd ? "the data folder's empty project folder did not open either"
                                 : "the data folder's empty project folder is damaged too: " + opened.damage;
        }
    }
    if (!why.empty()) {
        app.dialogs().MsgBox(told + "\nIt was kept as " + kept + ", but no new project folder could be made (" + why +
                                 ").  Please run the setup program on the Varnel CD-ROM.",
                             MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
        return {db::Database(), true};
    }
    app.dialogs().MsgBox(told + "\nIt was kept as " + kept + "; the catalogue goes on with a new, empty project folder.",
                         MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
    return {std::move(opened.database), false};
}

bool ReopenDatabase(App& app, db::Database& target, std::string_view name) {
    db::Database fresh = OpenDatabaseFile(app, name);
    if (!fresh.isOpen()) return false;
    // The old connection is released, not closed: snapshots and stored
    // queries taken from it before keep working until they go.
    target = std::move(fresh);
    return true;
}

}  // namespace varnel
