#include "app/Databases.h"

#include "app/SchemaCheck.h"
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
    std::string refusal;
    try {
        db::Database database = db::Database::open(path, db::OpenMode::ReadOnly);
        refusal = CatalogueFileRefusal(database, fileName);
        if (refusal.empty()) return database;
    } catch (const db::DbError& e) {
        app.dialogs().MsgBox(e.what(), MsgButtons::OK, MsgIcon::None, kAppTitle);
        return db::Database();
    }
    // A file put into the install folder that is not the catalogue's own gives way to the
    // data folder's, when that one is.
    const std::string shipped = Paths::Resolve(app.paths.DataFolder(), fileName);
    if (!shipped.empty() && shipped != path && IsReadableFile(shipped)) {
        try {
            db::Database database = db::Database::open(shipped, db::OpenMode::ReadOnly);
            if (CatalogueFileRefusal(database, fileName).empty()) {
                app.dialogs().MsgBox(refusal + "\nThe catalogue reads " + shipped + " instead.", MsgButtons::OK,
                                     MsgIcon::Exclamation, kAppTitle);
                return database;
            }
        } catch (const db::DbError&) {
        }
    }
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
    try {
        db::Database database = db::Database::open(path, db::OpenMode::ReadWrite);
        CheckProjectFolder(app, database, path);
        // One flush per commit: the file takes the write-ahead log at its first opening here
        // (where the file system allows it; otherwise it keeps its rollback journal).
        database.useWriteAheadLog();
        database.setTimeLimit(kStatementTimeLimit);
        return {std::move(database), false};
    } catch (const db::DbError& e) {
        app.dialogs().MsgBox(ProjectFolderFailureText(e), MsgButtons::OK, MsgIcon::None, kAppTitle);
        return {db::Database(), true};
    }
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
