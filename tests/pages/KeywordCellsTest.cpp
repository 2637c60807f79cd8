// The keyword page reads only the cells its grid shows: on random groups (shared pictures,
// pictures told apart by letter case, empty and missing pictures, tied orders, group rows
// anywhere) the grid and the set the page remembers are those of the whole group regrouped by
// picture, at the first opening and from the kept cells; damaged kept cells are found again.
// A group's first opening in a catalogue version finds its cells in the background.
// The products of one picture (the "Available Options" list) are read by their ids alone and
// are those the whole group regrouped answers.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "app/Databases.h"
#include "rules/CatalogImageSort.h"
#include "indexes/PictureCells.h"
#include "pages/PictureRows.h"
#include "tests/fakes/FakeTimers.h"
#include "tests/pages/ResultPagesFixture.h"
#include "tests/support/DamagedCopies.h"
#include "toolbox/KeptFile.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

constexpr int kFirstGroup = 3001;
constexpr int kGroups = 30;

class KeywordCellsTest : public ResultPagesTest {
protected:
    // 240 items with pictures drawn from a few (some differing only in letter case, an empty
    // one, none), orders from a few values, one in six a group row; each of the groups takes
    // a random share of them. Group 3000 has a type but no item.
    void RandomCatalogue(unsigned seed) {
        std::mt19937 random(seed);
        // One transaction: a commit a row would take most of the test's time.
        db::Transaction rows(fx.catalog().database());
        const std::vector<demo::Text> pictures = {std::string("A.jpg"), std::string("a.jpg"), std::string("B.jpg"),
                                                  std::string("C.jpg"), std::string("c.JPG"), std::string("\u00c9.jpg"),
                                                  std::string("\u00e9.jpg"), std::string(""), std::nullopt};
        std::vector<long long> ids;
        for (int i = 0; i < 240; ++i) {
            demo::Item it;
            it.number = std::to_string(5000 + i);
            it.type = random() % 6 == 0 ? demo::kGroup : demo::kRootVar;
            const std::size_t p = random() % (pictures.size() + 3);
            it.image = p < pictures.size() ? pictures[p] : demo::Text("V" + it.number + ".jpg");
            it.title1 = "Title " + std::to_string(random() % 4);
            it.title2 = random() % 2 ? demo::Text("Second") : std::nullopt;
            it.dimensions = "W" + std::to_string(i);
            it.catOrder = 1 + static_cast<long long>(random() % 12);
            ids.push_back(fx.catalog().add(it));
        }
        KeywordType(3000, "EMPTY GROUP");
        for (int g = 0; g < kGroups; ++g) {
            KeywordType(kFirstGroup + g, "GROUP " + std::to_string(g));
            const unsigned share = 1 + random() % 8;
            for (long long id : ids)
                if (random() % 8 < share) Keyword(id, kFirstGroup + g, "Yes");
        }
        rows.commit();
    }

