/*
 * Compares a database's schema table and stored queries with the lists the program is built with.
 * The answer is "" when they agree, else a phrase saying why not. Both sides go into maps keyed by
 * type and lower-case name, each statement passed through `NormalisedSchemaSql`, so spacing,
 * comments and letter case outside quotes do not count. `SchemaRefusal` runs three checks, each
 * only when the one before found nothing: computed parts, then tables and indexes, then stored
 * queries.
 */
#include "app/SchemaCheck.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "app/KnownSchema.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Symbols beside which a blank separates nothing.
bool IsTight(char c) { return c == '(' || c == ')' || c == ','; }

// One entry of a schema table, as compared.
struct Entry {
    std::string name;   // as the file spells it
    // The `tbl_name` the entry belongs to, lowered so its letter case does not count.
    std::string table;  // lower case
    std::string sql;    // normalised
};

// The entries by type and lower-case name.
using Entries = std::map<std::pair<std::string, std::string>, Entry>;

Entries KnownEntries(const KnownObjects& known) {
    Entries entries;
    for (std::size_t i = 0; i < known.count; ++i) {
        const KnownObject& o = known.objects[i];
        // If the known list names the same type and name twice, the last one wins.
        entries[{o.type, LCase(o.name)}] = {o.name, LCase(o.table), NormalisedSchemaSql(o.sql)};
    }
    return entries;
}

}  // namespace

std::string ComputedSchema(const db::Database& file) {
    const db::Recordset rows = file.openSnapshot(
        "SELECT type, name, ifnull(sql, '') FROM sqlite_master ORDER BY type <> 'view', type <> 'trigger', type, name");
    for (long i = 0; i < rows.recordCount(); ++i) {
        const std::string type = rows.row(i)[0].text();
        if (type == "view" || type == "trigger") return "it holds the " + type + " " + rows.row(i)[1].text();
    }
    // Columns that SQLite computes or hides, named before anything reads a row.
    for (long i = 0; i < rows.recordCount(); ++i) {
        // Only tables have column lists to read.
        if (rows.row(i)[0].text() != "table") continue;
        const std::string name = rows.row(i)[1].text();
        if (StartsWith(NormalisedSchemaSql(rows.row(i)[2].text()), "create virtual table"))
            return "its table " + name + " is a virtual table";
        const db::Recordset columns = file.openSnapshot("SELECT name, hidden FROM pragma_table_xinfo(?1)", {db::Value(name)});
        for (long c = 0; c < columns.recordCount(); ++c) {
            const std::int64_t hidden = columns.row(c)[1].toInt();
            if (hidden == 0) continue;
            return "its table " + name + " has the " + (hidden == 1 ? "hidden" : "generated") + " column " +
                   columns.row(c)[0].text();
        }
    }
    return "";
}

std::string ForeignTables(const db::Database& file, const KnownObjects& objects) {
    // Every entry is read, `sqlite_` ones too. `ifnull` gives "" as the statement of an entry
    // SQLite stores without one.
    const db::Recordset rows = file.openSnapshot("SELECT type, name, tbl_name, ifnull(sql, '') FROM sqlite_master");
    Entries found;
    for (long i = 0; i < rows.recordCount(); ++i) {
        const std::vector<db::Value>& row = rows.row(i);
        found[{row[0].text(), LCase(row[1].text())}] = {row[1].text(), LCase(row[2].text()),
                                                        NormalisedSchemaSql(row[3].text())};
    }
    // Tables first, then their indexes, each by name.
    const Entries own = KnownEntries(objects);
    // Two passes over the sorted map report a foreign table before any foreign index, whatever
    // their names.
    for (const bool tables : {true, false}) {
        for (const auto& [key, entry] : found) {
            if ((key.first == "table") != tables) continue;
            const auto it = own.find(key);
            if (it == own.end()) return "its " + key.first + " " + entry.name + " is not one of the catalogue's own";
            // The owning table and the normalised statement must both match. An index of the right
            // name on another table is a difference.
            if (entry.table != it->second.table || entry.sql != it->second.sql)
                return "its " + key.first + " " + entry.name + " differs from the catalogue's own";
        }
    }
    // Missing entries are sought only once every present entry has matched, again tables first.
    for (const bool tables : {true, false})
        for (const auto& [key, entry] : own)
            if ((key.first == "table") == tables && !found.count(key)) return "it lacks the " + key.first + " " + entry.name;
    return "";
}

