-- Schema of the project-folder database VarnelProjFolder.dta: the user's projects, rooms and
-- product lines, the pending rows of the add-to-project window, the project and room used
-- last, the user's address block, and the two scratch tables of the catalogue-image
-- regrouping. The shipped file's only rows are the rooms of projfolder_seed.sql.

-- One row per product line of a project (a product or one of its accessories).
CREATE TABLE TableProjectFolder (
    "Index"             INTEGER PRIMARY KEY AUTOINCREMENT,  -- assigned on insert, never reused
    "Project Name"      TEXT,                               -- compared exactly (letter case counts)
    "Location"          TEXT,                               -- the room
    "Quantity"          INTEGER,
    "Model Number"      TEXT,                               -- "V-" product "-" colour code ("N/A" without colours)
    "Accessory Type"    TEXT,                               -- Null for the product itself; 'REQ ACC', 'REC ACC', 'OPT ACC'
    "Color"             TEXT,
    "Description"       TEXT,
    "List Price"        TEXT,
    "Ext Price"         TEXT,
    "Parent"            TEXT,                               -- group key shared by a product and its accessories
    "Color Code"        TEXT,
    "PDF"               TEXT,
    "Base Model Number" TEXT
);
CREATE INDEX IX_PROJECT_ROOM ON TableProjectFolder ("Project Name", "Location");
CREATE INDEX IX_PROJECT_PARENT ON TableProjectFolder ("Parent");
CREATE INDEX IX_PROJECT_MODEL ON TableProjectFolder ("Model Number");

-- Pending rows of the add-to-project window, read in insertion order (rowid).
CREATE TABLE TableAddTo (
    "Type"              TEXT,
    "Model Number"      TEXT,
    "Qty"               INTEGER DEFAULT 1,
    "Color"             TEXT,
    "Description"       TEXT,
    "List Price"        TEXT,
    "Ext Price"         TEXT,
    "Base Model Number" TEXT,
    "Color Code"        TEXT,
    "PDF"               TEXT
);

CREATE TABLE TableProjectName (
    "Project Name" TEXT NOT NULL
);

CREATE TABLE TableLocation (
    "Location" TEXT NOT NULL COLLATE NOCASE
);

CREATE TABLE TableLastProject (
    "LastProject" TEXT
);

CREATE TABLE TableLastLocation (
    "LastLocation" TEXT
);

-- The user's address block (at most one row); Date as "mm/dd/yyyy".
CREATE TABLE TableInfo (
    "Name"      TEXT,
    "Address 1" TEXT,
    "Address 2" TEXT,
    "City"      TEXT,
    "State"     TEXT,
    "Zip"       TEXT,
    "Voice"     TEXT,
    "Fax"       TEXT,
    "Email"     TEXT,
    "Comments"  TEXT,
    "Date"      TEXT
);

-- Scratch tables of the catalogue-image regrouping; empty between regroupings. Fields are
-- copies of the catalogue's item fields of the same names.
CREATE TABLE CATALOG_IMAGE_SORT_TABLE_ONE (
    ITEM_ID          INTEGER,
    ITEM_NUMBER      TEXT COLLATE NOCASE,
    IMAGE            TEXT COLLATE NOCASE,
    CAT_ORDER        INTEGER,
    TITLE_1          TEXT COLLATE NOCASE,
    TITLE_2          TEXT COLLATE NOCASE,
    DIMENSIONS       TEXT COLLATE NOCASE,
    SIM_PROD_DESC    TEXT COLLATE NOCASE,
    THUMBNAIL_DESC   TEXT COLLATE NOCASE,
    ITEM_TYPE        TEXT COLLATE NOCASE,
    ITEM_DESCRIPTION TEXT COLLATE NOCASE,
    KEYWORD_TYPE_ID  INTEGER,
    KEYWORD_TYPE     TEXT COLLATE NOCASE,
    FAUCET           TEXT COLLATE NOCASE,
    PDF              TEXT COLLATE NOCASE
);

CREATE TABLE CATALOG_IMAGE_SORT_TABLE_TWO (
    ITEM_ID          INTEGER,
    ITEM_NUMBER      TEXT COLLATE NOCASE,
    IMAGE            TEXT COLLATE NOCASE,
    CAT_ORDER        INTEGER,
    TITLE_1          TEXT COLLATE NOCASE,
    TITLE_2          TEXT COLLATE NOCASE,
    DIMENSIONS       TEXT COLLATE NOCASE,
    SIM_PROD_DESC    TEXT COLLATE NOCASE,
    THUMBNAIL_DESC   TEXT COLLATE NOCASE,
    ITEM_TYPE        TEXT COLLATE NOCASE,
    ITEM_DESCRIPTION TEXT COLLATE NOCASE,
    KEYWORD_TYPE_ID  INTEGER,
    KEYWORD_TYPE     TEXT COLLATE NOCASE,
    FAUCET           TEXT COLLATE NOCASE,
    PDF              TEXT COLLATE NOCASE,
    NewSort          INTEGER
);

CREATE TABLE StoredQueries (
    Name   TEXT PRIMARY KEY COLLATE NOCASE,
    Params TEXT NOT NULL DEFAULT '',
    Sql    TEXT NOT NULL
);
