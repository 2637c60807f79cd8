/*
 * Prepares, caches, binds and steps the SQLite statements of one connection, and registers the
 * jetlike function. Connection::prepare lends a cached statement as a Statement whose destructor
 * resets it and hands it back by clearing its inUse mark. A statement already lent out is prepared
 * again for that one use and finalized afterwards. Stored queries are read from the StoredQueries
 * table once per connection and keep a statement of their own. A time limit or stop function
 * installs a progress handler that reads the deadline the running Statement sets on its
 * connection.
 */
#include "db/Connection.h"

#include <atomic>
#include <cctype>
#include <memory>
#include <optional>

#include "db/JetLike.h"
#include "toolbox/Text.h"

namespace varnel::db {

// ---------------------------------------------------------------- Statement

Statement::~Statement() {
    // A moved-from Statement has a null handle and owns nothing.
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    // A cached statement stays prepared and only becomes free again; a statement prepared for one
    // use is finalized here.
    if (inUse_) {
        *inUse_ = false;
    } else {
        sqlite3_finalize(stmt_);
    }
}

// Slots are filled in order from ?1, so values[0] goes to slot 1; a count above the statement's
// parameter count throws before anything is bound.
void Statement::bind(const Value* values, std::size_t count) {
    const int slots = sqlite3_bind_parameter_count(stmt_);
    if (count > static_cast<std::size_t>(slots)) {
        throw DbError("The statement takes " + std::to_string(slots) + " values; " + std::to_string(count) +
                      " were given.");
    }
    for (std::size_t i = 0; i < count; ++i) {
        const int slot = static_cast<int>(i) + 1;
        const auto& raw = values[i].raw();
        int rc = SQLITE_OK;
        if (const auto* n = std::get_if<std::int64_t>(&raw)) {
            rc = sqlite3_bind_int64(stmt_, slot, *n);
        } else if (const auto* d = std::get_if<double>(&raw)) {
            rc = sqlite3_bind_double(stmt_, slot, *d);
        } else if (const auto* t = std::get_if<std::string>(&raw)) {
            // The values outlive the statement's use: the guard clears the
            // bindings before they go.
            rc = sqlite3_bind_text64(stmt_, slot, t->data(), t->size(), SQLITE_STATIC, SQLITE_UTF8);
        } else {
            // Any other kind of value binds as Null.
            rc = sqlite3_bind_null(stmt_, slot);
        }
        if (rc != SQLITE_OK) {
            sqlite3* db = sqlite3_db_handle(stmt_);
            throw DbError(sqlite3_errmsg(db), sqlite3_extended_errcode(db));
        }
    }
}

namespace {

// How much of a composed statement's text names it in a message.
constexpr std::size_t kShownStatementText = 80;

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::atomic<StatementClock> statementClock{&std::chrono::steady_clock::now};

}  // namespace

StatementClock SetStatementClock(StatementClock clock) { return statementClock.exchange(clock); }

std::chrono::steady_clock::time_point StatementNow() { return statementClock.load()(); }

// The deadline is set only at the first step and then kept, so the time limit covers the whole run
// of the statement, not each step.
bool Statement::step() {
    if (conn_) {
        const auto limit = conn_->timeLimit();
        if (!deadline_ && limit.count() > 0) deadline_ = StatementNow() + limit;
        // The connection looks at the deadline of the statement it is stepping.
        conn_->setDeadline(deadline_);
    }
    const int rc = sqlite3_step(stmt_);
    // Cleared after every step, so the progress handler never judges a later exec or statement by
    // this deadline.
    if (conn_) conn_->setDeadline(std::nullopt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    failStep(rc);
}

void Statement::failStep(int rc) const {
    sqlite3* db = sqlite3_db_handle(stmt_);
    const auto named = [&] {
        const char* text = sqlite3_sql(stmt_);
        const std::string name = name_ ? *name_ : CutText(Trim(text ? text : ""), kShownStatementText);
        const char* file = sqlite3_db_filename(db, "main");
        return "The query " + name + " of " + FileNameOf(conn_ ? conn_->path() : file ? file : "");
    };
    // The low byte drops the extended code. An interrupt counts as a timeout only when this
    // statement's own deadline has passed; an interrupt from the stop function falls through to
    // SQLite's plain message.
    if ((rc & 0xFF) == SQLITE_INTERRUPT && deadline_ && StatementNow() >= *deadline_)
        throw DbError(named() + " did not finish and was stopped.", SQLITE_INTERRUPT);
    // Stopped before the value was read: the bound is the connection's own.
    if ((rc & 0xFF) == SQLITE_TOOBIG) {
        const int longest = sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1);
        throw DbError(named() + " met a value longer than " + SizeText(static_cast<std::size_t>(longest)) +
                          ", too long to be shown.",
                      SQLITE_TOOBIG);
    }
    throw DbError(sqlite3_errmsg(db), sqlite3_extended_errcode(db));
}

Value Statement::column(int index) const {
    switch (sqlite3_column_type(stmt_, index)) {
        case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_column_int64(stmt_, index)));
        case SQLITE_FLOAT: return Value(sqlite3_column_double(stmt_, index));
        case SQLITE_NULL: return Value();
        // SQLite gives a null pointer for a zero-length value, so the length is forced to 0 and
        // the result is an empty string.
        case SQLITE_BLOB: {
            const void* p = sqlite3_column_blob(stmt_, index);
            const int n = sqlite3_column_bytes(stmt_, index);
            return Value(std::string(static_cast<const char*>(p), p ? n : 0));
        }
        default: {
            const unsigned char* p = sqlite3_column_text(stmt_, index);
            const int n = sqlite3_column_bytes(stmt_, index);
            return Value(std::string(reinterpret_cast<const char*>(p), p ? n : 0));
        }
    }
}

