#include "db/Database.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cstring>
#include <filesystem>
#include <optional>

#include "db/Connection.h"
#include "toolbox/TextFold.h"

namespace varnel::db {

namespace {

const char* const kNotOpen = "Database is not open.";
const char* const kItemNotFound = "Item not found in this collection.";
const char* const kNoTransaction =
    "You tried to commit or rollback a transaction without first beginning a transaction.";

// How long a connection waits for another connection's lock (the project-folder
// database has two connections at times, and another program may hold one)
// before giving up.
constexpr int kBusyTimeoutMs = 2000;

// The file address SQLite opens: "file:" and the absolute path with every
// character outside the unreserved set percent-encoded, so that "?", "#" and
// "%" in folder names stay part of the path.
std::string FileUri(const std::string& path) {
    const std::string absolute = std::filesystem::absolute(path).lexically_normal().string();
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : absolute) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

// File systems of other machines, where SQLite's write-ahead log is not safe
// (its index lives in shared memory that only one machine sees).
bool OnNetworkFileSystem(const std::string& path) {
    struct statfs fs {};
    if (::statfs(path.c_str(), &fs) != 0) return true;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0x6969UL:      // NFS
        case 0x517BUL:      // SMB
        case 0xFF534D42UL:  // CIFS
        case 0xFE534D42UL:  // SMB2
        case 0x564C6BUL:    // NCP
        case 0x5346414FUL:  // AFS
        case 0x6B414653UL:  // kAFS
        case 0x65735546UL:  // FUSE (sshfs and the like)
            return true;
        default:
            return false;
    }
}

bool OnReadOnlyFileSystem(const std::string& path) {
    struct statvfs vfs;
    return ::statvfs(path.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0;
}

// Reads every row of a statement that has been bound.
Recordset Materialise(Statement& st) {
    sqlite3_stmt* s = st.get();
    const int n = sqlite3_column_count(s);
    std::vector<std::string> columns;
    columns.reserve(n);
    for (int i = 0; i < n; ++i) columns.emplace_back(sqlite3_column_name(s, i));
    std::vector<std::vector<Value>> rows;
    while (st.step()) {
        std::vector<Value> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row.push_back(st.column(i));
        rows.push_back(std::move(row));
    }
    return Recordset(std::move(columns), std::move(rows));
}

// Runs a statement to its end; answers the rows it inserted, changed or deleted.
std::int64_t RunToEnd(sqlite3* db, Statement& st) {
    const std::int64_t before = sqlite3_total_changes64(db);
    while (st.step()) {
    }
    return sqlite3_total_changes64(db) != before ? sqlite3_changes64(db) : 0;
}

// Runs a text of several statements in turn; each one that takes values gets
// them from the start of `params`.
std::int64_t RunScript(Connection& c, std::string_view sql, const Value* params, std::size_t count) {
    sqlite3* db = c.handle();
    const std::int64_t before = sqlite3_total_changes64(db);
    const std::string text(sql);
    const char* next = text.c_str();
    while (*next) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v2(db, next, -1, &raw, &next);
        if (rc != SQLITE_OK) throw DbError(sqlite3_errmsg(db), sqlite3_extended_errcode(db));
        if (!raw) break;  // only blanks or comments were left
        Statement st(raw, nullptr, &c);
        st.bind(params, std::min<std::size_t>(count, sqlite3_bind_parameter_count(raw)));
        while (st.step()) {
        }
    }
    return sqlite3_total_changes64(db) - before;
}

std::atomic<std::size_t> longestValue{kLongestValue};

std::shared_ptr<Connection> Wrap(sqlite3* db, const std::string& path, bool readOnly) {
    sqlite3_extended_result_codes(db, 1);
    auto conn = std::make_shared<Connection>(db, path, readOnly);
    RegisterFunctions(db);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return conn;
}

}  // namespace

// ---------------------------------------------------------------- Database

Database::Database() = default;