std::string ForeignQueries(const db::Database& file, const KnownQueries& known) {
    std::map<std::string, std::pair<std::string, std::string>> own;
    for (std::size_t i = 0; i < known.count; ++i)
        own[LCase(known.queries[i].name)] = {known.queries[i].params, known.queries[i].sql};
    const db::Recordset queries = file.openSnapshot("SELECT Name, Params, Sql FROM StoredQueries");
    std::set<std::string> names;
    for (long i = 0; i < queries.recordCount(); ++i) names.insert(LCase(queries.row(i)[0].text()));
    // Missing known queries are reported before any foreign or altered one.
    for (std::size_t i = 0; i < known.count; ++i)
        if (!names.count(LCase(known.queries[i].name)))
            return "it lacks the stored query " + std::string(known.queries[i].name);
    for (long i = 0; i < queries.recordCount(); ++i) {
        const std::vector<db::Value>& row = queries.row(i);
        const std::string name = row[0].text();
        const auto it = own.find(LCase(name));
        if (it == own.end()) return "its stored query " + name + " is not one of the catalogue's own";
        // Names match in any letter case, but `Params` and `Sql` must be equal byte for byte.
        if (row[1].text() != it->second.first || row[2].text() != it->second.second)
            return "its stored query " + name + " differs from the catalogue's own";
    }
    return "";
}

CatalogueFileKind CatalogueFileKindOf(std::string_view fileName) {
    // Any other name, an empty one included, counts as a catalogue.
    return EqualsNoCase(fileName, "Prices.dta") ? CatalogueFileKind::Prices : CatalogueFileKind::Catalog;
}

std::string NormalisedSchemaSql(std::string_view sql) {
    std::string out;
    bool blank = false;  // blanks or a comment since the last character kept
    const auto keep = [&](char c) {
        // A blank is written only between two kept characters when neither is a bracket or comma.
        // "a ( b , c )" becomes "a(b,c)" and "create   table" becomes "create table"; blanks at
        // either end drop out.
        if (blank && !out.empty() && !IsTight(out.back()) && !IsTight(c)) out += ' ';
        blank = false;
        out += c;
    };
    for (std::size_t i = 0; i < sql.size();) {
        const char c = sql[i];
        if (IsBlank(c)) {
            blank = true;
            ++i;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const std::size_t end = sql.find('\n', i);
            // A line comment stops before its newline, which is then read as a blank. Without a
            // newline, it takes the rest of the text.
            i = end == std::string_view::npos ? sql.size() : end;
            blank = true;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const std::size_t end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? sql.size() : end + 2;
            blank = true;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            // Quoted text or a quoted name, kept whole; a doubled quote stays inside it.
            const char close = c == '[' ? ']' : c;
            std::size_t end = i + 1;
            while (end < sql.size()) {
                if (sql[end] == close) {
                    // Only quote marks double: 'it''s' stays one quoted text, while inside [ ] the
                    // first ] always closes.
                    if (close != ']' && end + 1 < sql.size() && sql[end + 1] == close) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // Moves past the closing mark; an unclosed quote runs to the end of the text.
            end = std::min(end + 1, sql.size());
            keep(c);
            // The body and its closing mark are appended as they stand, so letter case and spacing
            // inside quotes are kept. `keep` has already placed any blank before the opening mark.
            out.append(sql.substr(i + 1, end - i - 1));
            i = end;
        } else {
            // Only ASCII capitals are lowered; every other byte passes unchanged.
            keep(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
            ++i;
        }
    }
    return out;
}

std::string SchemaRefusal(const db::Database& file, CatalogueFileKind kind) {
    const bool prices = kind == CatalogueFileKind::Prices;
    // `ComputedSchema` comes first, so no table's rows are read before views, triggers and
    // computed columns are ruled out.
    std::string why = ComputedSchema(file);
    if (why.empty()) why = ForeignTables(file, prices ? KnownPricesObjects() : KnownCatalogObjects());
    // The stored queries are read only once their table is known to be the program's.
    if (why.empty()) why = ForeignQueries(file, prices ? KnownPricesQueries() : KnownCatalogQueries());
    return why;
}

}  // namespace varnel