// ---------------------------------------------------------------- Connection

namespace {

// Counting starts at 1, so no connection gets the serial 0 that Database::connectionSerial answers
// when there is no connection.
std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Splits the parameter list of a stored query ("Product Number|Item Type").
std::vector<std::string> SplitParams(std::string_view text) {
    // Example: "Product Number| Item Type|" gives "Product Number", "Item Type" and a final empty
    // name. A blank text gives no names at all.
    std::vector<std::string> out;
    if (text.find_first_not_of(" \t") == std::string_view::npos) return out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(text.find('|', start), text.size());
        std::string_view part = text.substr(start, end - start);
        const std::size_t a = part.find_first_not_of(" \t");
        const std::size_t b = part.find_last_not_of(" \t");
        out.emplace_back(a == std::string_view::npos ? std::string_view() : part.substr(a, b - a + 1));
        if (end >= text.size()) break;
        start = end + 1;
    }
    return out;
}

}  // namespace

Connection::Connection(sqlite3* db, std::string path, bool readOnly)
    : serial_(NextSerial()), db_(db), path_(std::move(path)), readOnly_(readOnly) {}

void Connection::setTimeLimit(std::chrono::milliseconds limit) {
    timeLimit_ = limit;
    watchProgress();
}

void Connection::setStopWhen(std::function<bool()> stop) {
    stop_ = std::move(stop);
    watchProgress();
}

// The handler passes this connection to shouldStop; a nonzero answer makes SQLite stop the running
// statement with SQLITE_INTERRUPT.
void Connection::watchProgress() {
    if (!db_) return;
    if (timeLimit_.count() > 0 || stop_) {
        sqlite3_progress_handler(
            db_, kStepsBetweenLooks, [](void* self) { return static_cast<Connection*>(self)->shouldStop() ? 1 : 0; },
            this);
    } else {
        sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    }
}

void Connection::interrupt() const {
    if (db_) sqlite3_interrupt(db_);
}

std::size_t Connection::NoCaseHash::operator()(std::string_view s) const {
    // FNV-1a over the folded bytes.
    std::size_t h = 14695981039346656037ull;
    // Each byte is folded the same way NoCaseEqual folds it, so names that compare equal always
    // hash equal.
    for (char c : s) {
        h ^= static_cast<unsigned char>(AsciiLower(c));
        h *= 1099511628211ull;
    }
    return h;
}

bool Connection::NoCaseEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

Connection::~Connection() { close(); }

sqlite3* Connection::handle() const {
    if (!db_) throw DbError("Database is not open.");
    return db_;
}

void Connection::finalizeAll() {
    for (auto& [sql, c] : cache_) sqlite3_finalize(c.stmt);
    cache_.clear();
    lru_.clear();
    // The handle is nulled because QueryDef objects may still share this StoredQuery after the
    // connection closes.
    for (auto& [name, query] : storedQueries_) {
        sqlite3_finalize(query->stmt);
        query->stmt = nullptr;
    }
    storedQueries_.clear();
}

void Connection::close() {
    if (!db_) return;
    finalizeAll();
    // An open transaction is rolled back by the close.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    // Closing rolled back any open transaction, so the recorded nesting no longer applies.
    transactions.clear();
}

void Connection::fail(int rc) const {
    if (!db_) throw DbError("Database is not open.");
    throw DbError(sqlite3_errmsg(db_), sqlite3_extended_errcode(db_));
}

void Connection::exec(const char* sql) {
    char* message = nullptr;
    sqlite3* db = handle();
    // The deadline covers the whole text that exec runs, not one statement of it.
    if (timeLimit_.count() > 0) setDeadline(StatementNow() + timeLimit_);
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    setDeadline(std::nullopt);
    if (rc != SQLITE_OK) {
        const std::string text = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw DbError(text, rc);
    }
}

bool Connection::HoldsSeveralStatements(sqlite3* db, const char* tail) {
    while (*tail && std::isspace(static_cast<unsigned char>(*tail))) ++tail;
    if (!*tail) return false;
    // What is left may be only comments, which prepare to no statement.
    sqlite3_stmt* next = nullptr;
    const int rc = sqlite3_prepare_v2(db, tail, -1, &next, nullptr);
    sqlite3_finalize(next);
    // A rest that fails to prepare is not blank either, so it is also treated as holding another
    // statement.
    return rc != SQLITE_OK || next != nullptr;
}

