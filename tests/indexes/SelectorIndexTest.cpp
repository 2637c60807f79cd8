// The selector's index kept in the install folder: read back whole, rebuilt when its file is
// damaged or its catalogue file changed, never trusted.
#include "indexes/SelectorIndex.h"
#include "selector/SelectorItems.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/DamagedCopies.h"
#include "tests/support/TempDir.h"
#include "toolbox/KeptFile.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

class KeptSelectorIndexTest : public ::testing::Test {
protected:
    KeptSelectorIndexTest() {
        // A copy of the demo catalogue, so that its file can change under the index.
        path = dir.path() + "/VarnelCD.dta";
        fs::copy_file(std::string(VARNEL_DEMO_DATA_DIR) + "/VarnelCD.dta", path);
        folder = dir.path() + "/indexes";
        catalog = db::Database::open(path, db::OpenMode::ReadOnly);
        db::QueryDef q = catalog.queryDef("ProductSelectorKeyWordTypeIDs");
        q.setParam("Product Category", "LAVATORIES");
        const db::Recordset ids = q.openSnapshot();
        for (int f = 2; f < ids.fieldCount(); ++f)
            if (ids[f].toInt() > 0) types.push_back(ids[f].toInt());
    }

    // The category's items with their pictures, counting the calls (a build asks for them, a
    // kept index does not).
    SelectorItems Items() {
        ++builds;
        return ReadSelectorItems(catalog, "LAVATORIES", false);
    }
    SelectorIndex Keep(bool* kept = nullptr) {
        return SelectorIndex::Keep(catalog, folder, "LAVATORIES|Root/Var|category", [this] { return Items(); }, types,
                                   kept);
    }
    std::vector<std::string> KeptFiles() const {
        std::vector<std::string> files;
        if (fs::exists(folder))
            for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path().string());
        return files;
    }
    // What an index answers, in one text, to compare two indexes: its items, values and the
    // cells of its grids.
    std::string Answers(const SelectorIndex& index) const {
        std::string out = std::to_string(index.Size()) + ":";
        for (std::int64_t id : index.Items({})) out += std::to_string(id) + ",";
        const auto cells = [&](const std::vector<SelectorFilter>& filters) {
            const std::optional<std::vector<PictureCell>> found = index.Cells(filters);
            std::string text = found ? " cells" : " no cells";
            if (found)
                for (const PictureCell& c : *found) text += " " + std::to_string(c.item) + "x" + std::to_string(c.size);
            return text;
        };
        out += cells({});
        for (std::int64_t t : types)
            for (const std::string& v : index.Values(t, {})) {
                out += "|" + v + "=" + std::to_string(index.Count({{t, v}}));
                for (std::int64_t id : index.Items({{t, v}})) out += "," + std::to_string(id);
                out += cells({{t, v}});
            }
        return out;
    }

    TempDir dir;
    std::string path, folder;
    db::Database catalog;
    std::vector<std::int64_t> types;
    int builds = 0;
};

