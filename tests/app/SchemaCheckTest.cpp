// The check of a catalogue or prices file against the program's own schema and stored
// queries: what passes, and what is refused by name.
#include "app/SchemaCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "data/generator/SqlSource.h"
#include "tests/support/FixtureCatalog.h"
#include "tests/support/GeneratedColumn.h"
#include "tests/support/TempDir.h"

namespace varnel {
namespace {

// Each case pairs raw SQL with the text NormalisedSchemaSql is expected to return. Keywords and
// bare names are lowered and both kinds of comment are dropped. Runs of blanks, tabs and line
// breaks shrink to one blank, and blanks beside parentheses and commas go. Text inside single
// quotes, double quotes, brackets or backticks keeps its case and spacing. A doubled quote, as in
// 'it''s', does not end the string, so the "--" after it is not read as a comment.
TEST(NormalisedSchemaSql, CommentsBlanksAndLetterCaseOutsideQuotesDoNotCount) {
    const struct {
        const char* sql;
        const char* normalised;
    } cases[] = {
        {"CREATE TABLE T (A TEXT, B INTEGER)", "create table t(a text,b integer)"},
        {"create   table\n\tT ( a  text ,\n b integer )", "create table t(a text,b integer)"},
        {"CREATE TABLE T (A TEXT -- the name\n, B /* a number */ INTEGER)", "create table t(a text,b integer)"},
        {"CREATE TABLE T (A TEXT DEFAULT 'Two  Words')", "create table t(a text default 'Two  Words')"},
        {"CREATE TABLE \"Mixed Case\" ([Odd  Name] TEXT, `Q` INT)", "create table \"Mixed Case\"([Odd  Name] text,`Q` int)"},
        {"CREATE TABLE T (A TEXT DEFAULT 'it''s -- not a comment')", "create table t(a text default 'it''s -- not a comment')"},
        {"CREATE INDEX I ON T (A)", "create index i on t(a)"},
    };
    // Streaming the input after the check names the failing case in the test output.
    for (const auto& c : cases) EXPECT_EQ(NormalisedSchemaSql(c.sql), c.normalised) << c.sql;
    // Words stay apart, and a blank inside quotes is kept.
    EXPECT_NE(NormalisedSchemaSql("CREATE TABLE T (A TEXT)"), NormalisedSchemaSql("CREATE TABLE T (ATEXT)"));
    EXPECT_NE(NormalisedSchemaSql("DEFAULT 'a b'"), NormalisedSchemaSql("DEFAULT 'ab'"));
}

// The kind is chosen from the file name alone, without regard to letter case. Here the prices name
// in either spelling gives Prices, while any other name, even one that only adds a prefix to the
// catalogue's name, gives Catalog.
TEST(CatalogueFileKindOf, ThePricesByNameAnyOtherACatalogue) {
    EXPECT_EQ(CatalogueFileKindOf("Prices.dta"), CatalogueFileKind::Prices);
    EXPECT_EQ(CatalogueFileKindOf("PRICES.DTA"), CatalogueFileKind::Prices);
    EXPECT_EQ(CatalogueFileKindOf("VarnelCD.dta"), CatalogueFileKind::Catalog);
    EXPECT_EQ(CatalogueFileKindOf("SPVarnelCD.dta"), CatalogueFileKind::Catalog);
}

// Each test gets fresh fixture files and its own temporary folder, and copies counts the changed
// copies made within one test.
class SchemaCheckTest : public ::testing::Test {
protected:
    // A copy of a fixture file changed by `statements`; answers its path.
    std::string Changed(FixtureCatalog::File file, const std::string& statements) {
        // Pre-incrementing starts the numbering at 1, so the first copy is "1.dta" and the second
        // "2.dta". No two copies share a path, and the fixture itself is never the file that gets
        // changed.
        const std::string path = work.path() + "/" + std::to_string(++copies) + ".dta";
        std::filesystem::copy_file(fx.path(file), path);
        // With no statements, the copy stays exactly as the fixture was, which the
        // generated-column cases rely on. Otherwise the statements run through a read-write handle
        // that lives only for this one statement.
        if (!statements.empty()) db::Database::open(path, db::OpenMode::ReadWrite).execute(statements);
        return path;
    }
    // SchemaRefusal answers an empty string for a file that passes, and otherwise one sentence
    // naming what it refuses; the check gets a read-only handle.
    static std::string RefusalOf(const std::string& path, CatalogueFileKind kind) {
        return SchemaRefusal(db::Database::open(path, db::OpenMode::ReadOnly), kind);
    }