Database Database::open(const std::string& path, OpenMode mode) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) throw DbError("Could not find file '" + path + "'.");
    if (S_ISDIR(st.st_mode)) throw DbError("'" + path + "' is a folder, not a database file.");
    if (!S_ISREG(st.st_mode)) throw DbError("'" + path + "' is not a database file.");

    const bool readOnly = mode != OpenMode::ReadWrite;
    std::string uri = FileUri(path) + (readOnly ? "?mode=ro" : "?mode=rw");
    // A file on read-only media can change under nobody: read it without
    // locks or journal look-ups.
    if (readOnly && OnReadOnlyFileSystem(path)) uri += "&immutable=1";
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(uri.c_str(), &raw, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        if (raw && sqlite3_system_errno(raw)) why += " (" + std::string(std::strerror(sqlite3_system_errno(raw))) + ")";
        sqlite3_close_v2(raw);
        throw DbError("Could not open '" + path + "': " + why + ".", rc);
    }
    Database db;
    db.conn_ = Wrap(raw, path, readOnly);
    db.conn_->setTimeLimit(kStatementTimeLimit);
    const std::size_t longest = std::min<std::size_t>(LongestValue(), std::numeric_limits<int>::max());
    sqlite3_limit(raw, SQLITE_LIMIT_LENGTH, static_cast<int>(longest));

    // SQLite reads the file only when asked; ask now, so that a file that is
    // no database fails here and not at the first query.
    try {
        db.conn_->exec("SELECT count(*) FROM sqlite_master");
    } catch (const DbError& e) {
        const int code = e.code() & 0xFF;
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
            throw DbError("'" + path + "' is not a database file.", e.code());
        throw DbError("Could not open '" + path + "': " + e.what(), e.code());
    }
    if (readOnly) {
        // Nobody writes the catalogue and prices files while the program runs
        // (an update puts a new file in place of the old one), so a reader
        // keeps its shared lock for good and reads through a memory map:
        // that spares every query the lock calls and the page copies, which
        // is most of a point query's time.
        // A kept connection reads through the same map, but holds its lock only while it reads.
        db.conn_->exec(mode == OpenMode::ReadOnlyKept
                           ? "PRAGMA query_only=1; PRAGMA mmap_size=268435456"
                           : "PRAGMA query_only=1; PRAGMA locking_mode=EXCLUSIVE; PRAGMA mmap_size=268435456");
    } else if (sqlite3_db_readonly(raw, "main") == 1) {
        throw DbError("Could not open '" + path + "' for writing: the file is read-only.", SQLITE_READONLY);
    }
    return db;
}

Database Database::create(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) throw DbError("The file '" + path + "' already exists.");
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2((FileUri(path) + "?mode=rwc").c_str(), &raw, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        sqlite3_close_v2(raw);
        throw DbError("Could not create '" + path + "': " + why + ".", rc);
    }
    Database db;
    db.conn_ = Wrap(raw, path, false);
    return db;
}

Database Database::inMemory() {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        sqlite3_close_v2(raw);
        throw DbError("Could not make a database in memory: " + why + ".", rc);
    }
    Database db;
    db.conn_ = Wrap(raw, ":memory:", false);
    db.conn_->setTimeLimit(kStatementTimeLimit);
    return db;
}

bool Database::isOpen() const { return conn_ && conn_->isOpen(); }

const std::string& Database::path() const {
    static const std::string none;
    return conn_ ? conn_->path() : none;
}

void Database::close() {
    if (conn_) conn_->close();
}

std::uint64_t Database::connectionSerial() const { return conn_ ? conn_->serial() : 0; }

bool DbError::busy() const { return (code_ & 0xFF) == SQLITE_BUSY || (code_ & 0xFF) == SQLITE_LOCKED; }

bool DbError::damaged() const { return (code_ & 0xFF) == SQLITE_CORRUPT || (code_ & 0xFF) == SQLITE_NOTADB; }

bool DbError::stopped() const { return (code_ & 0xFF) == SQLITE_INTERRUPT; }

bool DbError::tooLong() const { return (code_ & 0xFF) == SQLITE_TOOBIG; }

std::size_t SetLongestValue(std::size_t bytes) { return longestValue.exchange(bytes); }

std::size_t LongestValue() { return longestValue.load(); }

std::string SizeText(std::size_t bytes) {
    constexpr std::size_t kKilo = 1024, kMega = kKilo * kKilo;
    if (bytes >= kMega && bytes % kMega == 0) return std::to_string(bytes / kMega) + " MB";
    if (bytes >= kKilo && bytes % kKilo == 0) return std::to_string(bytes / kKilo) + " KB";
    return std::to_string(bytes) + " bytes";
}

sqlite3* Database::handle() const {
    if (!conn_) throw DbError(kNotOpen);
    return conn_->handle();
}

