// The main window's use of the database openers.
#include "app/App.h"
#include "app/Databases.h"
#include "mainwindow/frmMain.h"

namespace varnel {

void frmMain::OpenDatabases() {
    app.dbCatalog = OpenDatabaseFile(app, "");
    app.dbProjectFolder = OpenProjectFolderDB(app).database;
    app.dbPrices = OpenDatabaseFile(app, kPricesDbName);
}

void frmMain::ReopenCatalog(const std::string& fileName) { ReopenDatabase(app, app.dbCatalog, fileName); }

}  // namespace varnel
