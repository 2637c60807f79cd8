#pragma once
// The schema and the stored queries the program is built with: what the build makes of
// data/sql for the catalogue files ("VarnelCD.dta", "SPVarnelCD.dta") and the prices file
// ("Prices.dta"), and the schema and stored queries of the project folder ("VarnelProjFolder.dta").
// The build writes these tables (data/known_schema.cpp); a catalogue or prices file is used
// only when it carries exactly these (app/SchemaCheck.h); so is the project folder, the user's
// own file, which gets its queries written anew when it is upgraded (app/ProjectFolderSchema.h).
#include <cstddef>

namespace varnel {

// One stored query: its name, its parameter names joined by "|", its statement.
struct KnownQuery {
    const char* name;
    const char* params;
    const char* sql;
};

struct KnownQueries {
    const KnownQuery* queries;
    std::size_t count;
};

// One entry of the file's schema table (sqlite_master) as the build's file has it: its
// type ("table", "index"), name, table and the statement that made it ("" for the indexes
// SQLite makes itself for a key).
struct KnownObject {
    const char* type;
    const char* name;
    const char* table;
    const char* sql;
};

struct KnownObjects {
    const KnownObject* objects;
    std::size_t count;
};

// The queries of the catalogues, of the prices and of the project folder.
KnownQueries KnownCatalogQueries();
KnownQueries KnownPricesQueries();
KnownQueries KnownProjectFolderQueries();
// The schema entries of the catalogues, of the prices and of a new project folder.
KnownObjects KnownCatalogObjects();
KnownObjects KnownPricesObjects();
KnownObjects KnownProjectFolderObjects();

}  // namespace varnel