namespace {

Connection& Open(const std::shared_ptr<Connection>& conn) {
    if (!conn || !conn->isOpen()) throw DbError(kNotOpen);
    return *conn;
}

}  // namespace

bool Database::useWriteAheadLog() const {
    Connection& c = Open(conn_);
    if (c.readOnly() || OnNetworkFileSystem(c.path())) return false;
    std::string mode;
    try {
        mode = openSnapshot("PRAGMA journal_mode=WAL").row(0)[0].text();
    } catch (const DbError&) {
        return false;
    }
    if (mode != "wal") return false;
    execute("PRAGMA synchronous=FULL");
    return true;
}

void Database::setTimeLimit(std::chrono::milliseconds limit) const { Open(conn_).setTimeLimit(limit); }

void Database::setStopWhen(std::function<bool()> stop) const { Open(conn_).setStopWhen(std::move(stop)); }

namespace {

// Interrupts the connection's running statement from a thread of its own as soon as it
// should stop, for as long as it lives.
class Watcher {
public:
    explicit Watcher(const Connection& c) : thread_([this, &c] { Watch(c); }) {}
    ~Watcher() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            done_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

private:
    // How often the watcher looks.
    static constexpr std::chrono::milliseconds kBetweenLooks{20};

    // An interrupt that comes before the statement runs does nothing: the watcher keeps
    // interrupting until the statement has ended.
    void Watch(const Connection& c) {
        std::unique_lock<std::mutex> hold(lock_);
        while (!done_) {
            if (c.shouldStop()) c.interrupt();
            changed_.wait_for(hold, kBetweenLooks);
        }
    }

