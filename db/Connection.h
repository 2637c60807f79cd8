#pragma once
// The SQLite connection behind Database and QueryDef objects, with a cache of
// prepared statements. Internal to the database layer.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/Database.h"
#include "toolbox/TextHash.h"

namespace varnel::db {

class Connection;

// A prepared statement borrowed from the connection's cache (or prepared for
// one use). Leaving scope resets it and clears its bindings, so a cached
// statement is always ready for the next caller.
//
// A statement of a connection with a time limit runs at most that long from
// its first step; past it, the step throws DbError "The query NAME of FILE did
// not finish and was stopped." (NAME: the stored query's name, or the
// statement's text cut short; code SQLITE_INTERRUPT).
class Statement {
public:
    // `inUse` is the cache entry's mark, or null for a statement prepared for one use.
    // `conn` is the connection whose time limit holds (null: none); `name` the stored
    // query's name, or null for a statement the program composes.
    Statement(sqlite3_stmt* stmt, bool* inUse, Connection* conn = nullptr, const std::string* name = nullptr)
        : stmt_(stmt), inUse_(inUse), conn_(conn), name_(name) {}
    Statement(Statement&& o) noexcept
        : stmt_(o.stmt_), inUse_(o.inUse_), conn_(o.conn_), name_(o.name_), deadline_(o.deadline_) {
        o.stmt_ = nullptr;
    }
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
    [[noreturn]] void failStep(int rc) const;

    sqlite3_stmt* stmt_;
    bool* inUse_;
    Connection* conn_;
    const std::string* name_;
    // Set at the first step when the connection has a time limit.
    std::optional<std::chrono::steady_clock::time_point> deadline_;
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

    // Statements of this connection stop after `limit` from their first step (zero:
    // no limit). SQLite is asked every few thousand steps of its machine.
    void setTimeLimit(std::chrono::milliseconds limit);
    std::chrono::milliseconds timeLimit() const { return timeLimit_; }
    // Statements of this connection stop once `stop` answers true (empty: never). It is
    // asked on the connection's thread and on a watcher's thread.
    void setStopWhen(std::function<bool()> stop);
    // The deadline of the statement being stepped now (none: it may run on).
    void setDeadline(std::optional<std::chrono::steady_clock::time_point> deadline) {
        deadline_.store(deadline ? deadline->time_since_epoch().count() : kNoDeadline, std::memory_order_relaxed);
    }
    bool pastDeadline() const {
        const auto deadline = deadline_.load(std::memory_order_relaxed);
        return deadline != kNoDeadline && StatementNow().time_since_epoch().count() >= deadline;
    }
    // The running statement has to stop: past its deadline, or stopped by the owner. Safe
    // to ask from any thread.
    bool shouldStop() const { return pastDeadline() || (stop_ && stop_()); }
    // Makes the running statement fail with SQLITE_INTERRUPT at SQLite's next look. Safe to
    // call from another thread while the connection is open.
    void interrupt() const;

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
    // The virtual machine's steps between two looks at the clock.
    static constexpr int kStepsBetweenLooks = 10000;

    const std::uint64_t serial_;
    sqlite3* db_;
    std::string path_;
    bool readOnly_;
    // Installs or removes the progress handler that stops statements.
    void watchProgress();

    static constexpr std::chrono::steady_clock::rep kNoDeadline = 0;

    std::chrono::milliseconds timeLimit_{0};
    std::function<bool()> stop_;
    // The running statement's deadline on the steady clock; read by other threads.
    std::atomic<std::chrono::steady_clock::rep> deadline_{kNoDeadline};
    TextMap<Cached> cache_;
    std::list<std::string> lru_;  // most recently used first
    std::unordered_map<std::string, std::shared_ptr<StoredQuery>, NoCaseHash, NoCaseEqual> storedQueries_;
};

// Registers the functions every connection offers (jetlike).
void RegisterFunctions(sqlite3* db);

}  // namespace varnel::db
