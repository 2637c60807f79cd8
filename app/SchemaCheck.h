#pragma once
// Whether a catalogue or prices file is the program's own: the check every such file
// passes before the program uses it, whether an update brings it or someone put it in the
// data or install folder by hand. A file is accepted only when its schema (every table,
// index and column definition) and its stored queries are exactly those the program is
// built with (app/KnownSchema.h), so that no statement runs on it but the program's own, on
// tables the program knows: no view, trigger, virtual table, generated or hidden column,
// and no other table or index.
#include <string>
#include <string_view>

#include "app/KnownSchema.h"
#include "db/Database.h"

namespace varnel {

enum class CatalogueFileKind { Catalog, Prices };

// The kind of a catalogue file by its name: "Prices.dta" (any letter case) is the prices,
// any other name a catalogue.
CatalogueFileKind CatalogueFileKindOf(std::string_view fileName);

// "" when the open `file` carries exactly the program's own schema and stored queries for
// `kind`, else why not, in the words that follow "is not a database the catalogue accepts: "
// in a message ("it holds the view v", "its table PRODUCT_COLOR_PRICES has the generated
// column PRICE"). The check reads the schema table and the tables' column lists first, so
// it refuses a file by name before any statement could evaluate a column of the file's own
// making; it reads the stored queries only once their table is known to be the program's.
// Throws DbError when the file cannot be read.
std::string SchemaRefusal(const db::Database& file, CatalogueFileKind kind);

// The steps of that check, for another file the program keeps to its own schema (the project
// folder, app/ProjectFolderSchema.h); each answers "" or why not, in the same words, and
// throws DbError when the file cannot be read.
// Whether the file holds anything SQLite computes or hides: a view, a trigger, a virtual
// table, a generated or hidden column. Reads only the schema table and the column lists.
std::string ComputedSchema(const db::Database& file);
// Whether the file's tables and indexes are exactly `objects`, each by name, type, table and
// statement (NormalisedSchemaSql).
std::string ForeignTables(const db::Database& file, const KnownObjects& objects);
// Whether the file's stored queries are exactly `queries`, names in any letter case.
std::string ForeignQueries(const db::Database& file, const KnownQueries& queries);

// The text of a schema statement in one form for comparing: comments dropped, blanks
// between words and symbols made one blank (none beside brackets and commas), letters
// outside quotes in lower case; quoted text and names kept as they are.
std::string NormalisedSchemaSql(std::string_view sql);

}  // namespace varnel
