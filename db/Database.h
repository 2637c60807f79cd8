#pragma once
// The database layer of the catalogue: SQLite files in place of the original
// engine, with the semantics the program relies on.
//
//  - Opening never creates a file. Catalogue and prices files open read-only.
//  - Each file carries its stored queries in the table
//      StoredQueries(Name TEXT PRIMARY KEY COLLATE NOCASE, Params TEXT, Sql TEXT)
//    `Params` lists the parameter names in order, separated by "|"; the SQL
//    uses ?1..?n in that order. Parameters are set by name (any letter case,
//    blanks allowed) or by position; an unset parameter is Null; an unknown
//    name is an error. Values are always bound, never spliced into SQL text.
//  - A snapshot recordset is read whole into memory when it is opened, so it
//    outlives the connection it came from (cached page recordsets survive a
//    reopened catalogue database).
//  - Text comparison is case-insensitive (COLLATE NOCASE on text columns), the
//    function jetlike(value, pattern) matches with the wildcard rules of the
//    original engine (see JetLike.h), and a malformed pattern is no error.
//
// Every failure is reported by throwing DbError; its message is the text the
// program shows the user.
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace varnel::db {

// How long one statement may run before it is stopped. Every connection open() makes has
// this limit, the workers' as well as those the window waits on: a damaged or hostile file
// cannot hold a thread for good.
inline constexpr std::chrono::milliseconds kStatementTimeLimit{3000};
// The clock statements' limits are read on: the steady clock unless set. Tests put a clock of
// their own in its place to bring a statement to its limit, or keep it under, without waiting
// for the time to pass. Answers the clock it replaces.
using StatementClock = std::chrono::steady_clock::time_point (*)();
StatementClock SetStatementClock(StatementClock clock);
std::chrono::steady_clock::time_point StatementNow();

// The longest text or bytes value a connection that open() makes reads or writes (and the
// largest row it writes). A statement that meets a longer one stops at once, before it reads
// the value, with a DbError whose tooLong() is true. The catalogue's longest texts are a few
// kilobytes; a file with a value of hundreds of megabytes would otherwise hold the window
// for minutes and fill the memory at every page that reads it.
inline constexpr std::size_t kLongestValue = 4 * 1024 * 1024;
// The bound of the connections opened from now on (kLongestValue unless set): tests lower
// it to try the bound with small files. Answers the bound it replaces.
std::size_t SetLongestValue(std::size_t bytes);
std::size_t LongestValue();
// A bound in words, as messages give it: "4 MB", "64 KB", "1000 bytes".
std::string SizeText(std::size_t bytes);

class DbError : public std::runtime_error {
public:
    explicit DbError(const std::string& message, int code = 0) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }
    // Another connection held the lock longer than the wait allows.
    bool busy() const;
    // The file is damaged or no database.
    bool damaged() const;
    // The statement ran past its connection's time limit and was stopped.
    bool stopped() const;
    // The statement met a value longer than its connection's bound (LongestValue) and was stopped.
    bool tooLong() const;

private:
    int code_;
};

