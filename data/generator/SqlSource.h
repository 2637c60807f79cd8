#pragma once
// The schema and stored-query texts of data/sql, and the making of a database file from them.
// The demo data generator and the test fixtures build every database this way, so the files
// always carry the tables and queries that the texts define (format: data/sql/README.md).
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"

namespace varnel::demo {

// One stored query as written in a query file.
struct StoredQuery {
    std::string name;
    std::vector<std::string> params;  // parameter names in order (?1 .. ?n)
    std::string sql;
};

// Reads a query file's text. Throws std::runtime_error naming `origin` for a query without a
// name or statement, a duplicate name, or a statement whose ?n do not run from 1 to the
// number of parameters.
std::vector<StoredQuery> ParseStoredQueries(std::string_view text, std::string_view origin);

// Splits a schema text into its statements (each ended by ";" at the end of a line),
// without comment lines.
std::vector<std::string> SplitStatements(std::string_view text);

// The whole file; throws std::runtime_error when it cannot be read.
std::string ReadTextFile(const std::string& path);

// The kinds of database file of the data folder.
enum class DatabaseKind {
    Catalog,        // VarnelCD.dta and SPVarnelCD.dta
    Prices,         // Prices.dta
    ProjectFolder,  // VarnelProjFolder.dta
};

// The schema file and the query files of a kind, relative to the data/sql folder.
struct DatabaseSource {
    std::string schema;
    std::vector<std::string> queries;
};
const DatabaseSource& SourceOf(DatabaseKind kind);

// The stored queries of a kind, read from the data/sql folder `sqlFolder`.
std::vector<StoredQuery> LoadStoredQueries(DatabaseKind kind, const std::string& sqlFolder);

// Creates a new database file at `path` with the tables and stored queries of `kind` read from
// `sqlFolder` (no rows otherwise), in rollback-journal mode. An existing file at `path` is
// replaced. Answers the open, writable database.
db::Database CreateDatabase(const std::string& path, DatabaseKind kind, const std::string& sqlFolder);

}  // namespace varnel::demo
