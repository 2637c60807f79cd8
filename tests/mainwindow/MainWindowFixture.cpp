#include "tests/mainwindow/MainWindowFixture.h"

#include <fstream>

#include "platform/db/Database.h"

namespace varnel {

namespace {

void WriteCatalogue(const std::string& path, const std::string& flavour) {
    db::Database d = db::Database::create(path);
    d.execute("CREATE TABLE StoredQueries(Name TEXT PRIMARY KEY COLLATE NOCASE, Params TEXT, Sql TEXT)");
    d.execute("CREATE TABLE ITEM_INFO_ROOT_VAR_GROUP(ITEM_ID INTEGER, ITEM_NUMBER TEXT COLLATE NOCASE, "
              "ITEM_TYPE TEXT COLLATE NOCASE)");
    d.execute("CREATE TABLE KEYWORD_VALUES(ITEM_ID INTEGER, KEYWORD_TYPE_ID INTEGER, VALUE TEXT COLLATE NOCASE)");
    d.execute("CREATE TABLE Flavour(Name TEXT)");
    d.execute("INSERT INTO Flavour VALUES (?1)", {flavour});
    d.execute("INSERT INTO StoredQueries VALUES ('ProductSelectorGetProductCountRV', 'Key Word Value|Item Type', "
              "'SELECT DISTINCT i.ITEM_ID FROM ITEM_INFO_ROOT_VAR_GROUP AS i INNER JOIN KEYWORD_VALUES AS k "
              "ON k.ITEM_ID = i.ITEM_ID WHERE k.KEYWORD_TYPE_ID = 1 AND k.VALUE = ?1 AND i.ITEM_TYPE = ?2')");
    // Lavatories: three products, two of them vessels, one of those excluded.
    struct Row {
        int id;
        const char* number;
        const char* type;
        const char* category;
        bool vessel;
    };
    const Row rows[] = {
        {1, "0300-01", "Root/Var", "LAVATORIES", false},
        {2, "14270-PE", "Root/Var", "LAVATORIES", true},
        {3, "0460-01", "Root/Var", "LAVATORIES", true},
        {4, "1200-01", "Root/Var", "KITCHEN SINKS", false},
        {5, "SC-ALBA", "Group", "SUITES & COLLECTIONS", false},
    };
    for (const Row& r : rows) {
        d.execute("INSERT INTO ITEM_INFO_ROOT_VAR_GROUP VALUES (?1, ?2, ?3)", {r.id, r.number, r.type});
        d.execute("INSERT INTO KEYWORD_VALUES VALUES (?1, 1, ?2)", {r.id, r.category});
        if (r.vessel) d.execute("INSERT INTO KEYWORD_VALUES VALUES (?1, 1191, 'Vessels')", {r.id});
    }
}

}  // namespace

void WriteMainWindowCatalogue(const std::string& dataFolder, const std::string& installFolder) {
    WriteCatalogue(dataFolder + "/VarnelCD.dta", "catalogue");
    WriteCatalogue(dataFolder + "/SPVarnelCD.dta", "parts and service");
    db::Database::create(dataFolder + "/Prices.dta");
    db::Database::create(installFolder + "/VarnelProjFolder.dta");
}

MainWindowTest::MainWindowTest()
    : app(Ports{&dialogs, &machine.display, &machine.clock, &machine.sound, &machine.cursor, &machine.processes},
          config.path() + "/VarnelCD.INI"),
      builders(browser, "file://" + install.path()),
      addToProject(browser),
      projectFolder(browser),
      pickList(browser),
      f(app, MainWindowPorts{&browser, &chrome, &builders,
                             ToolWindows{&selector, &addToProject, &projectFolder, &pickList}, &prices, &printer,
                             &pdf}) {
    data.mkdir("www");
    WriteMainWindowCatalogue(data.path(), install.path());
    std::ofstream(app.SettingsFile) << "[Location]\r\nCDLoc=" << data.path() << "\r\nHDLoc=" << install.path()
                                    << "\r\n[Multimedia]\r\nSound=ALL\r\n";
    browser.dispatcher = [this](std::string& address, bool& cancel) {
        f.varnelBrowser_BeforeNavigate2(address, cancel);
    };
    browser.frames[Www("page2f.html")] = {Www("page2.html")};
    browser.frames[Www("SP_Page2f.html")] = {Www("sp_page1.html")};
    for (int n = 0; n < 5; ++n) {
        const std::string k = std::to_string(n);
        browser.frames[Hd("frameTemp" + k + ".html")] = {Hd("topTemp" + k + ".html"), Hd("botTemp" + k + ".html")};
    }
}

void MainWindowTest::Load() {
    app.StartingUp = true;
    f.Form_Load();
    browser.AfterHandler();
}

}  // namespace varnel
