#pragma once
// The demo catalogue: the rows of the two catalogue databases and the prices database, and
// the list of files those rows name (pictures, documents), built deterministically from a seed.
//
// At the default scale the product catalogue holds a few hundred hand-designed items that
// exercise every page kind; a larger scale adds generated products to the ordinary categories
// (benchmarks use 100,000 and more). Item numbers, categories, groups, relations, colours and
// the edge cases are fixed; list prices, attribute values and bullet choices of ordinary
// products come from the seed.
#include <cstdint>
#include <string>
#include <vector>

#include "data/generator/CatalogModel.h"

namespace varnel::demo {

// What a drawn catalogue picture shows.
enum class Shape {
    Toilet, WallToilet, Bidet, Urinal, PedestalLav, WallLav, VesselLav, UndercounterLav, Bath, Whirlpool,
    KitchenSink, BarSink, UtilitySink, LavFaucet, KitchenFaucet, BathFaucet, ShowerHead, ShowerReceptor,
    ToiletSeat, TowelBar, RobeHook, TissueHolder, TowelRing, SoapDish, Enclosure, Tank, Kit, Part, Suite,
    Pattern, Photo,
};

// A picture file of the catalogue. Item pictures go to www/tpimages and www/pimages (group
// pictures also to www/tgimages); photos to www/pimages only.
struct Picture {
    std::string file;
    Shape shape = Shape::Part;
    std::string caption;  // e.g. "V-3402"
    std::string title;    // e.g. "Mireval One-Piece Toilet"
    bool group = false;
    std::uint32_t tint = 0xFFFFFF;  // colour of the fixture's body
};

// A document of www/pdfs. Parts & Service documents also get a thumbnail picture in
// www/Serviceparts/pdfthumbnails and, unless `htmlCopy` is false, a text copy in www/pdfhtml.
struct Document {
    std::string file;
    std::string title;
    std::string subtitle;
    std::vector<std::string> lines;
    bool serviceParts = false;
    bool htmlCopy = true;
};

// One catalogue database and the files its rows name.
struct DemoCatalog {
    Catalog catalog;
    std::vector<Picture> pictures;            // item pictures
    std::vector<Picture> photos;              // glossary and pattern photographs
    std::vector<Document> documents;          // www/pdfs
    std::vector<std::string> selectorTitles;  // pictures/pselector/<name>.gif, names as written
    std::vector<std::string> whyPictures;     // pictures/WhyVarnel/<file>
    std::vector<std::pair<std::string, std::string>> relationPictures;  // www/images/<file>, label
};

struct DemoOptions {
    std::uint64_t seed = 1999;
    // Number of products of the product catalogue; 0 (or fewer than the hand-designed ones)
    // keeps only the hand-designed catalogue.
    long products = 0;
};

struct DemoData {
    DemoCatalog product;  // VarnelCD.dta
    DemoCatalog service;  // SPVarnelCD.dta
    PriceList prices;     // Prices.dta
};

DemoData BuildDemoData(const DemoOptions& options);

// The picture file name of an item number: "V" + the number with "/" and blanks made safe
// + ".jpg" (group pictures: "G_" + name + ".jpg").
std::string ItemPictureName(const std::string& number, bool group);

// The colour of a colour code's swatch (0xRRGGBB).
std::uint32_t ColorTint(const std::string& code);

// Parts of the builders shared between files.
namespace detail {
void BuildProductCatalog(DemoData& data, const DemoOptions& options);
void BuildServiceCatalog(DemoData& data, const DemoOptions& options);
void AddBulkProducts(DemoData& data, const DemoOptions& options);
void AddColors(PriceList& prices);
// The list price text of whole cents: "1,234.50".
std::string PriceText(long cents);
}  // namespace detail

}  // namespace varnel::demo
