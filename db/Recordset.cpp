/*
 * Keeps a table of named fields and rows of Values, with a cursor over it, and turns Values into
 * text and numbers. The rows sit in a Data behind a shared pointer: either owned, or produced by a
 * reading that Rows() runs once, at first use. Every count, move and lookup that needs rows goes
 * through Rows(), so any of them may run the reading and throw its failure. filter builds a new
 * owning set, asking a FilterWithoutRows first when one is held; TakeRows moves rows out only when
 * nothing else shares them.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <mutex>

#include "db/Database.h"
#include "toolbox/TextFold.h"

namespace varnel::db {

namespace {

const char* const kNoCurrentRecord = "No current record.";
const char* const kItemNotFound = "Item not found in this collection.";

// The number at the start of a text, read like a decimal number: blanks and
// tabs before it skipped, then an optional sign, digits, a decimal point and
// more digits, and an exponent. Answers 0 when no digit stands there.
double LeadingNumber(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    // start stays on the sign so that from_chars reads a minus. digits counts the digits on both
    // sides of the point, so "-.5" reads -0.5 while ".", "-" or "abc" read 0.
    const std::size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return 0;
    // The exponent counts only when a digit follows it: in "3e" or "3e+x", i stays on the e and
    // the text reads 3.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
            i = j;
        }
    }
    std::size_t from = start;
    if (s[from] == '+') ++from;  // from_chars takes no plus sign
    double out = 0;
    std::from_chars(s.data() + from, s.data() + i, out);
    return out;
}

std::int64_t ToWhole(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);  // toward zero
}

}  // namespace

// ---------------------------------------------------------------- Value

std::string Value::text() const {
    if (const auto* n = std::get_if<std::int64_t>(&v_)) return std::to_string(*n);
    if (const auto* d = std::get_if<double>(&v_)) {
        // Fifteen significant digits, without trailing zeros: 12.5 reads
        // "12.5", 3.0 reads "3", 0.1 + 0.2 reads "0.3".
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.15g", *d);
        return buf;
    }
    if (const auto* t = std::get_if<std::string>(&v_)) return *t;
    return {};
}

std::int64_t Value::toInt() const {
    if (const auto* n = std::get_if<std::int64_t>(&v_)) return *n;
    if (const auto* d = std::get_if<double>(&v_)) return ToWhole(*d);
    if (const auto* t = std::get_if<std::string>(&v_)) {
        // Whole numbers are read exactly, whatever their size.
        std::string_view s = *t;
        std::size_t i = 0;
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t j = i;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t k = j;
        while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k;
        // A whole number is digits after the optional sign, not followed by a point or an
        // exponent: "42kg" qualifies and reads 42, while "4.5" and "1e3" go to LeadingNumber.
        const bool plainWhole = k > j && (k == s.size() || (s[k] != '.' && s[k] != 'e' && s[k] != 'E'));
        if (plainWhole) {
            std::int64_t out = 0;
            // Only the digits are parsed, and the sign is applied after: " -17" gives i 1, j 2, k
            // 4, out 17 and the result -17. Digits past the int64 range fail here and fall to
            // LeadingNumber, which clamps, so "-9223372036854775808" ends at the minimum through
            // the double.
            const auto [p, ec] = std::from_chars(s.data() + j, s.data() + k, out);
            if (ec == std::errc()) return s[i] == '-' ? -out : out;
        }
        return ToWhole(LeadingNumber(s));
    }
    return 0;
}

double Value::toDouble() const {
    if (const auto* n = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*n);
    if (const auto* d = std::get_if<double>(&v_)) return *d;
    // Text gives its leading number: " 12.5kg" reads 12.5 and "kg" reads 0.
    if (const auto* t = std::get_if<std::string>(&v_)) return LeadingNumber(*t);
    return 0;
}

// ---------------------------------------------------------------- Recordset

struct Recordset::Data {
    std::vector<std::string> columns;
    std::vector<std::vector<Value>> rows;
    // A set read at its first use: the reading, done once, and the rows it gave.
    std::function<Recordset()> read;
    // What answers a filter of it without the reading, when anything does.
    FilterWithoutRows filter;
    // once runs the reading a single time, even when several sets holding this Data use it
    // together. rowsRead keeps the Data of the set read alive and gives the rows. Both are mutable
    // because Rows() is const.
    mutable std::once_flag once;
    mutable std::shared_ptr<const Data> rowsRead;
};

Recordset::Recordset() : data_(std::make_shared<Data>()) {}

Recordset::Recordset(std::vector<std::string> columns, std::vector<std::vector<Value>> rows) {
    // Each row is made the width of the fields: a short row is padded with default Values and a
    // long one is cut.
    for (auto& r : rows) r.resize(columns.size());
    auto data = std::make_shared<Data>();
    data->columns = std::move(columns);
    data->rows = std::move(rows);
    data_ = std::move(data);
}

Recordset Recordset::ReadAtFirstUse(std::vector<std::string> columns, std::function<Recordset()> read,
                                    FilterWithoutRows filter) {
    auto data = std::make_shared<Data>();
    data->columns = std::move(columns);
    data->read = std::move(read);
    data->filter = std::move(filter);
    Recordset rs;
    rs.data_ = std::move(data);
    return rs;
}

const std::vector<std::vector<Value>>& Recordset::Rows() const {
    if (!data_->read) return data_->rows;
    // A reading that throws leaves the set unread: the next use tries again.
    std::call_once(data_->once, [this] {
        // The set read must have the same field names in the same order, compared exactly, or the
        // use throws.
        const Recordset read = data_->read();
        if (read.columns() != data_->columns) throw DbError("The rows read do not have the set's fields.");
        // If the set read is itself read at first use, this runs its reading. rowsRead therefore
        // always ends at a Data that holds rows, and it stays alive after the local set goes.
        read.Rows();
        data_->rowsRead = read.data_->read ? read.data_->rowsRead : read.data_;
    });
    return data_->rowsRead->rows;
}

std::vector<std::vector<Value>> Recordset::TakeRows(Recordset&& rs) {
    const std::vector<std::vector<Value>>& rows = rs.Rows();
    // A set read at its first use holds its rows in the set it read.
    const std::shared_ptr<const Data>& holder = rs.data_->read ? rs.data_->rowsRead : rs.data_;
    std::vector<std::vector<Value>> taken;
    // Rows are moved only when nothing else reaches them: the rows' holder is held once and, for a
    // set read at first use, so is its own Data. Otherwise they are copied.
    if (holder.use_count() == 1 && (!rs.data_->read || rs.data_.use_count() == 1))
        taken = std::move(const_cast<std::vector<std::vector<Value>>&>(rows));
    else
        taken = rows;
    rs = Recordset();
    return taken;
}

int Recordset::fieldCount() const { return static_cast<int>(data_->columns.size()); }

const std::string& Recordset::fieldName(int index) const {
    if (index < 0 || index >= fieldCount()) throw DbError(kItemNotFound);
    return data_->columns[index];
}

int Recordset::fieldIndex(std::string_view name) const {
    const auto& cols = data_->columns;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        // Names compare folded and the first match wins, so of two fields differing only in case,
        // the later one is never found by name.
        if (EqualsFolded(cols[i], name)) return static_cast<int>(i);
    }
    return -1;
}

const std::vector<std::string>& Recordset::columns() const { return data_->columns; }

long Recordset::recordCount() const { return static_cast<long>(Rows().size()); }

bool Recordset::eof() const { return pos_ >= recordCount(); }

bool Recordset::bof() const { return pos_ < 0 || Rows().empty(); }

void Recordset::moveFirst() { pos_ = 0; }

void Recordset::moveLast() { pos_ = Rows().empty() ? 0 : recordCount() - 1; }

void Recordset::moveNext() {
    if (eof()) throw DbError(kNoCurrentRecord);
    ++pos_;
}

void Recordset::movePrevious() {
    if (bof()) throw DbError(kNoCurrentRecord);
    --pos_;
}

void Recordset::setPosition(long pos) {
    // The position is clamped to [-1, recordCount()]: with three rows, 7 becomes 3 and -5 becomes
    // -1. An empty set always lands on 0.
    pos_ = pos < -1 ? -1 : pos > recordCount() ? recordCount() : pos;
    if (Rows().empty()) pos_ = 0;
}

const Value& Recordset::operator[](int index) const {
    // The current record is checked before the field, so a bad field on a set at eof reports no
    // current record.
    if (pos_ < 0 || pos_ >= recordCount()) throw DbError(kNoCurrentRecord);
    if (index < 0 || index >= fieldCount()) throw DbError(kItemNotFound);
    return Rows()[pos_][index];
}

const Value& Recordset::operator[](std::string_view name) const {
    const int index = fieldIndex(name);
    if (index < 0) throw DbError(kItemNotFound);
    return (*this)[index];
}

const std::vector<Value>& Recordset::row(long index) const {
    if (index < 0 || index >= recordCount()) throw DbError(kNoCurrentRecord);
    return Rows()[index];
}

Recordset Recordset::filter(std::string_view field, const Value& value) const { return filter(field, value, {}); }

Recordset Recordset::filter(std::string_view field, const Value& value, const std::vector<std::string>& only) const {
    const int index = fieldIndex(field);
    if (index < 0) throw DbError(kItemNotFound);
    // The fields kept, by their places in the set.
    std::vector<std::size_t> kept;
    std::vector<std::string> names;
    // With no names, every field is kept. Otherwise fields follow the order of only, names not
    // found are skipped, and a field named twice in any case is kept once: with fields a and b,
    // only {"b", "B", "x"} keeps just b.
    if (only.empty()) {
        for (std::size_t i = 0; i < data_->columns.size(); ++i) kept.push_back(i);
    } else {
        for (const std::string& name : only) {
            const int at = fieldIndex(name);
            if (at < 0 || std::find(kept.begin(), kept.end(), static_cast<std::size_t>(at)) != kept.end()) continue;
            kept.push_back(static_cast<std::size_t>(at));
        }
    }
    for (std::size_t at : kept) names.push_back(data_->columns[at]);
    std::vector<std::vector<Value>> rows;
    if (data_->filter) {
        // The answer is asked with the field's own name from the set; an empty optional falls back
        // to scanning the rows.
        if (std::optional<Recordset> answered = data_->filter(data_->columns[index], value, only)) {
            if (answered->columns() != data_->columns) throw DbError("The rows read do not have the set's fields.");
            // With all fields kept, the answer is handed back whole, moved to its first row.
            if (only.empty()) {
                answered->moveFirst();
                return std::move(*answered);
            }
            for (std::vector<Value>& row : TakeRows(std::move(*answered))) {
                std::vector<Value> out;
                out.reserve(kept.size());
                for (std::size_t at : kept) out.push_back(std::move(row[at]));
                rows.push_back(std::move(out));
            }
            return Recordset(std::move(names), std::move(rows));
        }
    }
    // A Null value matches no row, as a comparison with Null never holds.
    if (!value.isNull()) {
        // Rows match on their text, folded, so a whole 5 matches the text "5" and a double 3.0
        // matches "3", while "05" does not match 5.
        const std::string wanted = value.text();
        for (const auto& r : Rows()) {
            if (r[index].isNull() || !EqualsFolded(r[index].text(), wanted)) continue;
            std::vector<Value> out;
            out.reserve(kept.size());
            for (std::size_t at : kept) out.push_back(r[at]);
            rows.push_back(std::move(out));
        }
    }
    return Recordset(std::move(names), std::move(rows));
}

}  // namespace varnel::db