TEST_F(KeptSelectorIndexTest, TheSecondOpeningReadsTheKeptIndex) {
    bool kept = true;
    const SelectorIndex built = Keep(&kept);
    EXPECT_FALSE(kept);
    EXPECT_EQ(builds, 1);
    ASSERT_EQ(KeptFiles().size(), 1u);
    struct stat st {};
    ASSERT_EQ(::stat(KeptFiles()[0].c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const SelectorIndex read = Keep(&kept);
    EXPECT_TRUE(kept);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(Answers(read), Answers(built));
    EXPECT_EQ(Answers(built), Answers(SelectorIndex::Build(catalog, Items(), types)));
    EXPECT_GT(read.Size(), 10);
    ASSERT_TRUE(read.Cells({}));
    EXPECT_GT(read.Cells({})->size(), 1u);

    // Other types make another index.
    const std::int64_t lastType = types.back();
    types.pop_back();
    Keep(&kept);
    EXPECT_FALSE(kept);
    EXPECT_EQ(KeptFiles().size(), 2u);

    // The index read looks into its kept file: it answers the same once the file is gone.
    types.push_back(lastType);
    for (const std::string& file : KeptFiles()) fs::remove(file);
    EXPECT_EQ(Answers(read), Answers(built));
}

// A damaged kept file (bytes changed, cut short, lengthened, or well formed with sizes, orders
// or places out of bounds) is rebuilt: the answers stay those of a fresh build.
TEST_F(KeptSelectorIndexTest, ADamagedKeptIndexIsRebuilt) {
    const std::string expected = Answers(Keep());
    const std::string file = KeptFiles().at(0);
    const std::string good = dir.read(fs::relative(file, dir.path()).string());
    for (const std::string& bytes : DamagedCopies(good)) {
        dir.write(fs::relative(file, dir.path()).string(), bytes);
        bool kept = true;
        EXPECT_EQ(Answers(Keep(&kept)), expected);
        EXPECT_FALSE(kept);
    }

    // With a good checksum but not an index: sizes, counts and places out of bounds, cut short.
    const std::string whole = good.substr(0, good.size() - 8);  // without the checksum
    auto u32At = [&](std::size_t at) {
        std::uint32_t v = 0;
        std::memcpy(&v, whole.data() + at, sizeof v);
        return v;
    };
    auto u64At = [&](std::size_t at) {
        std::uint64_t v = 0;
        std::memcpy(&v, whole.data() + at, sizeof v);
        return v;
    };
    auto with = [&](std::size_t at, auto value) {
        std::string bytes = whole;
        std::memcpy(bytes.data() + at, &value, sizeof value);
        return bytes;
    };
    // The lists stand aligned: items to 8 bytes, places and pictures to 4.
    const auto align = [](std::size_t at, std::size_t to) { return (at + to - 1) / to * to; };
    const std::size_t itemsAt = align(21 + 4 + 4 + u32At(25), 8);       // magic, format, key
    const std::uint64_t items = u64At(itemsAt);
    const std::size_t typesAt = itemsAt + 8 + 8 * static_cast<std::size_t>(items);
    const std::size_t valuesAt = typesAt + 4 + 8;                        // the first type's value count
    const std::size_t textAt = valuesAt + 4;                             // its first value's text
    const std::size_t placesAt = align(textAt + 4 + u32At(textAt), 4);  // and its place count
    ASSERT_GT(u32At(typesAt), 0u);
    // The pictures end the file: whether there are any, their count and texts, each item's.
    const SelectorItems read = ReadSelectorItems(catalog, "LAVATORIES", false);
    ASSERT_EQ(read.pictureOf.size(), items);
    const std::size_t pictureOfAt = whole.size() - 4 * static_cast<std::size_t>(items);
    std::size_t texts = 0;
    for (const std::string& picture : read.pictures) texts += 4 + picture.size();
    std::size_t picturesAt = 0;
    for (std::size_t pad = 0; pad < 4 && !picturesAt; ++pad) {
        const std::size_t at = pictureOfAt - pad - texts - 4;
        if (align(at + 4 + texts, 4) == pictureOfAt && u32At(at) == read.pictures.size() && u32At(at - 4) == 1)
            picturesAt = at;
    }
    ASSERT_GT(picturesAt, 0u);
    const std::size_t picturedAt = picturesAt - 4;
    ASSERT_EQ(u32At(picturesAt), read.pictures.size());
    const std::size_t lastPictureAt = whole.size() - 4;
    std::vector<std::string> malformed = {
        with(picturedAt, std::uint32_t{2}),
        with(picturesAt, static_cast<std::uint32_t>(items + 1)),
        with(picturesAt, static_cast<std::uint32_t>(read.pictures.size() + 1)),
        with(lastPictureAt, static_cast<std::uint32_t>(read.pictures.size())),  // no such picture
        with(lastPictureAt, std::uint32_t{0xFFFFFFFE}),
        with(itemsAt, std::uint64_t{1} << 40),
        with(itemsAt, items - 1),
        with(typesAt, std::uint32_t{5000}),
        with(valuesAt, std::uint32_t{0xFFFFFFFF}),
        with(textAt, std::uint32_t{0xFFFFFFF0}),
        with(textAt, std::uint32_t{0}),
        with(placesAt, items + 1),
        with(placesAt, std::uint64_t{0}),
        with(placesAt + 8, static_cast<std::uint32_t>(items)),  // a place past the last item
        whole.substr(0, 10),
        whole.substr(0, whole.size() / 3),
        whole.substr(0, whole.size() - 1),
        whole + "x",
    };
    // A padding byte that is not zero.
    if (itemsAt > 29 + u32At(25)) malformed.push_back(with(itemsAt - 1, std::uint8_t{1}));
    if (placesAt > textAt + 4 + u32At(textAt)) malformed.push_back(with(placesAt - 1, std::uint8_t{1}));
    for (const std::string& bytes : malformed) {
        ASSERT_TRUE(WriteKeptFile(file, "selector", bytes));
        bool kept = true;
        EXPECT_EQ(Answers(Keep(&kept)), expected);
        EXPECT_FALSE(kept);
    }
}

// A catalogue file that changed (here its modification time) gets a new index, and the kept
// index of its former version goes.
TEST_F(KeptSelectorIndexTest, AChangedCatalogueFileGetsANewIndex) {
    Keep();
    const std::vector<std::string> before = KeptFiles();
    ASSERT_EQ(before.size(), 1u);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1234567890, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    bool kept = true;
    Keep(&kept);
    EXPECT_FALSE(kept);
    EXPECT_EQ(builds, 2);
    const std::vector<std::string> after = KeptFiles();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0], before[0]);
}

