#include "app/Databases.h"

#include "app/ProjectFolderSchema.h"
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

// A message of the engine as a part of a sentence of ours.
std::string WithoutFinalStop(std::string text) {
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// What one opening of the project folder's file gave: the open file, brought
// up to this program's version, or the word that the program must end, the
// user told why.
struct ProjectFolderOpening {
    db::Database database;
    bool mustEnd = false;
};

ProjectFolderOpening OpenProjectFolderFile(App& app, const std::string& path) {
    ProjectFolderOpening opened;
    int version = 0;
    // What the file is, read before anything writes to it.
    try {
        opened.database = db::Database::open(path, db::OpenMode::ReadWrite);
        version = ProjectFolderVersion(opened.database);
    } catch (const db::DbError& e) {
        opened.database.close();
        app.dialogs().MsgBox(ProjectFolderFailureText(e), MsgButtons::OK, MsgIcon::None, kAppTitle);
        opened.mustEnd = true;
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
    ProjectFolderOpening opened = OpenProjectFolderFile(app, path);
    return {std::move(opened.database), opened.mustEnd};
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
