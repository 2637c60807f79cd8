/*
 * Keeps a table's selected rows in memory as a set that can be moved through and edited, and
 * writes each change straight to the table. Database::openDynaset builds a SELECT with the rowid
 * first, and State::load fills rows and the parallel rowids. A position (pos) names the current
 * row, and onDeleted marks the gap a deletion leaves. addNew or edit fills a buffer that setField
 * changes and update writes through a savepoint, reading the row back. Any move, deleteRow or
 * cancelUpdate drops that buffer. All of this state sits in one State behind the shared pointer
 * s_.
 */
#include <sqlite3.h>

#include "db/Connection.h"
#include "db/Database.h"
#include "toolbox/TextFold.h"

namespace varnel::db {

namespace {

const char* const kNoCurrentRecord = "No current record.";
const char* const kItemNotFound = "Item not found in this collection.";
const char* const kNoEdit = "Update or CancelUpdate without AddNew or Edit.";

// A name as an SQL identifier: in double quotes, inner quotes doubled.
std::string Quote(std::string_view name) {
    // Example: my"t becomes "my""t" inside the outer quotes, so a name can hold any character.
    std::string out = "\"";
    for (const char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

}  // namespace

struct Dynaset::State {
    enum class Mode { None, Add, Edit };

    std::shared_ptr<Connection> conn;
    std::string table;        // quoted
    std::string selectSql;    // rowid first, then the table's columns
    std::vector<Value> params;
    std::vector<std::string> columns;
    std::vector<std::vector<Value>> rows;
    // Parallel to rows: rowids[i] is the table rowid of rows[i], and update and deleteRow find the
    // table row through it.
    std::vector<std::int64_t> rowids;
    // Ranges from -1 (before the first row) to count() (past the last), and is 0 on an empty set.
    long pos = 0;
    bool onDeleted = false;  // the current row has just been deleted
    Mode mode = Mode::None;
    // Sized to columns while mode is Add or Edit; changed marks the fields setField has set, and
    // only those are written by update.
    std::vector<Value> buffer;
    std::vector<bool> changed;

    Connection& open() const {
        if (!conn || !conn->isOpen()) throw DbError("Database is not open.");
        return *conn;
    }
    long count() const { return static_cast<long>(rows.size()); }
    bool onRow() const { return !onDeleted && pos >= 0 && pos < count(); }
    // Looks a column up without regard to letter case, and the first match wins; an unknown name
    // throws kItemNotFound.
    int index(std::string_view name) const {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (EqualsFolded(columns[i], name)) return static_cast<int>(i);
        }
        throw DbError(kItemNotFound);
    }

    // Reruns the query with the bound params, replaces columns, rows and rowids, and puts the
    // cursor on the first row with no pending change.
    void load() {
        Statement st = open().prepare(selectSql);
        st.bind(params.data(), params.size());
        const int n = sqlite3_column_count(st.get());
        columns.clear();
        // Column 0 is the rowid, so names and values start at 1.
        for (int i = 1; i < n; ++i) columns.emplace_back(sqlite3_column_name(st.get(), i));
        rows.clear();
        rowids.clear();
        while (st.step()) {
            rowids.push_back(sqlite3_column_int64(st.get(), 0));
            std::vector<Value> row;
            row.reserve(n - 1);
            for (int i = 1; i < n; ++i) row.push_back(st.column(i));
            rows.push_back(std::move(row));
        }
        pos = 0;
        onDeleted = false;
        mode = Mode::None;
    }

    // The row of the table with this rowid, as it now stands.
    std::vector<Value> reread(std::int64_t rowid) {
        // Gives an empty vector when no row has this rowid.
        Statement st = open().prepare("SELECT * FROM " + table + " WHERE rowid = ?1");
        const Value key{static_cast<long long>(rowid)};
        st.bind(&key, 1);
        std::vector<Value> row;
        if (st.step()) {
            for (std::size_t i = 0; i < columns.size(); ++i) row.push_back(st.column(static_cast<int>(i)));
        }
        return row;
    }

    // Runs one change inside a savepoint of its own, so that it joins an open
    // transaction of the database or else commits at once; a failure undoes
    // whatever part of it was done.
    template <class Work>
    void write(Work&& work) {
        Connection& c = open();
        // The serial on the connection makes each savepoint name unique, so a write begun while
        // another is open nests instead of clashing.
        const std::string name = "varnel_write_" + std::to_string(++c.savepointSerial);
        c.exec(("SAVEPOINT " + name).c_str());
        try {
            work(c);
            c.exec(("RELEASE " + name).c_str());
        } catch (...) {
            // When SQLite has already ended the whole transaction (autocommit is on again), no
            // savepoint is left to roll back to.
            if (!sqlite3_get_autocommit(c.handle())) {
                try {
                    // A failure here is swallowed so that the work's own exception is the one
                    // rethrown.
                    c.exec(("ROLLBACK TO " + name + "; RELEASE " + name).c_str());
                } catch (...) {
                }
            }
            throw;
        }
    }

    void leaveEdit() {
        mode = Mode::None;
        buffer.clear();
        changed.clear();
    }
};

Dynaset::Dynaset() : s_(std::make_shared<State>()) {}

Dynaset Database::openDynaset(std::string_view table, std::string_view where, std::initializer_list<Value> params,
                              std::string_view orderBy) const {
    if (!conn_ || !conn_->isOpen()) throw DbError("Database is not open.");
    Dynaset d;
    d.s_ = std::make_shared<Dynaset::State>();
    auto& s = *d.s_;
    s.conn = conn_;
    s.table = Quote(table);
    s.selectSql = "SELECT rowid, * FROM " + s.table;
    // The where and orderBy texts go into the SQL as written; the values for their parameters come
    // from params.
    if (!where.empty()) s.selectSql += " WHERE " + std::string(where);
    if (!orderBy.empty()) s.selectSql += " ORDER BY " + std::string(orderBy);
    s.params.assign(params.begin(), params.end());
    s.load();
    return d;
}

long Dynaset::recordCount() const { return s_->count(); }
// Past the last row, but never while onDeleted, even when the deleted row was the last.
bool Dynaset::eof() const { return !s_->onDeleted && s_->pos >= s_->count(); }
// Before the first row, or an empty set, where eof is true as well.
bool Dynaset::bof() const { return !s_->onDeleted && (s_->pos < 0 || s_->rows.empty()); }

// A move drops a pending AddNew or Edit, as leaving the row does.
void Dynaset::moveFirst() {
    s_->leaveEdit();
    s_->onDeleted = false;
    s_->pos = 0;
}

void Dynaset::moveLast() {
    s_->leaveEdit();
    s_->onDeleted = false;
    s_->pos = s_->rows.empty() ? 0 : s_->count() - 1;
}

void Dynaset::moveNext() {
    s_->leaveEdit();
    if (s_->onDeleted) {  // the following row has moved up into the deleted one's place
        s_->onDeleted = false;
        return;
    }
    // From the last row (pos count-1) this reaches count(), where eof becomes true.
    if (eof()) throw DbError(kNoCurrentRecord);
    ++s_->pos;
}

void Dynaset::movePrevious() {
    s_->leaveEdit();
    if (s_->onDeleted) {
        s_->onDeleted = false;
        // After a deletion the row before the gap sits at pos - 1; from 0 this gives -1, which is
        // bof.
        --s_->pos;
        return;
    }
    if (bof()) throw DbError(kNoCurrentRecord);
    --s_->pos;
}

const std::vector<std::string>& Dynaset::columns() const { return s_->columns; }

// Gives any loaded row by index, independent of the cursor and of a pending edit.
const std::vector<Value>& Dynaset::row(long index) const {
    if (index < 0 || index >= s_->count()) throw DbError(kNoCurrentRecord);
    return s_->rows[index];
}

long Dynaset::position() const { return s_->pos; }

void Dynaset::setPosition(long pos) {
    s_->leaveEdit();
    s_->onDeleted = false;
    // Clamped to -1..count(): with 5 rows, 9 gives 5 (eof) and -4 gives -1 (bof); an empty set
    // always gets 0.
    s_->pos = pos < -1 ? -1 : pos > s_->count() ? s_->count() : pos;
    if (s_->rows.empty()) s_->pos = 0;
}

// While a row is being added or edited, its fields read as set so far.
const Value& Dynaset::operator[](int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= s_->columns.size()) throw DbError(kItemNotFound);
    // The buffer has one slot per column, so the bounds check above covers it too.
    if (s_->mode != State::Mode::None) return s_->buffer[index];
    if (!s_->onRow()) throw DbError(kNoCurrentRecord);
    return s_->rows[s_->pos][index];
}

const Value& Dynaset::operator[](std::string_view name) const { return (*this)[s_->index(name)]; }

// Starts a blank row of default Values and leaves the position alone; a pending Add or Edit is
// replaced.
void Dynaset::addNew() {
    s_->open();
    s_->mode = State::Mode::Add;
    s_->buffer.assign(s_->columns.size(), Value());
    s_->changed.assign(s_->columns.size(), false);
}

void Dynaset::edit() {
    s_->open();
    // Cleared first, so a failing check leaves no pending change behind.
    s_->leaveEdit();
    if (!s_->onRow()) throw DbError(kNoCurrentRecord);
    s_->mode = State::Mode::Edit;
    s_->buffer = s_->rows[s_->pos];
    s_->changed.assign(s_->columns.size(), false);
}

void Dynaset::setField(std::string_view name, Value value) {
    if (s_->mode == State::Mode::None) throw DbError(kNoEdit);
    const int i = s_->index(name);
    s_->buffer[i] = std::move(value);
    s_->changed[i] = true;
}

void Dynaset::cancelUpdate() { s_->leaveEdit(); }

// Writes the pending row. A new row is appended to the set (the position
// stays where it was); an edited row is read back as the table now holds it.
// On failure nothing is written and the pending values stay for another try
// or cancelUpdate().
void Dynaset::update() {
    State& s = *s_;
    if (s.mode == State::Mode::None) throw DbError(kNoEdit);
    // Only fields set by setField are written: an added row takes the table's defaults for the
    // rest, and an edited row keeps its other values.
    std::vector<std::string> names;
    std::vector<Value> values;
    for (std::size_t i = 0; i < s.columns.size(); ++i) {
        if (s.changed[i]) {
            names.push_back(Quote(s.columns[i]));
            values.push_back(s.buffer[i]);
        }
    }

    if (s.mode == State::Mode::Add) {
        std::int64_t rowid = 0;
        std::vector<Value> fresh;
        s.write([&](Connection& c) {
            std::string sql = "INSERT INTO " + s.table;
            if (names.empty()) {
                sql += " DEFAULT VALUES";
            } else {
                std::string cols, marks;
                for (std::size_t i = 0; i < names.size(); ++i) {
                    cols += (i ? ", " : "") + names[i];
                    // Two set fields a and b give (a, b) VALUES (?1, ?2), in the same order as
                    // values.
                    marks += (i ? ", ?" : "?") + std::to_string(i + 1);
                }
                sql += " (" + cols + ") VALUES (" + marks + ")";
            }
            Statement st = c.prepare(sql);
            st.bind(values.data(), values.size());
            while (st.step()) {
            }
            // The rowid of this insert on this connection, read inside the same savepoint.
            rowid = sqlite3_last_insert_rowid(c.handle());
            // Read back so that the kept row holds any defaults the table filled in.
            fresh = s.reread(rowid);
        });
        // The new row goes at the end whatever the where or order; if it could not be read back,
        // the buffered values are kept instead.
        s.rows.push_back(fresh.empty() ? s.buffer : std::move(fresh));
        s.rowids.push_back(rowid);
        s.leaveEdit();
        return;
    }

    // An edit with no field set writes nothing and simply ends.
    if (names.empty()) {
        s.leaveEdit();
        return;
    }
    // edit() required a current row and every move ends the edit, so pos is on a row here.
    const std::int64_t rowid = s.rowids[s.pos];
    std::vector<Value> fresh;
    s.write([&](Connection& c) {
        std::string sql = "UPDATE " + s.table + " SET ";
        for (std::size_t i = 0; i < names.size(); ++i) sql += (i ? ", " : "") + names[i] + " = ?" + std::to_string(i + 1);
        // With fields a and b this gives SET a = ?1, b = ?2 WHERE rowid = ?3, and the rowid is
        // pushed last to match.
        sql += " WHERE rowid = ?" + std::to_string(names.size() + 1);
        values.push_back(Value(static_cast<long long>(rowid)));
        Statement st = c.prepare(sql);
        st.bind(values.data(), values.size());
        while (st.step()) {
        }
        // Throwing here rolls the savepoint back and skips leaveEdit, so the buffer stays for
        // another try.
        if (sqlite3_changes64(c.handle()) == 0) throw DbError("The record has been deleted.");
        fresh = s.reread(rowid);
    });
    s.rows[s.pos] = std::move(fresh);
    s.leaveEdit();
}

void Dynaset::deleteRow() {
    State& s = *s_;
    s.leaveEdit();
    if (!s.onRow()) throw DbError(kNoCurrentRecord);
    const Value key{static_cast<long long>(s.rowids[s.pos])};
    s.write([&](Connection& c) {
        Statement st = c.prepare("DELETE FROM " + s.table + " WHERE rowid = ?1");
        st.bind(&key, 1);
        while (st.step()) {
        }
    });
    // The row leaves the set only after the DELETE has succeeded.
    s.rows.erase(s.rows.begin() + s.pos);
    s.rowids.erase(s.rowids.begin() + s.pos);
    // pos now names the row that followed, or count() if the last row was deleted; onRow is false
    // until a move, and moveNext lands on that following row.
    s.onDeleted = true;
}

Recordset Dynaset::snapshot() const { return Recordset(s_->columns, s_->rows); }

// Drops any pending change and returns to the first row.
void Dynaset::requery() { s_->load(); }

}  // namespace varnel::db
