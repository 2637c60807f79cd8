#pragma once
// The few rows of the catalogue, prices and project-folder databases that the
// main window itself reads (the selector's product count, the vessels), for
// the main window's tests.
#include <string>

#include "db/Database.h"

namespace varnel {

namespace detail {

inline void WriteMainWindowCatalogueFile(const std::string& path, const std::string& flavour) {
    db::Database d = db::Database::create(path);
    d.execute("CREATE TABLE StoredQueries(Name TEXT PRIMARY KEY COLLATE NOCASE, Params TEXT, Sql TEXT)");
    d.execute("CREATE TABLE ITEM_INFO_ROOT_VAR_GROUP(ITEM_ID INTEGER, ITEM_NUMBER TEXT COLLATE NOCASE, "
              "ITEM_TYPE TEXT COLLATE NOCASE, IMAGE TEXT, CAT_ORDER INTEGER, TITLE_1 TEXT, TITLE_2 TEXT, DIMENSIONS TEXT, "
              "SIM_PROD_DESC TEXT, THUMBNAIL_DESC TEXT, ITEM_DESCRIPTION TEXT, PDF TEXT, FAUCET TEXT)");
    d.execute("CREATE TABLE KEYWORD_VALUES(ITEM_ID INTEGER, KEYWORD_TYPE_ID INTEGER, VALUE TEXT COLLATE NOCASE)");
    d.execute("CREATE TABLE Flavour(Name TEXT)");
    d.execute("INSERT INTO Flavour VALUES (?1)", {flavour});
    d.execute("INSERT INTO StoredQueries VALUES ('ProductSelectorGetProductCountRV', 'Key Word Value|Item Type', "
              "'SELECT DISTINCT i.ITEM_ID FROM ITEM_INFO_ROOT_VAR_GROUP AS i INNER JOIN KEYWORD_VALUES AS k "
              "ON k.ITEM_ID = i.ITEM_ID WHERE k.KEYWORD_TYPE_ID = 1 AND k.VALUE = ?1 AND i.ITEM_TYPE = ?2')");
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
        d.execute("INSERT INTO ITEM_INFO_ROOT_VAR_GROUP (ITEM_ID, ITEM_NUMBER, ITEM_TYPE) VALUES (?1, ?2, ?3)", {r.id, r.number, r.type});
        d.execute("INSERT INTO KEYWORD_VALUES VALUES (?1, 1, ?2)", {r.id, r.category});
        if (r.vessel) d.execute("INSERT INTO KEYWORD_VALUES VALUES (?1, 1191, 'Vessels')", {r.id});
    }
}

}  // namespace detail

// Writes VarnelCD.dta, SPVarnelCD.dta and Prices.dta into the data folder and
// an empty project-folder database at `projectFolderDb`.
inline void WriteMainWindowCatalogue(const std::string& dataFolder, const std::string& projectFolderDb) {
    detail::WriteMainWindowCatalogueFile(dataFolder + "/VarnelCD.dta", "catalogue");
    detail::WriteMainWindowCatalogueFile(dataFolder + "/SPVarnelCD.dta", "parts and service");
    db::Database::create(dataFolder + "/Prices.dta");
    db::Database::create(projectFolderDb);
}

}  // namespace varnel
