#pragma once
// Category templates of the product catalogue: how the ordinary products of a category are
// named, described, pictured, priced and given selector attributes. The hand-designed
// catalogue makes each category's numbered products from its template; the large-scale
// catalogue makes more products from the same templates.
#include <string>
#include <vector>

#include "data/generator/CatalogBuilder.h"

namespace varnel::demo {

// One kind of product within a category.
struct VariantDef {
    const char* title2;
    const char* presets;  // fixed attribute values: "1006=One-Piece;6=Elongated"
    Shape shape;
    const char* thumb;    // THUMBNAIL_DESC, nullptr for none
    const char* sim;      // SIM_PROD_DESC, nullptr for none
    const char* dims;     // DIMENSIONS
};

// A run of product numbers of a category with the design names (TITLE_1) they take in turn.
struct Block {
    int first;
    int count;
    std::vector<const char*> designs;  // nullptr: no TITLE_1
};

struct CategorySpec {
    std::string name;                 // keyword 1146 value
    std::vector<Block> blocks;
    long long catOrder;               // catalogue order of the first product (20 apart)
    std::vector<VariantDef> variants;
    std::vector<int> selector;        // the selector's attribute row (empty: no row)
    std::vector<int> attributes;      // attributes the products carry
    std::vector<const char*> bullets; // bullet pool
    std::vector<const Palette*> palettes;
    int minDollars;
    int maxDollars;
    bool faucet = false;
    bool china = false;               // vitreous china: care document, warranty
    bool installGuide = false;
    std::vector<int> groupKeywords;   // keyword groups (value "Yes")
};

struct Templates {
    std::vector<CategorySpec> categories;
    const CategorySpec* find(const std::string& name) const;
};

const Templates& ProductTemplates();

// Makes `count` products of a category numbered from `first`. Products of the hand-designed
// catalogue (`bulk` false) get the category's designs, pictures and documents; bulk products
// reuse the pictures and documents of the hand-designed ones.
std::vector<std::string> MakeCategory(CatalogBuilder& b, const CategorySpec& spec, int first, int count, bool bulk);

// Products outside the templates that relations and variations refer to (installation and
// repair parts, the two special faucets).
void AddPartsAndSpecials(CatalogBuilder& b);
// Title, bullet and price cases of single products, applied last.
void ApplyProductEdgeCases(CatalogBuilder& b);

// The keyword types, document types and relation types of a catalogue.
void AddCatalogTypes(Catalog& c);
// The glossary terms and their photographs.
void AddGlossary(Catalog& c, DemoCatalog& out);

// The document keyword types (TechDocs rows) of both catalogues.
const std::vector<TechDocType>& DocumentTypes();
// The service-parts document types (shown in Parts & Service only).
bool IsServiceDocumentType(int typeId);

}  // namespace varnel::demo
