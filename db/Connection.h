#pragma once
// The SQLite connection behind Database and QueryDef objects, with a cache of
// prepared statements. Internal to the database layer.
#include <sqlite3.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/Database.h"

namespace varnel::db {

class Connection;

// A prepared statement borrowed from the connection's cache (or prepared for
// one use). Leaving scope resets it and clears its bindings, so a cached
// statement is always ready for the next caller.
class Statement {
public:
    // `inUse` is the cache entry's mark, or null for a statement prepared for one use.
    Statement(sqlite3_stmt* stmt, bool* inUse) : stmt_(stmt), inUse_(inUse) {}
    Statement(Statement&& o) noexcept : stmt_(o.stmt_), inUse_(o.inUse_) { o.stmt_ = nullptr; }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;
    ~Statement();

    sqlite3_stmt* get() const { return stmt_; }

    // Binds values to ?1..?n. More values than the statement has parameters
    // is an error; fewer leave the rest Null.
    void bind(const Value* values, std::size_t count);
    // One step; true while a row is ready. Throws DbError on failure.
    bool step();
    // The current row's column as a Value.
    Value column(int index) const;

private:
    sqlite3_stmt* stmt_;
    bool* inUse_;
};

// A stored query's definition as the file holds it, read once per connection, with the
// statement prepared from it (once, when first run).
struct StoredQuery {
    std::string name;  // as the file spells it
    std::string sql;
    std::vector<std::string> params;
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
};

class Connection {
public:
    Connection(sqlite3* db, std::string path, bool readOnly);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    // The handle; throws DbError "Database is not open." once closed.
    sqlite3* handle() const;
    const std::string& path() const { return path_; }
    bool readOnly() const { return readOnly_; }
    void close();

    // A prepared statement for `sql`, which must hold exactly one statement
    // (else DbError with the code kSeveralStatements).
    Statement prepare(std::string_view sql);
    static constexpr int kSeveralStatements = -2;

    // The stored query of that name (letter case aside, as the StoredQueries table compares
    // names); null when the file has none of that name. Definitions are read once per
    // connection: a file reopened or replaced gets a new connection and reads them again.
    std::shared_ptr<StoredQuery> storedQuery(std::string_view name);
    // The stored query's statement: its own, prepared on first use (or one prepared for this
    // use while its own is running).
    Statement prepare(StoredQuery& query);

    // Tells connections apart: no two connections of a run share a serial.
    std::uint64_t serial() const { return serial_; }

    // Throws the connection's last error as a DbError.
    [[noreturn]] void fail(int rc) const;

    // Runs statements that take no values and answer no rows (transaction control).
    void exec(const char* sql);

    // The statement text holds more than one statement.
    static bool HoldsSeveralStatements(sqlite3* db, const char* tail);

    // Transactions opened through Database::beginTrans, outermost first: the
    // savepoint's name, or "" for a transaction begun with BEGIN.
    std::vector<std::string> transactions;

private:
    struct Cached {
        sqlite3_stmt* stmt;
        bool inUse;
        std::list<std::string>::iterator lru;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Stored-query names compare as the table's NOCASE collation does: ASCII letters folded.
    struct NoCaseHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const;
    };
    struct NoCaseEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    void finalizeAll();
    // Prepares one statement of `sql`; DbError with kSeveralStatements when it holds more.
    sqlite3_stmt* prepareOne(std::string_view sql);

    static constexpr std::size_t kCacheSize = 96;

    const std::uint64_t serial_;
    sqlite3* db_;
    std::string path_;
    bool readOnly_;
    std::unordered_map<std::string, Cached, Hash, std::equal_to<>> cache_;
    std::list<std::string> lru_;  // most recently used first
    std::unordered_map<std::string, std::shared_ptr<StoredQuery>, NoCaseHash, NoCaseEqual> storedQueries_;
};

// Registers the functions every connection offers (jetlike).
void RegisterFunctions(sqlite3* db);

}  // namespace varnel::db