    std::mutex lock_;
    std::condition_variable changed_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace

std::string Database::quickCheck() const {
    Connection& c = Open(conn_);
    Statement st = c.prepare(std::string_view("PRAGMA quick_check(1)"));
    const Watcher watcher(c);
    return st.step() ? st.column(0).text() : std::string("ok");
}

void Database::copyTo(const std::string& path) const {
    Connection& c = Open(conn_);
    // The copy is made new and readable by its owner only: it holds what the file holds.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw DbError(std::strerror(errno), SQLITE_CANTOPEN);
    ::close(fd);
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2((FileUri(path) + "?mode=rw").c_str(), &copy,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    std::string why;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(copy, kBusyTimeoutMs);
        // The backup reads through this connection, so pages still in its write-ahead log come along.
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", c.handle(), "main");
        if (backup) {
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        } else {
            rc = sqlite3_extended_errcode(copy);
        }
        if (rc != SQLITE_OK) why = sqlite3_errstr(rc);
    } else {
        why = copy ? sqlite3_errmsg(copy) : sqlite3_errstr(rc);
    }
    sqlite3_close_v2(copy);
    if (rc != SQLITE_OK) {
        ::unlink(path.c_str());
        throw DbError(why, rc);
    }
}

void Database::checkpoint() const {
    sqlite3_wal_checkpoint_v2(Open(conn_).handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

QueryDef Database::queryDef(std::string_view name) const {
    QueryDef q;
    q.query_ = Open(conn_).storedQuery(name);
    if (!q.query_) throw DbError(kItemNotFound);
    q.conn_ = conn_;
    q.values_.resize(q.query_->params.size());
    return q;
}

bool Database::hasQueryDef(std::string_view name) const { return Open(conn_).storedQuery(name) != nullptr; }

Recordset Database::openSnapshot(std::string_view sql, std::initializer_list<Value> params) const {
    Statement st = Open(conn_).prepare(sql);
    st.bind(params.begin(), params.size());
    return Materialise(st);
}

Recordset Database::openSnapshot(std::string_view sql, const std::vector<Value>& params) const {
    Statement st = Open(conn_).prepare(sql);
    st.bind(params.data(), params.size());
    return Materialise(st);
}

std::int64_t RowView::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string_view RowView::text(int column) const {
    const unsigned char* p = sqlite3_column_text(stmt_, column);
    return p ? std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
             : std::string_view();
}

bool RowView::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
bool RowView::isInteger(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_INTEGER; }
bool RowView::isText(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_TEXT; }

void Database::scan(std::string_view sql, std::initializer_list<Value> params,
                    const std::function<bool(const RowView&)>& row) const {
    scan(sql, std::vector<Value>(params), row);
}

void Database::scan(std::string_view sql, const std::vector<Value>& params,
                    const std::function<bool(const RowView&)>& row) const {
    Statement st = Open(conn_).prepare(sql);
    st.bind(params.data(), params.size());
    const RowView view(st.get());
    while (st.step())
        if (!row(view)) break;
}

namespace {

std::int64_t Execute(Connection& c, std::string_view sql, const Value* params, std::size_t count) {
    sqlite3* db = c.handle();
    try {
        Statement st = c.prepare(sql);
        st.bind(params, count);
        return RunToEnd(db, st);
    } catch (const DbError& e) {
        if (e.code() != Connection::kSeveralStatements) throw;
    }
    return RunScript(c, sql, params, count);
}

}  // namespace

std::int64_t Database::execute(std::string_view sql, std::initializer_list<Value> params) const {
    return Execute(Open(conn_), sql, params.begin(), params.size());
}

std::int64_t Database::execute(std::string_view sql, const std::vector<Value>& params) const {
    return Execute(Open(conn_), sql, params.data(), params.size());
}

// Transactions nest: the outermost is a BEGIN, inner ones are savepoints, so
// that an inner rollback undoes only its own changes.
void Database::beginTrans() const {
    Connection& c = Open(conn_);
    if (c.transactions.empty() && sqlite3_get_autocommit(c.handle())) {
        c.exec("BEGIN");
        c.transactions.emplace_back();
    } else {
        const std::string name = "varnel_trans_" + std::to_string(c.transactions.size());
        c.exec(("SAVEPOINT " + name).c_str());
        c.transactions.push_back(name);
    }
}

void Database::commitTrans() const {
    Connection& c = Open(conn_);
    if (c.transactions.empty()) throw DbError(kNoTransaction);
    if (sqlite3_get_autocommit(c.handle())) {
        // An error has already rolled the whole transaction back.
        c.transactions.clear();
        throw DbError("The transaction was rolled back after an error; nothing was saved.");
    }
    const std::string& name = c.transactions.back();
    c.exec(name.empty() ? "COMMIT" : ("RELEASE " + name).c_str());
    c.transactions.pop_back();
}

void Database::rollback() const {
    Connection& c = Open(conn_);
    if (c.transactions.empty()) throw DbError(kNoTransaction);
    if (sqlite3_get_autocommit(c.handle())) {
        c.transactions.clear();
        return;
    }
    const std::string name = c.transactions.back();
    c.transactions.pop_back();
    if (name.empty()) {
        c.exec("ROLLBACK");
    } else {
        c.exec(("ROLLBACK TO " + name + "; RELEASE " + name).c_str());
    }
}

// ---------------------------------------------------------------- QueryDef

const std::string& QueryDef::name() const {
    static const std::string none;
    return query_ ? query_->name : none;
}

const std::vector<std::string>& QueryDef::parameterNames() const {
    static const std::vector<std::string> none;
    return query_ ? query_->params : none;
}

void QueryDef::setParam(std::string_view name, Value value) {
    const std::vector<std::string>& names = parameterNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (EqualsFolded(names[i], name)) {
            values_[i] = std::move(value);
            return;
        }
    }
    throw DbError(kItemNotFound);
}

void QueryDef::setParam(int index, Value value) {
    if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) throw DbError(kItemNotFound);
    values_[index] = std::move(value);
}

namespace {

Statement PrepareStored(const std::shared_ptr<Connection>& conn, const std::shared_ptr<StoredQuery>& query,
                        const std::vector<Value>& values) {
    Connection& c = Open(conn);
    if (!query) throw DbError(kItemNotFound);
    Statement st = c.prepare(*query);
    const int slots = sqlite3_bind_parameter_count(st.get());
    if (static_cast<std::size_t>(slots) > values.size()) {
        throw DbError("The stored query " + query->name + " uses more parameters than it lists.");
    }
    st.bind(values.data(), static_cast<std::size_t>(slots));
    return st;
}

}  // namespace

Recordset QueryDef::openSnapshot() const {
    Statement st = PrepareStored(conn_, query_, values_);
    return Materialise(st);
}

std::int64_t QueryDef::execute() const {
    Statement st = PrepareStored(conn_, query_, values_);
    return RunToEnd(Open(conn_).handle(), st);
}

}  // namespace varnel::db
