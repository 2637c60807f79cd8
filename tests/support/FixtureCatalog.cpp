/*
 * Builds a throwaway set of demo databases for tests, all generated from the SQL source folder. A
 * data folder holds the catalogue, the parts-and-service catalogue and the prices, and an install
 * folder holds the project folder. Helpers append items, keywords, relations and prices through
 * the matching writer. open returns one of the four files, read-only except for the project
 * folder.
 */
#include "tests/support/FixtureCatalog.h"

#include <algorithm>
#include <filesystem>

#include "data/generator/DemoCatalog.h"
#include "data/generator/SqlSource.h"

namespace varnel {

namespace {

// path and the constructor must agree on these file names.
const char* FileName(FixtureCatalog::File file) {
    switch (file) {
        case FixtureCatalog::File::Catalog: return "VarnelCD.dta";
        case FixtureCatalog::File::ServiceCatalog: return "SPVarnelCD.dta";
        case FixtureCatalog::File::Prices: return "Prices.dta";
        case FixtureCatalog::File::ProjectFolder: return "VarnelProjFolder.dta";
    }
    return "";
}

}  // namespace

std::string SqlSourceFolder() { return std::string(VARNEL_DATA_SOURCE_DIR) + "/sql"; }

// The writers read dataFolder_ and installFolder_, and C++ initialises members in declaration
// order, so both folders must be declared before the writers. Both catalogues use the Catalog
// kind.
FixtureCatalog::FixtureCatalog()
    : dataFolder_(dir_.mkdir("data")),
      installFolder_(dir_.mkdir("install")),
      catalog_(demo::CreateDatabase(dataFolder_ + "/VarnelCD.dta", demo::DatabaseKind::Catalog, SqlSourceFolder())),
      service_(demo::CreateDatabase(dataFolder_ + "/SPVarnelCD.dta", demo::DatabaseKind::Catalog, SqlSourceFolder())),
      prices_(demo::CreateDatabase(dataFolder_ + "/Prices.dta", demo::DatabaseKind::Prices, SqlSourceFolder())),
      projects_(demo::CreateDatabase(installFolder_ + "/VarnelProjFolder.dta", demo::DatabaseKind::ProjectFolder,
                                     SqlSourceFolder())) {}

std::string FixtureCatalog::path(File file) const {
    return (file == File::ProjectFolder ? installFolder_ : dataFolder_) + "/" + FileName(file);
}

long long FixtureCatalog::addProduct(const std::string& number, const std::string& category, demo::Text title1,
                                     demo::Text title2, bool serviceParts) {
    // Only the item and its category keyword go to the service writer; addKeyword and relate
    // always write to the main catalogue.
    demo::CatalogWriter& w = serviceParts ? service_ : catalog_;
    demo::Item item;
    item.number = number;
    item.image = demo::ItemPictureName(number, false);
    item.title1 = std::move(title1);
    item.title2 = std::move(title2);
    const long long id = w.add(item);
    w.add(demo::KeywordValue{id, demo::kw::ProductCategory, category, 0});
    return id;
}

void FixtureCatalog::addKeyword(long long itemId, int typeId, demo::Text value) {
    catalog_.add(demo::KeywordValue{itemId, typeId, std::move(value), 0});
}

void FixtureCatalog::relate(long long itemId, int relationTypeId, long long relatedId) {
    catalog_.add(demo::Relation{itemId, relationTypeId, relatedId, 0});
}

void FixtureCatalog::addPrice(const std::string& product, const std::string& colorCode, const std::string& colorName,
                              demo::Text price) {
    // A colour row is added once per code and never for N/A, while every call adds its price with
    // the next sequence number.
    if (colorCode != "N/A" && std::find(colors_.begin(), colors_.end(), colorCode) == colors_.end()) {
        colors_.push_back(colorCode);
        prices_.add(demo::Color{colorCode, colorName, colorName, "tile" + colorCode + ".gif", "win" + colorCode + ".gif"});
    }
    prices_.add(demo::Price{product, colorCode, std::move(price), ++priceSeq_});
}

std::string FixtureCatalog::writeFile(const std::string& relative, const std::string& content) const {
    return dir_.write("data/" + relative, content);
}

db::Database FixtureCatalog::open(File file) const {
    return db::Database::open(path(file), file == File::ProjectFolder ? db::OpenMode::ReadWrite : db::OpenMode::ReadOnly);
}

}  // namespace varnel
