#pragma once
// Helpers for writing the demo catalogue's content: adding items with their pictures,
// keywords, bullets, relations, variations and prices by item number.
#include <map>
#include <string>
#include <vector>

#include "data/generator/DemoCatalog.h"
#include "data/generator/Random.h"

namespace varnel::demo {

// A set of colours with the price factor of each (in percent of the base price).
struct Palette {
    std::vector<std::pair<std::string, int>> colors;  // colour code, factor
};

namespace palettes {
const Palette& China7();     // vitreous china, seven colours
const Palette& China6();
const Palette& China2();
const Palette& China1();
const Palette& CastIron4();
const Palette& Acrylic3();
const Palette& Finish7();    // faucet and accessory finishes
const Palette& Finish6();
const Palette& Finish3();
const Palette& Finish1();
const Palette& Steel1();     // stainless steel
const Palette& None();       // no colour of its own: one 'N/A' ("No finish") price row
}  // namespace palettes

// An attribute of the selector: a keyword type with its plausible values and its tool tip.
struct AttributeDef {
    int id;
    const char* name;
    std::vector<const char*> values;
    const char* tip;
};
const std::vector<AttributeDef>& Attributes();
const AttributeDef* FindAttribute(int id);
// The attribute's name as the selector shows it, without the colon ("Z8D_Spout_Height" ->
// "Spout Height", "Z8D_Bowl_Shape" -> "Seat/Bowl Shape").
std::string AttributeCaption(const char* attributeName);

class CatalogBuilder {
public:
    // Continues the rows already in `out` and `prices` (ids, picture and price lists).
    CatalogBuilder(DemoCatalog& out, PriceList& prices, std::uint64_t seed);

    DemoCatalog& out() { return out_; }
    Catalog& catalog() { return out_.catalog; }
    std::uint64_t seed() const { return seed_; }
    Random random(std::string_view key) const { return Random(seed_, key); }

    // Adds an item (its id: the next one) and, when its picture is new, the picture.
    long long add(Item item, Shape shape, std::uint32_t tint = 0xFFFFFF);
    Item& item(const std::string& number);          // the first item of that number
    long long id(const std::string& number) const;  // 0 when unknown
    bool has(const std::string& number) const { return id(number) != 0; }

    void keyword(long long itemId, int typeId, Text value);
    void category(long long itemId, const std::string& category) { keyword(itemId, kw::ProductCategory, category); }
    void bullets(long long itemId, const std::vector<Text>& lines);
    void relate(const std::string& from, int typeId, const std::string& to);
    void member(long long groupId, const std::string& memberNumber);
    void variation(const std::string& product, const std::string& variantInfo, const std::string& itemNumber);

    // Price rows of a product: each colour of the palette at base price x factor.
    void price(const std::string& product, const Palette& palette, long baseCents);
    // One price row with a text of its own (edge cases).
    void priceText(const std::string& product, const std::string& colorCode, Text text);

    void document(Document doc);  // once per file name

    long long nextCatOrder() { return catOrder_ += 10; }
    void setCatOrder(long long base) { catOrder_ = base; }

private:
    DemoCatalog& out_;
    PriceList& prices_;
    std::uint64_t seed_;
    long long nextId_ = 0;
    long long catOrder_ = 0;
    std::map<std::string, long long> ids_;  // upper-cased number -> first id
    std::map<std::string, std::size_t> itemIndex_;
    std::map<std::string, bool> pictures_;
    std::map<std::string, bool> documents_;
    std::map<std::string, int> priceSeq_;
    std::map<std::string, std::size_t> priceIndex_;
    std::map<std::pair<long long, int>, int> relationSeq_;
    std::map<long long, int> memberSeq_;
    std::map<std::string, int> variationSeq_;
};

// Text helpers for content.
std::string Upper(std::string s);
std::string Lower(std::string s);

}  // namespace varnel::demo
