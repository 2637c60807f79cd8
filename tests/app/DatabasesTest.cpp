#include "app/Databases.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/ProjectFolderSchema.h"
#include "data/generator/SqlSource.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/support/FixtureCatalog.h"
#include "tests/support/GeneratedColumn.h"
#include "tests/support/TempDir.h"

namespace varnel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A project folder of the program's schema whose one project's name says where it came from.
void MakeProjectFolder(const std::string& path, const std::string& mark) {
    demo::CreateDatabase(path, demo::DatabaseKind::ProjectFolder, SqlSourceFolder())
        .execute("INSERT INTO TableProjectName (\"Project Name\") VALUES (?1)", {mark});
}

// The whole content of a file ("" when it cannot be read).
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where a catalogue or prices file keeps its mark: a colour's name, or a keyword type.
const char* MarkQuery(const std::string& path) {
    return path.ends_with("Prices.dta") ? "SELECT COLOR_NAME FROM COLORS" : "SELECT KEYWORD_TYPE FROM KEYWORD_TYPES";
}

// A catalogue or prices file (by its name) with the program's schema and stored queries
// and one row that says where it came from.
void MakeCatalogueFile(const std::string& path, const std::string& mark) {
    const bool prices = path.ends_with("Prices.dta");
    const db::Database file =
        demo::CreateDatabase(path, prices ? demo::DatabaseKind::Prices : demo::DatabaseKind::Catalog, SqlSourceFolder());
    file.execute(prices ? "INSERT INTO COLORS (COLOR_CODE, COLOR_NAME) VALUES ('M', ?1)"
                        : "INSERT INTO KEYWORD_TYPES VALUES (1, ?1)",
                 {mark});
}

std::string MarkOf(const db::Database& db) {
    const bool catalogue = db.path().ends_with("Prices.dta") || db.path().ends_with("VarnelCD.dta");
    return db.openSnapshot(catalogue ? MarkQuery(db.path()) : "SELECT \"Project Name\" FROM TableProjectName")[0]
        .text();
}

class DatabasesTest : public ::testing::Test {
protected:
    DatabasesTest() : app(Ports{&dialogs}, settingsDir.path() + "/VarnelCD.INI") {
        app.settings.CDLocPath = cd.path();
        app.settings.HDLocPath = hd.path();
    }

    TempDir cd, hd, settingsDir;
    FakeDialogs dialogs;
    App app;
};

TEST_F(DatabasesTest, AnEmptyNameOpensTheCatalogueReadOnly) {
    MakeCatalogueFile(cd.path() + "/VarnelCD.dta", "catalogue");
    db::Database db = OpenDatabaseFile(app, "");
    ASSERT_TRUE(db.isOpen());
    EXPECT_EQ(db.path(), cd.path() + "/VarnelCD.dta");
    EXPECT_EQ(MarkOf(db), "catalogue");
    EXPECT_THROW(db.execute("DELETE FROM KEYWORD_TYPES"), db::DbError);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(DatabasesTest, TheInstallFolderCopyIsPreferred) {
    MakeCatalogueFile(cd.path() + "/Prices.dta", "data folder");
    EXPECT_EQ(MarkOf(OpenDatabaseFile(app, "Prices.dta")), "data folder");
    MakeCatalogueFile(hd.path() + "/Prices.dta", "install folder");
    EXPECT_EQ(MarkOf(OpenDatabaseFile(app, "Prices.dta")), "install folder");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(DatabasesTest, AMissingFileIsReportedAndNothingIsCreated) {
    db::Database db = OpenDatabaseFile(app, "SPVarnelCD.dta");
    EXPECT_FALSE(db.isOpen());
    const std::string path = cd.path() + "/SPVarnelCD.dta";
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, "File not found: " + path);
    EXPECT_EQ(dialogs.shown[0].title, "Unable to open database");
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(dialogs.shown[0].buttons, MsgButtons::OK);
    EXPECT_THAT(dialogs.shown[1].text, HasSubstr(path));
    EXPECT_EQ(dialogs.shown[1].title, "Varnel CD");
    EXPECT_EQ(dialogs.shown[1].icon, MsgIcon::None);
    EXPECT_EQ(dialogs.shown[1].buttons, MsgButtons::OK);
    EXPECT_TRUE(std::filesystem::is_empty(cd.path()));
    EXPECT_TRUE(std::filesystem::is_empty(hd.path()));
    EXPECT_THROW(db.queryDef("GetProductInfo"), db::DbError);  // a closed database, never a crash
}

TEST_F(DatabasesTest, AFileThatIsNoDatabaseShowsTheEngineText) {
    cd.write("VarnelCD.dta", "not a database, only text that happens to be long enough");
    EXPECT_FALSE(OpenDatabaseFile(app, "").isOpen());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_THAT(dialogs.shown[0].text, HasSubstr("is not a database file"));
    EXPECT_EQ(dialogs.shown[0].title, "Varnel CD");
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::None);
}

