#pragma once
// Project lines for tests: a writer of TableProjectFolder rows on a fixture's
// project-folder database, and the reads the tests compare.
#include <optional>
#include <string>
#include <vector>

#include "db/Database.h"

namespace varnel::testing {

// One line to write; Parent "#" stands for the line's own Index (a product
// as the commit writes it), "^" for the Index of the last product written.
struct Line {
    std::string project, room;
    int quantity = 1;
    std::string base, code, type;  // type "" writes Null (the product itself)
    std::optional<std::string> list;
    std::string ext;
    std::string parent = "#";
    std::string color = "White";
};

// Writes the lines (and their project names and rooms) and answers their Index.
inline std::vector<long long> WriteLines(const db::Database& db, const std::vector<Line>& lines) {
    std::vector<long long> out;
    long long lastMain = 0;
    db::Transaction t(db);
    for (const Line& l : lines) {
        db.execute(R"(INSERT INTO TableProjectFolder ("Project Name", "Location", "Quantity", "Model Number",
                      "Accessory Type", "Color", "Description", "List Price", "Ext Price", "Color Code", "PDF",
                      "Base Model Number") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12))",
                   {l.project, l.room, l.quantity, "V-" + l.base + "-" + l.code,
                    l.type.empty() ? db::Value() : db::Value(l.type), l.color, "Item " + l.base,
                    l.list ? db::Value(*l.list) : db::Value(), l.ext, l.code, l.base + ".pdf", l.base});
        const long long index = db.openSnapshot("SELECT last_insert_rowid()").row(0)[0].toInt();
        if (l.type.empty()) lastMain = index;
        const std::string parent = l.parent == "#" ? std::to_string(index)
                                   : l.parent == "^" ? std::to_string(lastMain)
                                                     : l.parent;
        db.execute(R"(UPDATE TableProjectFolder SET "Parent" = ?1 WHERE "Index" = ?2)", {parent, index});
        if (db.openSnapshot(R"(SELECT 1 FROM TableProjectName WHERE "Project Name" = ?1)", {l.project}).recordCount() == 0)
            db.execute(R"(INSERT INTO TableProjectName ("Project Name") VALUES (?1))", {l.project});
        if (db.openSnapshot(R"(SELECT 1 FROM TableLocation WHERE "Location" = ?1)", {l.room}).recordCount() == 0)
            db.execute(R"(INSERT INTO TableLocation ("Location") VALUES (?1))", {l.room});
        out.push_back(index);
    }
    t.commit();
    return out;
}

// Every Index of TableProjectFolder, ascending.
inline std::vector<long long> AllIndexes(const db::Database& db) {
    const db::Recordset rs = db.openSnapshot(R"(SELECT "Index" FROM TableProjectFolder ORDER BY "Index")");
    std::vector<long long> out;
    for (long i = 0; i < rs.recordCount(); ++i) out.push_back(rs.row(i)[0].toInt());
    return out;
}

// One field of a line.
inline std::string Field(const db::Database& db, long long index, const std::string& field) {
    return db.openSnapshot("SELECT \"" + field + "\" FROM TableProjectFolder WHERE \"Index\" = ?1", {index})
        .row(0)[0]
        .text();
}

// A whole table as text rows, for before/after comparisons.
inline std::vector<std::string> Dump(const db::Database& db, const std::string& table) {
    const db::Recordset rs = db.openSnapshot("SELECT * FROM " + table + " ORDER BY rowid");
    std::vector<std::string> out;
    for (long i = 0; i < rs.recordCount(); ++i) {
        std::string line;
        for (const db::Value& v : rs.row(i)) line += (v.isNull() ? std::string("<null>") : v.text()) + "|";
        out.push_back(line);
    }
    return out;
}

}  // namespace varnel::testing