    ThumbnailGridOptions Grid(bool skipGroupRows) const {
        ThumbnailGridOptions grid;
        grid.linkKey = skipGroupRows ? "SKEY" : "TKEY";
        return grid;
    }
    // The group read whole and regrouped by picture, and its grid.
    db::Recordset Regrouped(const std::string& id) const {
        db::QueryDef q = app.dbCatalog.queryDef("GetGroupByKWID");
        q.setParam("Key Word Type ID", id);
        return SortByCatalogImage(q.openSnapshot(), kFieldGroupKeyword);
    }
    std::string WholeGrid(const std::string& id, bool skipGroupRows) const {
        db::Recordset rs = Regrouped(id);
        return BuildThumbnailTable(rs, Grid(skipGroupRows));
    }
    // The grid of the cells kept (or found) for the group.
    std::string CellsGrid(const std::string& id, bool skipGroupRows, bool* kept = nullptr, const std::string& in = "") {
        std::optional<KeywordGroupGrid> g =
            KeepPictureCells(app.dbCatalog, in.empty() ? Folder() : in, id, skipGroupRows, kept);
        if (!g) return "<regrouped whole>";
        std::vector<std::uint32_t> sizes;
        for (const PictureCell& c : g->cells.cells) sizes.push_back(c.size);
        return BuildThumbnailTable(g->shown, sizes, Grid(skipGroupRows));
    }
    std::string Folder() const { return KeptIndexFolder(app); }
    // The kept cells' files (the folder also keeps the description search's texts).
    std::vector<std::string> KeptFiles() const {
        std::vector<std::string> files;
        if (fs::exists(Folder()))
            for (const auto& e : fs::directory_iterator(Folder()))
                if (e.path().filename().string().rfind("cells-", 0) == 0) files.push_back(e.path().string());
        return files;
    }
    static std::string ReadWhole(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Every field of every row with its kind, to compare two sets.
    static std::vector<std::string> Rows(db::Recordset rs) {
        std::vector<std::string> out;
        for (long r = 0; r < rs.recordCount(); ++r) {
            std::string line;
            for (const db::Value& v : rs.row(r))
                line += v.isNull() ? std::string("<null>|") : (v.isText() ? "'" : "#") + v.text() + "|";
            out.push_back(line);
        }
        return out;
    }
    // The pictures a list may be asked for in a group: each of its own, other spellings of the
    // random ones, one it lacks, empty text and Null.
    static std::vector<db::Value> AskedPictures(const db::Recordset& whole) {
        std::vector<db::Value> asked = {db::Value("A.jpg"), db::Value("a.JPG"), db::Value("\u00e9.JPG"),
                                        db::Value("c.jpg"), db::Value("Z.jpg"), db::Value(""), db::Value()};
        const int image = whole.fieldIndex("IMAGE");
        for (long r = 0; r < whole.recordCount(); ++r) {
            const db::Value& picture = whole.row(r)[image];
            if (std::find(asked.begin(), asked.end(), picture) == asked.end()) asked.push_back(picture);
        }
        return asked;
    }
    // The similar-products list the page on show gives for the picture's link; "" for none.
    std::string SimilarList(const std::string& picture) {
        const std::size_t before = f.pages().TempPages().size();
        std::string address = "/www/LKEY " + picture + "  ##" + picture + "||##Title||";
        Apply(pages.CreateSimilarList(address, Later()));
        Run();
        if (f.pages().TempPages().size() == before) return "";
        return Page(f.pages().TempPages().back());
    }
};

class RandomGroupsTest : public KeywordCellsTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(RandomGroupsTest, ShowTheCellsOfTheWholeGroupRegrouped) {
    RandomCatalogue(GetParam());
    OpenCatalogue();
    for (int g = kFirstGroup; g < kFirstGroup + kGroups; ++g) {
        const std::string id = std::to_string(g);
        for (bool skip : {true, false}) {
            SCOPED_TRACE(id + (skip ? " SKEY" : " TKEY"));
            const std::string whole = WholeGrid(id, skip);
            bool kept = true;
            EXPECT_EQ(CellsGrid(id, skip, &kept), whole);
            EXPECT_FALSE(kept);
            EXPECT_EQ(CellsGrid(id, skip, &kept), whole);
            EXPECT_TRUE(kept);
        }
    }
    // An empty group and a missing type have no items, and so no cells.
    for (const char* id : {"3000", "9999"}) {
        const std::optional<KeywordGroupGrid> none = KeepPictureCells(app.dbCatalog, Folder(), id, true);
        ASSERT_TRUE(none);
        EXPECT_EQ(none->cells.items, 0u);
        EXPECT_TRUE(none->cells.cells.empty());
    }
}

// The products of one picture, read by their ids from the cells found and from the cells kept,
// are the rows the whole group regrouped answers to that picture's filter: the same rows, fields,
// kinds, order and places, for every picture of the group, its other spellings (a filter takes
// any letter case, so it spans the runs of "A.jpg" and "a.jpg"), a picture it lacks, empty
// text and Null.
TEST_P(RandomGroupsTest, APicturesProductsAreThoseOfTheWholeGroup) {
    RandomCatalogue(GetParam());
    OpenCatalogue();
    for (int g = kFirstGroup; g < kFirstGroup + kGroups; g += 3) {
        const std::string id = std::to_string(g);
        SCOPED_TRACE(id);
        const db::Recordset whole = Regrouped(id);
        bool kept = true;
        const std::optional<KeywordGroupGrid> found = KeepPictureCells(app.dbCatalog, Folder(), id, true, &kept);
        EXPECT_FALSE(kept);
        const std::optional<KeywordGroupGrid> again = KeepPictureCells(app.dbCatalog, Folder(), id, true, &kept);
        EXPECT_TRUE(kept);
        for (const std::optional<KeywordGroupGrid>* grid : {&found, &again}) {
            ASSERT_TRUE(*grid && (*grid)->pictures);
            for (const db::Value& picture : AskedPictures(whole)) {
                SCOPED_TRACE(picture.isNull() ? std::string("<null>") : "'" + picture.text() + "'");
                const std::optional<db::Recordset> rows =
                    ReadPictureRows(app.dbCatalog, id, *(*grid)->pictures, picture);
                ASSERT_TRUE(rows);
                EXPECT_EQ(rows->columns(), whole.columns());
                EXPECT_EQ(Rows(*rows), Rows(whole.filter("IMAGE", picture)));
                // A filter that keeps a few fields reads those alone, with the same values.
                const std::vector<std::string> few = {"TITLE_2", "item_number", "IMAGE"};
                const db::Recordset unread = db::Recordset::ReadAtFirstUse(
                    whole.columns(), [] { return db::Recordset(); },
                    [&](std::string_view, const db::Value& value, const std::vector<std::string>& only) {
                        return ReadPictureRows(app.dbCatalog, id, *(*grid)->pictures, value, only);
                    });
                EXPECT_EQ(Rows(unread.filter("IMAGE", picture, few)), Rows(whole.filter("IMAGE", picture, few)));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomGroupsTest, ::testing::Values(1u, 2u, 3u));

// A picture of more products than one statement reads is read whole, in order.
TEST_F(KeywordCellsTest, APictureOfThousandsOfProductsIsReadWhole) {
    {
        db::Transaction rows(fx.catalog().database());
        KeywordType(3100, "MANY");
        for (int i = 0; i < 4500; ++i) {
            demo::Item it;
            it.number = std::to_string(20000 + i);
            it.image = i % 9 == 4 ? demo::Text("N.jpg") : demo::Text("M.jpg");
            it.catOrder = 4500 - i / 3;
            Keyword(fx.catalog().add(it), 3100, "Yes");
        }
        rows.commit();
    }
    OpenCatalogue();
    const std::optional<KeywordGroupGrid> grid = KeepPictureCells(app.dbCatalog, Folder(), "3100", true);
    ASSERT_TRUE(grid && grid->pictures);
    const db::Recordset whole = Regrouped("3100");
    const std::optional<db::Recordset> rows = ReadPictureRows(app.dbCatalog, "3100", *grid->pictures, "m.JPG");
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->recordCount(), 4000);
    EXPECT_EQ(Rows(*rows), Rows(whole.filter("IMAGE", "m.JPG")));
}

// A group of a catalogue large enough to be read in ranges of ids side by side has the cells of
// the group read whole: the ranges' items merged by catalogue order and id (orders shared across
// the ranges, pictures met in several), whatever values its keywords hold (one value; a few
// differing in letter case, empty or none; more than are sought one by one; one that is not
// text), and an order that is no whole number in the last range regroups the whole group.
TEST_F(KeywordCellsTest, AGroupReadInRangesHasTheCellsOfTheWholeGroup) {
    std::mt19937 random(23);
    std::vector<long long> ids;
    const std::vector<demo::Text> few = {std::string("Yes"), std::string("yes"), std::string("YES"),
                                         std::string("No"), std::string(""), std::nullopt};
    {
        db::Transaction rows(fx.catalog().database());
        KeywordType(3200, "LARGE");
        KeywordType(3201, "FEW VALUES");
        KeywordType(3202, "MANY VALUES");
        KeywordType(3203, "NOT TEXT");
        for (int i = 0; i < 13000; ++i) {
            demo::Item it;
            it.number = std::to_string(30000 + i);
            it.type = random() % 7 == 0 ? demo::kGroup : demo::kRootVar;
            const unsigned p = random() % 40;
            it.image = p < 30 ? demo::Text("P" + std::to_string(p) + ".jpg")
                              : (p < 35 ? demo::Text("V" + it.number + ".jpg") : std::nullopt);
            it.catOrder = 1 + static_cast<long long>(random() % 25);
            ids.push_back(fx.catalog().add(it));
            if (random() % 3 != 0) Keyword(ids.back(), 3200, "Yes");
            if (random() % 2 != 0) Keyword(ids.back(), 3201, few[random() % few.size()]);
            if (random() % 2 != 0) Keyword(ids.back(), 3202, "V" + std::to_string(random() % 40));
            if (random() % 2 != 0) Keyword(ids.back(), 3203, "Yes");
        }
        rows.commit();
    }
    fx.catalog().database().execute(
        "UPDATE KEYWORD_VALUES SET VALUE = x'00ff' WHERE rowid = (SELECT max(rowid) FROM KEYWORD_VALUES "
        "WHERE KEYWORD_TYPE_ID = 3203)");
    OpenCatalogue();
    for (const char* group : {"3200", "3201", "3202", "3203"})
        for (bool skip : {true, false}) {
            SCOPED_TRACE(std::string(group) + (skip ? " SKEY" : " TKEY"));
            EXPECT_EQ(CellsGrid(group, skip), WholeGrid(group, skip));
        }
    app.dbCatalog.close();
    fx.catalog().database().execute(
        "UPDATE ITEM_INFO_ROOT_VAR_GROUP SET CAT_ORDER = 'x' WHERE ITEM_ID = (SELECT max(ITEM_ID) FROM KEYWORD_VALUES "
        "WHERE KEYWORD_TYPE_ID = 3200)");
    OpenCatalogue();
    EXPECT_FALSE(FindPictureCells(app.dbCatalog, "3200", true));
}



// The "Available Options" list of a picture on the keyword page, whose set answers it without
// reading the group, is the list the page gave over the whole group regrouped; so are the
// page's set's rows of that picture.
TEST_F(KeywordCellsTest, TheAvailableOptionsListIsThatOfTheWholeGroup) {
    RandomCatalogue(5);
    OpenCatalogue();
    int lists = 0, wholePages = 0;
    for (const char* id : {"3001", "3008", "3017"}) {
        SCOPED_TRACE(id);
        std::string address = std::string("/www/Z8KEY ") + id;
        Apply(pages.CreateKeyWordThumbnails(address, Later()));
        Run();
        const std::string keywordPage = f.pages().TempPages().back();
        const db::ConstRecordsetRef shown = f.pages().CurrentPageRecordset();
        const db::Recordset whole = Regrouped(id);
        for (const db::Value& picture : AskedPictures(whole)) {
            if (picture.isNull() || picture.text().empty()) continue;  // a link without a picture lists nothing
            SCOPED_TRACE(picture.text());
            f.pages().SelectPageRecordset("/www/" + keywordPage);
            ASSERT_EQ(f.pages().CurrentPageRecordset(), shown);
            EXPECT_EQ(Rows(shown->filter("IMAGE", picture)), Rows(whole.filter("IMAGE", picture)));
            const std::string list = SimilarList(picture.text());
            // The same link over the whole group regrouped, as the page on show.
            ASSERT_TRUE(f.pages().CachePageRecordset(db::MakeRef(whole),
                                                     "keywordtemp" + std::to_string(900 + ++wholePages) + ".html"));
            EXPECT_EQ(list, SimilarList(picture.text()));
            if (!list.empty()) ++lists;
        }
    }
    EXPECT_GT(lists, 10);
    EXPECT_THAT(Messages(), IsEmpty());
}

// The page twice (cells found, then kept): its grid, its category, and the set it remembers for
// Back and the lists of shared pictures, read when first used, are those of the whole group.
TEST_F(KeywordCellsTest, ThePageShowsTheCellsAndRemembersTheWholeGroup) {
    RandomCatalogue(7);
    OpenCatalogue();
    int page = 0;
    for (const char* id : {"3004", "3004", "3011", "03011"}) {
        SCOPED_TRACE(id);
        std::string address = std::string("/www/Z8KEY ") + id;
        Apply(pages.CreateKeyWordThumbnails(address, Later()));
        Run();
        const std::string name = "keywordtemp" + std::to_string(++page) + ".html";
        ASSERT_TRUE(Exists(name));
        EXPECT_THAT(Page(name), HasSubstr(WholeGrid(id, true)));
        const db::Recordset whole = Regrouped(id);
        EXPECT_EQ(f.Nav().CurrentCategory(), whole.row(0)[whole.fieldIndex("KEYWORD_TYPE")].text());
        ASSERT_TRUE(f.Nav().ThumbnailRecordset());
        EXPECT_EQ(f.pages().PageRecordset(name), f.Nav().ThumbnailRecordset());
        EXPECT_EQ(f.Nav().ThumbnailRecordset()->position(), 0);
        EXPECT_EQ(Rows(*f.Nav().ThumbnailRecordset()), Rows(whole));
    }
    EXPECT_THAT(Messages(), IsEmpty());
}

// A kept file that is damaged (bytes changed, cut short, lengthened) or well formed but out of
// bounds (counts, sizes, an item the catalogue lacks, one item twice) is not trusted: the cells
// are found again, the same as a fresh finding.
TEST_F(KeywordCellsTest, DamagedKeptCellsAreFoundAgain) {
    RandomCatalogue(11);
    OpenCatalogue();
    const std::string id = "3002";
    const std::string expected = WholeGrid(id, true);
    ASSERT_EQ(CellsGrid(id, true), expected);
    ASSERT_EQ(KeptFiles().size(), 1u);
    const std::string file = KeptFiles()[0];
    const std::string good = ReadWhole(file);

    for (const std::string& bytes : DamagedCopies(good)) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        bool kept = true;
        EXPECT_EQ(CellsGrid(id, true, &kept), expected);
        EXPECT_FALSE(kept);
    }

    // With a good checksum: magic (20), format, key, what it holds, items, cell count, cells; then
    // the pictures' runs (their count; each: has a picture, its text, its item count) and ids.
    const std::string whole = good.substr(0, good.size() - 8);
    std::uint32_t keySize = 0;
    std::memcpy(&keySize, whole.data() + 24, sizeof keySize);
    const std::size_t whatAt = 28 + keySize, itemsAt = whatAt + 4, countAt = itemsAt + 8, cellsAt = countAt + 8;
    std::uint64_t items = 0, count = 0;
    std::memcpy(&items, whole.data() + itemsAt, sizeof items);
    std::memcpy(&count, whole.data() + countAt, sizeof count);
    ASSERT_GE(count, 2u);
    auto with = [&](std::size_t at, auto value) {
        std::string bytes = whole;
        std::memcpy(bytes.data() + at, &value, sizeof value);
        return bytes;
    };
    std::int64_t secondItem = 0;
    std::memcpy(&secondItem, whole.data() + cellsAt + 12, sizeof secondItem);
    const std::size_t runsAt = cellsAt + count * 12;
    std::uint32_t pictureSize = 0;
    std::memcpy(&pictureSize, whole.data() + runsAt + 12, sizeof pictureSize);
    const std::size_t firstRunCountAt = runsAt + 16 + pictureSize;
    const std::vector<std::string> malformed = {
        with(whatAt, std::uint32_t{7}),
        with(itemsAt, std::uint64_t{0}),
        with(itemsAt, count - 1),
        with(countAt, items + 1),
        with(countAt, std::uint64_t{1} << 60),
        with(countAt, count - 1),
        with(cellsAt + 8, std::uint32_t{0}),                  // a cell of no item
        with(cellsAt + 8, static_cast<std::uint32_t>(items)),  // more items shown than the group has
        with(cellsAt, std::int64_t{987654321}),               // an item the catalogue lacks
        with(cellsAt, secondItem),                            // one item in two cells
        with(runsAt, std::uint64_t{0}),                       // no run holds the items
        with(runsAt, items + 1),                              // more runs than items
        with(runsAt + 8, std::uint32_t{2}),                   // neither with a picture nor without
        with(firstRunCountAt, std::uint64_t{0}),              // a run of no item
        with(firstRunCountAt, items),                         // runs of more items than the group has
        whole.substr(0, whole.size() - 8),                    // an item without its id
        whole.substr(0, whatAt + 4),
        whole.substr(0, whole.size() - 1),
        whole + "x",
    };
    for (const std::string& bytes : malformed) {
        ASSERT_TRUE(WriteKeptFile(file, "cells", bytes));
        bool kept = true;
        EXPECT_EQ(CellsGrid(id, true, &kept), expected);
        EXPECT_FALSE(kept);
    }
    bool kept = false;
    EXPECT_EQ(CellsGrid(id, true, &kept), expected);
    EXPECT_TRUE(kept);
}

// Kept ids that name other items than those of their picture (well formed, with a good
// checksum) are not trusted at a list: the list is none of theirs, and the page's set answers it
// from the whole group.
TEST_F(KeywordCellsTest, KeptIdsOfAnotherPictureAreNotTrusted) {
    RandomCatalogue(19);
    OpenCatalogue();
    const std::string id = "3005";
    const std::optional<KeywordGroupGrid> found = KeepPictureCells(app.dbCatalog, Folder(), id, true);
    ASSERT_TRUE(found && found->pictures);
    // The first items of two runs of pictures told apart exactly change places.
    std::vector<const KeywordGroupPictures::Run*> runs;
    for (const KeywordGroupPictures::Run& run : found->pictures->runs)
        if (run.hasPicture) runs.push_back(&run);
    ASSERT_GE(runs.size(), 2u);
    const std::string file = KeptFiles().at(0);
    std::string bytes = ReadWhole(file);
    bytes.resize(bytes.size() - 8);
    const std::size_t idsAt = bytes.size() - found->cells.items * 8;
    std::swap_ranges(bytes.begin() + static_cast<long>(idsAt + runs[0]->first * 8),
                     bytes.begin() + static_cast<long>(idsAt + runs[0]->first * 8 + 8),
                     bytes.begin() + static_cast<long>(idsAt + runs[1]->first * 8));
    ASSERT_TRUE(WriteKeptFile(file, "cells", bytes));

    bool kept = false;
    const std::optional<KeywordGroupGrid> swapped = KeepPictureCells(app.dbCatalog, Folder(), id, true, &kept);
    ASSERT_TRUE(kept);
    const db::Value picture(std::string(runs[0]->picture));
    EXPECT_FALSE(ReadPictureRows(app.dbCatalog, id, *swapped->pictures, picture));

    std::string address = "/www/Z8KEY " + id;
    Apply(pages.CreateKeyWordThumbnails(address, Later()));
    Run();
    EXPECT_EQ(Rows(f.pages().CurrentPageRecordset()->filter("IMAGE", picture)),
              Rows(Regrouped(id).filter("IMAGE", picture)));
}

// A catalogue file that changed gets its cells found again, and the former version's go; without
// a folder the cells are found and nothing is kept.
TEST_F(KeywordCellsTest, AChangedCatalogueFindsItsCellsAgain) {
    RandomCatalogue(13);
    OpenCatalogue();
    const std::string expected = WholeGrid("3001", true);
    CellsGrid("3001", true);
    const std::vector<std::string> before = KeptFiles();
    ASSERT_EQ(before.size(), 1u);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1234567890, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, fx.path(FixtureCatalog::File::Catalog).c_str(), times, 0), 0);
    bool kept = true;
    EXPECT_EQ(CellsGrid("3001", true, &kept), expected);
    EXPECT_FALSE(kept);
    ASSERT_EQ(KeptFiles().size(), 1u);
    EXPECT_NE(KeptFiles()[0], before[0]);

