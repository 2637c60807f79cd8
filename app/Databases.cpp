#include "app/Databases.h"

namespace varnel {

namespace {

const char* const kUnableTitle = "Unable to open database";

}  // namespace

db::Database OpenDatabaseFile(App& app, std::string_view name) {
    const std::string path = app.GetFilePath(name.empty() ? std::string_view(kCatalogDbName) : name);
    if (!app.FileExists(path)) {
        app.dialogs().MsgBox("File not found: " + path, MsgButtons::OK, MsgIcon::Information, kUnableTitle);
    }
    // The opening is tried even so; it never creates a file, and its failure
    // text says what went wrong.
    try {
        return db::Database::open(path, db::OpenMode::ReadOnly);
    } catch (const db::DbError& e) {
        app.dialogs().MsgBox(e.what(), MsgButtons::OK, MsgIcon::None, kAppTitle);
        return db::Database();
    }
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
        // One flush per commit: the file takes the write-ahead log at its first opening here
        // (where the file system allows it; otherwise it keeps its rollback journal).
        database.useWriteAheadLog();
        return {std::move(database), false};
    } catch (const db::DbError& e) {
        app.dialogs().MsgBox(e.what(), MsgButtons::OK, MsgIcon::None, kAppTitle);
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
