-- Schema of the prices database Prices.dta: colours and the list price of every product in
-- each of its colours. A product sold without a colour of its own has one price row with the
-- colour code 'N/A', whose COLORS row ("No finish") gives it a swatch and so a price on its
-- page, in the project folder and as an accessory.

CREATE TABLE COLORS (
    COLOR_CODE      TEXT PRIMARY KEY COLLATE NOCASE,
    COLOR_NAME      TEXT NOT NULL UNIQUE COLLATE NOCASE,  -- plain name, unique
    COLOR_NAME_1    TEXT COLLATE NOCASE,                  -- name as shown on swatches (may hold a trademark sign)
    GIF_FILE_TILE   TEXT COLLATE NOCASE,                  -- small swatch in www/tile
    GIF_FILE_SWATCH TEXT COLLATE NOCASE                   -- large swatch in www/window
);

CREATE TABLE PRODUCT_COLOR_PRICES (
    PRODUCT_NUMBER TEXT NOT NULL COLLATE NOCASE,
    COLOR_CODE     TEXT NOT NULL COLLATE NOCASE,
    PRICE          TEXT COLLATE NOCASE,   -- list price text ("1,234.50"), or a note holding "Note"
    SEQ            INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (PRODUCT_NUMBER, COLOR_CODE)
);
CREATE INDEX IX_PRICES_ORDER ON PRODUCT_COLOR_PRICES (PRODUCT_NUMBER, SEQ);

CREATE TABLE StoredQueries (
    Name   TEXT PRIMARY KEY COLLATE NOCASE,
    Params TEXT NOT NULL DEFAULT '',
    Sql    TEXT NOT NULL
);
