// The versions of the user's project folder: a file made before versions opens with every
// row kept, gains the version and has the schema of a new file; a file of a later version is
// refused and left as it is; an upgrade that fails leaves the file as it was.
#include "app/ProjectFolderSchema.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/Databases.h"
#include "app/SchemaCheck.h"
#include "data/generator/SqlSource.h"
#include "projects/ProjectRows.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/support/FixtureCatalog.h"
#include "tests/support/GeneratedColumn.h"
#include "tests/support/TempDir.h"

namespace varnel {
namespace {

using ::testing::ElementsAre;

// The schema and stored queries of the project folder before versions, kept as they were.
std::string BeforeVersions() { return std::string(VARNEL_SOURCE_DIR) + "/tests/app/projfolder-before-versions"; }

// A value as text that tells its kind: Null, a whole number, a real number or text.
std::string Shown(const db::Value& v) {
    if (v.isNull()) return "null";
    if (v.isInteger()) return "int " + v.text();
    if (v.isReal()) return "real " + v.text();
    return "text '" + v.text() + "'";
}

// The rows of every table but the stored queries, in stored order, with their columns.
struct Table {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    bool operator==(const Table&) const = default;
};
using Tables = std::map<std::string, Table>;

// Every table of a file; or, given the tables of an older file, those tables with the
// columns they had there (what a newer version added is left out).
Tables AllRows(const db::Database& file, const Tables* older = nullptr) {
    Tables tables;
    const db::Recordset names =
        file.openSnapshot("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'StoredQueries'");
    for (long t = 0; t < names.recordCount(); ++t) {
        const std::string name = names.row(t)[0].text();
        std::string columns = "*";
        if (older) {
            if (!older->count(name)) continue;
            columns.clear();
            for (const std::string& c : older->at(name).columns) columns += (columns.empty() ? "\"" : ", \"") + c + "\"";
        }
        const db::Recordset stored = file.openSnapshot("SELECT " + columns + " FROM \"" + name + "\" ORDER BY rowid");
        Table& table = tables[name];
        table.columns = stored.columns();
        for (long r = 0; r < stored.recordCount(); ++r) {
            std::vector<std::string> row;
            for (const db::Value& v : stored.row(r)) row.push_back(Shown(v));
            table.rows.push_back(std::move(row));
        }
    }
    return tables;
}

// What makes a file's schema: its tables and indexes (normalised), its stored queries and
// its version.
std::vector<std::string> SchemaOf(const db::Database& file) {
    std::vector<std::string> schema;
    const db::Recordset entries =
        file.openSnapshot("SELECT type, name, tbl_name, ifnull(sql, '') FROM sqlite_master ORDER BY type, name");
    for (long i = 0; i < entries.recordCount(); ++i) {
        const auto& e = entries.row(i);
        schema.push_back(e[0].text() + " " + e[1].text() + " on " + e[2].text() + ": " +
                         NormalisedSchemaSql(e[3].text()));
    }
    const db::Recordset queries = file.openSnapshot("SELECT Name, Params, Sql FROM StoredQueries ORDER BY Name");
    for (long i = 0; i < queries.recordCount(); ++i) {
        const auto& q = queries.row(i);
        schema.push_back("query " + q[0].text() + " (" + q[1].text() + "): " + q[2].text());
    }
    schema.push_back("version " + file.openSnapshot("PRAGMA user_version")[0].text());
    return schema;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ProjectFolderSchemaTest : public ::testing::Test {
protected:
    ProjectFolderSchemaTest() : app(Ports{&dialogs}, settingsDir.path() + "/VarnelCD.INI") {
        app.settings.CDLocPath = cd.path();
        app.settings.HDLocPath = hd.path();
    }

    // A user's project folder as the program wrote it before versions: two projects with
    // their lines (one deleted, so the next line's number is not the next free one),
    // pending rows, the project and room used last, the address block and the regrouping's
    // scratch rows; in the write-ahead-log mode the program gave it.
    void MakeFileBeforeVersions() const {
        const db::Database file = demo::CreateDatabase(path, demo::DatabaseKind::ProjectFolder, BeforeVersions());
        file.useWriteAheadLog();
        file.execute(R"(
            INSERT INTO TableProjectFolder ("Project Name", "Location", "Quantity", "Model Number", "Accessory Type",
                "Color", "Description", "List Price", "Ext Price", "Parent", "Color Code", "PDF", "Base Model Number")
            VALUES ('Harbor House', 'Master Bathroom', 2, 'V-1101-47', NULL, 'Polished Chrome', 'Console Lavatory',
                    '412.50', '$825.00', '1', '47', '1101.pdf', '1101'),
                   ('Harbor House', 'Master Bathroom', 2, 'V-9802', 'REQ ACC', NULL, 'Drain', 'Price Not Found',
                    '$0.00', '1', '', '', '9802'),
                   ('Harbor House', 'Kitchen', 1, 'V-3401-0', NULL, 'White', 'Farmhouse Sink',
                    'Note: priced on request', 'Note: priced on request', '3', '0', '3401.pdf', '3401'),
                   ('Lake House', 'Powder Room', 1, 'V-7201-CP', NULL, 'Chrome', 'Faucet', NULL, NULL, '7201-CP',
                    'CP', NULL, '7201'),
                   ('Lake House', 'Powder Room', 3, 'V-7202-CP', NULL, 'Chrome', 'Faucet', '99.00', '$297.00', '5',
                    'CP', NULL, '7202');
            DELETE FROM TableProjectFolder WHERE "Index" = 5;
            INSERT INTO TableAddTo ("Type", "Model Number", "Qty", "Color", "Description", "List Price", "Ext Price",
                "Base Model Number", "Color Code", "PDF")
            VALUES (NULL, 'V-1101-47', 1, 'Polished Chrome', 'Console Lavatory', '412.50', ' 412.5', '1101', '47', ''),
                   ('REQ ACC', 'V-9802', 1, NULL, 'Drain', NULL, NULL, '9802', '', NULL);
            INSERT INTO TableProjectName ("Project Name") VALUES ('Harbor House'), ('Lake House');
            INSERT INTO TableLocation ("Location") VALUES ('Master Bathroom'), ('Kitchen'), ('Powder Room');
            INSERT INTO TableLastProject ("LastProject") VALUES ('Lake House');
            INSERT INTO TableLastLocation ("LastLocation") VALUES ('Powder Room');
            INSERT INTO TableInfo VALUES ('Ann Smith Interiors', '12 Harbor Road', NULL, 'Austin', 'TX', '78701',
                                          '512-555-0100', NULL, 'ann@example.com', 'Call first', '03/03/2001');
            INSERT INTO CATALOG_IMAGE_SORT_TABLE_ONE (ITEM_ID, ITEM_NUMBER, IMAGE, CAT_ORDER) VALUES (1, 'A', 'p.jpg', 3);
            INSERT INTO CATALOG_IMAGE_SORT_TABLE_TWO (ITEM_ID, ITEM_NUMBER, NewSort) VALUES (2, 'B', 1);
        )");
    }

    TempDir cd, hd, settingsDir;
    FakeDialogs dialogs;
    App app;
    const std::string path = hd.path() + "/VarnelProjFolder.dta";
};

TEST_F(ProjectFolderSchemaTest, AFileMadeBeforeVersionsOpensWithEveryRowAndGainsTheVersion) {
    MakeFileBeforeVersions();
    Tables before;
    {
        const db::Database old = db::Database::open(path, db::OpenMode::ReadOnly);
        ASSERT_EQ(ProjectFolderVersion(old), 0);
        before = AllRows(old);
    }
    ASSERT_EQ(before.at("TableProjectFolder").rows.size(), 4u);
    std::vector<std::string> newSchema;
    {
        const std::string made = cd.path() + "/new.dta";
        newSchema = SchemaOf(demo::CreateDatabase(made, demo::DatabaseKind::ProjectFolder, SqlSourceFolder()));
    }
    ASSERT_EQ(newSchema.back(), "version " + std::to_string(kProjectFolderVersion));

    for (int opening = 0; opening < 2; ++opening) {
        ProjectFolderDb r = OpenProjectFolderDB(app);
        ASSERT_FALSE(r.mustEnd);
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_EQ(ProjectFolderVersion(r.database), kProjectFolderVersion);
        EXPECT_EQ(AllRows(r.database, &before), before);
        EXPECT_EQ(SchemaOf(r.database), newSchema);  // a new file's, stored queries and all
        // The program reads the lines through the queries it wrote.
        const std::vector<projects::ProjectRow> lines = projects::ReadProjectRows(r.database, "Harbor House");
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1].accessoryType, "REQ ACC");
        EXPECT_EQ(projects::ReadProjectRows(r.database, "Lake House").at(0).listPrice, std::nullopt);
    }
    // A line's number is still never used twice.
    ProjectFolderDb r = OpenProjectFolderDB(app);
    projects::ProjectRow line;
    line.projectName = "Lake House";
    EXPECT_EQ(projects::InsertProjectRow(r.database, line), 6);
}

// A file with anything but the program's own tables is no project folder the catalogue reads:
// named before anything reads a row (a column SQLite computes would hold the start for good in
// the quick check), set aside as it was found, and a new, empty project folder takes its place.
// A file of this version carries exactly a new file's tables, indexes and stored queries; one
// made before versions has a new file's tables and indexes (its queries are written anew).
TEST_F(ProjectFolderSchemaTest, AFileOfTablesNotTheProgramsOwnIsSetAsideBeforeAnyRowIsRead) {
    demo::CreateDatabase(cd.mkdir("setup") + "/VarnelProjFolder.dta", demo::DatabaseKind::ProjectFolder,
                         SqlSourceFolder());
    const std::string firstQuery = KnownProjectFolderQueries().queries[0].name;
    const struct {
        const char* what;
        bool beforeVersions;
        std::string statements;  // "": a typed column computed by an expression that never ends
        std::string damage;      // "": the file is the program's own
    } cases[] = {
        {"a computed column", false, "", "its table CATALOG_IMAGE_SORT_TABLE_ONE has the generated column TITLE_1"},
        {"a view", false, "CREATE VIEW Lines AS SELECT * FROM TableProjectFolder", "it holds the view Lines"},
        {"a trigger", false,
         "CREATE TRIGGER Copy AFTER INSERT ON TableProjectName BEGIN INSERT INTO TableLocation VALUES ('x'); END",
         "it holds the trigger Copy"},
        {"a table of its own", false, "CREATE TABLE Extra (A)", "its table Extra is not one of the catalogue's own"},
        {"an index of its own", false, "CREATE INDEX IX_EXTRA ON TableInfo (\"City\")",
         "its index IX_EXTRA is not one of the catalogue's own"},
        {"a column of its own", false, "ALTER TABLE TableInfo ADD COLUMN Extra TEXT CHECK (length(Extra) < 9)",
         "its table TableInfo differs from the catalogue's own"},
        {"a stored query of its own", false, "INSERT INTO StoredQueries VALUES ('Extra', '', 'SELECT 1')",
         "its stored query Extra is not one of the catalogue's own"},
        {"a stored query changed", false, "UPDATE StoredQueries SET Sql = 'SELECT 1' WHERE Name = '" + firstQuery + "'",
         "its stored query " + firstQuery + " differs from the catalogue's own"},
        {"an old file with a view", true, "CREATE VIEW Lines AS SELECT * FROM TableProjectFolder",
         "it holds the view Lines"},
        {"an old file with an index of its own", true, "CREATE INDEX IX_EXTRA ON TableInfo (\"City\")",
         "its index IX_EXTRA is not one of the catalogue's own"},
        {"an old file with a table changed", true, "DROP TABLE TableLastLocation; CREATE TABLE TableLastLocation (A, B)",
         "its table TableLastLocation differs from the catalogue's own"},
        {"an old file with queries of its time", true, "UPDATE StoredQueries SET Sql = 'SELECT 1'", ""},
    };
    for (const auto& c : cases) {
        for (const char* suffix : {"", ".bak", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
        if (c.beforeVersions) {
            MakeFileBeforeVersions();
        } else {
            demo::CreateDatabase(path, demo::DatabaseKind::ProjectFolder, SqlSourceFolder())
                .execute("INSERT INTO TableProjectName (\"Project Name\") VALUES ('Harbor House')");
        }
        if (c.statements.empty()) {
            MakeColumnGenerated(path, "CATALOG_IMAGE_SORT_TABLE_ONE", "TITLE_1", true);
        } else {
            db::Database::open(path, db::OpenMode::ReadWrite).execute(c.statements);
        }
        const std::string bytes = Bytes(path);
        dialogs.shown.clear();

        ProjectFolderDb r = OpenProjectFolderDB(app);
        ASSERT_FALSE(r.mustEnd) << c.what;
        ASSERT_TRUE(r.database.isOpen()) << c.what;
        if (c.damage.empty()) {
            EXPECT_TRUE(dialogs.shown.empty()) << c.what;
            EXPECT_EQ(ProjectFolderVersion(r.database), kProjectFolderVersion) << c.what;
            EXPECT_EQ(ProjectFolderSchemaRefusal(r.database, kProjectFolderVersion), "") << c.what;
            EXPECT_EQ(projects::ReadProjectRows(r.database, "Harbor House").size(), 3u) << c.what;
            continue;
        }
        EXPECT_THAT(dialogs.texts(), ElementsAre("The project folder " + path + " is damaged (" + c.damage +
                                                 ").\nIt was kept as " + path +
                                                 ".bak; the catalogue goes on with a new, empty project folder."))
            << c.what;
        EXPECT_EQ(Bytes(path + ".bak"), bytes) << c.what;
        EXPECT_EQ(r.database.openSnapshot("SELECT count(*) FROM TableProjectName")[0].toInt(), 0) << c.what;
    }
}

// A file of a version this program does not know is a later program's: refused with a word,
// nothing written to it, nothing set aside.
TEST_F(ProjectFolderSchemaTest, AFileOfALaterVersionIsRefusedAndLeftAsItIs) {
    {
        const db::Database file = demo::CreateDatabase(path, demo::DatabaseKind::ProjectFolder, SqlSourceFolder());
        file.execute("INSERT INTO TableProjectName (\"Project Name\") VALUES ('Harbor House')");
        file.execute("PRAGMA user_version = " + std::to_string(kProjectFolderVersion + 1));
    }
    const std::string bytes = Bytes(path);
    ProjectFolderDb r = OpenProjectFolderDB(app);
    EXPECT_TRUE(r.mustEnd);
    EXPECT_FALSE(r.database.isOpen());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "The project folder " + path +
                                         " was made by a later version of the catalogue (its version " +
                                         std::to_string(kProjectFolderVersion + 1) +
                                         "; this catalogue reads up to version " +
                                         std::to_string(kProjectFolderVersion) +
                                         ").  It is left as it is; please use the later version of the catalogue.");
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(Bytes(path), bytes);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(hd.path())) files.push_back(entry.path().string());
    EXPECT_THAT(files, ElementsAre(path));
}

// An upgrade is one transaction: when a step fails (here no file may grow, as on a full disk),
// the user is told and the file keeps its version and every row.
TEST_F(ProjectFolderSchemaTest, AFailedUpgradeLeavesTheFileAsItWas) {
    MakeFileBeforeVersions();
    Tables before;
    {
        const db::Database old = db::Database::open(path, db::OpenMode::ReadWrite);
        old.openSnapshot("PRAGMA journal_mode = DELETE");
        before = AllRows(old);
    }
    void (*const handler)(int) = ::signal(SIGXFSZ, SIG_IGN);
    rlimit was{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    rlimit full = was;
    full.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    ProjectFolderDb r = OpenProjectFolderDB(app);
    ::setrlimit(RLIMIT_FSIZE, &was);
    ::signal(SIGXFSZ, handler);
    EXPECT_TRUE(r.mustEnd);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_THAT(dialogs.shown[0].text, ::testing::StartsWith("The project folder " + path +
                                                             " could not be brought up to this version of the "
                                                             "catalogue ("));
    EXPECT_THAT(dialogs.shown[0].text, ::testing::EndsWith(").  It is left as it was."));
    const db::Database after = db::Database::open(path, db::OpenMode::ReadOnly);
    EXPECT_EQ(ProjectFolderVersion(after), 0);
    EXPECT_EQ(AllRows(after), before);
}

}  // namespace
}  // namespace varnel
