/*
 * Reads a project-folder file's `user_version`, checks its schema against the program's, and
 * upgrades an older file. A current file is compared directly. An older file's tables and indexes
 * are rebuilt in an in-memory database and the later steps are applied there before comparing, so
 * the file itself is left untouched. `UpgradeProjectFolder` runs the same steps on the file,
 * rewrites every stored query and sets the new version, all inside one transaction.
 */
#include "app/ProjectFolderSchema.h"

#include <string>

#include "app/KnownSchema.h"
#include "app/SchemaCheck.h"
#include "toolbox/Text.h"

namespace varnel {

int ProjectFolderVersion(const db::Database& file) {
    return static_cast<int>(file.openSnapshot("PRAGMA user_version")[0].toInt());
}

std::string ProjectFolderSchemaRefusal(const db::Database& file, int version) {
    // Views, triggers and computed columns are refused before any of the file's own statements
    // runs on the copy.
    if (std::string why = ComputedSchema(file); !why.empty()) return why;
    if (version >= kProjectFolderVersion) {
        std::string why = ForeignTables(file, KnownProjectFolderObjects());
        if (why.empty()) why = ForeignQueries(file, KnownProjectFolderQueries());
        return why;
    }
    // An older file: its tables and indexes made again in memory, in the order they were made
    // (SQLite makes its own entries itself), then the steps after its version.
    const db::Database copy = db::Database::inMemory();
    const db::Recordset entries = file.openSnapshot(
        "SELECT type, name, ifnull(sql, '') FROM sqlite_master WHERE substr(name, 1, 7) <> 'sqlite_' "
        "ORDER BY type <> 'table', rowid");
    for (long i = 0; i < entries.recordCount(); ++i) {
        const std::string type = entries.row(i)[0].text(), sql = entries.row(i)[2].text();
        const std::string made = NormalisedSchemaSql(sql);
        // The normalised text lets "CREATE  TABLE" match. An entry that would make anything else
        // is refused before it runs.
        const bool creates = StartsWith(made, "create " + type + " ") ||
                             (type == "index" && StartsWith(made, "create unique index "));
        try {
            // One statement each (a text that holds more is refused).
            if (!creates) throw db::DbError("not a statement that makes a " + type);
            // The file's own statement runs on the empty copy. Any `DbError` is reported as a
            // difference for that entry.
            copy.openSnapshot(sql);
        } catch (const db::DbError&) {
            return "its " + type + " " + entries.row(i)[1].text() + " differs from the catalogue's own";
        }
    }
    for (const ProjectFolderStep& step : kProjectFolderSteps)
        if (step.version > version && *step.sql) copy.execute(step.sql);
    return ForeignTables(copy, KnownProjectFolderObjects());
}

void UpgradeProjectFolder(const db::Database& file) {
    db::Transaction t(file);
    const int from = ProjectFolderVersion(file);
    // A current file returns here, before any write.
    if (from >= kProjectFolderVersion) return;
    for (const ProjectFolderStep& step : kProjectFolderSteps)
        if (step.version > from && *step.sql) file.execute(step.sql);
    // Every stored row is dropped and written again from the built-in list. After an upgrade, the
    // file's queries are the program's whatever they were.
    file.execute("DELETE FROM StoredQueries");
    const KnownQueries own = KnownProjectFolderQueries();
    for (std::size_t i = 0; i < own.count; ++i)
        file.execute("INSERT INTO StoredQueries (Name, Params, Sql) VALUES (?1, ?2, ?3)",
                     {own.queries[i].name, own.queries[i].params, own.queries[i].sql});
    // Set last, so the new number is committed only together with the steps and queries.
    file.execute("PRAGMA user_version = " + std::to_string(kProjectFolderVersion));
    t.commit();
}

}  // namespace varnel