sqlite3_stmt* Connection::prepareOne(std::string_view sql) {
    sqlite3* db = handle();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // Marked persistent because the statement may stay in the cache for the connection's life.
    const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                                      &tail);
    if (rc != SQLITE_OK) fail(rc);
    if (!stmt) throw DbError("The statement is empty.");
    // The rest is copied so that the next prepare gets a NUL-terminated text; the view passed in
    // need not end in NUL.
    const std::string rest(tail, sql.data() + sql.size() - tail);
    if (HoldsSeveralStatements(db, rest.c_str())) {
        sqlite3_finalize(stmt);
        throw DbError("The statement text holds more than one statement.", kSeveralStatements);
    }
    return stmt;
}

Statement Connection::prepare(std::string_view sql) {
    handle();
    auto found = cache_.find(sql);
    // On a free cached hit, the entry moves to the front of the LRU list and is marked in use
    // before it is lent out.
    if (found != cache_.end() && !found->second.inUse) {
        lru_.splice(lru_.begin(), lru_, found->second.lru);
        found->second.inUse = true;
        return Statement(found->second.stmt, &found->second.inUse, this);
    }

    sqlite3_stmt* stmt = prepareOne(sql);
    // The same statement already running (a nested use) gets a copy of its own.
    if (found != cache_.end()) return Statement(stmt, nullptr, this);

    // The search goes from the back of the LRU list. If every cached statement is in use, nothing
    // is dropped and the cache grows past kCacheSize.
    if (cache_.size() >= kCacheSize) {
        // Drop the least recently used statement that nobody is running.
        for (auto it = lru_.end(); it != lru_.begin();) {
            --it;
            auto victim = cache_.find(*it);
            if (!victim->second.inUse) {
                sqlite3_finalize(victim->second.stmt);
                cache_.erase(victim);
                lru_.erase(it);
                break;
            }
        }
    }
    // The LRU list keeps its own copy of the text, which eviction uses to find the map entry; the
    // entry's iterator stays valid when splice moves it.
    lru_.emplace_front(sql);
    auto [entry, inserted] = cache_.emplace(std::string(sql), Cached{stmt, true, lru_.begin()});
    return Statement(entry->second.stmt, &entry->second.inUse, this);
}

std::shared_ptr<StoredQuery> Connection::storedQuery(std::string_view name) {
    handle();
    // A name with no row is not remembered, so every later lookup of it asks the table again.
    if (auto kept = storedQueries_.find(name); kept != storedQueries_.end()) return kept->second;
    std::optional<Statement> st;
    try {
        st.emplace(prepare(std::string_view("SELECT Name, Params, Sql FROM StoredQueries WHERE Name = ?1")));
    } catch (const DbError&) {
        // A file without the StoredQueries table has no stored queries.
        return nullptr;
    }
    const Value key{name};
    st->bind(&key, 1);
    // Returning here frees the borrowed statement, and its destructor puts it back in the cache.
    if (!st->step()) return nullptr;
    auto query = std::make_shared<StoredQuery>();
    query->name = st->column(0).text();
    query->params = SplitParams(st->column(1).text());
    query->sql = st->column(2).text();
    storedQueries_.emplace(std::string(name), query);
    return query;
}

Statement Connection::prepare(StoredQuery& query) {
    handle();
    // A nested run of the same stored query gets a fresh statement. It still carries the query's
    // name, so any failure message names the query.
    if (query.inUse) return Statement(prepareOne(query.sql), nullptr, this, &query.name);
    if (!query.stmt) query.stmt = prepareOne(query.sql);
    query.inUse = true;
    return Statement(query.stmt, &query.inUse, this, &query.name);
}

// ---------------------------------------------------------------- functions

namespace {

std::string_view TextOf(sqlite3_value* v) {
    const unsigned char* p = sqlite3_value_text(v);
    return {reinterpret_cast<const char*>(p), static_cast<std::size_t>(p ? sqlite3_value_bytes(v) : 0)};
}

// jetlike(value, pattern): 1 when the value matches the pattern, 0 when not,
// Null when either is Null. The read pattern is kept with the statement while
// the pattern argument stays the same.
void JetLikeFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string_view value = TextOf(argv[0]);
    // Auxdata slot 1 belongs to the pattern argument, and SQLite drops it when that argument
    // changes, so a kept pattern always matches the current one.
    if (auto* kept = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 1))) {
        sqlite3_result_int(ctx, kept->matches(value) ? 1 : 0);
        return;
    }
    auto pattern = std::make_unique<LikePattern>(TextOf(argv[1]));
    sqlite3_result_int(ctx, pattern->matches(value) ? 1 : 0);
    // The match is computed before set_auxdata, because SQLite may call the deleter at once and
    // free the pattern if it cannot keep it.
    sqlite3_set_auxdata(ctx, 1, pattern.release(), [](void* p) { delete static_cast<LikePattern*>(p); });
}

}  // namespace

void RegisterFunctions(sqlite3* db) {
    const int rc = sqlite3_create_function_v2(db, "jetlike", 2,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                              JetLikeFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw DbError(sqlite3_errmsg(db), rc);
}

}  // namespace varnel::db
