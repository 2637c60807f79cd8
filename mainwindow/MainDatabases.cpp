// The main window's use of the database openers.
#include "app/App.h"
#include "mainwindow/frmMain.h"

namespace varnel {

namespace {

// Opens a database of the data folder read-only, telling the user when it
// fails; a closed Database then.
db::Database OpenDataFile(App& app, const std::string& name) {
    const std::string path = app.GetFilePath(name.empty() ? "VarnelCD.dta" : name);
    if (path.empty() || !app.FileExists(path)) {
        app.dialogs().MsgBox("File not found: " + path, MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
        return {};
    }
    try {
        return db::Database::open(path, db::OpenMode::ReadOnly);
    } catch (const db::DbError& e) {
        app.dialogs().MsgBox(e.what(), MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
        return {};
    }
}

}  // namespace

void frmMain::OpenDatabases() {
    app.dbCatalog = OpenDataFile(app, "");
    const std::string projects = app.paths.InstallPath("VarnelProjFolder.dta");
    try {
        app.dbProjectFolder = db::Database::open(projects, db::OpenMode::ReadWrite);
    } catch (const db::DbError& e) {
        app.dialogs().MsgBox(e.what(), MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
    }
    app.dbPrices = OpenDataFile(app, "Prices.dta");
}

void frmMain::ReopenCatalog(const std::string& fileName) {
    db::Database fresh = OpenDataFile(app, fileName);
    if (fresh.isOpen()) app.dbCatalog = fresh;
}

}  // namespace varnel
