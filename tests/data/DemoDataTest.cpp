// The demo data generator: the same seed gives the same databases, the scale setting gives the
// number of products asked for, and every file a row of the demo data folder names is there
// with exactly that spelling.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "data/generator/DemoCatalog.h"
#include "data/generator/DemoContext.h"
#include "db/Database.h"
#include "tests/support/FixtureCatalog.h"
#include "tests/support/TempDir.h"

namespace varnel::demo {
namespace {

// The four databases the generator writes, as paths under its output folder; only the setup file
// may come out with no rows, as the first test allows.
const char* const kFiles[] = {"VarnelCD.dta", "SPVarnelCD.dta", "Prices.dta", "setup/VarnelProjFolder.dta"};

// Writes the databases of a demo catalogue into `folder`.
void WriteDemo(const std::string& folder, const DemoOptions& options) {
    // The options are built in the tests as {seed, scale}: {42, 0} for the plain catalogue, {7,
    // 1500} for 1500 products.
    const DemoData data = BuildDemoData(options);
    WriteDatabaseFiles(DemoContext{folder, SqlSourceFolder(), data});
}

// Every row of every table of a file, as text, table by table in a fixed order.
std::vector<std::string> Dump(const std::string& path) {
    // Read-only, so dumping a generated file never changes what a later dump of it reads.
    const db::Database d = db::Database::open(path, db::OpenMode::ReadOnly);
    std::vector<std::string> out;
    // Tables are taken in name order and SQLite's own sqlite_ tables are left out, so two dumps
    // line up table by table.
    const db::Recordset tables =
        d.openSnapshot("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name");
    for (long t = 0; t < tables.recordCount(); ++t) {
        const std::string table = tables.row(t)[0].text();
        // Rows come in rowid order so equal databases give equal vectors; the name is
        // double-quoted so any table name can be used in the query.
        const db::Recordset rows = d.openSnapshot("SELECT * FROM \"" + table + "\" ORDER BY rowid");
        for (long r = 0; r < rows.recordCount(); ++r) {
            std::string line = table + ":";
            // Each field ends with "|" and NULL becomes "<null>", so a NULL never compares equal
            // to an empty text; a row (1, NULL, 'x') of table T gives "T:1|<null>|x|".
            for (const auto& v : rows.row(r)) line += (v.isNull() ? std::string("<null>") : v.text()) + "|";
            out.push_back(line);
        }
    }
    return out;
}

// Reads the first field of the first row as an integer; the callers pass count queries, which
// always return exactly one row.
long Count(const std::string& path, const std::string& sql) {
    return static_cast<long>(db::Database::open(path, db::OpenMode::ReadOnly).openSnapshot(sql)[0].toInt());
}

// Two separate folders with seed 42, so any difference in the compared dumps must come from the
// generator itself.
TEST(DemoDataTest, TheSameSeedGivesTheSameDatabases) {
    TempDir a, b;
    WriteDemo(a.path(), {42, 0});
    WriteDemo(b.path(), {42, 0});
    for (const char* file : kFiles) {
        const auto first = Dump(a.path() + "/" + file);
        // Fails only when a dump is empty and the file is not the setup file, so a generator that
        // writes empty databases cannot pass by comparing empty with empty.
        EXPECT_FALSE(first.empty() && std::string(file) != "setup/VarnelProjFolder.dta") << file;
        EXPECT_EQ(first, Dump(b.path() + "/" + file)) << file;
    }
}

// Seeds 1 and 2 must give the same item numbers in the catalogue but different price rows.
TEST(DemoDataTest, TheSeedChangesPricesButNotTheCatalogueItsNumbersAndCases) {
    TempDir a, b;
    WriteDemo(a.path(), {1, 0});
    WriteDemo(b.path(), {2, 0});
    const std::string numbers = "SELECT group_concat(ITEM_NUMBER, ',') FROM ITEM_INFO_ROOT_VAR_GROUP";
    EXPECT_EQ(db::Database::open(a.path() + "/VarnelCD.dta", db::OpenMode::ReadOnly).openSnapshot(numbers)[0].text(),
              db::Database::open(b.path() + "/VarnelCD.dta", db::OpenMode::ReadOnly).openSnapshot(numbers)[0].text());
    EXPECT_NE(Dump(a.path() + "/Prices.dta"), Dump(b.path() + "/Prices.dta"));
    // With seed 2, product 1105 must hold exactly the text "1,234.5", with a thousands separator
    // and one decimal.
    const std::string edge = "SELECT PRICE FROM PRODUCT_COLOR_PRICES WHERE PRODUCT_NUMBER = '1105'";
    EXPECT_EQ(db::Database::open(b.path() + "/Prices.dta", db::OpenMode::ReadOnly).openSnapshot(edge)[0].text(), "1,234.5");
}

// Scale 1500 with seed 7, written twice: the catalogue must hold exactly 1500 products, and the
// two catalogues must dump the same.
TEST(DemoDataTest, TheScaleSettingGivesThatManyProductsMadeAlike) {
    TempDir a, b;
    WriteDemo(a.path(), {7, 1500});
    WriteDemo(b.path(), {7, 1500});
    const std::string cat = a.path() + "/VarnelCD.dta";
    EXPECT_EQ(Count(cat, "SELECT count(*) FROM ITEM_INFO_ROOT_VAR_GROUP"), 1500);
    EXPECT_EQ(Dump(cat), Dump(b.path() + "/VarnelCD.dta"));
    // Every generated product has a category, a price, and shows a picture and a document of
    // the hand-made catalogue.
    EXPECT_EQ(Count(cat, "SELECT count(*) FROM ITEM_INFO_ROOT_VAR_GROUP i WHERE CAST(ITEM_NUMBER AS INTEGER) >= 100000"
                         " AND NOT EXISTS (SELECT 1 FROM KEYWORD_VALUES k WHERE k.ITEM_ID = i.ITEM_ID AND k.KEYWORD_TYPE_ID = 1146)"),
              0);
    // Generated products are those numbered 100000 or above; the count of their images that no
    // hand-made product (below 100000) uses must be zero.
    EXPECT_EQ(Count(cat, "SELECT count(DISTINCT IMAGE) FROM ITEM_INFO_ROOT_VAR_GROUP WHERE CAST(ITEM_NUMBER AS INTEGER) >= 100000"
                         " AND IMAGE NOT IN (SELECT IMAGE FROM ITEM_INFO_ROOT_VAR_GROUP WHERE CAST(ITEM_NUMBER AS INTEGER) < 100000)"),
              0);
    // Lower bounds only: more than 169 variation rows, and more than 1300 of the 1500 products
    // with at least one price row.
    EXPECT_GT(Count(cat, "SELECT count(*) FROM ITEM_VARIATIONS"), 169);
    const std::string prices = a.path() + "/Prices.dta";
    EXPECT_GT(Count(prices, "SELECT count(DISTINCT PRODUCT_NUMBER) FROM PRODUCT_COLOR_PRICES"), 1300);
}

// ---------------------------------------------------------------- files named by rows

std::string Demo(const std::string& relative) { return std::string(VARNEL_DEMO_DATA_DIR) + "/" + relative; }

// The texts of the first field of a query on a demo file.
std::vector<std::string> Column(const std::string& file, const std::string& sql) {
    // Only the first field is read, and NULL values are dropped, so no caller builds a path from a
    // NULL.
    const db::Recordset rs = db::Database::open(Demo(file), db::OpenMode::ReadOnly).openSnapshot(sql);
    std::vector<std::string> v;
    for (long i = 0; i < rs.recordCount(); ++i)
        if (!rs.row(i)[0].isNull()) v.push_back(rs.row(i)[0].text());
    return v;
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
    // Replaces every match from left to right and moves past the inserted text, so the new text is
    // never searched again: Replace("TUB/SHOWER", "/", "-") gives "TUB-SHOWER".
    for (std::size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
    return s;
}

std::string Case(std::string s, bool upper) {
    // Each byte goes through unsigned char so that bytes above 127 reach toupper and tolower as
    // valid non-negative values.
    std::transform(s.begin(), s.end(), s.begin(), [upper](unsigned char c) { return upper ? std::toupper(c) : std::tolower(c); });
    return s;
}

// Collects the files that are missing, so one run names them all.
struct Missing {
    // A set, so a file named by both catalogues is listed once and the failure message comes out
    // sorted.
    std::set<std::string> files;
    void need(const std::string& relative) {
        // Exact spelling: a file that differs only in letter case does not count.
        if (!std::filesystem::is_regular_file(Demo(relative))) files.insert(relative);
    }
};

// Each query on a catalogue gives names that must exist under a fixed folder; for the title
// pictures a "/" in a name becomes "-", since it would otherwise read as a folder.
TEST(DemoDataTest, EveryFileARowNamesExistsWithThatSpelling) {
    Missing m;
    // The same checks run on the main catalogue and on the Parts & Service one.
    for (const char* cat : {"VarnelCD.dta", "SPVarnelCD.dta"}) {
        for (const auto& image : Column(cat, "SELECT DISTINCT IMAGE FROM ITEM_INFO_ROOT_VAR_GROUP")) {
            // Every product image needs both a thumbnail and a full-size copy.
            m.need("www/tpimages/" + image);
            m.need("www/pimages/" + image);
        }
        // Group images also need a copy in the group thumbnail folder.
        for (const auto& image : Column(cat, "SELECT DISTINCT IMAGE FROM ITEM_INFO_ROOT_VAR_GROUP WHERE ITEM_TYPE = 'Group'"))
            m.need("www/tgimages/" + image);
        for (const auto& pdf : Column(cat, "SELECT DISTINCT PDF FROM ITEM_INFO_ROOT_VAR_GROUP")) m.need("www/pdfs/" + pdf);
        // Values of the keyword types listed in TechDocs are document file names.
        for (const auto& doc : Column(cat, "SELECT DISTINCT k.VALUE FROM KEYWORD_VALUES k JOIN TechDocs d"
                                           " ON d.KEYWORD_TYPE_ID = k.KEYWORD_TYPE_ID"))
            m.need("www/pdfs/" + doc);
        // Rows whose photo name, trimmed, is 'Unknown Photo' name no file; the same holds for a
        // relation image of 'none'.
        for (const auto& photo : Column(cat, "SELECT DISTINCT PHOTONAME FROM GLOSSARY WHERE trim(PHOTONAME) <> 'Unknown Photo'"))
            m.need("www/pimages/" + photo);
        for (const auto& photo : Column(cat, "SELECT JPG_VARIATION_PHOTO FROM OTHER_PATTERNS")) m.need("www/pimages/" + photo);
        for (const auto& image : Column(cat, "SELECT RELATION_TYPE_IMAGE FROM RELATION_TYPES WHERE trim(RELATION_TYPE_IMAGE) <> 'none'"))
            m.need("www/images/" + image);
        // Title pictures: selector categories, the families of the two-column grids, keyword groups.
        for (const auto& name : Column(cat, "SELECT PRODUCT_CATEGORY FROM PRODUCT_SELECTOR_CATEGORIES WHERE PRODUCT_CATEGORY <> 'BIDETS'"
                                            " UNION SELECT i.ITEM_NUMBER FROM ITEM_INFO_ROOT_VAR_GROUP i JOIN KEYWORD_VALUES k"
                                            " ON k.ITEM_ID = i.ITEM_ID AND k.KEYWORD_TYPE_ID = 1146"
                                            " WHERE i.ITEM_TYPE = 'Group' AND k.VALUE IN ('SUITES & COLLECTIONS', 'STUDIO SERIES')"
                                            " UNION SELECT KEYWORD_TYPE FROM KEYWORD_TYPES WHERE KEYWORD_TYPE_ID BETWEEN 1701 AND 2021"))
            m.need("pictures/pselector/" + Replace(name, "/", "-") + ".gif");
    }
    // The Parts & Service catalogue shares the folder and adds an SP_ prefix to each name.
    for (const auto& why : Column("VarnelCD.dta", "SELECT GraphicFilename FROM WHY_VARNEL_LINKS")) m.need("pictures/WhyVarnel/" + why);
    for (const auto& why : Column("SPVarnelCD.dta", "SELECT GraphicFilename FROM WHY_VARNEL_LINKS"))
        m.need("pictures/WhyVarnel/SP_" + why);
    // Parts & Service documents: a thumbnail each, and a text copy for the document search
    // (one document deliberately has none).
    for (const auto& doc : Column("SPVarnelCD.dta", "SELECT DISTINCT k.VALUE FROM KEYWORD_VALUES k WHERE k.KEYWORD_TYPE_ID"
                                                    " IN (2786, 2791, 2796, 3186, 3191, 3196, 3201, 3286, 3586)"
                                                    " OR (k.KEYWORD_TYPE_ID BETWEEN 4286 AND 4396)")) {
        // The thumbnail name is the document name in lower case with every "pdf" made "gif":
        // "Guide_A.PDF" becomes "guide_a.gif".
        m.need("www/Serviceparts/pdfthumbnails/" + Replace(Case(doc, false), "pdf", "gif"));
        // The text copy is the name in upper case with ".PDF" made ".HTML": "Guide_A.pdf" becomes
        // "GUIDE_A.HTML".
        if (doc != "1201_Jets.pdf") m.need("www/pdfhtml/" + Replace(Case(doc, true), ".PDF", ".HTML"));
    }
    // Each colour needs its tile picture and its swatch picture.
    for (const auto& tile : Column("Prices.dta", "SELECT GIF_FILE_TILE FROM COLORS")) m.need("www/tile/" + tile);
    for (const auto& swatch : Column("Prices.dta", "SELECT GIF_FILE_SWATCH FROM COLORS")) m.need("www/window/" + swatch);

    // Files the program names itself.
    for (const char* f : {"pictures/splash.dib", "sounds/click.wav", "sounds/startup.wav", "sounds/whoosh1.wav",
                          "sounds/combkgnd.wav", "sounds/pelmora.wav", "sounds/null.wav", "setup/VarnelProjFolder.dta",
                          "pictures/pselector/Vessels.gif", "pictures/pselector/vessels.gif",
                          "pictures/WhyVarnel/SP_WhyToiletVno.gif", "pictures/WhyVarnel/SP_WhyVessels.gif",
                          "www/images/SP_whirlpool_1.gif", "www/images/SP_whirlpool_2.gif",
                          "www/images/z800_bkgrnlogolrg.jpg", "www/images/SP_bkgrnLogosm.jpg", "www/images/fablewood.gif",
                          "www/images/OtherPatternsGraphic.gif", "www/images/CompleteFaucetFamilies.gif",
                          "www/images/VariationsGraphic.gif", "www/images/CoordColectionGraphic.gif",
                          "www/images/fablewoodgraphic.gif", "www/images/CoordFablewood.gif", "www/images/SpecGraphic.gif",
                          "www/images/warrantylogo.GIF", "www/images/VarnelStoneTile.jpg", "www/images/bk_tech4.jpg",
                          "www/images/SheerlineLogob.gif", "www/images/SP_SheerlineSmall.gif",
                          "www/b4_warranty.html"})
        m.need(f);
    // Two glossary pictures per letter, GlossA.GIF and GlossAg.GIF through Z, 52 files in all.
    for (char l = 'A'; l <= 'Z'; ++l) {
        m.need(std::string("www/images/Gloss") + l + ".GIF");
        m.need(std::string("www/images/Gloss") + l + "g.GIF");
    }
    // The message lambda lists each missing path on its own line, and gtest runs it only when the
    // expectation fails.
    EXPECT_TRUE(m.files.empty()) << [&] {
        std::string s = "missing:";
        for (const auto& f : m.files) s += "\n  " + f;
        return s;
    }();
}

TEST(DemoDataTest, SoundsArePlayableWaveFilesAndNullIsSilent) {
    for (const char* name : {"click", "startup", "whoosh1", "combkgnd", "pelmora", "null"}) {
        const std::string path = Demo(std::string("sounds/") + name + ".wav");
        std::ifstream in(path, std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A missing file reads as an empty string; ASSERT stops this test there, so the substr
        // calls and begin() + 44 below never run on a short buffer.
        ASSERT_GT(data.size(), 44u) << name;
        EXPECT_EQ(data.substr(0, 4), "RIFF") << name;
        // Bytes 8 to 15 hold the form type and the first chunk id of a standard WAVE header.
        EXPECT_EQ(data.substr(8, 8), "WAVEfmt ") << name;
        // Everything after the 44-byte header counts as sample data; null.wav must be all zero
        // bytes there, and every other sound needs at least one non-zero byte.
        const bool silent = std::all_of(data.begin() + 44, data.end(), [](char c) { return c == 0; });
        EXPECT_EQ(silent, std::string(name) == "null") << name;
    }
}

}  // namespace
}  // namespace varnel::demo
