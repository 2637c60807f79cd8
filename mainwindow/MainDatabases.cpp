// The main window's use of the database openers.
#include "app/App.h"
#include "app/Databases.h"
#include "contracts/PageBuilders.h"
#include "mainwindow/frmMain.h"

namespace varnel {

// Opens the catalogue, then the project folder, then the prices; false only when the
// project-folder opener asks to end, before the prices are opened.
bool frmMain::OpenDatabases() {
    app.dbCatalog = OpenDatabaseFile(app, "");
    ProjectFolderDb projects = OpenProjectFolderDB(app);
    if (projects.mustEnd) return false;
    app.dbProjectFolder = projects.database;
    app.dbPrices = OpenDatabaseFile(app, kPricesDbName);
    if (ports.builders) ports.builders->CatalogueChanged();
    return true;
}

void frmMain::ReopenCatalog(const std::string& fileName) {
    // The builders hear of a change only when the reopen succeeds.
    if (ReopenDatabase(app, app.dbCatalog, fileName) && ports.builders) ports.builders->CatalogueChanged();
}

}  // namespace varnel
