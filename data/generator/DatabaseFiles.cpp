#include "data/generator/DemoContext.h"
#include "data/generator/SqlSource.h"

namespace varnel::demo {

void WriteDatabaseFiles(const DemoContext& c) {
    WriteCatalog(CreateDatabase(c.path("VarnelCD.dta"), DatabaseKind::Catalog, c.sqlFolder), c.data.product.catalog);
    WriteCatalog(CreateDatabase(c.path("SPVarnelCD.dta"), DatabaseKind::Catalog, c.sqlFolder), c.data.service.catalog);
    WritePrices(CreateDatabase(c.path("Prices.dta"), DatabaseKind::Prices, c.sqlFolder), c.data.prices);
    CreateDatabase(c.path("setup/VarnelProjFolder.dta"), DatabaseKind::ProjectFolder, c.sqlFolder);
}

}  // namespace varnel::demo
