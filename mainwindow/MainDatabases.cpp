// The main window's use of the database openers.
#include "app/App.h"
#include "app/Databases.h"
#include "mainwindow/frmMain.h"

namespace varnel {

bool frmMain::OpenDatabases() {
    app.dbCatalog = OpenDatabaseFile(app, "");
    ProjectFolderDb projects = OpenProjectFolderDB(app);
    if (projects.mustEnd) return false;
    app.dbProjectFolder = projects.database;
    app.dbPrices = OpenDatabaseFile(app, kPricesDbName);
    return true;
}

void frmMain::ReopenCatalog(const std::string& fileName) { ReopenDatabase(app, app.dbCatalog, fileName); }

}  // namespace varnel