    fs::remove_all(Folder());
    const std::optional<KeywordGroupGrid> found = KeepPictureCells(app.dbCatalog, "", "3001", true, &kept);
    ASSERT_TRUE(found);
    EXPECT_FALSE(kept);
    EXPECT_FALSE(fs::exists(Folder()));
}

// A group whose order is not a whole number is regrouped whole, and its page is the same.
TEST_F(KeywordCellsTest, AnOrderThatIsNoWholeNumberRegroupsTheWholeGroup) {
    RandomCatalogue(17);
    fx.catalog().database().execute("UPDATE ITEM_INFO_ROOT_VAR_GROUP SET CAT_ORDER = 'x' || CAT_ORDER WHERE ITEM_ID IN "
                   "(SELECT ITEM_ID FROM KEYWORD_VALUES WHERE KEYWORD_TYPE_ID = 3003 LIMIT 1)");
    OpenCatalogue();
    EXPECT_FALSE(FindPictureCells(app.dbCatalog, "3003", true));
    EXPECT_EQ(CellsGrid("3003", true), "<regrouped whole>");
    std::string address = "/www/Z8KEY 3003";
    Apply(pages.CreateKeyWordThumbnails(address, Later()));
    Run();
    EXPECT_THAT(Page("keywordtemp1.html"), HasSubstr(WholeGrid("3003", true)));
    EXPECT_EQ(Rows(*f.Nav().ThumbnailRecordset()), Rows(Regrouped("3003")));
    for (const db::Value& picture : AskedPictures(Regrouped("3003")))
        EXPECT_EQ(Rows(f.Nav().ThumbnailRecordset()->filter("IMAGE", picture)),
                  Rows(Regrouped("3003").filter("IMAGE", picture)));
}


