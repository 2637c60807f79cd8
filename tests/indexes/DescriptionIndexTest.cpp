#include "indexes/DescriptionIndex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <utility>

#include "tests/support/FixtureCatalog.h"
#include "tests/support/TempDir.h"

namespace varnel {
namespace {

// The texts are read once per catalogue file: reopening the same file (as every visit of a
// catalogue's main page does) keeps them, a file replaced by a newer one is read again.
TEST(DescriptionIndexTest, ReadsTheTextsOncePerCatalogueFile) {
    FixtureCatalog first;
    const long long pedestal = first.addProduct("2201", "LAVATORIES", "Aldine", "Pedestal Lavatory");
    first.addProduct("3401", "TOILETS", "Aldine", "Two-Piece Toilet");
    FixtureCatalog newer;
    newer.addProduct("2201", "LAVATORIES", "Aldine", "Pedestal Lavatory");
    newer.addProduct("3401", "TOILETS", "Aldine", "Two-Piece Toilet");
    const long long second = newer.addProduct("2202", "LAVATORIES", "Bellwood", "Pedestal Lavatory");

    DescriptionIndex index;
    {
        const db::Database catalog = first.open(FixtureCatalog::File::Catalog);
        EXPECT_EQ(index.Match(catalog, {"pedestal"}), std::vector<long long>{pedestal});
    }
    {
        const db::Database reopened = first.open(FixtureCatalog::File::Catalog);
        EXPECT_EQ(index.Match(reopened, {"PEDESTAL", "lav"}), std::vector<long long>{pedestal});
        EXPECT_EQ(index.Loads(), 1);
    }

    const std::string path = first.path(FixtureCatalog::File::Catalog);
    ASSERT_EQ(std::rename(newer.path(FixtureCatalog::File::Catalog).c_str(), path.c_str()), 0);
    const db::Database replaced = first.open(FixtureCatalog::File::Catalog);
    EXPECT_EQ(index.Match(replaced, {"pedestal"}), (std::vector<long long>{pedestal, second}));
    EXPECT_EQ(index.Loads(), 2);
}

// A catalogue larger than one statement of the reading reads: every item and its keyword
// values are read once, those at the ends of the runs too, with ids that do not begin at one or
// follow each other.
TEST(DescriptionIndexTest, ALargeCatalogueIsReadWhole) {
    FixtureCatalog fixture;
    const long items = 120001;
    {
        const db::Database writable =
            db::Database::open(fixture.path(FixtureCatalog::File::Catalog), db::OpenMode::ReadWrite);
        writable.setTimeLimit(std::chrono::milliseconds(0));  // the making may take a while on a busy machine
        writable.execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
            "INSERT INTO ITEM_INFO_ROOT_VAR_GROUP (ITEM_ID, ITEM_NUMBER, ITEM_TYPE, CAT_ORDER, TITLE_2) "
            "SELECT -7 + 3 * i, 'N' || i, 'Root', i, 'w' || i || 'x' FROM n",
            {items});
        writable.execute(
            "INSERT INTO KEYWORD_VALUES (ITEM_ID, KEYWORD_TYPE_ID, VALUE) "
            "SELECT ITEM_ID, 1, 'v' || CAT_ORDER FROM ITEM_INFO_ROOT_VAR_GROUP UNION ALL "
            "SELECT ITEM_ID, 2, 'all' FROM ITEM_INFO_ROOT_VAR_GROUP");
    }
    const db::Database catalog = fixture.open(FixtureCatalog::File::Catalog);
    DescriptionIndex index;
    for (long i : {1L, 9999L, 10000L, 10001L, 49999L, 50000L, 50001L, 100000L, 100001L, items}) {
        EXPECT_EQ(index.Match(catalog, {"w" + std::to_string(i) + "x"}), std::vector<long long>{-7 + 3 * i}) << i;
        DescriptionIndex::Narrowing valued;
        valued.value = "v" + std::to_string(i);
        const std::vector<std::uint32_t> found = index.Find(catalog, {}, valued);
        ASSERT_EQ(found.size(), 1u) << i;
        EXPECT_EQ(index.Held().ids[found[0]], -7 + 3 * i);
    }
    EXPECT_EQ(index.Match(catalog, {"w"}).size(), static_cast<std::size_t>(items));
    DescriptionIndex::Narrowing every;
    every.value = "ALL";
    EXPECT_EQ(index.Find(catalog, {"w"}, every).size(), static_cast<std::size_t>(items));
    EXPECT_EQ(index.Loads(), 1);
}

// The description index over a small catalogue.
class DescriptionIndexKeptTest : public ::testing::Test {
protected:
    DescriptionIndexKeptTest() {
        pedestal = products.addProduct("2201", "LAVATORIES", "Aldine", "Pedestal Lavatory");
        products.addProduct("3401", "TOILETS", "Aldine", "Two-Piece Toilet");
        catalog = products.open(FixtureCatalog::File::Catalog);
    }
    FixtureCatalog products;
    long long pedestal = 0;
    db::Database catalog;
    DescriptionIndex index;
};

// The texts kept in the install folder: the next index on the same catalogue file maps them
// instead of reading the database; a kept file that is damaged or of another version of the
// file is read again from the database, never trusted.
TEST_F(DescriptionIndexKeptTest, KeptTextsServeTheNextOpeningAndBadOnesAreReadAgain) {
    TempDir kept;
    index.KeepIn(kept.path());
    EXPECT_EQ(index.Match(catalog, {"pedestal"}), std::vector<long long>{pedestal});
    EXPECT_EQ(index.Loads(), 1);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(kept.path())) files.push_back(e.path().filename().string());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(std::filesystem::status(kept.path() + "/" + files[0]).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Each damage: the next index reads the database again and finds the same.
    const std::string good = kept.read(files[0]);
    const std::vector<std::string> damaged = {
        "",                                                       // empty
        good.substr(0, good.size() / 2),                          // cut short
        good.substr(0, 40) + std::string(good.size() - 40, 'x'),  // sizes and offsets out of bounds
        good + "more",                                            // longer than its sizes say
    };
    for (const std::string& bytes : damaged) {
        kept.write(files[0], bytes);
        DescriptionIndex next;
        next.KeepIn(kept.path());
        EXPECT_EQ(next.Match(catalog, {"pedestal", "lav"}), std::vector<long long>{pedestal});
        EXPECT_EQ(next.Loads(), 1);
        EXPECT_EQ(next.KeptLoads(), 0);
    }
    // Every single byte changed: the file is refused, or what it gives keeps every number of
    // an item inside what it numbers (the search reads them without looking again).
    const std::string unsummed = good.substr(0, good.size() - sizeof(std::uint64_t));  // less its checksum
    // The kept file's own key: after the magic and format, its length and text.
    const std::uint32_t keyLength = static_cast<unsigned char>(good[20]) |
                                    static_cast<unsigned>(static_cast<unsigned char>(good[21])) << 8;
    const std::string key = good.substr(24, keyLength);
    ASSERT_TRUE(DescriptionIndex::Parse(unsummed, key, nullptr));
    for (std::size_t at = 0; at < unsummed.size(); ++at) {
        for (const unsigned char to : {0x00, 0x01, 0x7F, 0xFF}) {
            std::string bytes = unsummed;
            if (static_cast<unsigned char>(bytes[at]) == to) continue;
            bytes[at] = static_cast<char>(to);
            const std::optional<DescriptionIndex::Items> items = DescriptionIndex::Parse(bytes, key, nullptr);
            if (!items) continue;
            SCOPED_TRACE(at);
            for (std::size_t i = 0; i < items->count; ++i) {
                ASSERT_LT(items->text[i], items->texts.count);
                ASSERT_TRUE(items->picture[i] < items->pictures.count ||
                            items->picture[i] == DescriptionIndex::kNoPicture);
                const std::uint64_t begin = i == 0 ? 0 : items->valueEnds[i - 1];
                ASSERT_LE(begin, items->valueEnds[i]);
                for (std::uint64_t k = begin; k < items->valueEnds[i]; ++k)
                    ASSERT_LT(items->value[k], items->values.count);
                if (i > 0) {
                    ASSERT_LT(items->ids[i - 1], items->ids[i]);
                }
            }
            for (const DescriptionIndex::Strings* strings : {&items->texts, &items->pictures, &items->values})
                for (std::size_t t = 1; t < strings->count; ++t) ASSERT_LE(strings->ends[t - 1], strings->ends[t]);
        }
    }

    // Written again by the last reading: the next index maps it.
    DescriptionIndex mapped;
    mapped.KeepIn(kept.path());
    EXPECT_EQ(mapped.Match(catalog, {"PEDESTAL"}), std::vector<long long>{pedestal});
    EXPECT_EQ(mapped.Match(catalog, {"toilet"}).size(), 1u);
    EXPECT_EQ(mapped.Loads(), 0);
    EXPECT_EQ(mapped.KeptLoads(), 1);
}

// The search finds what the database layer's Like finds on the joined texts, word by word
// ("*" + word + "*", letter case not counting, Latin-1 letters folded), for random words:
// pieces of the catalogue's own texts in random letter case, with wildcards put in, and words
// of random letters; through texts read from the database and through texts mapped from the
// kept file.
TEST(DescriptionIndexTest, FindsWhatTheLayersLikeFindsOnRandomWords) {
    const db::Database catalog =
        db::Database::open(std::string(VARNEL_DEMO_DATA_DIR) + "/VarnelCD.dta", db::OpenMode::ReadOnly);
    const db::Recordset rows = catalog.openSnapshot(
        "SELECT ifnull(TITLE_1, '') || ifnull(TITLE_2, '') || ifnull(THUMBNAIL_DESC, '') FROM ITEM_INFO_ROOT_VAR_GROUP");
    ASSERT_GT(rows.recordCount(), 100);
    std::mt19937 random(2027);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const std::vector<std::string> letters = {"a", "e", "l", "o", "r", "s", "t", " ", "-", "'", "\xC3\xA9", "\xC3\x89",
                                              "\xC3\xA0", "\xC3\x80", "\xC3\xB1", "\xC3\x91", "\xC3\xBC", "\xC3\x9C"};
    const std::vector<std::string> wildcards = {"?", "*", "#", "[a-m]", "[!e]", "[", "]"};
    auto word = [&]() {
        std::string w;
        if (pick(3) != 0) {
            const std::string text = rows.row(static_cast<long>(pick(static_cast<std::size_t>(rows.recordCount()))))[0].text();
            if (!text.empty()) {
                const std::size_t from = pick(text.size());
                w = text.substr(from, 1 + pick(8));
            }
            for (char& c : w)
                if (pick(2)) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        } else {
            for (std::size_t n = 1 + pick(4); n > 0; --n) w += letters[pick(letters.size())];
        }
        if (pick(4) == 0) w.insert(pick(w.size() + 1), wildcards[pick(wildcards.size())]);
        return w;
    };
    auto like = [&](const std::vector<std::string>& words) {
        std::string sql = "SELECT ITEM_ID FROM ITEM_INFO_ROOT_VAR_GROUP WHERE 1";
        std::vector<db::Value> params;
        for (const std::string& w : words) {
            if (w.empty()) continue;
            params.emplace_back("*" + w + "*");
            sql += " AND jetlike(ifnull(TITLE_1, '') || ifnull(TITLE_2, '') || ifnull(THUMBNAIL_DESC, ''), ?" +
                   std::to_string(params.size()) + ")";
        }
        const db::Recordset rs = catalog.openSnapshot(sql + " ORDER BY ITEM_ID", params);
        std::vector<long long> ids;
        for (long r = 0; r < rs.recordCount(); ++r) ids.push_back(rs.row(r)[0].toInt());
        return ids;
    };

    TempDir kept;
    DescriptionIndex read, mapped;
    read.KeepIn(kept.path());
    read.Match(catalog, {"x"});
    mapped.KeepIn(kept.path());
    mapped.Match(catalog, {"x"});
    ASSERT_EQ(mapped.KeptLoads(), 1);
    int found = 0;
    for (int trial = 0; trial < 600; ++trial) {
        std::vector<std::string> words;
        for (std::size_t n = 1 + pick(3); n > 0; --n) words.push_back(word());
        const std::vector<long long> expected = like(words);
        std::string shown;
        for (const std::string& w : words) shown += "[" + w + "]";
        EXPECT_EQ(read.Match(catalog, words), expected) << shown;
        EXPECT_EQ(mapped.Match(catalog, words), expected) << shown;
        if (!expected.empty()) ++found;
    }
    EXPECT_GT(found, 150);  // most trials find something
}

// The search of its own, for a catalogue whose texts are not held yet (read without the keyword
// rows, the finds narrowed by their own), finds what the index read whole finds: words and
// narrowings of both demo catalogues, keyword values with wildcards, a malformed one, and words
// and values that find nothing.
TEST(DescriptionIndexTest, TheSearchOfItsOwnFindsWhatTheIndexFinds) {
    struct Case {
        std::vector<std::string> words;
        bool keyworded;
        std::optional<std::string> value;
    };
    const std::vector<Case> cases = {
        {{"lav"}, false, std::nullopt},
        {{"children's", "wall-mount"}, false, std::nullopt},
        {{"console", "lavatory"}, true, "Traditional"},
        {{"ped?stal", "lav*"}, true, std::nullopt},
        {{""}, true, "*e*"},
        {{"whirlpool"}, true, "[A-M]*"},
        {{"toilet"}, true, "[!"},
        {{"faucet"}, true, "no such value"},
        {{"washbasin"}, false, std::nullopt},
        {{"e"}, true, "#*"},
    };
    for (const char* file : {"/VarnelCD.dta", "/SPVarnelCD.dta"}) {
        const db::Database catalog =
            db::Database::open(std::string(VARNEL_DEMO_DATA_DIR) + file, db::OpenMode::ReadOnly);
        DescriptionIndex whole;
        int found = 0;
        for (const Case& c : cases) {
            DescriptionIndex::Narrowing narrowing;
            narrowing.keyworded = c.keyworded;
            narrowing.value = c.value;
            std::vector<long long> expected;
            for (std::uint32_t i : whole.Find(catalog, c.words, narrowing)) expected.push_back(whole.Held().ids[i]);
            const std::optional<DescriptionIndex::Found> own =
                DescriptionIndex::SearchCatalogue(catalog, c.words, narrowing, [] { return false; });
            ASSERT_TRUE(own);
            std::vector<long long> ids;
            for (std::uint32_t i : own->found) ids.push_back(own->items.ids[i]);
            EXPECT_EQ(ids, expected) << file << " " << c.words[0] << " " << c.value.value_or("-");
            found += !expected.empty();
        }
        EXPECT_GE(found, 4) << file;
    }
}

}  // namespace
}  // namespace varnel
