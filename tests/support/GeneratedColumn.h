#pragma once
// A catalogue or prices file made hostile as a forged update could make it: one column of a
// table computed by an expression that one call of a function spends longer on than any test
// waits (a search that almost matches at every place of megabytes of text). Reading a row
// of it, or checking the file with a quick check when the column has a type, would hang.
#include <string>

#include "db/Database.h"

namespace varnel {

inline constexpr const char* kEndlessExpression =
    "instr(hex(zeroblob(2000000)) || 'x', hex(zeroblob(200000)) || 'x')";

// Rebuilds `table` of the file at `path` with `column` computed by kEndlessExpression (with
// the column's type when `typed`); the other columns keep their names, types and values.
// Nothing is computed while it is made: the table is filled without the column, whose
// definition is then put in its place in the schema (a computed column is not kept in the
// rows, so the rows read the same).
inline void MakeColumnGenerated(const std::string& path, const std::string& table, const std::string& column,
                                bool typed) {
    const db::Database file = db::Database::open(path, db::OpenMode::ReadWrite);
    const db::Recordset columns = file.openSnapshot("SELECT name, type FROM pragma_table_info(?1)", {table});
    std::string stored, computed, names;
    for (long i = 0; i < columns.recordCount(); ++i) {
        const std::string name = columns.row(i)[0].text(), type = columns.row(i)[1].text();
        if (!computed.empty()) computed += ", ";
        if (name == column) {
            computed += name + (typed ? " " + type : "") + " GENERATED ALWAYS AS (" + kEndlessExpression + ") VIRTUAL";
            continue;
        }
        computed += name + " " + type;
        stored += (stored.empty() ? "" : ", ") + name + " " + type;
        names += (names.empty() ? "" : ", ") + name;
    }
    file.execute("CREATE TABLE Rebuilt (" + stored + ")");
    file.execute("INSERT INTO Rebuilt SELECT " + names + " FROM " + table);
    file.execute("DROP TABLE " + table);
    file.execute("ALTER TABLE Rebuilt RENAME TO " + table);
    file.execute("PRAGMA writable_schema = ON");
    file.execute("UPDATE sqlite_master SET sql = ?1 WHERE type = 'table' AND name = ?2",
                 {"CREATE TABLE " + table + " (" + computed + ")", table});
    file.execute("PRAGMA writable_schema = OFF");
}

}  // namespace varnel