// ------------------------------------------------------------------ cells found in the background

// The window has workers: a group whose cells are not kept has them found on a connection of
// its own. Nothing is shown meanwhile but the hourglass; the page comes when they are kept.
class CellsInTheBackgroundTest : public KeywordCellsTest {
protected:
    CellsInTheBackgroundTest() {
        app.ports.jobs = &jobs;
        jobs.holdWork = true;
    }
    ~CellsInTheBackgroundTest() override { app.ports.jobs = nullptr; }
    void OpenGroup(const std::string& id) {
        std::string address = "/www/Z8KEY " + id;
        Apply(pages.CreateKeyWordThumbnails(address, Later()));
        Run();
    }
    // The finding ends: its completion runs on the program's thread, then what it queued.
    void FindingEnds() {
        jobs.RunJobs();
        Run();
    }
    FakeJobs jobs;
};

TEST_F(CellsInTheBackgroundTest, TheFirstOpeningShowsThePageWhenTheCellsAreKept) {
    RandomCatalogue(7);
    OpenCatalogue();
    OpenGroup("3004");
    EXPECT_EQ(jobs.started, 1);
    EXPECT_THAT(Navigations(), IsEmpty());
    EXPECT_FALSE(f.Nav().ThumbnailRecordset());
    EXPECT_TRUE(machine.cursor.waiting);

    FindingEnds();
    EXPECT_THAT(Navigations(), ElementsAre(Hd("keywordtemp1.html")));
    EXPECT_THAT(Page("keywordtemp1.html"), HasSubstr(WholeGrid("3004", true)));
    // What the page changed reached the main window.
    ASSERT_TRUE(f.Nav().ThumbnailRecordset());
    EXPECT_EQ(Rows(*f.Nav().ThumbnailRecordset()), Rows(Regrouped("3004")));
    EXPECT_FALSE(machine.cursor.waiting);
    EXPECT_EQ(KeptFiles().size(), 1u);

    // Kept: the next opening is answered at once, without a job.
    OpenGroup("3004");
    EXPECT_EQ(jobs.started, 1);
    EXPECT_THAT(Navigations(), ElementsAre(Hd("keywordtemp1.html"), Hd("keywordtemp2.html")));
    EXPECT_THAT(Messages(), IsEmpty());
}

