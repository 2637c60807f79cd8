// Reading the schema and stored-query texts of data/sql.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/generator/SqlSource.h"
#include "tests/support/TempDir.h"

namespace varnel::demo {
namespace {

// A "-- query:" line starts a query, with its name and then "|"-separated parameter names. The
// file comment before the first header is not a query. The comment line after a header is dropped,
// and the trailing semicolon is cut off the statement.
TEST(SqlSourceTest, ReadsNameParametersAndStatement) {
    const auto q = ParseStoredQueries(
        "-- file comment\n"
        "-- query: GetProductInfo | Product Number\n"
        "-- what it does\n"
        "SELECT *\n"
        "FROM T WHERE A = ?1;\n"
        "\n"
        "-- query: GetAllLocations\n"
        "SELECT 1;\n"
        "-- query: ProductSelectorSubQuery1 | Key Word Value | Item Type | Key Word Type ID 1 | Key Word Value 1\n"
        "SELECT ?1, ?2, ?3, ?4\n",
        "test");
    // Three headers give three queries. The blank line between queries adds nothing.
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].name, "GetProductInfo");
    EXPECT_EQ(q[0].params, std::vector<std::string>{"Product Number"});
    EXPECT_EQ(q[0].sql, "SELECT *\nFROM T WHERE A = ?1");
    // A header without "|" declares no parameters.
    EXPECT_TRUE(q[1].params.empty());
    EXPECT_EQ(q[1].sql, "SELECT 1");
    EXPECT_EQ(q[2].params,
              (std::vector<std::string>{"Key Word Value", "Item Type", "Key Word Type ID 1", "Key Word Value 1"}));
}

// Each text breaks one rule that would make a query bind its parameters wrongly or make its name
// ambiguous, so parsing must fail.
TEST(SqlSourceTest, RefusesWhatWouldBindWrongly) {
    const char* bad[] = {
        "-- query: A | One | Two\nSELECT ?1\n",           // a parameter the statement never uses
        "-- query: A | One\nSELECT ?1, ?2\n",             // a reference without a parameter
        "-- query: A\nSELECT 1\n-- query: a\nSELECT 2\n", // one name twice (names ignore letter case)
        "-- query: A\n-- only a comment\n",               // no statement
        "-- query:  | One\nSELECT ?1\n",                  // no name
        "-- query: A | One |  \nSELECT ?1\n",             // an empty parameter name
    };
    // Each text must throw std::runtime_error. The text is streamed into the failure message to
    // show which case failed.
    for (const char* text : bad) EXPECT_THROW(ParseStoredQueries(text, "test"), std::runtime_error) << text;
}

TEST(SqlSourceTest, QuestionMarksInQuotedTextAreNoParameters) {
    // The "?2" in single quotes and the "?3" in double quotes are skipped, so only ?1 counts and
    // the single declared parameter matches.
    const auto q = ParseStoredQueries("-- query: A | One\nSELECT '?2' AS \"?3\" WHERE x = ?1\n", "test");
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].params.size(), 1u);
}

TEST(SqlSourceTest, SplitsSchemaIntoStatements) {
    const auto s = SplitStatements(
        "-- header\n"
        "CREATE TABLE A (\n"
        "    X INTEGER, -- a comment\n"
        "    Y TEXT\n"
        ");\n"
        "CREATE INDEX I ON A (X);\n");
    ASSERT_EQ(s.size(), 2u);
    // A "--" comment is cut out but the blank before it stays, and the header comment is dropped.
    // Unlike stored queries, schema statements keep their semicolon.
    EXPECT_EQ(s[0], "CREATE TABLE A (\n    X INTEGER, \n    Y TEXT\n);");
    EXPECT_EQ(s[1], "CREATE INDEX I ON A (X);");
}

// A non-database file already at the path must be replaced by a new Prices database holding tables
// and stored queries.
TEST(SqlSourceTest, CreatesAFileWithTablesAndQueriesAndReplacesAnOldOne) {
    TempDir dir;
    const std::string sql = std::string(VARNEL_DATA_SOURCE_DIR) + "/sql";
    const std::string path = dir.write("Prices.dta", "not a database");
    {
        // The inner scope destroys created before the file is reopened read-only.
        db::Database created = CreateDatabase(path, DatabaseKind::Prices, sql);
        // The COLORS table exists but starts empty.
        EXPECT_EQ(created.openSnapshot("SELECT count(*) FROM COLORS")[0].toInt(), 0);
    }
    db::Database opened = db::Database::open(path, db::OpenMode::ReadOnly);
    // The query is found by an all-lower-case name, so lookup ignores letter case.
    EXPECT_TRUE(opened.hasQueryDef("getproductcolorpriceinfo"));
    EXPECT_EQ(opened.openSnapshot("PRAGMA journal_mode")[0].text(), "delete");
}

}  // namespace
}  // namespace varnel::demo
