#pragma once
// A small catalogue for one test: a data folder with VarnelCD.dta, SPVarnelCD.dta and
// Prices.dta and an install folder with VarnelProjFolder.dta, all made from the schema and
// stored queries of data/sql and empty, removed afterwards. The test states its few rows with
// the typed writers and then runs the program's real stored queries on them:
//
//     FixtureCatalog fx;
//     const long long lav = fx.addProduct("2205", "LAVATORIES", "Mireval", "Console Lavatory");
//     fx.catalog().add(demo::Bullet{lav, 1, std::string("Vitreous china")});
//     fx.addPrice("2205", "0", "White", "412.50");
//     db::Database cat = fx.open(FixtureCatalog::File::Catalog);   // read-only, as the program opens it
//
// Write every row before opening a file read-only: a read-only connection keeps its file
// locked for reading until it is closed. Item ids are given out from 1 in order of adding.
// The record types and the fixed keyword and relation ids are those of
// data/generator/CatalogModel.h.
#include <string>
#include <vector>

#include "data/generator/CatalogModel.h"
#include "db/Database.h"
#include "tests/support/TempDir.h"

namespace varnel {

class FixtureCatalog {
public:
    enum class File { Catalog, ServiceCatalog, Prices, ProjectFolder };

    FixtureCatalog();

    // The data folder (the three read-only files) and the install folder (the project folder).
    const std::string& dataFolder() const { return dataFolder_; }
    const std::string& installFolder() const { return installFolder_; }
    std::string path(File file) const;

    // Writers of the rows (the files' own read-write connections).
    demo::CatalogWriter& catalog() { return catalog_; }
    demo::CatalogWriter& serviceCatalog() { return service_; }
    demo::PricesWriter& prices() { return prices_; }
    const db::Database& projectFolder() const { return projects_; }

    // An item of the product catalogue (or of Parts & Service) with its category (keyword
    // 1146) and its picture "V<number>.jpg"; answers its id.
    long long addProduct(const std::string& number, const std::string& category, demo::Text title1 = {},
                         demo::Text title2 = {}, bool serviceParts = false);
    // A keyword value of an item of the product catalogue.
    void addKeyword(long long itemId, int typeId, demo::Text value);
    // A relation between two items of the product catalogue.
    void relate(long long itemId, int relationTypeId, long long relatedId);
    // A price of a product in a colour; the colour is added on first use with the swatch files
    // "tile<code>.gif" and "win<code>.gif" ("N/A": no colour row, as for products without colours).
    void addPrice(const std::string& product, const std::string& colorCode, const std::string& colorName,
                  demo::Text price);

    // Writes a file under the data folder (a picture, a template); answers its path.
    std::string writeFile(const std::string& relative, const std::string& content = "x") const;

    // Opens a file as the program does: the catalogue and prices read-only, the project folder
    // read and write.
    db::Database open(File file) const;

private:
    TempDir dir_;
    std::string dataFolder_, installFolder_;
    demo::CatalogWriter catalog_, service_;
    demo::PricesWriter prices_;
    db::Database projects_;
    std::vector<std::string> colors_;
    int priceSeq_ = 0;
};

// The data/sql folder of the source tree.
std::string SqlSourceFolder();

}  // namespace varnel