// An index handed over before it is kept is the kept one for an opening that comes before its
// file stands (a Clear right after the count showed), under its own whole key only; once
// the file stands (or failed to be written) the file answers.
TEST_F(KeptSelectorIndexTest, AnIndexHandedOverIsKeptBeforeItsFileStands) {
    const std::string key = "LAVATORIES|Root/Var|category";
    bool kept = false, handed = false, keptForOtherTypes = true;
    std::string keptAnswers;
    const SelectorIndex built = SelectorIndex::BuildAndKeep(
        catalog, folder, key, [this] { return Items(); }, types, {}, [&](const SelectorIndex&) {
            handed = true;
            EXPECT_TRUE(KeptFiles().empty()) << "handed over before it is kept";
            const std::optional<SelectorIndex> found = SelectorIndex::Kept(catalog, folder, key, types);
            kept = found.has_value();
            if (found) keptAnswers = Answers(*found);
            std::vector<std::int64_t> others(types.begin(), types.end() - 1);
            keptForOtherTypes = SelectorIndex::Kept(catalog, folder, key, others).has_value();
        });
    ASSERT_TRUE(handed);
    EXPECT_TRUE(kept) << "an opening while the index is being kept builds it again";
    EXPECT_EQ(keptAnswers, Answers(built));
    EXPECT_FALSE(keptForOtherTypes);
    EXPECT_EQ(builds, 1);

    // Its file stands: an opening reads it (damaged, it is built anew: nothing of the handing
    // over stays).
    ASSERT_EQ(KeptFiles().size(), 1u);
    { std::ofstream(KeptFiles()[0], std::ios::trunc) << "damaged"; }
    Keep(&kept);
    EXPECT_FALSE(kept);
    EXPECT_EQ(builds, 2);
}

// Without a folder the index is built as it always was.
TEST_F(KeptSelectorIndexTest, WithoutAFolderTheIndexIsBuilt) {
    bool kept = true;
    const SelectorIndex index =
        SelectorIndex::Keep(catalog, "", "LAVATORIES", [this] { return Items(); }, types, &kept);
    EXPECT_FALSE(kept);
    EXPECT_GT(index.Size(), 0);
    EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
}  // namespace varnel

