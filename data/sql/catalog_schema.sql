-- Schema of the catalogue databases VarnelCD.dta (product catalogue) and SPVarnelCD.dta
-- (Parts & Service catalogue). Both files carry the same tables and stored queries.
-- Text columns compare without regard to letter case; ids are INTEGER; item numbers TEXT.

-- One row per catalogue item: products and their variations ("Root/Var") and groups
-- ("Group": suites, collections, series, licensed-line designs).
CREATE TABLE ITEM_INFO_ROOT_VAR_GROUP (
    ITEM_ID          INTEGER PRIMARY KEY,
    ITEM_NUMBER      TEXT NOT NULL COLLATE NOCASE,   -- product number; a group's name
    ITEM_TYPE        TEXT NOT NULL COLLATE NOCASE,   -- 'Root/Var' or 'Group'
    IMAGE            TEXT COLLATE NOCASE,            -- picture file in www/tpimages, www/pimages (groups also www/tgimages)
    TITLE_1          TEXT COLLATE NOCASE,
    TITLE_2          TEXT COLLATE NOCASE,
    DIMENSIONS       TEXT COLLATE NOCASE,
    SIM_PROD_DESC    TEXT COLLATE NOCASE,
    THUMBNAIL_DESC   TEXT COLLATE NOCASE,
    ITEM_DESCRIPTION TEXT COLLATE NOCASE,
    PDF              TEXT COLLATE NOCASE,            -- specification sheet in www/pdfs
    FAUCET           TEXT COLLATE NOCASE,            -- 'Yes' for faucets
    CAT_ORDER        INTEGER NOT NULL                -- catalogue order
);
CREATE INDEX IX_ITEM_NUMBER ON ITEM_INFO_ROOT_VAR_GROUP (ITEM_NUMBER);
CREATE INDEX IX_ITEM_CAT_ORDER ON ITEM_INFO_ROOT_VAR_GROUP (CAT_ORDER);

-- Keyword types: selector attributes (names "Z8D_..."), the product category (1146),
-- document types (listed in TechDocs), keyword groups and the item flags.
CREATE TABLE KEYWORD_TYPES (
    KEYWORD_TYPE_ID INTEGER PRIMARY KEY,
    KEYWORD_TYPE    TEXT NOT NULL COLLATE NOCASE
);

-- Keyword values of items; an item may carry several values of one type.
CREATE TABLE KEYWORD_VALUES (
    ITEM_ID         INTEGER NOT NULL,
    KEYWORD_TYPE_ID INTEGER NOT NULL,
    VALUE           TEXT COLLATE NOCASE,
    SEQ             INTEGER NOT NULL DEFAULT 0        -- order among the item's rows of one type
);
CREATE INDEX IX_KEYWORD_ITEM ON KEYWORD_VALUES (ITEM_ID, KEYWORD_TYPE_ID, VALUE);
CREATE INDEX IX_KEYWORD_TYPE_VALUE ON KEYWORD_VALUES (KEYWORD_TYPE_ID, VALUE, ITEM_ID);

-- Bullet lines of an item's detail page, in SEQ order (a group's BULLETS is its family text).
CREATE TABLE ITEM_BULLETS (
    ITEM_ID INTEGER NOT NULL,
    SEQ     INTEGER NOT NULL,
    BULLETS TEXT COLLATE NOCASE,
    PRIMARY KEY (ITEM_ID, SEQ)
);

-- Relation types. RELATION_KIND: 'Accessory' (a button per type on the detail page, with the
-- category of one related item), 'Other' (a plain button) or 'Fablewood' (the licensed-line
-- products related to an item; no button of its own). RELATION_TYPE_IMAGE 'none' or Null:
-- no button.
CREATE TABLE RELATION_TYPES (
    RELATION_TYPE_ID    INTEGER PRIMARY KEY,
    RELATION_TYPE_DESC  TEXT COLLATE NOCASE,
    RELATION_TYPE_IMAGE TEXT COLLATE NOCASE,          -- picture in www/images
    RELATION_KIND       TEXT NOT NULL COLLATE NOCASE,
    DISPLAY_ORDER       INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE ITEM_RELATIONS (
    ITEM_ID          INTEGER NOT NULL,
    RELATION_TYPE_ID INTEGER NOT NULL,
    RELATED_ITEM_ID  INTEGER NOT NULL,
    SEQ              INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (ITEM_ID, RELATION_TYPE_ID, RELATED_ITEM_ID)
);

-- Members of group items, in SEQ order.
CREATE TABLE GROUP_MEMBERS (
    GROUP_ITEM_ID  INTEGER NOT NULL,
    MEMBER_ITEM_ID INTEGER NOT NULL,
    SEQ            INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (GROUP_ITEM_ID, MEMBER_ITEM_ID)
);
CREATE INDEX IX_GROUP_MEMBER ON GROUP_MEMBERS (MEMBER_ITEM_ID);

-- Variations the catalogue lists under a product number: with VARIANT_INFO '' under the plain
-- number, with a variant part ('-4') under the number before the dash and that part.
CREATE TABLE ITEM_VARIATIONS (
    PRODUCT_NUMBER    TEXT NOT NULL COLLATE NOCASE,
    VARIANT_INFO      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    VARIATION_ITEM_ID INTEGER NOT NULL,
    SEQ               INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IX_VARIATIONS ON ITEM_VARIATIONS (PRODUCT_NUMBER, VARIANT_INFO, SEQ);

-- Glossary terms; EXPLANATION is HTML; PHOTONAME a picture in www/pimages, Null or
-- 'Unknown Photo' for none.
CREATE TABLE GLOSSARY (
    NAME        TEXT COLLATE NOCASE,
    EXPLANATION TEXT COLLATE NOCASE,
    PHOTONAME   TEXT COLLATE NOCASE
);

-- Other patterns (decorations) offered for the products of a category.
CREATE TABLE OTHER_PATTERNS (
    PRODUCT_CATEGORY    TEXT NOT NULL COLLATE NOCASE,
    SEQ                 INTEGER NOT NULL DEFAULT 0,
    DESCRIPTION         TEXT COLLATE NOCASE,
    VARIATION_CODE      TEXT COLLATE NOCASE,          -- the pattern's product is <base number>-<code>
    JPG_VARIATION_PHOTO TEXT COLLATE NOCASE           -- picture in www/pimages
);

-- Document keyword types and the link text of their documents.
CREATE TABLE TechDocs (
    KEYWORD_TYPE_ID INTEGER PRIMARY KEY,
    Screen_Display  TEXT COLLATE NOCASE
);

-- The selector's categories and their attributes (keyword type ids) in display order.
CREATE TABLE PRODUCT_SELECTOR_CATEGORIES (
    CATEGORY_ID      INTEGER PRIMARY KEY,
    PRODUCT_CATEGORY TEXT NOT NULL UNIQUE COLLATE NOCASE,
    KWT_01 INTEGER, KWT_02 INTEGER, KWT_03 INTEGER, KWT_04 INTEGER, KWT_05 INTEGER, KWT_06 INTEGER,
    KWT_07 INTEGER, KWT_08 INTEGER, KWT_09 INTEGER, KWT_10 INTEGER, KWT_11 INTEGER, KWT_12 INTEGER,
    KWT_13 INTEGER, KWT_14 INTEGER, KWT_15 INTEGER, KWT_16 INTEGER, KWT_17 INTEGER, KWT_18 INTEGER,
    KWT_19 INTEGER, KWT_20 INTEGER, KWT_21 INTEGER, KWT_22 INTEGER, KWT_23 INTEGER, KWT_24 INTEGER
);

-- Tool tips of the selector's attributes, per category.
CREATE TABLE ATTRIBUTE_DESCRIPTIONS (
    PRODUCT_NAME  TEXT NOT NULL COLLATE NOCASE,
    SEQ           INTEGER NOT NULL DEFAULT 0,
    ATTRIBUTE     TEXT COLLATE NOCASE,
    TOOL_TIP_TEXT TEXT COLLATE NOCASE
);
CREATE INDEX IX_ATTRIBUTE_DESCRIPTIONS ON ATTRIBUTE_DESCRIPTIONS (PRODUCT_NAME, SEQ);

-- The selector's explanation picture (pictures/WhyVarnel; "SP_" before it in Parts & Service)
-- and page (www/<HTMLFilename>.html) of a category.
CREATE TABLE WHY_VARNEL_LINKS (
    CATEGORY        TEXT PRIMARY KEY COLLATE NOCASE,
    GraphicFilename TEXT COLLATE NOCASE,
    HTMLFilename    TEXT COLLATE NOCASE
);

CREATE TABLE StoredQueries (
    Name   TEXT PRIMARY KEY COLLATE NOCASE,
    Params TEXT NOT NULL DEFAULT '',
    Sql    TEXT NOT NULL
);
