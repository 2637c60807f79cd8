/*
 * Creates the product and service catalogue databases, the prices database and the project
 * database from the SQL folder's schemas, and fills each from the generated data. The project
 * database gets no generated rows: instead each statement of projfolder_seed.sql is run, all in
 * one transaction.
 */
#include "data/generator/DemoContext.h"
#include "data/generator/SqlSource.h"

namespace varnel::demo {

void WriteDatabaseFiles(const DemoContext& c) {
    WriteCatalog(CreateDatabase(c.path("VarnelCD.dta"), DatabaseKind::Catalog, c.sqlFolder), c.data.product.catalog);
    WriteCatalog(CreateDatabase(c.path("SPVarnelCD.dta"), DatabaseKind::Catalog, c.sqlFolder), c.data.service.catalog);
    WritePrices(CreateDatabase(c.path("Prices.dta"), DatabaseKind::Prices, c.sqlFolder), c.data.prices);
    // The shipped project database: the schema, then its seed rows (the rooms).
    db::Database projects = CreateDatabase(c.path("setup/VarnelProjFolder.dta"), DatabaseKind::ProjectFolder, c.sqlFolder);
    db::Transaction t(projects);
    // SplitStatements cuts the script into single statements because execute runs one at a time.
    for (const auto& statement : SplitStatements(ReadTextFile(c.sqlFolder + "/projfolder_seed.sql"))) projects.execute(statement);
    t.commit();
}

}  // namespace varnel::demo