namespace varnel {
namespace {

// A category of more items than one statement reads is read in parts side by side: its values
// are those of one reading, each spelled as the catalogue's first row of it spells it (the lowest
// item, then its first row) wherever in the category's order that item stands, and each holds
// every item that carries it; an empty value, none, or a type not asked for is no value.
TEST(SelectorIndexBuildTest, ACategoryReadInPartsHasTheValuesOfOneReading) {
    TempDir dir;
    const std::string path = dir.path() + "/VarnelCD.dta";
    {
        const db::Database made = db::Database::create(path);
        made.execute("CREATE TABLE KEYWORD_VALUES (ITEM_ID INTEGER, KEYWORD_TYPE_ID INTEGER, VALUE TEXT)");
        // Items 1 .. 4500: colour 7 "blue" on every item (spelled "BLUE" on item 1, and "Blue" on
        // a second row of item 1 and on item 4500), "Green" on items 2001 .. 2100 alone; type 8
        // "Round" on the even items.
        made.execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4500) "
            "INSERT INTO KEYWORD_VALUES SELECT i, 7, CASE WHEN i = 1 THEN 'BLUE' WHEN i = 4500 THEN 'Blue' "
            "ELSE 'blue' END FROM n");
        made.execute("INSERT INTO KEYWORD_VALUES VALUES (1, 7, 'Blue')");
        made.execute(
            "WITH RECURSIVE n(i) AS (SELECT 2001 UNION ALL SELECT i + 1 FROM n WHERE i < 2100) "
            "INSERT INTO KEYWORD_VALUES SELECT i, 7, 'Green' FROM n");
        made.execute(
            "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 2 FROM n WHERE i < 4500) "
            "INSERT INTO KEYWORD_VALUES SELECT i, 8, 'Round' FROM n");
        // Rows that are no value of the index: empty, none, of a type not asked for.
        made.execute("INSERT INTO KEYWORD_VALUES VALUES (3, 8, ''), (5, 8, NULL), (7, 9, 'Square')");
    }
    const db::Database catalog = db::Database::open(path, db::OpenMode::ReadOnly);
    // The category's order runs from the highest item down: item 1 is read by the last part.
    std::vector<std::int64_t> ids;
    for (std::int64_t i = 4500; i >= 1; --i) ids.push_back(i);
    const SelectorIndex index = SelectorIndex::Build(catalog, SelectorItems(ids), {7, 8}, {});

    EXPECT_EQ(index.Size(), 4500);
    EXPECT_EQ(index.Values(7, {}), (std::vector<std::string>{"BLUE", "Green"}));
    EXPECT_EQ(index.Count({{7, "blue"}}), 4500);
    EXPECT_EQ(index.Count({{7, "Green"}}), 100);
    EXPECT_EQ(index.Values(8, {}), (std::vector<std::string>{"Round"}));
    EXPECT_EQ(index.Count({{8, "Round"}}), 2250);
    EXPECT_TRUE(index.Values(9, {}).empty());
    EXPECT_EQ(index.Count({{8, "Round"}, {7, "Green"}}), 50);
    const std::vector<std::int64_t> green = index.Items({{7, "Green"}});
    ASSERT_EQ(green.size(), 100u);
    EXPECT_EQ(green.front(), 2100);  // in the category's order
    EXPECT_EQ(green.back(), 2001);
}

