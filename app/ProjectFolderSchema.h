#pragma once
// The versions of the project-folder database (VarnelProjFolder.dta). The file
// is the user's own and outlives the program that made it, so its schema
// carries a version (SQLite's user_version) and a program of a later version
// brings an older file up to its own at the opening, keeping every row: one
// step per version, in one table. A file made before versions were counted
// has version 0.
//
// The stored queries of the file are the program's own (data/sql/
// projfolder_queries.sql, built into app/KnownSchema.h): every upgrade writes
// them anew, so a step changes only tables and indexes. The schema of a new
// file (data/sql/projfolder_schema.sql, which names the last version in its
// PRAGMA user_version) and the schema a file of version 0 has after every
// step are the same; the tests hold them to that.
#include <iterator>

#include "db/Database.h"

namespace varnel {

// A step: the version it brings a file to, and its statements (several
// separated by ";"; "" when the version changes nothing but the stored
// queries). A new column of the project's lines is added at the end of its
// table: ALTER TABLE TableProjectFolder ADD COLUMN "Name" TEXT.
struct ProjectFolderStep {
    int version;
    const char* sql;
};

inline constexpr ProjectFolderStep kProjectFolderSteps[] = {
    // The first counted version: the tables as the files before it have them.
    {1, ""},
};

// The version this program makes and reads.
inline constexpr int kProjectFolderVersion = kProjectFolderSteps[std::size(kProjectFolderSteps) - 1].version;

// The versions follow one another from 1.
constexpr bool StepsInOrder() {
    for (std::size_t i = 0; i < std::size(kProjectFolderSteps); ++i)
        if (kProjectFolderSteps[i].version != static_cast<int>(i) + 1) return false;
    return true;
}
static_assert(StepsInOrder(), "the project folder's versions must run 1, 2, 3, ...");

// The version of an open project-folder file. Throws db::DbError.
int ProjectFolderVersion(const db::Database& file);

// "" when the open file of `version` (none later than kProjectFolderVersion) is made of the
// program's own tables only, else why not, in the words of app/SchemaCheck.h. Nothing in it
// is computed or hidden by SQLite (a view, a trigger, a virtual table, a generated or hidden
// column); a file of this version has exactly the tables, indexes and stored queries of a new
// file (data/sql/projfolder_schema.sql and projfolder_queries.sql); one of an older version
// has the tables and indexes of a new file once the steps after its version are taken, which
// the check tries on a copy of its schema made in memory (its stored queries are written anew
// at its upgrade). Only the schema is read, before anything reads a row, and nothing is written.
// Throws db::DbError when the file cannot be read.
std::string ProjectFolderSchemaRefusal(const db::Database& file, int version);

// Brings an open file of an older version to kProjectFolderVersion: the steps
// after its version, the stored queries written anew, the new version, all
// in one transaction. Throws db::DbError, the file then as it was. Nothing
// for a file of this version; a file of a later version is not for this
// program to change (the caller refuses it before).
void UpgradeProjectFolder(const db::Database& file);

}  // namespace varnel