TEST_F(DatabasesTest, TheProjectFolderOpensForWriting) {
    hd.write("placeholder");
    MakeProjectFolder(hd.path() + "/VarnelProjFolder.dta", "projects");
    ProjectFolderDb r = OpenProjectFolderDB(app);
    EXPECT_FALSE(r.mustEnd);
    ASSERT_TRUE(r.database.isOpen());
    EXPECT_EQ(r.database.path(), hd.path() + "/VarnelProjFolder.dta");
    EXPECT_EQ(r.database.execute("UPDATE TableProjectName SET \"Project Name\" = 'changed'"), 1);
    EXPECT_TRUE(dialogs.shown.empty());
}

// The project folder takes the write-ahead log with synchronous FULL at its first opening (one
// flush per commit): the log and its index get the file's mode; after a checkpoint the file
// alone holds every commit, so a copy of it is whole; the shipped empty file (which the setup
// copies) keeps its rollback journal; a later opening finds the log mode set.
TEST_F(DatabasesTest, TheProjectFolderTakesTheWriteAheadLogAtItsFirstOpening) {
    const std::string shipped = cd.path() + "/VarnelProjFolder.dta";
    MakeProjectFolder(shipped, "empty");
    const std::string path = hd.path() + "/VarnelProjFolder.dta";
    std::filesystem::copy_file(shipped, path);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);

    for (int opening = 0; opening < 2; ++opening) {
        ProjectFolderDb r = OpenProjectFolderDB(app);
        ASSERT_TRUE(r.database.isOpen());
        EXPECT_EQ(r.database.openSnapshot("PRAGMA journal_mode")[0].text(), "wal");
        EXPECT_EQ(r.database.openSnapshot("PRAGMA synchronous")[0].toInt(), 2);  // FULL
        r.database.execute("UPDATE TableProjectName SET \"Project Name\" = ?1",
                           {"commit " + std::to_string(opening)});
        for (const char* suffix : {"-wal", "-shm"}) {
            struct stat st {};
            ASSERT_EQ(::stat((path + suffix).c_str(), &st), 0) << suffix;
            EXPECT_EQ(st.st_mode & 0777, 0600u) << suffix;
        }
        r.database.checkpoint();
        EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);
        const std::string copy = hd.path() + "/copy" + std::to_string(opening) + ".dta";
        std::filesystem::copy_file(path, copy);
        EXPECT_EQ(MarkOf(db::Database::open(copy, db::OpenMode::ReadOnly)), "commit " + std::to_string(opening));
    }
    const db::Database original = db::Database::open(shipped, db::OpenMode::ReadOnly);
    EXPECT_EQ(original.openSnapshot("PRAGMA journal_mode")[0].text(), "delete");
    EXPECT_FALSE(std::filesystem::exists(shipped + "-wal"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(DatabasesTest, AMissingProjectFolderEndsTheProgramWithTheSetupMessage) {
    ProjectFolderDb r = OpenProjectFolderDB(app);
    EXPECT_TRUE(r.mustEnd);
    EXPECT_FALSE(r.database.isOpen());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Database \"VarnelProjFolder.dta\" file not found.  Please run the setup program on the Varnel CD-ROM.");
    EXPECT_EQ(dialogs.shown[0].title, "Unable to open database");
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(dialogs.shown[0].buttons, MsgButtons::OK);
    EXPECT_TRUE(std::filesystem::is_empty(hd.path()));
}

TEST_F(DatabasesTest, TheProjectFolderPathKeepsItsLetterCase) {
    const std::string install = hd.mkdir("My Install/VarnelCD");
    app.settings.HDLocPath = install;
    MakeProjectFolder(install + "/VarnelProjFolder.dta", "projects");
    EXPECT_EQ(ProjectFolderDbPath(app), install + "/VarnelProjFolder.dta");
    ProjectFolderDb r = OpenProjectFolderDB(app);
    ASSERT_TRUE(r.database.isOpen());
    EXPECT_EQ(r.database.path(), install + "/VarnelProjFolder.dta");
    EXPECT_EQ(MarkOf(r.database), "projects");
}

// A file that is no project folder the catalogue could read (no database at all, cut short,
// cut to nothing) is told once, set aside as it was, and the data folder's empty project
// folder takes its place: the catalogue goes on with it.
TEST_F(DatabasesTest, ADamagedProjectFolderIsSetAsideAndANewEmptyOneTakesItsPlace) {
    const std::string path = hd.path() + "/VarnelProjFolder.dta";
    MakeProjectFolder(cd.mkdir("setup") + "/VarnelProjFolder.dta", "shipped");
    // A project folder of some size, in the write-ahead-log mode the program gives it.
    std::string whole;
    {
        const std::string made = hd.path() + "/whole.dta";
        MakeProjectFolder(made, "the user's");
        const db::Database file = db::Database::open(made, db::OpenMode::ReadWrite);
        file.useWriteAheadLog();
        for (int i = 0; i < 300; ++i)
            file.execute("INSERT INTO TableProjectFolder (\"Project Name\", \"Description\") VALUES ('P', ?1)",
                         {std::string(200, static_cast<char>('a' + i % 26))});
        file.checkpoint();
        whole = Bytes(made);
        std::filesystem::remove(made);
    }
    struct Case {
        std::string name, bytes, log, fault;
    };
    const Case cases[] = {
        {"no database", "damaged beyond repair, and certainly no database file", "", "not a database file"},
        {"cut short", whole.substr(0, whole.size() / 2), "", "not a database file"},
        {"cut within its first page", whole.substr(0, 60), "", "not a database file"},
        {"cut to nothing", "", "", "none of the project folder's tables is in it"},
        {"no database beside a log", "no database", "a log of another file", "not a database file"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(hd.path());
        std::filesystem::create_directories(hd.path());
        dialogs.shown.clear();
        hd.write("VarnelProjFolder.dta", c.bytes);
        if (!c.log.empty()) hd.write("VarnelProjFolder.dta-wal", c.log);

        ProjectFolderDb r = OpenProjectFolderDB(app);
        EXPECT_FALSE(r.mustEnd) << c.name;
        ASSERT_TRUE(r.database.isOpen()) << c.name;
        EXPECT_EQ(MarkOf(r.database), "shipped") << c.name;
        EXPECT_EQ(r.database.openSnapshot("PRAGMA user_version")[0].toInt(), kProjectFolderVersion) << c.name;
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.name;
        EXPECT_EQ(dialogs.shown[0].text, "The project folder " + path + " is damaged (" + c.fault +
                                             ").\nIt was kept as " + path +
                                             ".bak; the catalogue goes on with a new, empty project folder.")
            << c.name;
        EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Exclamation) << c.name;
        EXPECT_EQ(Bytes(path + ".bak"), c.bytes) << c.name;  // as it was found
        // A log beside the damaged file goes with it (or the engine has dropped it): never beside the new one.
        EXPECT_TRUE(c.log.empty() || Bytes(path + "-wal") != c.log) << c.name;
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0) << c.name;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << c.name;
        EXPECT_EQ(r.database.execute("INSERT INTO TableProjectName (\"Project Name\") VALUES ('a new project')"), 1)
            << c.name;
    }
}