// What ends the wait for a group's cells before they are found: the finding is dropped, the
// hourglass goes, no page of the group comes and nothing of it is kept.
struct CellsDropCase {
    const char* name;
    const char* otherGroup;  // the group asked for next; none: the catalogue changes
    std::vector<std::string> pages;  // the pages shown once the jobs end
    std::size_t kept;                // the kept files then
};

class DroppedCellsTest : public CellsInTheBackgroundTest, public ::testing::WithParamInterface<CellsDropCase> {};

TEST_P(DroppedCellsTest, NothingOfTheGroupIsShownOrKept) {
    RandomCatalogue(7);
    OpenCatalogue();
    OpenGroup("3004");
    if (GetParam().otherGroup)
        OpenGroup(GetParam().otherGroup);
    else
        pages.CatalogueChanged();
    FindingEnds();
    std::vector<std::string> shown;
    for (const std::string& name : GetParam().pages) shown.push_back(Hd(name));
    EXPECT_THAT(Navigations(), ElementsAreArray(shown));
    EXPECT_EQ(KeptFiles().size(), GetParam().kept);
    EXPECT_FALSE(machine.cursor.waiting);
    EXPECT_THAT(Messages(), IsEmpty());
    if (GetParam().otherGroup) {
        EXPECT_THAT(Page(GetParam().pages.back()), HasSubstr(WholeGrid(GetParam().otherGroup, true)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drops, DroppedCellsTest,
    ::testing::Values(
        // Switching catalogue, or closing the window (which closes the catalogue), tells the
        // builders the catalogue changed.
        CellsDropCase{"CatalogueChanged", nullptr, {}, 0},
        // Only the last group asked for is answered.
        CellsDropCase{"AnotherGroupAsked", "3011", {"keywordtemp1.html"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnel
