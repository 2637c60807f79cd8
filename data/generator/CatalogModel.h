#pragma once
// The rows of the catalogue and prices databases as plain records, and the writers that put
// them into a database made by CreateDatabase (SqlSource.h). The demo data generator builds
// whole catalogues of these records; test fixtures insert a few of them one by one.
#include <optional>
#include <string>
#include <vector>

#include "db/Database.h"

namespace varnel::demo {

// A text field that may hold no value (Null).
using Text = std::optional<std::string>;

// Keyword type ids the stored queries and the program rely on.
namespace kw {
inline constexpr int BowlShape = 6;            // left out of the Parts & Service selector (but toilet seats)
inline constexpr int Collection = 1051;        // left out of every Parts & Service selector category
inline constexpr int ProductCategory = 1146;   // the item's category (selector "Key Word Value")
inline constexpr int NumberOfJets = 1166;
inline constexpr int NumberOfBathers = 1181;   // Parts & Service whirlpools show it before 1166
inline constexpr int LavatoryStyle = 1191;     // value "Vessels" marks vessel lavatories
inline constexpr int FaucetHoles = 1301;
inline constexpr int Sprayer = 1381;
inline constexpr int FaucetCenters = 1461;
inline constexpr int HandleStyle = 1466;
inline constexpr int SpoutHeight = 1661;
inline constexpr int PulloutSpray = 1666;
inline constexpr int LicensedText = 5001;      // 'Yes': the licensed-line sales notice
inline constexpr int FablewoodLine = 5006;     // member of the licensed Fablewood line
inline constexpr int FaucetFamily = 5011;      // faucet family name
inline constexpr int BathAccessoryGroup = 5016;
inline constexpr int OtherPatterns = 5021;     // 'Yes': other patterns offered
inline constexpr int PhotoCaption = 5026;
inline constexpr int LifetimeWarranty = 5031;
}  // namespace kw

// Relation type ids.
namespace rel {
inline constexpr int Required = 11;
inline constexpr int Optional = 16;
inline constexpr int Recommended = 21;
}  // namespace rel

inline constexpr const char* kRootVar = "Root/Var";
inline constexpr const char* kGroup = "Group";

// ITEM_INFO_ROOT_VAR_GROUP
struct Item {
    long long id = 0;  // 0: the writer takes the next free id
    std::string number;
    std::string type = kRootVar;
    Text image, title1, title2, dimensions, simDesc, thumbDesc, description, pdf, faucet;
    long long catOrder = 0;  // 0: the writer uses the id times 10
};

struct KeywordType {
    int id = 0;
    std::string name;
};

struct KeywordValue {
    long long itemId = 0;
    int typeId = 0;
    Text value;
    int seq = 0;
};

struct Bullet {
    long long itemId = 0;
    int seq = 0;
    Text text;
};

struct RelationType {
    int id = 0;
    Text desc;
    Text image;
    std::string kind = "Accessory";  // 'Accessory', 'Other' or 'Fablewood'
    int order = 0;
};

struct Relation {
    long long itemId = 0;
    int typeId = 0;
    long long relatedId = 0;
    int seq = 0;
};

struct GroupMember {
    long long groupId = 0;
    long long memberId = 0;
    int seq = 0;
};

struct Variation {
    std::string productNumber;
    std::string variantInfo;  // "" under the plain number, else the variant part ("-4")
    long long itemId = 0;
    int seq = 0;
};

struct GlossaryTerm {
    Text name, explanation, photo;
};

struct OtherPattern {
    std::string category;
    int seq = 0;
    Text description, code, photo;
};

struct TechDocType {
    int typeId = 0;
    std::string screenDisplay;
};

// A selector category and its attribute type ids in display order (at most 24; an empty
// entry is a Null field).
struct SelectorCategory {
    long long id = 0;
    std::string name;
    std::vector<std::optional<long long>> typeIds;
};

struct AttributeDescription {
    std::string category;
    int seq = 0;
    Text attribute, tip;
};

struct WhyLink {
    std::string category;
    Text graphic, html;
};

// The rows of one catalogue database.
struct Catalog {
    std::vector<Item> items;
    std::vector<KeywordType> keywordTypes;
    std::vector<KeywordValue> keywords;
    std::vector<Bullet> bullets;
    std::vector<RelationType> relationTypes;
    std::vector<Relation> relations;
    std::vector<GroupMember> members;
    std::vector<Variation> variations;
    std::vector<GlossaryTerm> glossary;
    std::vector<OtherPattern> otherPatterns;
    std::vector<TechDocType> techDocTypes;
    std::vector<SelectorCategory> selectorCategories;
    std::vector<AttributeDescription> attributeDescriptions;
    std::vector<WhyLink> whyLinks;
};

// Inserts catalogue rows through the database layer, each as it is given.
class CatalogWriter {
public:
    explicit CatalogWriter(db::Database database) : db_(std::move(database)) {}

    // Answers the item's id (the next free one when the item has none).
    long long add(const Item& item);
    void add(const KeywordType& row);
    void add(const KeywordValue& row);
    void add(const Bullet& row);
    void add(const RelationType& row);
    void add(const Relation& row);
    void add(const GroupMember& row);
    void add(const Variation& row);
    void add(const GlossaryTerm& row);
    void add(const OtherPattern& row);
    void add(const TechDocType& row);
    void add(const SelectorCategory& row);
    void add(const AttributeDescription& row);
    void add(const WhyLink& row);

    const db::Database& database() const { return db_; }

private:
    db::Database db_;
    long long lastId_ = 0;
};

// Writes every row of the catalogue in one transaction.
void WriteCatalog(const db::Database& database, const Catalog& catalog);

// COLORS
struct Color {
    std::string code;
    std::string name;  // plain and unique
    Text name1;        // as shown (may hold a trademark sign)
    Text tile;         // www/tile
    Text swatch;       // www/window
};

// PRODUCT_COLOR_PRICES; colour code "N/A" for a product without colours.
struct Price {
    std::string product;
    std::string colorCode;
    Text price;
    int seq = 0;
};

struct PriceList {
    std::vector<Color> colors;
    std::vector<Price> prices;
};

class PricesWriter {
public:
    explicit PricesWriter(db::Database database) : db_(std::move(database)) {}
    void add(const Color& row);
    void add(const Price& row);
    const db::Database& database() const { return db_; }

private:
    db::Database db_;
};

void WritePrices(const db::Database& database, const PriceList& prices);

}  // namespace varnel::demo