    FixtureCatalog fx;
    TempDir work;
    int copies = 0;
};

// Each fixture passes as its own kind. Checked as the other kind, each is refused by name for a
// table that the other kind does not hold.
TEST_F(SchemaCheckTest, TheProgramsOwnFilesPass) {
    EXPECT_EQ(RefusalOf(fx.path(FixtureCatalog::File::Catalog), CatalogueFileKind::Catalog), "");
    EXPECT_EQ(RefusalOf(fx.path(FixtureCatalog::File::ServiceCatalog), CatalogueFileKind::Catalog), "");
    EXPECT_EQ(RefusalOf(fx.path(FixtureCatalog::File::Prices), CatalogueFileKind::Prices), "");
    EXPECT_EQ(RefusalOf(fx.path(FixtureCatalog::File::Prices), CatalogueFileKind::Catalog),
              "its table COLORS is not one of the catalogue's own");
    EXPECT_EQ(RefusalOf(fx.path(FixtureCatalog::File::Catalog), CatalogueFileKind::Prices),
              "its table ATTRIBUTE_DESCRIPTIONS is not one of the catalogue's own");
}

// The same schema written in another layout (blanks, letter case, comments) is the same schema.
TEST_F(SchemaCheckTest, TheSameSchemaInAnotherLayoutPasses) {
    // The prices schema is built here from the program's own SQL source instead of being copied,
    // so the CREATE text SQLite keeps for each object differs in layout from the fixture's.
    const std::string path = work.path() + "/Prices.dta";
    {
        const db::Database file = db::Database::create(path);
        for (std::string statement :
             demo::SplitStatements(demo::ReadTextFile(SqlSourceFolder() + "/prices_schema.sql"))) {
            // rfind at position 0 is a prefix test, so only statements that begin with CREATE
            // TABLE have their first 12 characters, exactly that keyword pair, replaced. Index
            // statements only get their line breaks turned into tabs.
            std::replace(statement.begin(), statement.end(), '\n', '\t');
            if (statement.rfind("CREATE TABLE", 0) == 0) statement.replace(0, 12, "create  table /* the same */");
            file.execute(statement);
        }
        // Stored queries go in as the program's file holds them: parameter names joined by '|'
        // with no separator before the first. Names a and b give "a|b", and a query without
        // parameters gives an empty string.
        for (const demo::StoredQuery& q : demo::LoadStoredQueries(demo::DatabaseKind::Prices, SqlSourceFolder())) {
            std::string params;
            for (std::size_t i = 0; i < q.params.size(); ++i) params += (i ? "|" : "") + q.params[i];
            file.execute("INSERT INTO StoredQueries VALUES (?1, ?2, ?3)", {q.name, params, q.sql});
        }
    }
    EXPECT_EQ(RefusalOf(path, CatalogueFileKind::Prices), "");
}

// Every table, index and column is the program's own, named when it is not; tables that SQLite
// computes columns of, or that a module serves, are refused before anything reads them.
TEST_F(SchemaCheckTest, WhatIsNotTheProgramsOwnIsRefusedByName) {
    using File = FixtureCatalog::File;
    // Each case runs its statements on a fresh numbered copy and expects the exact sentence; what
    // labels the case in failure output.
    const struct {
        const char* what;
        File file;
        std::string statements;
        std::string reason;
    } cases[] = {
        {"a view", File::Prices, "CREATE VIEW V AS SELECT 1", "it holds the view V"},
        {"a trigger", File::Catalog, "CREATE TRIGGER Tr AFTER INSERT ON KEYWORD_TYPES BEGIN SELECT 1; END",
         "it holds the trigger Tr"},
        {"a table more", File::Prices, "CREATE TABLE Extra (A)", "its table Extra is not one of the catalogue's own"},
        {"an index more", File::Prices, "CREATE INDEX IX_EXTRA ON COLORS (COLOR_NAME_1)",
         "its index IX_EXTRA is not one of the catalogue's own"},
        {"an index less", File::Prices, "DROP INDEX IX_PRICES_ORDER", "it lacks the index IX_PRICES_ORDER"},
        {"a column more", File::Prices, "ALTER TABLE COLORS ADD COLUMN EXTRA TEXT",
         "its table COLORS differs from the catalogue's own"},
        {"a table less", File::Catalog, "DROP TABLE GROUP_MEMBERS", "it lacks the table GROUP_MEMBERS"},
        {"a virtual table", File::Prices, "CREATE VIRTUAL TABLE Words USING fts5(Word)",
         "its table Words is a virtual table"},
        {"a stored query more", File::Prices, "INSERT INTO StoredQueries VALUES ('Extra', '', 'SELECT 1')",
         "its stored query Extra is not one of the catalogue's own"},
    };
    // The kind follows the fixture, so each case's change is the only thing wrong with its file.
    // The prices fixture checked as a catalogue would already be refused for COLORS.
    for (const auto& c : cases) {
        const CatalogueFileKind kind = c.file == File::Prices ? CatalogueFileKind::Prices : CatalogueFileKind::Catalog;
        EXPECT_EQ(RefusalOf(Changed(c.file, c.statements), kind), c.reason) << c.what;
    }

    // Generated columns, with a type (which SQLite's quick check would evaluate) and without.
    for (const bool typed : {false, true}) {
        // Each pass starts from an unchanged prices copy, so the generated column is the only
        // difference, and the same sentence is expected with and without a declared type.
        const std::string path = Changed(File::Prices, "");
        MakeColumnGenerated(path, "PRODUCT_COLOR_PRICES", "PRICE", typed);
        EXPECT_EQ(RefusalOf(path, CatalogueFileKind::Prices),
                  "its table PRODUCT_COLOR_PRICES has the generated column PRICE")
            << typed;
    }
}

}  // namespace
}  // namespace varnel