// One field value: Null, a whole number, a real number or text.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : v_(static_cast<std::int64_t>(v)) {}
    Value(long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(long long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(unsigned v) : v_(static_cast<std::int64_t>(v)) {}
    Value(unsigned long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(unsigned long long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(double v) : v_(v) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(std::string_view v) : v_(std::string(v)) {}
    Value(const char* v) : v_(std::string(v)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(v_); }
    bool isReal() const { return std::holds_alternative<double>(v_); }
    bool isText() const { return std::holds_alternative<std::string>(v_); }

    // The value as text: Null gives "", numbers their decimal form (a real
    // number with up to 15 significant digits and no trailing zeros: 12.5
    // gives "12.5", 3.0 gives "3").
    std::string text() const;
    // The value as a number: text is read like a decimal number from its start
    // (blanks skipped; no leading number gives 0: "12abc" gives 12, "abc" 0);
    // Null gives 0. toInt takes the whole part of a real number (toward zero).
    std::int64_t toInt() const;
    double toDouble() const;

    // Same kind and same value (text compared exactly).
    bool operator==(const Value& other) const = default;

    const auto& raw() const { return v_; }

private:
    std::variant<std::monostate, std::int64_t, double, std::string> v_;
};

// A snapshot: the rows of a query, held in memory. Copies share the rows and
// keep a position of their own; use RecordsetRef where several holders must
// share one position ("the same object").
class Recordset {
public:
    Recordset();  // no columns, no rows
    Recordset(std::vector<std::string> columns, std::vector<std::vector<Value>> rows);
    // What answers a filter of a set without its rows: the rows filter(field, value)
    // would answer (the same rows, fields and order), or none when it cannot. When
    // `only` names fields, only those need hold their values (the others may be Null):
    // the caller keeps those fields alone.
    using FilterWithoutRows = std::function<std::optional<Recordset>(std::string_view field, const Value& value,
                                                                     const std::vector<std::string>& only)>;

    // A set with the fields `columns` whose rows `read` answers at their
    // first use (the count, a move that needs it, a field, a row, a filter),
    // once for the set and all its copies. The fields are known at once. A
    // reading that throws throws from that use and is tried again at the next.
    // A filter is first asked of `filter` (when given), so a set that knows
    // where its rows of one value stand answers them without being read whole.
    static Recordset ReadAtFirstUse(std::vector<std::string> columns, std::function<Recordset()> read,
                                    FilterWithoutRows filter = {});

    // The rows of `rs`, taken out of it: moved when no copy of the set holds
    // them too, else copied. For a caller that makes a new set of them.
    static std::vector<std::vector<Value>> TakeRows(Recordset&& rs);

    int fieldCount() const;
    const std::string& fieldName(int index) const;
    // The index of a field by name, any letter case; -1 when there is none.
    int fieldIndex(std::string_view name) const;
    bool hasField(std::string_view name) const { return fieldIndex(name) >= 0; }
    const std::vector<std::string>& columns() const;

    // The number of rows (all of them: a snapshot is read whole).
    long recordCount() const;
    // A new set stands on its first row; an empty one is at both ends.
    bool eof() const;  // past the last row (also true for an empty set)
    bool bof() const;  // before the first row (also true for an empty set)
    // moveNext past the end and movePrevious before the start throw DbError
    // "No current record."; moveFirst and moveLast of an empty set leave it
    // at both ends.
    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();
    // 0-based position of the current row; -1 before the first, recordCount() past the last.
    long position() const { return pos_; }
    void setPosition(long pos);  // kept within -1..recordCount()

    // Fields of the current row. Throw DbError "No current record." when the
    // set stands before the first or past the last row, and "Item not found in
    // this collection." for an unknown field name.
    const Value& operator[](std::string_view name) const;
    const Value& operator[](const char* name) const { return (*this)[std::string_view(name)]; }
    const Value& operator[](int index) const;

    // Any row, by 0-based index ("No current record." outside the set).
    const std::vector<Value>& row(long index) const;

    // A new snapshot of the rows whose field equals `value`, compared as text
    // without regard to letter case (ASCII and Latin-1 letters); positioned
    // on its first row. Null equals nothing. A set read at its first use asks
    // its filter first and is read only when that gives no answer.
    Recordset filter(std::string_view field, const Value& value) const;
    // The same rows with only the fields `only` (every field when it is empty), in
    // that order, each named as the set names it; a field the set lacks is left out.
    // For a caller that reads a few fields of many rows.
    Recordset filter(std::string_view field, const Value& value, const std::vector<std::string>& only) const;

private:
    struct Data;
    const std::vector<std::vector<Value>>& Rows() const;
    std::shared_ptr<const Data> data_;
    long pos_ = 0;
};

using RecordsetRef = std::shared_ptr<Recordset>;
// A set handed out to be read only: its holder walks a copy of its own.
using ConstRecordsetRef = std::shared_ptr<const Recordset>;

inline RecordsetRef MakeRef(Recordset rs) { return std::make_shared<Recordset>(std::move(rs)); }

class Connection;    // the shared SQLite connection behind Database objects
struct StoredQuery;  // a stored query's definition, kept by its connection

// A stored query with its parameter values.
class QueryDef {
public:
    const std::string& name() const;
    const std::vector<std::string>& parameterNames() const;

    // Sets a parameter by name (any letter case). Throws DbError for a name
    // the query does not have.
    void setParam(std::string_view name, Value value);
    // Sets a parameter by 0-based position.
    void setParam(int index, Value value);

    // Runs the query and answers its rows.
    Recordset openSnapshot() const;
    // Runs an action query (insert, update, delete); answers the rows changed.
    std::int64_t execute() const;

private:
    friend class Database;
    std::shared_ptr<Connection> conn_;
    std::shared_ptr<StoredQuery> query_;
    std::vector<Value> values_;
};

// ReadOnlyKept is a read-only connection kept open between reads (KeptConnection.h): it takes its
// shared lock for each statement only and looks for changes of the file then, so that a kept
// connection nobody reads through holds no lock.
enum class OpenMode { ReadOnly, ReadWrite, ReadOnlyKept };

// One row of Database::scan, readable only while the call it is handed to runs.
class RowView {
public:
    explicit RowView(sqlite3_stmt* stmt) : stmt_(stmt) {}
    std::int64_t integer(int column) const;
    // A Null reads as empty text.
    std::string_view text(int column) const;
    bool isNull(int column) const;
    // The value is stored as a whole number (not text, real, Null or bytes).
    bool isInteger(int column) const;
    // The value is stored as text.
    bool isText(int column) const;

private:
    sqlite3_stmt* stmt_;
};

// A database file. Copies share one connection; the connection is closed when
// the last copy goes or close() is called. A default-constructed or closed
// Database answers every query with DbError.
class Database {
public:
    Database();

    // Opens an existing file; throws DbError when it is missing or no database.
    // A read-only connection keeps a shared lock on its file until it is
    // closed: a file with readers is replaced (a new file renamed over it),
    // never written in place. A connection waits up to two seconds for
    // another connection's lock, then fails with a busy error. Its statements
    // have the time limit kStatementTimeLimit, the first look into the file
    // included, and read no value longer than LongestValue().
    static Database open(const std::string& path, OpenMode mode);
    // Creates a new, empty database file (the demo data generator and test
    // fixtures make their files with it; the program itself never creates).
    // Throws DbError when the file already exists.
    static Database create(const std::string& path);
    // A new, empty database held in memory only, gone with its connection (the check of a
    // project folder rebuilds a schema there). Its statements have the time limit.
    static Database inMemory();

    bool isOpen() const;
    const std::string& path() const;
    void close();
    // Tells connections apart: each open gives a new serial, copies share theirs; 0 for none.
    std::uint64_t connectionSerial() const;

    // Every statement of this connection (and its copies) stops after `limit`
    // from its first step, with the DbError "The query NAME of FILE did not
    // finish and was stopped." (stopped() true); zero: no limit.
    void setTimeLimit(std::chrono::milliseconds limit) const;
    // Every statement of this connection stops soon after `stop` answers true,
    // with a DbError whose stopped() is true (empty: never). `stop` is asked
    // from this connection's thread and from a watching thread, so it must be
    // safe to call from any thread (a job's cancel flag).
    void setStopWhen(std::function<bool()> stop) const;

    // SQLite's quick check of the file: "ok", or the first fault it found.
    // The check walks the file inside one step of SQLite's machine, where
    // the time limit's look never comes: a thread of its own watches the time
    // limit and the stop, and interrupts the check when either is reached.
    std::string quickCheck() const;
    // Copies the database as this connection sees it (pages still in its
    // write-ahead log included) into the new file `path`, readable by its
    // owner only. Throws DbError when the file exists or the copy fails (a
    // copy cut short is removed).
    void copyTo(const std::string& path) const;

    // A stored query by name (any letter case). Throws DbError when missing.
    QueryDef queryDef(std::string_view name) const;
    bool hasQueryDef(std::string_view name) const;

    // A statement the program composes itself; `params` are bound to ?1..?n.
    // Prepared statements are kept per connection, so running the same text
    // again costs no new parse. execute() also takes a text of several
    // statements (a schema), binding `params` to each that has parameters.
    Recordset openSnapshot(std::string_view sql, std::initializer_list<Value> params = {}) const;
    Recordset openSnapshot(std::string_view sql, const std::vector<Value>& params) const;
    // Reads the rows of a statement the program composes itself one at a time, holding none:
    // for reading a whole table once without a snapshot's copies. `row` answers false to stop.
    void scan(std::string_view sql, std::initializer_list<Value> params,
              const std::function<bool(const RowView&)>& row) const;
    void scan(std::string_view sql, const std::vector<Value>& params,
              const std::function<bool(const RowView&)>& row) const;
    std::int64_t execute(std::string_view sql, std::initializer_list<Value> params = {}) const;
    std::int64_t execute(std::string_view sql, const std::vector<Value>& params) const;

    // Transactions nest: an inner one is a savepoint, so its rollback undoes
    // only its own changes. Commit or rollback without a transaction throws.
    void beginTrans() const;
    void commitTrans() const;
    void rollback() const;

    // Write-ahead logging with synchronous FULL: a commit costs one flush
    // of the log instead of the rollback journal's several. The mode stays
    // with the file once set. On a network file system (where the log's
    // shared memory cannot be trusted) or where SQLite refuses, the file
    // keeps its rollback journal and nothing is said. Answers whether the
    // file is in WAL mode now. The log and its index get the file's mode.
    bool useWriteAheadLog() const;
    // Writes the pages held in the write-ahead log into the database file
    // and empties the log, so that the file alone holds every commit (a
    // copy of the file is then whole). Nothing without a log; a reader
    // that holds an old snapshot makes it a partial checkpoint, never an error.
    void checkpoint() const;

    // The SQLite handle, for the generator of the demo data only.
    sqlite3* handle() const;

private:
    friend class KeptConnection;
    std::shared_ptr<Connection> conn_;
};

// Commits when asked, rolls back when left otherwise.
class Transaction {
public:
    explicit Transaction(const Database& db) : db_(db) { db_.beginTrans(); }
    ~Transaction() {
        if (!done_) {
            try {
                db_.rollback();
            } catch (...) {
            }
        }
    }
    void commit() {
        db_.commitTrans();
        done_ = true;
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    const Database& db_;
    bool done_ = false;
};

}  // namespace varnel::db
