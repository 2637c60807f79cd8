/*
 * Turns catalogue and price records into INSERT statements with numbered parameters, one row per
 * add call, with every Text field passed through V so an unset optional becomes Null.
 * CatalogWriter remembers the highest item id it has written, so items without an id continue
 * after it. WriteCatalog and WritePrices run all inserts of a database in one transaction,
 * committed only after the last table. They write the type tables (keyword, relation and tech-doc
 * types, and colours) before the rows that refer to their ids.
 */
#include "data/generator/CatalogModel.h"

#include <algorithm>

namespace varnel::demo {

namespace {

// An unset optional becomes Null; a set one, even an empty string, is stored as its text.
db::Value V(const Text& t) { return t ? db::Value(*t) : db::Value(); }

}  // namespace

long long CatalogWriter::add(const Item& item) {
    // An explicit id raises lastId_ only when it is larger, so automatic ids follow the largest
    // seen: after ids 50 and 12, an item with id 0 gets 51.
    const long long id = item.id ? item.id : lastId_ + 1;
    lastId_ = std::max(lastId_, id);
    // CAT_ORDER 0 is stored as id times 10, so item 7 without an order sorts at 70.
    db_.execute(
        "INSERT INTO ITEM_INFO_ROOT_VAR_GROUP (ITEM_ID, ITEM_NUMBER, ITEM_TYPE, IMAGE, TITLE_1, TITLE_2, DIMENSIONS,"
        " SIM_PROD_DESC, THUMBNAIL_DESC, ITEM_DESCRIPTION, PDF, FAUCET, CAT_ORDER)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)",
        {id, item.number, item.type, V(item.image), V(item.title1), V(item.title2), V(item.dimensions),
         V(item.simDesc), V(item.thumbDesc), V(item.description), V(item.pdf), V(item.faucet),
         item.catOrder ? item.catOrder : id * 10});
    return id;
}

void CatalogWriter::add(const KeywordType& row) {
    db_.execute("INSERT INTO KEYWORD_TYPES (KEYWORD_TYPE_ID, KEYWORD_TYPE) VALUES (?1, ?2)", {row.id, row.name});
}

void CatalogWriter::add(const KeywordValue& row) {
    db_.execute("INSERT INTO KEYWORD_VALUES (ITEM_ID, KEYWORD_TYPE_ID, VALUE, SEQ) VALUES (?1, ?2, ?3, ?4)",
                {row.itemId, row.typeId, V(row.value), row.seq});
}

void CatalogWriter::add(const Bullet& row) {
    db_.execute("INSERT INTO ITEM_BULLETS (ITEM_ID, SEQ, BULLETS) VALUES (?1, ?2, ?3)",
                {row.itemId, row.seq, V(row.text)});
}

void CatalogWriter::add(const RelationType& row) {
    db_.execute(
        "INSERT INTO RELATION_TYPES (RELATION_TYPE_ID, RELATION_TYPE_DESC, RELATION_TYPE_IMAGE, RELATION_KIND,"
        " DISPLAY_ORDER) VALUES (?1, ?2, ?3, ?4, ?5)",
        {row.id, V(row.desc), V(row.image), row.kind, row.order});
}

void CatalogWriter::add(const Relation& row) {
    db_.execute("INSERT INTO ITEM_RELATIONS (ITEM_ID, RELATION_TYPE_ID, RELATED_ITEM_ID, SEQ) VALUES (?1, ?2, ?3, ?4)",
                {row.itemId, row.typeId, row.relatedId, row.seq});
}

void CatalogWriter::add(const GroupMember& row) {
    db_.execute("INSERT INTO GROUP_MEMBERS (GROUP_ITEM_ID, MEMBER_ITEM_ID, SEQ) VALUES (?1, ?2, ?3)",
                {row.groupId, row.memberId, row.seq});
}

void CatalogWriter::add(const Variation& row) {
    db_.execute(
        "INSERT INTO ITEM_VARIATIONS (PRODUCT_NUMBER, VARIANT_INFO, VARIATION_ITEM_ID, SEQ) VALUES (?1, ?2, ?3, ?4)",
        {row.productNumber, row.variantInfo, row.itemId, row.seq});
}

void CatalogWriter::add(const GlossaryTerm& row) {
    db_.execute("INSERT INTO GLOSSARY (NAME, EXPLANATION, PHOTONAME) VALUES (?1, ?2, ?3)",
                {V(row.name), V(row.explanation), V(row.photo)});
}

void CatalogWriter::add(const OtherPattern& row) {
    db_.execute(
        "INSERT INTO OTHER_PATTERNS (PRODUCT_CATEGORY, SEQ, DESCRIPTION, VARIATION_CODE, JPG_VARIATION_PHOTO)"
        " VALUES (?1, ?2, ?3, ?4, ?5)",
        {row.category, row.seq, V(row.description), V(row.code), V(row.photo)});
}

void CatalogWriter::add(const TechDocType& row) {
    db_.execute("INSERT INTO TechDocs (KEYWORD_TYPE_ID, Screen_Display) VALUES (?1, ?2)",
                {row.typeId, row.screenDisplay});
}

void CatalogWriter::add(const SelectorCategory& row) {
    std::string columns = "CATEGORY_ID, PRODUCT_CATEGORY";
    std::string values = "?1, ?2";
    std::vector<db::Value> params{row.id, row.name};
    // Type ids past the 24th are dropped without error.
    const std::size_t n = std::min<std::size_t>(row.typeIds.size(), 24);
    for (std::size_t i = 0; i < n; ++i) {
        // Column suffixes are two digits: entry 0 is KWT_01, entry 9 is KWT_10.
        const std::string k = (i < 9 ? "0" : "") + std::to_string(i + 1);
        columns += ", KWT_" + k;
        // Placeholders start at ?3 because ?1 and ?2 hold the id and the name.
        values += ", ?" + std::to_string(i + 3);
        // An empty entry still takes its column, as Null, so later entries keep their positions.
        if (row.typeIds[i]) params.emplace_back(*row.typeIds[i]);
        else params.emplace_back();
    }
    // Only as many KWT columns as there are entries are named; with three ids, KWT_04 to KWT_24
    // are left out of the statement.
    db_.execute("INSERT INTO PRODUCT_SELECTOR_CATEGORIES (" + columns + ") VALUES (" + values + ")", params);
}

void CatalogWriter::add(const AttributeDescription& row) {
    db_.execute("INSERT INTO ATTRIBUTE_DESCRIPTIONS (PRODUCT_NAME, SEQ, ATTRIBUTE, TOOL_TIP_TEXT) VALUES (?1, ?2, ?3, ?4)",
                {row.category, row.seq, V(row.attribute), V(row.tip)});
}

void CatalogWriter::add(const WhyLink& row) {
    db_.execute("INSERT INTO WHY_VARNEL_LINKS (CATEGORY, GraphicFilename, HTMLFilename) VALUES (?1, ?2, ?3)",
                {row.category, V(row.graphic), V(row.html)});
}

void WriteCatalog(const db::Database& database, const Catalog& c) {
    db::Transaction t(database);
    CatalogWriter w(database);
    // Keyword, relation and tech-doc types go first; items follow, then every table that refers to
    // item ids, in the order of the Catalog fields.
    for (const auto& r : c.keywordTypes) w.add(r);
    for (const auto& r : c.relationTypes) w.add(r);
    for (const auto& r : c.techDocTypes) w.add(r);
    // Items from the builder already carry ids, so lastId_ only follows them here.
    for (const auto& r : c.items) w.add(r);
    for (const auto& r : c.keywords) w.add(r);
    for (const auto& r : c.bullets) w.add(r);
    for (const auto& r : c.relations) w.add(r);
    for (const auto& r : c.members) w.add(r);
    for (const auto& r : c.variations) w.add(r);
    for (const auto& r : c.glossary) w.add(r);
    for (const auto& r : c.otherPatterns) w.add(r);
    for (const auto& r : c.selectorCategories) w.add(r);
    for (const auto& r : c.attributeDescriptions) w.add(r);
    for (const auto& r : c.whyLinks) w.add(r);
    t.commit();
}

void PricesWriter::add(const Color& row) {
    db_.execute(
        "INSERT INTO COLORS (COLOR_CODE, COLOR_NAME, COLOR_NAME_1, GIF_FILE_TILE, GIF_FILE_SWATCH)"
        " VALUES (?1, ?2, ?3, ?4, ?5)",
        {row.code, row.name, V(row.name1), V(row.tile), V(row.swatch)});
}

void PricesWriter::add(const Price& row) {
    db_.execute("INSERT INTO PRODUCT_COLOR_PRICES (PRODUCT_NUMBER, COLOR_CODE, PRICE, SEQ) VALUES (?1, ?2, ?3, ?4)",
                {row.product, row.colorCode, V(row.price), row.seq});
}

void WritePrices(const db::Database& database, const PriceList& p) {
    db::Transaction t(database);
    PricesWriter w(database);
    // Colours before prices, since each price row names a colour code.
    for (const auto& r : p.colors) w.add(r);
    for (const auto& r : p.prices) w.add(r);
    t.commit();
}

}  // namespace varnel::demo