// When no new project folder can be made, the damaged file stays set aside and nothing takes
// its place: the catalogue ends, and the next start asks for the setup program.
TEST_F(DatabasesTest, WithoutANewProjectFolderTheDamagedOneStaysAsideAndTheProgramEnds) {
    const std::string path = hd.path() + "/VarnelProjFolder.dta";
    const std::string shipped = cd.path() + "/setup/VarnelProjFolder.dta";
    enum class Shipped { None, NoDatabase, NoTables };
    struct Case {
        std::string name;
        Shipped shipped;
        std::string why;
    };
    const Case cases[] = {
        {"none in the data folder", Shipped::None, "the data folder holds no setup/VarnelProjFolder.dta"},
        {"the data folder's no database", Shipped::NoDatabase, "'" + shipped + "' is not a database file"},
        {"the data folder's without tables", Shipped::NoTables,
         "the data folder's empty project folder is damaged too: none of the project folder's tables is in it"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(hd.path());
        std::filesystem::create_directories(hd.path());
        std::filesystem::remove(shipped);
        if (c.shipped == Shipped::NoDatabase) cd.write("setup/VarnelProjFolder.dta", "no database either");
        if (c.shipped == Shipped::NoTables) db::Database::create(cd.mkdir("setup") + "/VarnelProjFolder.dta");
        hd.write("VarnelProjFolder.dta", "damaged beyond repair");
        dialogs.shown.clear();

        ProjectFolderDb r = OpenProjectFolderDB(app);
        EXPECT_TRUE(r.mustEnd) << c.name;
        EXPECT_FALSE(r.database.isOpen()) << c.name;
        EXPECT_THAT(dialogs.texts(), ElementsAre("The project folder " + path +
                                                 " is damaged (not a database file).\nIt was kept as " + path +
                                                 ".bak, but no new project folder could be made (" + c.why +
                                                 ").  Please run the setup program on the Varnel CD-ROM."))
            << c.name;
        EXPECT_EQ(Bytes(path + ".bak"), "damaged beyond repair") << c.name;
        for (const char* suffix : {"", "-wal", "-shm"}) EXPECT_FALSE(std::filesystem::exists(path + suffix)) << c.name;
    }
    dialogs.shown.clear();
    EXPECT_TRUE(OpenProjectFolderDB(app).mustEnd);
    EXPECT_THAT(dialogs.texts(), ElementsAre("Database \"VarnelProjFolder.dta\" file not found.  Please run the "
                                             "setup program on the Varnel CD-ROM."));
}

// A file that opens but is damaged inside is told once, after a copy of it
// as it was found is kept beside it; the program goes on with it.
TEST_F(DatabasesTest, ADamagedProjectFolderIsToldOnceAndKeptAside) {
    const std::string path = hd.path() + "/VarnelProjFolder.dta";
    std::int64_t root = 0;
    {
        MakeProjectFolder(path, "the user's");
        db::Database made = db::Database::open(path, db::OpenMode::ReadWrite);
        db::Transaction t(made);
        for (int i = 0; i < 400; ++i)
            made.execute("INSERT INTO TableProjectFolder (\"Project Name\", \"Description\") VALUES ('P', ?1)",
                         {std::string(200, 'a' + i % 26)});
        t.commit();
        root = made.openSnapshot("SELECT rootpage FROM sqlite_master WHERE name = 'TableProjectFolder'")[0].toInt();
    }
    {
        // The header of the first page of the lines' table is overwritten.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp((root - 1) * 4096);
        file.write("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8);
    }
    ProjectFolderDb r = OpenProjectFolderDB(app);
    EXPECT_FALSE(r.mustEnd);
    EXPECT_TRUE(r.database.isOpen());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_THAT(dialogs.shown[0].text, ::testing::StartsWith("The project folder " + path + " is damaged ("));
    EXPECT_THAT(dialogs.shown[0].text, ::testing::EndsWith(").\nA copy of it as it is now was kept as " + path + ".bak."));
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Exclamation);
    struct stat st {};
    ASSERT_EQ(::stat((path + ".bak").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(db::Database::open(path + ".bak", db::OpenMode::ReadOnly).quickCheck(), "ok");  // kept as it was
    // Opened again, the file is told again and kept under the next free name.
    r = {};
    EXPECT_FALSE(OpenProjectFolderDB(app).mustEnd);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_THAT(dialogs.shown[1].text, HasSubstr(path + ".bak2."));
}

// Another program holding the file's lock is waited for a little, then named.
TEST_F(DatabasesTest, AProjectFolderHeldByAnotherProgramIsToldInUse) {
    const std::string path = hd.path() + "/VarnelProjFolder.dta";
    MakeProjectFolder(path, "projects");
    const db::Database other = db::Database::open(path, db::OpenMode::ReadWrite);
    other.execute("BEGIN EXCLUSIVE");
    ProjectFolderDb r = OpenProjectFolderDB(app);
    EXPECT_TRUE(r.mustEnd);
    EXPECT_THAT(dialogs.texts(), ElementsAre("The project folder is in use by another program."));
    other.execute("ROLLBACK");
}

TEST_F(DatabasesTest, AFailedReopenKeepsThePreviousConnection) {
    MakeCatalogueFile(cd.path() + "/VarnelCD.dta", "catalogue");
    app.dbCatalog = OpenDatabaseFile(app, "");
    ASSERT_TRUE(app.dbCatalog.isOpen());

    EXPECT_FALSE(ReopenDatabase(app, app.dbCatalog, "SPVarnelCD.dta"));
    EXPECT_EQ(dialogs.shown.size(), 2u);  // the opener told the user
    ASSERT_TRUE(app.dbCatalog.isOpen());
    EXPECT_EQ(MarkOf(app.dbCatalog), "catalogue");

    MakeCatalogueFile(cd.path() + "/SPVarnelCD.dta", "service parts");
    db::Recordset cached = app.dbCatalog.openSnapshot(MarkQuery("VarnelCD.dta"));
    EXPECT_TRUE(ReopenDatabase(app, app.dbCatalog, "SPVarnelCD.dta"));
    EXPECT_EQ(MarkOf(app.dbCatalog), "service parts");
    EXPECT_EQ(cached[0].text(), "catalogue");  // cached rows outlive the replaced connection
}

// A catalogue or prices file put into the folders by hand is checked as an
// update's is: one whose tables are not the program's own is refused by name,
// before anything reads its rows (a generated column would hold the window for
// good). The install folder's copy gives way to the data folder's; without
// that, nothing opens, and a reopen keeps the connection it had.
TEST_F(DatabasesTest, AFilePutInByHandThatIsNotTheCataloguesOwnIsRefusedByName) {
    const std::string shipped = cd.path() + "/Prices.dta", placed = hd.path() + "/Prices.dta";
    MakeCatalogueFile(shipped, "shipped");
    for (const bool typed : {false, true}) {
        std::filesystem::remove(placed);
        MakeCatalogueFile(placed, "placed");
        MakeColumnGenerated(placed, "PRODUCT_COLOR_PRICES", "PRICE", typed);
        dialogs.shown.clear();
        app.RefusalsTold.clear();  // as in a new run
        const db::Database prices = OpenDatabaseFile(app, "Prices.dta");
        ASSERT_TRUE(prices.isOpen()) << typed;
        EXPECT_EQ(MarkOf(prices), "shipped") << typed;
        EXPECT_THAT(dialogs.texts(),
                    ElementsAre("'" + placed + "' is not a database the catalogue accepts: its table "
                                "PRODUCT_COLOR_PRICES has the generated column PRICE.\nThe catalogue reads " +
                                shipped + " instead."))
            << typed;
        // Opened again in the same run (every visit of the catalogue's main pages opens it): the
        // same file read in its place, without a word.
        EXPECT_EQ(MarkOf(OpenDatabaseFile(app, "Prices.dta")), "shipped") << typed;
        EXPECT_EQ(dialogs.texts().size(), 1u) << typed;
    }

    MakeCatalogueFile(cd.path() + "/VarnelCD.dta", "catalogue");
    app.dbCatalog = OpenDatabaseFile(app, "");
    ASSERT_TRUE(app.dbCatalog.isOpen());
    const std::string service = cd.path() + "/SPVarnelCD.dta";
    MakeCatalogueFile(service, "service parts");
    MakeColumnGenerated(service, "ITEM_INFO_ROOT_VAR_GROUP", "TITLE_1", true);
    dialogs.shown.clear();
    EXPECT_FALSE(ReopenDatabase(app, app.dbCatalog, "SPVarnelCD.dta"));
    EXPECT_THAT(dialogs.texts(), ElementsAre("'" + service + "' is not a database the catalogue accepts: its table "
                                             "ITEM_INFO_ROOT_VAR_GROUP has the generated column TITLE_1."));
    EXPECT_EQ(MarkOf(app.dbCatalog), "catalogue");
}

// An install-folder copy that does not open at all, a file cut in the middle or one that is no
// database, gives way to the data folder's as a refused one does: told once a run, and every
// later opening reads the data folder's copy. Without a copy there, the engine's text is told.
TEST_F(DatabasesTest, AnInstallFolderCopyThatDoesNotOpenGivesWayToTheDataFoldersOnceARun) {
    for (const std::string name : {"Prices.dta", "VarnelCD.dta"}) {
        const std::string shipped = cd.path() + "/" + name, placed = hd.path() + "/" + name;
        MakeCatalogueFile(shipped, "shipped");
        for (const bool cut : {true, false}) {
            const std::string what = name + (cut ? " cut in the middle" : " of text");
            std::filesystem::remove(placed);
            if (cut) {
                MakeCatalogueFile(placed, "placed");
                std::filesystem::resize_file(placed, std::filesystem::file_size(placed) / 2);
            } else {
                hd.write(name, "not a database, only text that happens to be long enough");
            }
            dialogs.shown.clear();
            app.RefusalsTold.clear();  // as in a new run
            for (int opening = 0; opening < 2; ++opening) {
                const db::Database file = OpenDatabaseFile(app, name);
                ASSERT_TRUE(file.isOpen()) << what;
                EXPECT_EQ(MarkOf(file), "shipped") << what;
            }
            EXPECT_THAT(dialogs.texts(), ElementsAre("'" + placed + "' is damaged (not a database file).\nThe "
                                                     "catalogue reads " + shipped + " instead."))
                << what;
            EXPECT_EQ(dialogs.shown.at(0).icon, MsgIcon::Exclamation) << what;
        }
        std::filesystem::remove(shipped);
        dialogs.shown.clear();
        EXPECT_FALSE(OpenDatabaseFile(app, name).isOpen()) << name;
        EXPECT_THAT(dialogs.texts(), ElementsAre("'" + placed + "' is not a database file.")) << name;
        std::filesystem::remove(placed);
    }
}

TEST_F(DatabasesTest, AReopenAfterTheFileWasReplacedReadsTheNewFile) {
    MakeCatalogueFile(cd.path() + "/Prices.dta", "old prices");
    app.dbPrices = OpenDatabaseFile(app, "Prices.dta");
    // An update writes the new file beside the old one and renames it over.
    MakeCatalogueFile(cd.mkdir("new") + "/Prices.dta", "new prices");
    std::filesystem::rename(cd.path() + "/new/Prices.dta", cd.path() + "/Prices.dta");
    EXPECT_EQ(MarkOf(app.dbPrices), "old prices");  // the open connection keeps the file it had
    EXPECT_TRUE(ReopenDatabase(app, app.dbPrices, "Prices.dta"));
    EXPECT_EQ(MarkOf(app.dbPrices), "new prices");
}

}  // namespace
}  // namespace varnel
