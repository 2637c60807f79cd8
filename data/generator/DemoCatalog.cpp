/*
 * Supplies the colour table and price palettes, text and picture-name helpers, the CatalogBuilder
 * methods and BuildDemoData, which fills one DemoData in a fixed order. A CatalogBuilder can pick
 * up an existing catalogue: its constructor rereads items, pictures, documents, prices, relations
 * and members to restore the next id, the category order and each sequence counter. Numbers are
 * looked up upper-cased, so "k-100" and "K-100" name one item. Each relation, membership,
 * variation and price is stored by item id or number, so the items it names must be added first.
 */
#include "data/generator/DemoCatalog.h"

#include <algorithm>
#include <cctype>

#include "data/generator/CatalogBuilder.h"

namespace varnel::demo {

namespace {

// One colour of the prices database; tint is the colour's hex value, which ColorTint returns.
struct ColorDef {
    const char* code;
    const char* name;
    const char* shown;  // COLOR_NAME_1
    std::uint32_t tint;
    // "N/A" uses "NA" here, so its files are tileNA.gif and winNA.gif without a slash.
    const char* pictures = nullptr;  // the swatch files' part after "tile"/"win"; nullptr: the code
};

// The colours and finishes of the prices database, in display order. Parts sold without a
// colour carry "N/A", which has a row of its own, so that their pages show a swatch and the
// price they are sold at.
const std::vector<ColorDef>& ColorDefs() {
    static const std::vector<ColorDef> defs = {
        {"0", "White", "White", 0xF7F7F2},
        {"96", "Biscuit", "Biscuit", 0xEDE3CC},
        {"47", "Almond", "Almond", 0xE6DAC2},
        {"7", "Black Black", "Black Black\u2122", 0x1C1C1C},
        {"K4", "Cashmere", "Cashmere", 0xE0D3BC},
        {"58", "Thunder Grey", "Thunder Grey", 0x85868A},
        {"NY", "Dune", "Dune", 0xD6C8AC},
        {"CP", "Polished Chrome", "Polished Chrome", 0xC7CDD3},
        {"BN", "Brushed Nickel", "Vibrant Brushed Nickel", 0xB3AC9F},
        {"SN", "Polished Nickel", "Vibrant Polished Nickel", 0xD3CEC4},
        {"2BZ", "Oil-Rubbed Bronze", "Oil-Rubbed Bronze", 0x4B3526},
        {"AF", "French Gold", "Vibrant French Gold", 0xC8A24A},
        {"PB", "Polished Brass", "Vibrant Polished Brass", 0xD6B23C},
        {"BV", "Brushed Bronze", "Vibrant Brushed Bronze", 0x8B6942},
        {"SS", "Stainless Steel", "Stainless Steel", 0xB7BBBF},
        {"N/A", "No finish", "No finish", 0xA9A49A, "NA"},
    };
    return defs;
}

// Wraps (colour code, percent factor) pairs as a Palette.
Palette Make(std::initializer_list<std::pair<std::string, int>> colors) { return Palette{colors}; }

}  // namespace

namespace palettes {
const Palette& China7() {
    // Factors are percent of the base price: Biscuit at 122 costs 22% more than White.
    static const Palette p = Make({{"0", 100}, {"96", 122}, {"47", 122}, {"7", 162}, {"K4", 135}, {"58", 135}, {"NY", 130}});
    return p;
}
const Palette& China6() {
    static const Palette p = Make({{"0", 100}, {"96", 122}, {"47", 122}, {"7", 162}, {"K4", 135}, {"58", 135}});
    return p;
}
const Palette& China2() {
    static const Palette p = Make({{"0", 100}, {"96", 122}});
    return p;
}
const Palette& China1() {
    static const Palette p = Make({{"0", 100}});
    return p;
}
const Palette& CastIron4() {
    static const Palette p = Make({{"0", 100}, {"96", 118}, {"47", 118}, {"7", 150}});
    return p;
}
const Palette& Acrylic3() {
    static const Palette p = Make({{"0", 100}, {"96", 110}, {"47", 110}});
    return p;
}
const Palette& Finish7() {
    static const Palette p =
        Make({{"CP", 100}, {"BN", 125}, {"SN", 135}, {"2BZ", 130}, {"AF", 155}, {"PB", 140}, {"BV", 145}});
    return p;
}
const Palette& Finish6() {
    static const Palette p = Make({{"CP", 100}, {"BN", 125}, {"SN", 135}, {"2BZ", 130}, {"AF", 155}, {"PB", 140}});
    return p;
}
const Palette& Finish3() {
    static const Palette p = Make({{"CP", 100}, {"BN", 125}, {"2BZ", 130}});
    return p;
}
const Palette& Finish1() {
    static const Palette p = Make({{"CP", 100}});
    return p;
}
const Palette& Steel1() {
    static const Palette p = Make({{"SS", 100}});
    return p;
}
const Palette& None() {
    static const Palette p = Make({{"N/A", 100}});
    return p;
}
}  // namespace palettes

// Each byte goes through unsigned char, because std::toupper is undefined for negative values
// other than EOF.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Replaces '/' by '-', ' ' by '_' and '&' by '+': "K-10/A B" becomes "VK-10-A_B.jpg", or
// "G_K-10-A_B.jpg" for a group.
std::string ItemPictureName(const std::string& number, bool group) {
    std::string safe;
    for (char c : number) safe += (c == '/' ? '-' : c == ' ' ? '_' : c == '&' ? '+' : c);
    return (group ? "G_" : "V") + safe + ".jpg";
}

std::uint32_t ColorTint(const std::string& code) {
    for (const auto& c : ColorDefs())
        if (code == c.code) return c.tint;
    // An unknown code falls back to White's tint.
    return 0xF7F7F2;
}

// ---------------------------------------------------------------- builder

CatalogBuilder::CatalogBuilder(DemoCatalog& out, PriceList& prices, std::uint64_t seed)
    : out_(out), prices_(prices), seed_(seed) {
    // emplace keeps the first entry for a repeated number, so id() and item() keep answering the
    // first item; nextId_ and catOrder_ become the largest existing values.
    for (std::size_t i = 0; i < out_.catalog.items.size(); ++i) {
        const Item& item = out_.catalog.items[i];
        nextId_ = std::max(nextId_, item.id);
        catOrder_ = std::max(catOrder_, item.catOrder);
        ids_.emplace(Upper(item.number), item.id);
        itemIndex_.emplace(Upper(item.number), i);
    }
    // Marks existing files so add and document do not append a second picture or document for
    // them.
    for (const auto& p : out_.pictures) pictures_[p.file] = true;
    for (const auto& d : out_.documents) documents_[d.file] = true;
    for (std::size_t i = 0; i < prices_.prices.size(); ++i) {
        const Price& p = prices_.prices[i];
        // Prices are keyed "PRODUCT|COLOUR" upper-cased; priceSeq_ holds the highest seq used, and
        // priceText adds one before using it.
        priceIndex_.emplace(Upper(p.product) + "|" + Upper(p.colorCode), i);
        int& seq = priceSeq_[Upper(p.product)];
        seq = std::max(seq, p.seq);
    }
    for (const auto& r : out_.catalog.relations) {
        int& seq = relationSeq_[{r.itemId, r.typeId}];
        // Relation and member counters hold the next seq to use, the highest plus one, whereas
        // price counters hold the highest used.
        seq = std::max(seq, r.seq + 1);
    }
    for (const auto& m : out_.catalog.members) {
        int& seq = memberSeq_[m.groupId];
        seq = std::max(seq, m.seq + 1);
    }
}

long long CatalogBuilder::add(Item item, Shape shape, std::uint32_t tint) {
    // Any id already in item is replaced by the next one.
    item.id = ++nextId_;
    // An order of 0 takes the next step of 10: after 70 comes 80.
    if (!item.catOrder) item.catOrder = nextCatOrder();
    const std::string key = Upper(item.number);
    ids_.emplace(key, item.id);
    itemIndex_.emplace(key, out_.catalog.items.size());
    // operator[] inserts false for an unseen file, so only the first item with a given image adds
    // its picture; later ones share it.
    if (item.image && !pictures_[*item.image]) {
        pictures_[*item.image] = true;
        Picture p;
        p.file = *item.image;
        p.shape = shape;
        p.group = item.type == kGroup;
        p.caption = p.group ? item.number : "V-" + item.number;
        // A space joins the titles only when both exist: "Toilet" and "Elongated" give "Toilet
        // Elongated"; only a title2 gives it alone.
        p.title = item.title1.value_or("") + (item.title1 && item.title2 ? " " : "") + item.title2.value_or("");
        p.tint = tint;
        out_.pictures.push_back(std::move(p));
    }
    out_.catalog.items.push_back(std::move(item));
    // item was moved into the vector, so the id is read back from the stored copy.
    return out_.catalog.items.back().id;
}

// An unknown number makes at() throw std::out_of_range; the reference can be invalidated by a
// later add when the vector grows, so copy the item before adding more.
Item& CatalogBuilder::item(const std::string& number) { return out_.catalog.items.at(itemIndex_.at(Upper(number))); }

long long CatalogBuilder::id(const std::string& number) const {
    const auto it = ids_.find(Upper(number));
    return it == ids_.end() ? 0 : it->second;
}

void CatalogBuilder::keyword(long long itemId, int typeId, Text value) {
    // The backward scan stops at the first row of another item, so seq counts only this item's
    // trailing rows of this type: two calls for item 5 type 1146 give seq 0 and 1, but a row of
    // another item in between restarts at 0.
    int seq = 0;
    for (auto it = out_.catalog.keywords.rbegin(); it != out_.catalog.keywords.rend() && it->itemId == itemId; ++it)
        if (it->typeId == typeId) seq = std::max(seq, it->seq + 1);
    out_.catalog.keywords.push_back({itemId, typeId, std::move(value), seq});
}

void CatalogBuilder::bullets(long long itemId, const std::vector<Text>& lines) {
    int seq = 0;
    // Bullets are numbered from 1 on every call; a second call for the same item numbers its lines
    // from 1 again.
    for (const auto& line : lines) out_.catalog.bullets.push_back({itemId, ++seq, line});
}

void CatalogBuilder::relate(const std::string& from, int typeId, const std::string& to) {
    const long long a = id(from), b = id(to);
    // Both items must already exist; either one missing throws with both numbers.
    if (!a || !b) throw std::logic_error("relation between unknown items " + from + " and " + to);
    // Counted per source item and type: the first Recommended relation of an item gets seq 0.
    const int seq = relationSeq_[{a, typeId}]++;
    out_.catalog.relations.push_back({a, typeId, b, seq});
}

void CatalogBuilder::member(long long groupId, const std::string& memberNumber) {
    const long long m = id(memberNumber);
    if (!m) throw std::logic_error("unknown group member " + memberNumber);
    const int seq = memberSeq_[groupId]++;
    out_.catalog.members.push_back({groupId, m, seq});
}

void CatalogBuilder::variation(const std::string& product, const std::string& variantInfo, const std::string& itemNumber) {
    const long long v = id(itemNumber);
    if (!v) throw std::logic_error("unknown variation " + itemNumber);
    // Variation counters are keyed by product and variant text together, upper-cased.
    const int seq = variationSeq_[Upper(product) + "|" + Upper(variantInfo)]++;
    out_.catalog.variations.push_back({product, variantInfo, v, seq});
}

void CatalogBuilder::price(const std::string& product, const Palette& palette, long baseCents) {
    for (const auto& [code, factor] : palette.colors) {
        // Prices end in 0 or 5 cents.
        long cents = (baseCents * factor + 250) / 500 * 5;
        priceText(product, code, detail::PriceText(cents));
    }
}

void CatalogBuilder::priceText(const std::string& product, const std::string& colorCode, Text text) {
    const std::string key = Upper(product) + "|" + Upper(colorCode);
    const auto found = priceIndex_.find(key);
    // A second price for the same product and colour replaces the text and keeps its seq.
    if (found != priceIndex_.end()) {
        prices_.prices[found->second].price = std::move(text);
        return;
    }
    priceIndex_.emplace(key, prices_.prices.size());
    // A new row gets the product's highest seq plus one, so its first row is 1.
    prices_.prices.push_back({product, colorCode, std::move(text), ++priceSeq_[Upper(product)]});
}

void CatalogBuilder::document(Document doc) {
    // A repeated file name is ignored and the first document kept.
    if (documents_[doc.file]) return;
    documents_[doc.file] = true;
    out_.documents.push_back(std::move(doc));
}

namespace detail {

std::string PriceText(long cents) {
    std::string whole = std::to_string(cents / 100);
    // Commas every three digits from the right: 123456789 cents gives "1234567", then "1234,567",
    // then "1,234,567".
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<std::size_t>(i), ",");
    const long c = cents % 100;
    // Cents are padded to two digits: 5 cents gives ".05".
    return whole + "." + (c < 10 ? "0" : "") + std::to_string(c);
}

void AddColors(PriceList& prices) {
    for (const auto& c : ColorDefs()) {
        // Swatch files are "tile" and "win" plus the code or the pictures override, with ".gif".
        const std::string files = c.pictures ? c.pictures : c.code;
        prices.colors.push_back({c.code, c.name, std::string(c.shown), "tile" + files + ".gif", "win" + files + ".gif"});
    }
}

}  // namespace detail

DemoData BuildDemoData(const DemoOptions& options) {
    DemoData data;
    // Colours come first so price rows name known codes; bulk products come after the product
    // catalogue because they count its items and relate to accessory numbers it adds, which relate
    // requires to exist.
    detail::AddColors(data.prices);
    detail::BuildProductCatalog(data, options);
    detail::BuildServiceCatalog(data, options);
    detail::AddBulkProducts(data, options);
    return data;
}

}  // namespace varnel::demo
