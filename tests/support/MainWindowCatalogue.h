#pragma once
// The few rows of the catalogue, prices and project-folder databases that the
// main window itself reads (the selector's product count, the vessels), for
// the main window's tests. The catalogue and prices files carry the program's
// own schema and stored queries (data/sql), as every file it opens must.
#include <string>

#include "data/generator/SqlSource.h"
#include "db/Database.h"

namespace varnel {

namespace detail {

// A catalogue file with the program's schema and stored queries and the few items the main
// window reads.
inline void WriteMainWindowCatalogueFile(const std::string& path) {
    const db::Database d =
        demo::CreateDatabase(path, demo::DatabaseKind::Catalog, std::string(VARNEL_DATA_SOURCE_DIR) + "/sql");
    // Lavatories: three products, two of them vessels, one of those left out
    // of the vessels selection.
    struct Row {
        int id;
        const char* number;
        const char* type;
        const char* category;
        bool vessel;
    };
    const Row rows[] = {
        {1, "0300-01", "Root/Var", "LAVATORIES", false},
        {2, "14270-PE", "Root/Var", "LAVATORIES", true},
        {3, "0460-01", "Root/Var", "LAVATORIES", true},
        {4, "1200-01", "Root/Var", "KITCHEN SINKS", false},
        {5, "SC-ALBA", "Group", "SUITES & COLLECTIONS", false},
    };
    for (const Row& r : rows) {
        d.execute("INSERT INTO ITEM_INFO_ROOT_VAR_GROUP (ITEM_ID, ITEM_NUMBER, ITEM_TYPE, CAT_ORDER) VALUES (?1, ?2, ?3, ?1)",
                  {r.id, r.number, r.type});
        d.execute("INSERT INTO KEYWORD_VALUES (ITEM_ID, KEYWORD_TYPE_ID, VALUE) VALUES (?1, 1146, ?2)", {r.id, r.category});
        if (r.vessel) d.execute("INSERT INTO KEYWORD_VALUES (ITEM_ID, KEYWORD_TYPE_ID, VALUE) VALUES (?1, 1191, 'Vessels')", {r.id});
    }
}

}  // namespace detail

// Writes VarnelCD.dta, SPVarnelCD.dta and Prices.dta into the data folder and
// an empty project-folder database at `projectFolderDb`.
inline void WriteMainWindowCatalogue(const std::string& dataFolder, const std::string& projectFolderDb) {
    detail::WriteMainWindowCatalogueFile(dataFolder + "/VarnelCD.dta");
    detail::WriteMainWindowCatalogueFile(dataFolder + "/SPVarnelCD.dta");
    demo::CreateDatabase(dataFolder + "/Prices.dta", demo::DatabaseKind::Prices, std::string(VARNEL_DATA_SOURCE_DIR) + "/sql");
    demo::CreateDatabase(projectFolderDb, demo::DatabaseKind::ProjectFolder, std::string(VARNEL_DATA_SOURCE_DIR) + "/sql");
}

}  // namespace varnel