// A category of a catalogue large enough to be read in ranges of ids side by side has the items
// of one reading: in catalogue order (orders shared across the ranges), each with its picture,
// the pictures numbered in the order of the ids that first show them; an order that is no whole
// number in the last range leaves the items in the catalogue's own order, without pictures.
TEST(SelectorItemsTest, ACategoryReadInRangesHasTheItemsOfOneReading) {
    TempDir dir;
    const std::string path = dir.path() + "/VarnelCD.dta";
    {
        const db::Database made = db::Database::create(path);
        made.execute(
            "CREATE TABLE ITEM_INFO_ROOT_VAR_GROUP (ITEM_ID INTEGER PRIMARY KEY, ITEM_NUMBER TEXT, ITEM_TYPE TEXT, "
            "IMAGE TEXT, CAT_ORDER INTEGER)");
        made.execute("CREATE TABLE KEYWORD_VALUES (ITEM_ID INTEGER, KEYWORD_TYPE_ID INTEGER, VALUE TEXT)");
        std::mt19937 random(31);
        db::Transaction rows(made);
        for (int id = 1; id <= 13000; ++id) {
            const unsigned p = random() % 40;
            const db::Value image = p < 30 ? db::Value("P" + std::to_string(p) + ".jpg")
                                           : (p < 36 ? db::Value("V" + std::to_string(id) + ".jpg") : db::Value());
            made.execute("INSERT INTO ITEM_INFO_ROOT_VAR_GROUP VALUES (?1, ?2, ?3, ?4, ?5)",
                         {db::Value(id), db::Value("K-" + std::to_string(id)),
                          db::Value(random() % 9 == 0 ? "Group" : "Root/Var"), image,
                          db::Value(static_cast<std::int64_t>(1 + random() % 25))});
            if (random() % 3 == 0)
                made.execute("INSERT INTO KEYWORD_VALUES VALUES (?1, 1146, 'LAVATORIES')", {db::Value(id)});
        }
        rows.commit();
    }
    const auto expected = [&path](std::vector<std::int64_t>& ids, std::vector<db::Value>& pictures) {
        const db::Database reference = db::Database::open(path, db::OpenMode::ReadOnly);
        const db::Recordset rs = reference.openSnapshot(
            "SELECT ITEM_ID, IMAGE FROM ITEM_INFO_ROOT_VAR_GROUP WHERE ITEM_TYPE = 'Root/Var' AND ITEM_ID IN "
            "(SELECT ITEM_ID FROM KEYWORD_VALUES WHERE KEYWORD_TYPE_ID = 1146 AND VALUE = 'LAVATORIES') "
            "ORDER BY CAT_ORDER, ITEM_ID");
        for (long r = 0; r < rs.recordCount(); ++r) {
            ids.push_back(rs.row(r)[0].toInt());
            pictures.push_back(rs.row(r)[1]);
        }
    };
    std::vector<std::int64_t> ids;
    std::vector<db::Value> pictures;
    expected(ids, pictures);
    {
        const db::Database catalog = db::Database::open(path, db::OpenMode::ReadOnly);
        const SelectorItems read = ReadSelectorItems(catalog, "LAVATORIES", false);
        EXPECT_EQ(read.ids, ids);
        ASSERT_EQ(read.pictureOf.size(), ids.size());
        std::vector<std::pair<std::int64_t, std::string>> firstShown;  // each picture's lowest id
        for (std::size_t i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE(ids[i]);
            if (pictures[i].isNull()) {
                EXPECT_EQ(read.pictureOf[i], SelectorItems::kNoPicture);
                continue;
            }
            ASSERT_LT(read.pictureOf[i], read.pictures.size());
            EXPECT_EQ(read.pictures[read.pictureOf[i]], pictures[i].text());
            const auto known = std::find_if(firstShown.begin(), firstShown.end(),
                                            [&](const auto& f) { return f.second == pictures[i].text(); });
            if (known == firstShown.end()) firstShown.emplace_back(ids[i], pictures[i].text());
            else known->first = std::min(known->first, ids[i]);
        }
        std::sort(firstShown.begin(), firstShown.end());
        std::vector<std::string> numbered;
        for (const auto& f : firstShown) numbered.push_back(f.second);
        EXPECT_EQ(read.pictures, numbered);
    }
    {
        const db::Database made = db::Database::open(path, db::OpenMode::ReadWrite);
        made.execute("UPDATE ITEM_INFO_ROOT_VAR_GROUP SET CAT_ORDER = 'x' WHERE ITEM_ID = ?1",
                     {db::Value(*std::max_element(ids.begin(), ids.end()))});
    }
    ids.clear();
    pictures.clear();
    expected(ids, pictures);
    const db::Database catalog = db::Database::open(path, db::OpenMode::ReadOnly);
    const SelectorItems read = ReadSelectorItems(catalog, "LAVATORIES", false);
    EXPECT_EQ(read.ids, ids);
    EXPECT_TRUE(read.pictureOf.empty());
    EXPECT_TRUE(read.pictures.empty());
}

}  // namespace
}  // namespace varnel
