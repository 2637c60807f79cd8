/*
 * Tests the Database connection wrapper and the types that work with it (QueryDef, Recordset,
 * RowView, Value and Transaction) against a small catalogue file. Each test gets a fresh fixture,
 * so the file is built anew in a new TempDir. Tests open their own read-only or read-write
 * connections through the helpers. Two settings are process-wide: the statement clock and the
 * longest-value bound. Every test that changes one of them restores it before it ends. Failures
 * are checked by a DbError's text and its flags (stopped, busy, damaged, tooLong), while
 * TransactionTest adds a second table and keeps one read-write connection open for each test.
 */
#include "db/Database.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "tests/support/HeldRead.h"
#include "tests/support/TempDir.h"

namespace varnel::db {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Expects `body` to throw a DbError whose text holds `text`.
#define EXPECT_DB_ERROR(body, text)                                                 \
    do {                                                                            \
        try {                                                                       \
            body;                                                                   \
            ADD_FAILURE() << "no DbError from " #body;                              \
        } catch (const DbError& e) {                                                \
            EXPECT_THAT(e.what(), HasSubstr(text)) << #body;                        \
        }                                                                           \
    } while (0)

// Lets tests check that a failed open or copy left no file or side file behind.
bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// A small catalogue: items, their keyword values, and stored queries whose
// parameter names have blanks in them.
class DatabaseTest : public ::testing::Test {
protected:
    // Database::create refuses a file that already exists. The file is new only because each test
    // constructs its own fixture, and with it its own TempDir.
    void SetUp() override {
        // Error texts name only this file name ("of Catalog.dta"), so the tests compare them
        // without the folder part.
        path = dir.path() + "/Catalog.dta";
        Database db = Database::create(path);
        // The rows fit the tests below. CATEGORY holds 'TOILETS' and 'Toilets', so a NOCASE
        // comparison counts two. Item 2 lacks TITLE_2, and item 3 lacks TITLE_1 and PRICE.
        // StoredQueries.Params lists parameter names split by '|', may be empty, and for
        // 'TooFewListed' lists one name for a statement that uses ?1 and ?2.
        db.execute(R"(
            CREATE TABLE ITEM (ITEM_ID INTEGER PRIMARY KEY, ITEM_NUMBER TEXT COLLATE NOCASE,
                               TITLE_1 TEXT, TITLE_2 TEXT, CATEGORY TEXT COLLATE NOCASE, PRICE REAL);
            INSERT INTO ITEM VALUES (1, 'K-100', 'Round Bowl', 'White', 'TOILETS', 12.5);
            INSERT INTO ITEM VALUES (2, 'K-200', 'Square Bowl', NULL, 'Toilets', 3.0);
            INSERT INTO ITEM VALUES (3, 'K-300', NULL, 'Almond', 'LAVATORIES', NULL);
            CREATE TABLE StoredQueries (Name TEXT PRIMARY KEY COLLATE NOCASE, Params TEXT, Sql TEXT);
            INSERT INTO StoredQueries VALUES ('GetProductInfo', 'Product Number',
                'SELECT ITEM_ID, ITEM_NUMBER, TITLE_1, TITLE_2 FROM ITEM WHERE ITEM_NUMBER = ?1');
            INSERT INTO StoredQueries VALUES ('GetRelated', 'Product Number|Key Word Type ID 1',
                'SELECT ?1 AS P, ?2 AS K, ?2 IS NULL AS KIsNull');
            INSERT INTO StoredQueries VALUES ('GetByID', 'Item ID', 'SELECT ITEM_NUMBER FROM ITEM WHERE ITEM_ID = ?1');
            INSERT INTO StoredQueries VALUES ('NoParams', '', 'SELECT count(*) AS N FROM ITEM');
            INSERT INTO StoredQueries VALUES ('TooFewListed', 'A', 'SELECT ?1, ?2');
            INSERT INTO StoredQueries VALUES ('DeleteItem', 'Item ID', 'DELETE FROM ITEM WHERE ITEM_ID = ?1');
        )");
    }

    // Each call opens a new connection, so a test can hold several connections to the same file at
    // once.
    Database openRw() const { return Database::open(path, OpenMode::ReadWrite); }
    Database openRo() const { return Database::open(path, OpenMode::ReadOnly); }

    // The folder that holds every file a test makes, including copies, odd paths and non-database
    // files.
    TempDir dir;
    // Full path of the catalogue, set in SetUp before any helper opens it.
    std::string path;
};

// ---------------------------------------------------------------- time limit

// Statements that never end are stopped at the connection's time limit and
// named in the text; the connection answers the next statement as before.
TEST_F(DatabaseTest, AStatementPastTheTimeLimitIsStoppedAndNamed) {
    // A recursive CTE with no stop condition, so count(*) never gets a result. It is 86 characters
    // long, so error texts show it cut to 80 characters with "...".
    const std::string endless = "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT count(*) FROM r";
    // Stores the endless statement as a query. The test later looks it up as "endless", which
    // relies on names being found in any letter case.
    openRw().execute("INSERT INTO StoredQueries VALUES ('Endless', '', ?1)", {endless});
    // Wraps the endless statement and pads it past 80 characters, so the action path through
    // execute is also named by a cut text rather than in full.
    const std::string longText = "SELECT count(*) FROM (" + endless + ") /* " + std::string(100, 'x') + " */";
    // One way of running a statement. what labels failures, run runs the statement on the given
    // connection, and named is the name the error text must show.
    struct Case {
        const char* what;
        std::function<void(const Database&)> run;
        std::string named;
    };
    // One case for each path a statement takes: a stored query is named by its stored name, and
    // every other path by its SQL's first 80 characters plus "...".
    const Case cases[] = {
        {"stored query", [](const Database& db) { db.queryDef("endless").openSnapshot(); }, "Endless"},
        {"composed statement", [&](const Database& db) { db.openSnapshot(endless); }, endless.substr(0, 80) + "..."},
        {"action statement", [&](const Database& db) { db.execute(longText); }, longText.substr(0, 80) + "..."},
        {"scan", [&](const Database& db) { db.scan(endless, {}, [](const RowView&) { return true; }); },
         endless.substr(0, 80) + "..."},
    };
    // Each case gets its own read-only connection, so one case's stop cannot affect the next.
    for (const Case& c : cases) {
        const Database db = openRo();
        // This test uses the real steady clock; no TestClock is alive, so the 200 ms pass in real
        // time.
        db.setTimeLimit(std::chrono::milliseconds(200));
        try {
            c.run(db);
            ADD_FAILURE() << c.what << " was not stopped";
        } catch (const DbError& e) {
            // The whole text is compared, not a substring, so the wording and the file name are
            // both fixed.
            EXPECT_EQ(std::string(e.what()), "The query " + c.named + " of Catalog.dta did not finish and was stopped.")
                << c.what;
            EXPECT_TRUE(e.stopped()) << c.what;
            // A stop at the time limit must not be reported as a busy or damaged file.
            EXPECT_FALSE(e.busy() || e.damaged()) << c.what;
        }
        // The stopped connection must still run both a stored query and a composed one. Each
        // counts the three fixture items.
        EXPECT_EQ(db.queryDef("NoParams").openSnapshot()[0].toInt(), 3) << c.what;
        EXPECT_EQ(db.openSnapshot("SELECT count(*) FROM ITEM")[0].toInt(), 3) << c.what;
    }
}

// The statement clock in the test's hands while it lives: it stands still unless the test sets
// it forward, or goes forward by `perLook` at each look the limit takes at it. A statement then
// reaches its limit, or stays under it, by the looks SQLite makes, whatever the machine's speed.
class TestClock {
public:
    // SetStatementClock takes Now as a plain function and answers the clock it replaced, which the
    // destructor puts back. perLook is converted to steady_clock ticks, so each look at Now
    // advances the clock by that much.
    explicit TestClock(std::chrono::milliseconds perLook = {}) : replaced_(SetStatementClock(&Now)) {
        step_ = std::chrono::duration_cast<std::chrono::steady_clock::duration>(perLook).count();
    }
    // Zeroing step_ lets a later TestClock made without perLook start with a still clock. ticks_
    // and looks_ are never reset, so tests read looks as differences from a value taken earlier.
    ~TestClock() {
        SetStatementClock(replaced_);
        step_ = 0;
    }
    // Copying is deleted so that the replaced clock is restored once, by the one object that
    // installed this one.
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    // Moves the clock forward by `by` at once; ticks_ is atomic, so a test can call this while
    // another thread's statement is looking at the clock.
    static void Forward(std::chrono::milliseconds by) {
        ticks_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(by).count();
    }
    // How many looks were taken at the clock.
    static int Looks() { return looks_; }

private:
    // Counts the look, then answers the current tick count and adds step_ for the next look. With
    // perLook of 1 ms, successive looks answer 1 tick, then 1 tick + 1 ms, then 1 tick + 2 ms, and
    // so on.
    static std::chrono::steady_clock::time_point Now() {
        ++looks_;
        return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(ticks_.fetch_add(step_)));
    }

    // Now carries no object, so every value it reads is static and shared by all TestClock
    // instances.
    static inline std::atomic<std::chrono::steady_clock::rep> ticks_{1};
    static inline std::atomic<std::chrono::steady_clock::rep> step_{0};
    // Read through Looks(); only ever increases, one for each call to Now.
    static inline std::atomic<int> looks_{0};
    // The clock that was in place before this one, put back by the destructor.
    StatementClock replaced_;
};

// The limit holds for each statement from its own first step: statements
// that each run under the limit go on, one after the other, for ten times
// the limit, and none of them is stopped. Each is long enough for SQLite to
// look at the clock while it runs.
TEST_F(DatabaseTest, EachStatementsLimitStartsAtItsOwnFirstStep) {
    // No perLook, so the clock moves only when the test calls Forward.
    const TestClock clock;
    constexpr std::chrono::seconds kLimit{1};
    const Database db = openRw();
    db.setTimeLimit(kLimit);
    // Counts up to 5000 through recursion, so the statement runs long enough for SQLite to look at
    // the clock while it runs.
    const std::string counting =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) SELECT count(*) FROM n";
    // After each statement the clock jumps 0.9 s, and during a statement it stands still. If the
    // limit ran from the connection's first statement, the elapsed time after two jumps would be
    // 1.8 s, past the 1 s limit, and the third statement would be stopped.
    for (int statement = 0; statement < 10; ++statement) {
        ASSERT_NO_THROW(EXPECT_EQ(db.openSnapshot(counting)[0].toInt(), 5000)) << "statement " << statement;
        // The insert is a statement of its own on the same connection and also runs under the
        // limit.
        db.execute("INSERT INTO ITEM (ITEM_NUMBER) VALUES (?1)", {statement});
        TestClock::Forward(kLimit * 9 / 10);
    }
    // 13 rows: the 3 fixture rows plus one insert from each of the ten rounds.
    EXPECT_EQ(db.openSnapshot("SELECT count(*) FROM ITEM")[0].toInt(), 13);
}

// Every connection the program opens stops its statements at the statement
// limit, without being asked: the workers' as well as the window's, and the
// ones held in memory. A statement that never ends is stopped once the clock
// has gone on by the limit, not before: each look at the clock moves it on by a millisecond, so
// the statement looked at it at least as many times as the limit has milliseconds.
TEST_F(DatabaseTest, EveryOpenedConnectionHasTheStatementLimit) {
    constexpr std::chrono::milliseconds kPerLook{1};
    const TestClock clock(kPerLook);
    // The number of 1 ms steps that add up to the limit. A stop after fewer looks would mean the
    // statement was stopped before the clock reached the limit.
    const int looksToTheLimit = static_cast<int>(kStatementTimeLimit / kPerLook);
    const std::string endless = "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT count(*) FROM r";
    // None of these openings calls setTimeLimit, so any stop must come from the limit each
    // connection is given when it opens.
    const struct {
        const char* what;
        std::function<Database()> open;
    } cases[] = {
        {"read only", [this] { return openRo(); }},
        {"read and write", [this] { return openRw(); }},
        {"in memory", [] { return Database::inMemory(); }},
    };
    for (const auto& c : cases) {
        const Database db = c.open();
        // looks_ is never reset, so the looks this statement took are counted as a difference from
        // the count before it ran.
        const int before = TestClock::Looks();
        EXPECT_DB_ERROR(db.openSnapshot(endless), "did not finish and was stopped.");
        EXPECT_GE(TestClock::Looks() - before, looksToTheLimit) << c.what;
    }
}

// ---------------------------------------------------------------- longest value

// A value longer than the bound stops the statement that reads it before it is read, named and
// told as too long to be shown; the rows and fields around it still read, and so does a long
// value's kind. The bound is the one of the time the connection was opened; writes keep to it too.
TEST_F(DatabaseTest, AValueLongerThanTheBoundStopsItsStatementBeforeItIsRead) {
    // zeroblob(40000) in hex is 80,000 '0' characters, which replace turns into 'x'. Item 2's
    // TITLE_2 becomes 80,000 bytes of text.
    openRw().execute("UPDATE ITEM SET TITLE_2 = replace(hex(zeroblob(40000)), '0', 'x') WHERE ITEM_ID = 2");
    // SetLongestValue answers the bound it replaced. A connection takes the bound that is in force
    // when it opens, so only the open calls below fall under each bound.
    const std::size_t before = SetLongestValue(128 * 1024);
    const Database older = openRo();  // 80,000 characters: under this bound
    // db is opened under a 50,000-byte bound, which the 80,000-byte value exceeds.
    SetLongestValue(50 * 1000);
    const Database db = openRo();
    // The bound is restored at once; the connections opened above keep the bounds they were opened
    // under.
    SetLongestValue(before);
    EXPECT_EQ(LongestValue(), kLongestValue);

    const struct {
        const char* what;
        std::function<void(const Database&)> run;
        std::string named;
    } cases[] = {
        {"a stored query",
         [](const Database& d) {
             // K-200 is item 2, so GetProductInfo returns the long TITLE_2.
             QueryDef q = d.queryDef("GetProductInfo");
             q.setParam(0, "K-200");
             q.openSnapshot();
         },
         "GetProductInfo"},
        {"a composed statement", [](const Database& d) { d.openSnapshot("SELECT * FROM ITEM"); }, "SELECT * FROM ITEM"},
        {"a scan", [](const Database& d) { d.scan("SELECT TITLE_2 FROM ITEM", {}, [](const RowView&) { return true; }); },
         "SELECT TITLE_2 FROM ITEM"},
        {"a comparison", [](const Database& d) { d.openSnapshot("SELECT count(*) FROM ITEM WHERE TITLE_2 = 'x'"); },
         "SELECT count(*) FROM ITEM WHERE TITLE_2 = 'x'"},
    };
    for (const auto& c : cases) {
        try {
            c.run(db);
            ADD_FAILURE() << c.what << " was not stopped";
        } catch (const DbError& e) {
            // The text gives the bound in bytes, the 50,000 the connection was opened with, and
            // names the statement as the other stop texts do.
            EXPECT_EQ(std::string(e.what()),
                      "The query " + c.named + " of Catalog.dta met a value longer than 50000 bytes, too long to be shown.")
                << c.what;
            EXPECT_TRUE(e.tooLong()) << c.what;
            // A long value sets only tooLong: it is not a time stop, a damaged file or a busy
            // file.
            EXPECT_FALSE(e.stopped() || e.damaged() || e.busy()) << c.what;
        }
    }
    // Field [1] is TITLE_1 of the same row that holds the long TITLE_2, so fields beside the long
    // value still read.
    EXPECT_EQ(db.openSnapshot("SELECT ITEM_NUMBER, TITLE_1 FROM ITEM WHERE ITEM_ID = 2")[1].text(), "Square Bowl");
    EXPECT_EQ(db.openSnapshot("SELECT TITLE_2 FROM ITEM WHERE ITEM_ID = 3")[0].text(), "Almond");
    // typeof looks at the value's kind without reading it, so the long value's kind ("text") reads
    // under the bound.
    EXPECT_EQ(db.openSnapshot("SELECT typeof(TITLE_2) FROM ITEM WHERE ITEM_ID = 2")[0].text(), "text");
    // The older connection was opened under a 131,072-byte bound, so it reads the full length of
    // 80,000.
    EXPECT_EQ(older.openSnapshot("SELECT length(TITLE_2) FROM ITEM WHERE ITEM_ID = 2")[0].toInt(), 80000);

    // Only the writer connection is opened under the 1000-byte bound.
    SetLongestValue(1000);
    const Database writer = openRw();
    SetLongestValue(before);
    try {
        // 1001 characters, one byte over the writer's bound.
        writer.execute("UPDATE ITEM SET TITLE_1 = ?1 WHERE ITEM_ID = 1", {std::string(1001, 'y')});
        ADD_FAILURE() << "a value over the bound was written";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.tooLong()) << e.what();
    }
    // A fresh connection shows that the refused write left item 1's title as it was.
    EXPECT_EQ(openRo().openSnapshot("SELECT TITLE_1 FROM ITEM WHERE ITEM_ID = 1")[0].text(), "Round Bowl");
}

// Whole multiples of 1024 * 1024 are shown in MB and whole multiples of 1024 in KB; anything else
// is shown in bytes. 1536 KB is not a whole number of MB, so it stays in KB, and 1000 is not a
// multiple of 1024, so it stays in bytes.
TEST(SizeTextTest, WholeMegabytesKilobytesOrBytes) {
    EXPECT_EQ(SizeText(kLongestValue), "4 MB");
    EXPECT_EQ(SizeText(64 * 1024), "64 KB");
    EXPECT_EQ(SizeText(1536 * 1024), "1536 KB");
    EXPECT_EQ(SizeText(1000), "1000 bytes");
}

// The quick check walks the file inside one step of SQLite's machine, where the
// progress handler is never called: its limit and its stop interrupt it all the
// same, and the connection goes on. The check is held at its read of a free page
// (no statement but a check of the whole file reads one) while the clock passes
// the limit, or the stop is raised.
TEST_F(DatabaseTest, AQuickCheckStopsAtItsLimitAndAtItsStop) {
    // A still clock: during the check, only the Forward call below moves time.
    const TestClock clock;
    // The file is given free pages, and their place is found, so a read of that place marks the
    // check as walking the whole file.
    test::HeldRead::AddFreePages(path);
    const auto freePage = test::HeldRead::FreeListOffset(path);
    // The check passes on the file with free pages before any read is held.
    EXPECT_EQ(openRo().quickCheck(), "ok");

    // Waits until `looks` (the watcher's looks at the clock or the stop) have gone up by two
    // since `from`: the watcher has seen the change and interrupted the check at least once.
    const auto watcherSaw = [](const std::function<int()>& looks, int from) {
        // The one-minute cap ends the wait instead of hanging the test if the watcher never looks.
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);  // only a fault waits so long
        while (looks() < from + 2 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GE(looks(), from + 2) << "the watcher never looked";
    };
    // Runs the check of `db` on a thread of its own, held at the free page until `meanwhile` is
    // done; answers what the check threw (empty: nothing).
    const auto heldCheck = [&](const std::function<void(const Database&)>& prepare,
                               const std::function<void()>& meanwhile) {
        // Made before the connection opens, and lives for the whole lambda; the read at freePage
        // is held until Release.
        test::HeldRead held("/Catalog.dta", freePage);
        const Database db = openRo();
        // Sets the limit or the stop on the connection before the check starts on the other
        // thread.
        prepare(db);
        std::optional<DbError> thrown;
        // The check runs on its own thread because it blocks at the held read while this thread
        // moves the clock or raises the stop.
        std::thread checking([&] {
            try {
                db.quickCheck();
            } catch (const DbError& e) {
                thrown = e;
            }
        });
        // meanwhile runs only once the check is held. A clock moved before the check started would
        // prove nothing about stopping a check in progress.
        const bool wasHeld = held.WaitHeld();
        if (wasHeld) meanwhile();
        // Released before join: a check still held at the read would never end, and join would
        // wait forever.
        held.Release();
        checking.join();
        EXPECT_TRUE(wasHeld) << "the check never read the free page";
        // The connection goes on.
        db.setStopWhen({});
        // After a stop the same connection still checks the file as "ok" and still reads its rows.
        EXPECT_EQ(db.quickCheck(), "ok");
        EXPECT_EQ(db.openSnapshot("SELECT count(*) FROM ITEM")[0].toInt(), 3);
        return thrown;
    };

    // A 1 s limit, passed by the 2 s jump made while the check is held. The wait then makes sure
    // the watcher has looked at the moved clock.
    const auto overLimit = heldCheck([](const Database& db) { db.setTimeLimit(std::chrono::seconds(1)); },
                                     [&] {
                                         TestClock::Forward(std::chrono::seconds(2));
                                         // Looks() is read after Forward, so the wait counts only
                                         // looks that saw the clock past the limit.
                                         watcherSaw(&TestClock::Looks, TestClock::Looks());
                                     });
    ASSERT_TRUE(overLimit) << "the check went on past its limit";
    EXPECT_EQ(std::string(overLimit->what()),
              "The query PRAGMA quick_check(1) of Catalog.dta did not finish and was stopped.");

    std::atomic<bool> stop{false};
    std::atomic<int> stopLooks{0};
    const auto stopped = heldCheck(
        [&](const Database& db) {
            db.setTimeLimit(std::chrono::milliseconds(0));
            // Counts each time the watcher asks, then answers the flag; the comma operator yields
            // the flag.
            db.setStopWhen([&] { return ++stopLooks, stop.load(); });
        },
        [&] {
            // Read before the flag is raised, so the wait counts only looks that could have seen
            // it.
            const int before = stopLooks;
            stop = true;
            watcherSaw([&] { return stopLooks.load(); }, before);
        });
    ASSERT_TRUE(stopped) << "the check went on after its stop";
    EXPECT_TRUE(stopped->stopped()) << stopped->what();
}

// ---------------------------------------------------------------- check and copy

// A copy taken through the connection holds what its write-ahead log holds,
// is readable by its owner only, and never replaces a file.
TEST_F(DatabaseTest, ACopyHoldsTheLogsPagesAndIsTheOwnersOnly) {
    const Database db = openRw();
    // Switches the connection to a write-ahead log and answers whether the switch happened.
    ASSERT_TRUE(db.useWriteAheadLog());
    db.execute("INSERT INTO ITEM (ITEM_ID, ITEM_NUMBER) VALUES (9, 'K-900')");
    // The -wal file exists after the insert, so the copy below is taken while the log file is in
    // use, and must carry the new row.
    ASSERT_TRUE(Exists(path + "-wal"));
    EXPECT_EQ(db.quickCheck(), "ok");
    const std::string copy = dir.path() + "/Copy.dta";
    db.copyTo(copy);
    struct stat st {};
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    // Only the owner's read and write bits are set on the copy: 0600.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Database::open(copy, OpenMode::ReadOnly).openSnapshot("SELECT ITEM_NUMBER FROM ITEM WHERE ITEM_ID = 9")[0].text(),
              "K-900");
    // Copying onto an existing file throws. The next line's count of 4 (3 fixture rows plus item
    // 9) shows the first copy was left as it was.
    EXPECT_THROW(db.copyTo(copy), DbError);
    EXPECT_EQ(Database::open(copy, OpenMode::ReadOnly).openSnapshot("SELECT count(*) FROM ITEM")[0].toInt(), 4);
}

// ---------------------------------------------------------------- opening

TEST_F(DatabaseTest, OpeningAMissingFileFailsAndCreatesNothing) {
    // Neither mode may create the missing file, nor a -journal file beside it.
    for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::ReadWrite}) {
        const std::string missing = dir.path() + "/Prices.dta";
        EXPECT_DB_ERROR(Database::open(missing, mode), "Could not find file '" + missing + "'");
        EXPECT_FALSE(Exists(missing));
        EXPECT_FALSE(Exists(missing + "-journal"));
    }
}

TEST_F(DatabaseTest, OpeningSomethingElseFailsWithAUsefulText) {
    // dir.write answers the full path of the file it wrote.
    const std::string text = dir.write("notes.dta", "This is a text file, long enough to have a header of sorts.");
    EXPECT_DB_ERROR(Database::open(text, OpenMode::ReadOnly), "is not a database file");
    EXPECT_DB_ERROR(Database::open(text, OpenMode::ReadWrite), "is not a database file");
    // A folder with a database-like name gets its own text, "is a folder".
    EXPECT_DB_ERROR(Database::open(dir.mkdir("folder.dta"), OpenMode::ReadOnly), "is a folder");
    // An empty path is reported as a file not found.
    EXPECT_DB_ERROR(Database::open("", OpenMode::ReadOnly), "Could not find file");
}

TEST_F(DatabaseTest, ReadOnlyOpeningRefusesWrites) {
    Database db = openRo();
    EXPECT_TRUE(db.isOpen());
    // A refused write names "readonly" in every form: a plain insert, a schema change and a stored
    // action query.
    EXPECT_DB_ERROR(db.execute("INSERT INTO ITEM (ITEM_NUMBER) VALUES ('X')"), "readonly");
    EXPECT_DB_ERROR(db.execute("CREATE TABLE T (x)"), "readonly");
    EXPECT_DB_ERROR(db.queryDef("DeleteItem").execute(), "readonly");
    // A read-write connection still counts three items, so none of the refused writes went
    // through.
    EXPECT_EQ(openRw().openSnapshot("SELECT count(*) FROM ITEM")[0].toInt(), 3);
    EXPECT_EQ(db.openSnapshot("SELECT TITLE_1 FROM ITEM WHERE ITEM_ID = 1")[0].text(), "Round Bowl");
}

TEST_F(DatabaseTest, SeveralReadersShareAFile) {
    // The first reader must still read after a second one opens the same file.
    Database first = openRo();
    EXPECT_EQ(first.openSnapshot("SELECT count(*) FROM ITEM")[0].toInt(), 3);
    Database second = openRo();  // the catalogue is opened again on a change of mode
    EXPECT_EQ(second.openSnapshot("SELECT count(*) FROM ITEM")[0].toInt(), 3);
    EXPECT_EQ(first.openSnapshot("SELECT count(*) FROM ITEM")[0].toInt(), 3);
}

TEST_F(DatabaseTest, PathsWithUriCharactersOpen) {
    // The folder name holds '?', '#', '%' and a space. A path cut at '?' would point into a folder
    // named "my ", which the last check finds does not exist.
    const std::string folder = dir.mkdir("my ?#% data");
    const std::string odd = folder + "/Odd.dta";
    Database::create(odd).execute("CREATE TABLE T (x); INSERT INTO T VALUES (1)");
    EXPECT_EQ(Database::open(odd, OpenMode::ReadOnly).openSnapshot("SELECT x FROM T")[0].toInt(), 1);
    EXPECT_FALSE(Exists(dir.path() + "/my "));
}

TEST_F(DatabaseTest, CreateRefusesAnExistingFile) {
    EXPECT_DB_ERROR(Database::create(path), "already exists");
    EXPECT_EQ(openRo().openSnapshot("SELECT count(*) FROM ITEM")[0].toInt(), 3);
}

TEST_F(DatabaseTest, ClosedAndDefaultDatabasesAnswerEveryCallWithAnError) {
    Database db = openRw();
    // The copy shares the connection: closing db closes it too, yet it still reports the path.
    Database copy = db;
    QueryDef q = db.queryDef("GetProductInfo");
    Recordset rs = db.openSnapshot("SELECT ITEM_NUMBER FROM ITEM ORDER BY ITEM_ID");
    db.close();
    EXPECT_FALSE(copy.isOpen());
    EXPECT_EQ(copy.path(), path);
    // A closed connection, its copy and a default-built Database all answer each call with the
    // same text.
    for (const Database& d : {db, copy, Database()}) {
        EXPECT_FALSE(d.isOpen());
        EXPECT_DB_ERROR(d.queryDef("GetProductInfo"), "Database is not open.");
        EXPECT_DB_ERROR(d.hasQueryDef("GetProductInfo"), "Database is not open.");
        EXPECT_DB_ERROR(d.openSnapshot("SELECT 1"), "Database is not open.");
        EXPECT_DB_ERROR(d.execute("SELECT 1"), "Database is not open.");
        EXPECT_DB_ERROR(d.beginTrans(), "Database is not open.");
        EXPECT_DB_ERROR(d.handle(), "Database is not open.");
    }
    // A QueryDef taken before the close fails at its next run, as a default-built QueryDef does.
    EXPECT_DB_ERROR(q.openSnapshot(), "Database is not open.");
    EXPECT_DB_ERROR(QueryDef().openSnapshot(), "Database is not open.");
    // The snapshot was read whole and outlives the connection.
    EXPECT_EQ(rs.recordCount(), 3);
    rs.moveLast();
    EXPECT_EQ(rs["ITEM_NUMBER"].text(), "K-300");
}

// ---------------------------------------------------------------- stored queries

TEST_F(DatabaseTest, StoredQueriesAndParametersAreFoundInAnyLetterCase) {
    Database db = openRo();
    EXPECT_TRUE(db.hasQueryDef("getproductinfo"));
    EXPECT_FALSE(db.hasQueryDef("GetNothing"));
    QueryDef q = db.queryDef("GETPRODUCTINFO");
    EXPECT_EQ(q.name(), "GetProductInfo");
    EXPECT_THAT(q.parameterNames(), ElementsAre("Product Number"));
    // The parameter name is found in any case. 'k-200' finds 'K-200' because ITEM_NUMBER compares
    // with NOCASE.
    q.setParam("product number", "k-200");  // the ITEM_NUMBER column compares without case
    Recordset rs = q.openSnapshot();
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs["title_1"].text(), "Square Bowl");
    EXPECT_TRUE(rs["TITLE_2"].isNull());

    QueryDef r = db.queryDef("GetRelated");
    EXPECT_THAT(r.parameterNames(), ElementsAre("Product Number", "Key Word Type ID 1"));
    // Parameters may be set by name in any case and in any order.
    r.setParam("KEY WORD TYPE ID 1", 16);
    r.setParam("Product Number", "K-100");
    rs = r.openSnapshot();
    EXPECT_EQ(rs["P"].text(), "K-100");
    EXPECT_EQ(rs["K"].toInt(), 16);
    // Index 1 is the second listed name, "Key Word Type ID 1". Text given stays text, so K reads
    // back as "11".
    r.setParam(1, "11");  // by position
    EXPECT_EQ(r.openSnapshot()["K"].text(), "11");
}

TEST_F(DatabaseTest, AFileOpenedAgainReadsItsStoredQueriesAgain) {
    Database db = openRo();
    EXPECT_EQ(db.queryDef("NoParams").openSnapshot()["N"].toInt(), 3);
    // Taken before the close so it can be compared with the serial of the new connection.
    const std::uint64_t first = db.connectionSerial();
    // The file is changed (as the prices switch replaces its file) ...
    db.close();
    {
        Database writer = openRw();
        writer.execute("UPDATE StoredQueries SET Sql = 'SELECT 42 AS N' WHERE Name = 'NoParams'");
        writer.execute("INSERT INTO StoredQueries VALUES ('Added', '', 'SELECT 7 AS N')");
    }
    // ... and the program opens it again: a new connection, the new definitions.
    db = openRo();
    // Reopening gives a new serial, and the next lines show the changed definition and the added
    // query.
    EXPECT_NE(db.connectionSerial(), first);
    EXPECT_EQ(db.queryDef("noparams").openSnapshot()["N"].toInt(), 42);
    EXPECT_EQ(db.queryDef("ADDED").openSnapshot()["N"].toInt(), 7);
    // A default-built Database answers 0, which no open connection is expected to have.
    EXPECT_EQ(Database().connectionSerial(), 0u);
}

TEST_F(DatabaseTest, AStoredQueryRunsAgainWithOtherValuesAndBesideACopyOfItself) {
    Database db = openRo();
    // Two QueryDefs of the same query, found under different letter cases. Each keeps its own
    // value over two rounds of runs.
    QueryDef one = db.queryDef("GetProductInfo");
    QueryDef two = db.queryDef("getproductinfo");
    one.setParam("Product Number", "K-100");
    two.setParam("Product Number", "K-300");
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(one.openSnapshot()["TITLE_2"].text(), "White");
        EXPECT_EQ(two.openSnapshot()["TITLE_2"].text(), "Almond");
    }
    // A query that failed leaves its statement ready for the next run.
    QueryDef few = db.queryDef("TooFewListed");
    // The stored statement uses ?2, but the query lists one name. The failure must leave the
    // shared statement usable, and the next line runs another query on the same connection.
    EXPECT_DB_ERROR(few.openSnapshot(), "uses more parameters than it lists");
    EXPECT_EQ(one.openSnapshot()["ITEM_NUMBER"].text(), "K-100");
}

TEST_F(DatabaseTest, UnsetParametersAreNull) {
    Database db = openRo();
    QueryDef r = db.queryDef("GetRelated");
    r.setParam("Product Number", "K-100");
    // K was never set, so ?2 is bound as Null.
    EXPECT_EQ(r.openSnapshot()["KIsNull"].toInt(), 1);
    // The connection's prepared statement keeps no value from an earlier run.
    r.setParam("Key Word Type ID 1", 21);
    EXPECT_EQ(r.openSnapshot()["KIsNull"].toInt(), 0);
    // A new QueryDef does not see the 21 set on r; both of its parameters are Null.
    QueryDef fresh = db.queryDef("GetRelated");
    EXPECT_EQ(fresh.openSnapshot()["KIsNull"].toInt(), 1);
    EXPECT_TRUE(fresh.openSnapshot()["P"].isNull());
    EXPECT_EQ(db.openSnapshot("SELECT ?1 IS NULL, ?2 IS NULL", {"x", "y"})[0].toInt(), 0);
    // With one value given for ?1 and ?2, ?2 is Null, so field [1] is 1.
    EXPECT_EQ(db.openSnapshot("SELECT ?1 IS NULL, ?2 IS NULL", {"x"})[1].toInt(), 1);
}

TEST_F(DatabaseTest, UnknownQueriesAndParametersAreErrors) {
    Database db = openRo();
    EXPECT_DB_ERROR(db.queryDef("GetNothing"), "Item not found in this collection.");
    QueryDef q = db.queryDef("GetProductInfo");
    EXPECT_DB_ERROR(q.setParam("Product", "K-100"), "Item not found in this collection.");
    // Names are matched exactly except for case; a trailing space is not trimmed.
    EXPECT_DB_ERROR(q.setParam("Product Number ", "K-100"), "Item not found in this collection.");
    // The query lists one parameter, so only index 0 is valid; 1 and -1 are both refused.
    EXPECT_DB_ERROR(q.setParam(1, "K-100"), "Item not found in this collection.");
    EXPECT_DB_ERROR(q.setParam(-1, "K-100"), "Item not found in this collection.");
    EXPECT_DB_ERROR(db.queryDef("TooFewListed").openSnapshot(), "uses more parameters than it lists");

    // A file with no StoredQueries table: hasQueryDef answers false, not an error, and queryDef
    // gives the usual not-found text.
    const std::string bare = dir.path() + "/Bare.dta";
    Database::create(bare).execute("CREATE TABLE T (x)");
    Database b = Database::open(bare, OpenMode::ReadOnly);
    EXPECT_FALSE(b.hasQueryDef("GetProductInfo"));
    EXPECT_DB_ERROR(b.queryDef("GetProductInfo"), "Item not found in this collection.");
}

TEST_F(DatabaseTest, ValuesAreBoundNeverSpliced) {
    Database db = openRo();
    QueryDef q = db.queryDef("GetProductInfo");
    // The quote marks are bound as part of one value, so no ITEM_NUMBER equals it and the set is
    // empty.
    q.setParam("Product Number", "x' OR '1'='1");
    EXPECT_TRUE(q.openSnapshot().eof());
    EXPECT_EQ(db.openSnapshot("SELECT ?1 || ?2", {"it's", "\"quoted\""})[0].text(), "it's\"quoted\"");
    // Giving more values than the statement has placeholders is an error, and the text gives both
    // counts.
    EXPECT_DB_ERROR(db.openSnapshot("SELECT ?1", {1, 2}), "takes 1 values; 2 were given");
}

TEST_F(DatabaseTest, NumbersPassedAsTextFindIntegerKeys) {
    QueryDef q = openRo().queryDef("GetByID");
    // The text "2" must find the integer key 2, just as the number 3 finds item 3 below.
    q.setParam("Item ID", "2");
    EXPECT_EQ(q.openSnapshot()["ITEM_NUMBER"].text(), "K-200");
    q.setParam("Item ID", 3);
    EXPECT_EQ(q.openSnapshot()["ITEM_NUMBER"].text(), "K-300");
}

TEST_F(DatabaseTest, ActionQueriesAnswerTheRowsChanged) {
    Database db = openRw();
    QueryDef del = db.queryDef("DeleteItem");
    del.setParam("Item ID", 2);
    // The first run deletes item 2; the second finds nothing and answers 0.
    EXPECT_EQ(del.execute(), 1);
    EXPECT_EQ(del.execute(), 0);
    // Two items are left after the delete, so two rows change.
    EXPECT_EQ(db.execute("UPDATE ITEM SET PRICE = 1"), 2);
    EXPECT_EQ(db.execute("CREATE TABLE X (a)"), 0);
    // ?1 is bound in both statements; the changes add up to 2. The sum 10 + 11 = 21 is checked
    // next.
    EXPECT_EQ(db.execute("INSERT INTO X VALUES (?1); INSERT INTO X VALUES (?1 + 1)", {10}), 2);
    EXPECT_EQ(db.openSnapshot("SELECT sum(a) FROM X")[0].toInt(), 21);
    // openSnapshot takes one statement only. A trailing comment after the semicolon does not count
    // as a second one.
    EXPECT_DB_ERROR(db.openSnapshot("SELECT 1; SELECT 2"), "more than one statement");
    EXPECT_EQ(db.openSnapshot("SELECT 1; -- a comment")[0].toInt(), 1);
}

TEST_F(DatabaseTest, AFailedStatementLeavesItsCachedCopyUsable) {
    Database db = openRw();
    db.execute("CREATE TABLE U (k TEXT UNIQUE NOT NULL)");
    db.execute("INSERT INTO U VALUES (?1)", {"a"});
    // A constraint failure raises a DbError that names the constraint. The same cached insert must
    // then run again with a new value.
    EXPECT_DB_ERROR(db.execute("INSERT INTO U VALUES (?1)", {"a"}), "UNIQUE");
    EXPECT_DB_ERROR(db.execute("INSERT INTO U VALUES (?1)", {nullptr}), "NOT NULL");
    EXPECT_EQ(db.execute("INSERT INTO U VALUES (?1)", {"b"}), 1);
    EXPECT_EQ(db.openSnapshot("SELECT count(*) FROM U")[0].toInt(), 2);
}

// ---------------------------------------------------------------- text semantics

TEST_F(DatabaseTest, TextComparesWithoutLetterCaseThroughNocase) {
    Database db = openRo();
    // 'toilets' matches both 'TOILETS' and 'Toilets' because CATEGORY is NOCASE.
    EXPECT_EQ(db.openSnapshot("SELECT count(*) FROM ITEM WHERE CATEGORY = ?1", {"toilets"})[0].toInt(), 2);
    Recordset d = db.openSnapshot("SELECT DISTINCT CATEGORY FROM ITEM ORDER BY CATEGORY");
    // DISTINCT under NOCASE merges the two toilet spellings, leaving two categories, and
    // LAVATORIES sorts first.
    EXPECT_EQ(d.recordCount(), 2);
    EXPECT_EQ(d[0].text(), "LAVATORIES");
}

TEST_F(DatabaseTest, JetLikeIsRegisteredInEveryConnection) {
    // jetlike must be there on both kinds of connection, not only on the one that happened to
    // register it.
    for (const Database& db : {openRo(), openRw()}) {
        Recordset rs = db.openSnapshot(
            "SELECT jetlike('Round Bowl', '*BOWL'), jetlike(NULL, '*') IS NULL, jetlike('a', NULL) IS NULL, "
            "jetlike(1234, '1##4'), jetlike('a', 'a[')");
        EXPECT_EQ(rs[0].toInt(), 1);
        EXPECT_EQ(rs[1].toInt(), 1);
        EXPECT_EQ(rs[2].toInt(), 1);
        EXPECT_EQ(rs[3].toInt(), 1);
        EXPECT_EQ(rs[4].toInt(), 0);
        Recordset bowls = db.openSnapshot(
            "SELECT ITEM_NUMBER FROM ITEM WHERE jetlike(ifnull(TITLE_1, '') || ' ' || ifnull(TITLE_2, ''), ?1) "
            "ORDER BY ITEM_ID",
            {"*bowl*"});
        // Item 1 ("Round Bowl White") and item 2 ("Square Bowl ") match *bowl*; item 3 (" Almond")
        // does not.
        EXPECT_EQ(bowls.recordCount(), 2);
    }
}

TEST_F(DatabaseTest, NullJoinsAsEmptyTextThroughIfnull) {
    Recordset rs = openRo().openSnapshot(
        "SELECT ifnull(TITLE_1, '') || ' ' || ifnull(TITLE_2, '') AS T, TITLE_1 || TITLE_2 AS Raw FROM ITEM "
        "ORDER BY ITEM_ID");
    std::vector<std::string> joined;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) joined.push_back(rs["T"].text());
    // Item 2's missing TITLE_2 leaves a trailing space, and item 3's missing TITLE_1 leaves a
    // leading one.
    EXPECT_THAT(joined, ElementsAre("Round Bowl White", "Square Bowl ", " Almond"));
    rs.moveFirst();
    rs.moveNext();
    // Without ifnull, joining with a Null gives Null for item 2.
    EXPECT_TRUE(rs["Raw"].isNull());
}

// ---------------------------------------------------------------- recordsets

// A scan hands over each row in turn (a Null as empty text, a number as its text), stops when
// the reader says so, and leaves its cached statement ready for the next scan.
TEST_F(DatabaseTest, AScanHandsOverRowsUntilTheReaderStops) {
    const Database db = openRo();
    const std::string sql = "SELECT ITEM_ID, TITLE_1, PRICE FROM ITEM WHERE ITEM_ID >= ?1 ORDER BY ITEM_ID";
    std::vector<std::string> seen;
    auto read = [&](const RowView& row) {
        seen.push_back(std::to_string(row.integer(0)) + "|" + std::string(row.text(1)) + "|" + std::string(row.text(2)));
        // Returns false once two rows are seen. That ends the scan, though three rows match.
        return seen.size() < 2;
    };
    db.scan(sql, {1}, read);
    // The scan gives PRICE as "3.0", while a Recordset field shows the same value as "3".
    EXPECT_THAT(seen, ElementsAre("1|Round Bowl|12.5", "2|Square Bowl|3.0"));
    seen.clear();
    db.scan(sql, {3}, read);
    // The same cached statement runs again with ?1 = 3. Item 3's Null title and price arrive as
    // empty text.
    EXPECT_THAT(seen, ElementsAre("3||"));
    // An unknown column fails when the scan is prepared, and the error names the column.
    EXPECT_DB_ERROR(db.scan("SELECT nothing FROM ITEM", {}, read), "nothing");
}

TEST_F(DatabaseTest, RecordsetMovesCountsAndPositions) {
    Recordset rs = openRo().openSnapshot("SELECT ITEM_NUMBER FROM ITEM ORDER BY ITEM_ID");
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_FALSE(rs.eof());
    EXPECT_FALSE(rs.bof());
    // A new set starts on its first row, at position 0.
    EXPECT_EQ(rs.position(), 0);
    EXPECT_EQ(rs["ITEM_NUMBER"].text(), "K-100");
    rs.moveNext();
    rs.moveNext();
    EXPECT_EQ(rs[0].text(), "K-300");
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_FALSE(rs.bof());
    // At eof the position is the record count (3), and reading or moving forward is refused.
    EXPECT_EQ(rs.position(), 3);
    EXPECT_DB_ERROR(rs[0], "No current record.");
    EXPECT_DB_ERROR(rs.moveNext(), "No current record.");
    rs.movePrevious();
    EXPECT_EQ(rs[0].text(), "K-300");
    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_FALSE(rs.eof());
    // Before the first row the position is -1, and reading or moving back is refused.
    EXPECT_EQ(rs.position(), -1);
    EXPECT_DB_ERROR(rs["ITEM_NUMBER"], "No current record.");
    EXPECT_DB_ERROR(rs.movePrevious(), "No current record.");
    rs.moveLast();
    EXPECT_EQ(rs[0].text(), "K-300");
    rs.setPosition(1);
    EXPECT_EQ(rs[0].text(), "K-200");
    // row(r) reads a row by index without moving the current position; an index past the end is
    // refused.
    EXPECT_EQ(rs.row(0)[0].text(), "K-100");
    EXPECT_DB_ERROR(rs.row(3), "No current record.");
}

TEST_F(DatabaseTest, AnEmptyRecordsetIsAtBothEnds) {
    Recordset rs = openRo().openSnapshot("SELECT ITEM_NUMBER FROM ITEM WHERE 0");
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_EQ(rs.fieldCount(), 1);
    // An empty set is at eof and bof at once, and stays so after moveFirst and moveLast.
    for (int step = 0; step < 3; ++step) {
        EXPECT_TRUE(rs.eof());
        EXPECT_TRUE(rs.bof());
        EXPECT_DB_ERROR(rs[0], "No current record.");
        if (step == 0) rs.moveFirst();
        if (step == 1) rs.moveLast();
    }
    // A default-built set has no fields and is at both ends.
    Recordset none;
    EXPECT_TRUE(none.eof() && none.bof());
    EXPECT_EQ(none.fieldCount(), 0);
}

TEST_F(DatabaseTest, FieldsByNameInAnyCaseAndByIndex) {
    Recordset rs = openRo().openSnapshot("SELECT ITEM_ID, TITLE_1 AS Value, PRICE FROM ITEM ORDER BY ITEM_ID");
    EXPECT_EQ(rs.fieldCount(), 3);
    EXPECT_EQ(rs.fieldName(1), "Value");
    // fieldIndex finds names in any case and answers -1 for a name it lacks, while operator[]
    // throws for it.
    EXPECT_EQ(rs.fieldIndex("VALUE"), 1);
    EXPECT_EQ(rs.fieldIndex("nothing"), -1);
    EXPECT_TRUE(rs.hasField("item_id"));
    EXPECT_EQ(rs["value"].text(), "Round Bowl");
    EXPECT_TRUE(rs[0].isInteger());
    EXPECT_TRUE(rs[2].isReal());
    // PRICE 12.5 reads as "12.5"; on the next row 3.0 reads as "3".
    EXPECT_EQ(rs[2].text(), "12.5");
    EXPECT_DB_ERROR(rs["VALUE2"], "Item not found in this collection.");
    EXPECT_DB_ERROR(rs[3], "Item not found in this collection.");
    EXPECT_DB_ERROR(rs.fieldName(3), "Item not found in this collection.");
    rs.moveNext();
    EXPECT_EQ(rs["PRICE"].text(), "3");
}

TEST_F(DatabaseTest, CopiesShareRowsAndKeepPositionsOfTheirOwn) {
    Recordset a = openRo().openSnapshot("SELECT ITEM_NUMBER FROM ITEM ORDER BY ITEM_ID");
    // Copies share the rows but keep their own positions, so moving b leaves a on its first row.
    Recordset b = a;
    b.moveLast();
    EXPECT_EQ(a[0].text(), "K-100");
    EXPECT_EQ(b[0].text(), "K-300");
    RecordsetRef shared = MakeRef(a);
    RecordsetRef same = shared;
    // A RecordsetRef and its copies share one position: a move through one is seen through the
    // others.
    same->moveNext();
    EXPECT_EQ((*shared)[0].text(), "K-200");
}

// A set read at its first use: the fields at once, the rows once for every copy, a failed
// reading tried again.
TEST_F(DatabaseTest, ASetReadAtFirstUseReadsOnceForAllItsCopies) {
    const Database db = openRo();
    int reads = 0;
    bool fail = true;
    // The set is given its field names now, and a reader that runs on the first use that needs
    // rows. Here the first read fails.
    Recordset later = Recordset::ReadAtFirstUse({"ITEM_NUMBER"}, [&] {
        ++reads;
        if (fail) throw DbError("busy");
        return db.openSnapshot("SELECT ITEM_NUMBER FROM ITEM ORDER BY ITEM_ID");
    });
    RecordsetRef shared = MakeRef(later);
    // Field lookups are answered from the given names without reading.
    EXPECT_EQ(later.fieldIndex("item_number"), 0);
    EXPECT_EQ(reads, 0);
    // The first read throws its error through the call that needed the rows; reads is now 1.
    EXPECT_DB_ERROR(later.recordCount(), "busy");
    fail = false;
    // The second read succeeds through the shared ref, and `later` uses the same rows without
    // reading again.
    shared->moveLast();
    EXPECT_EQ((*shared)[0].text(), "K-300");
    EXPECT_EQ(later.recordCount(), 3);
    EXPECT_EQ(later["ITEM_NUMBER"].text(), "K-100");
    EXPECT_EQ(later.filter("ITEM_NUMBER", "k-200").recordCount(), 1);
    // Two reads: the failed one and the successful one, which all copies share.
    EXPECT_EQ(reads, 2);
    // Rows with other fields than the set's are refused.
    Recordset wrong = Recordset::ReadAtFirstUse({"ITEM_ID"}, [&] { return db.openSnapshot("SELECT TITLE_1 FROM ITEM"); });
    // The reader's rows have other fields than the set was given, so the read is refused.
    EXPECT_THROW(wrong.recordCount(), DbError);
}

// A set read at its first use asks its filter first: a filter it answers reads nothing, one it
// does not answer reads the set and filters its rows; an answer with other fields is refused.
TEST_F(DatabaseTest, ASetReadAtFirstUseAsksItsFilterBeforeReading) {
    const Database db = openRo();
    int reads = 0;
    std::vector<std::string> asked;
    const auto read = [&] {
        ++reads;
        return db.openSnapshot("SELECT ITEM_NUMBER, CATEGORY FROM ITEM ORDER BY ITEM_ID");
    };
    Recordset later = Recordset::ReadAtFirstUse(
        {"ITEM_NUMBER", "CATEGORY"}, read,
        [&](std::string_view field, const Value& value, const std::vector<std::string>&) -> std::optional<Recordset> {
            asked.push_back(std::string(field) + "=" + value.text());
            if (field != "CATEGORY") return std::nullopt;
            return db.openSnapshot("SELECT ITEM_NUMBER, CATEGORY FROM ITEM WHERE CATEGORY = ?1 ORDER BY ITEM_ID",
                                   {value});
        });
    Recordset toilets = later.filter("category", "toilets");
    // The filter answered the CATEGORY filter itself, so the set was not read.
    EXPECT_EQ(reads, 0);
    ASSERT_EQ(toilets.recordCount(), 2);
    EXPECT_EQ(toilets["ITEM_NUMBER"].text(), "K-100");
    // The filter declined ITEM_NUMBER, so the set was read once and its rows filtered, with
    // 'k-300' matched in any case.
    EXPECT_EQ(later.filter("ITEM_NUMBER", "k-300")["CATEGORY"].text(), "LAVATORIES");
    EXPECT_EQ(reads, 1);
    EXPECT_THAT(asked, ElementsAre("CATEGORY=toilets", "ITEM_NUMBER=k-300"));

    Recordset wrong = Recordset::ReadAtFirstUse({"ITEM_NUMBER"}, read, [&](std::string_view, const Value&,
                                                                         const std::vector<std::string>&) {
        return std::optional<Recordset>(db.openSnapshot("SELECT TITLE_1 FROM ITEM"));
    });
    // The filter's answer has other fields than the set's, so it is refused with a text naming
    // "fields".
    EXPECT_DB_ERROR(wrong.filter("ITEM_NUMBER", "K-100"), "fields");
}

// A filter that keeps a few fields answers them in the order asked, named as the set names them,
// a field the set lacks left out; a set read at its first use hands the fields asked to its
// filter and keeps those alone of its answer.
TEST_F(DatabaseTest, AFilterKeepsTheFieldsAskedFor) {
    // Shows each row as its values joined by '|', with <null> for Null, so sets can be compared
    // row by row.
    const auto Rows = [](const Recordset& rs) {
        std::vector<std::string> rows;
        for (long r = 0; r < rs.recordCount(); ++r) {
            std::string line;
            for (const Value& v : rs.row(r)) line += (v.isNull() ? std::string("<null>") : v.text()) + "|";
            rows.push_back(line);
        }
        return rows;
    };
    const Database db = openRo();
    const Recordset all = db.openSnapshot("SELECT ITEM_ID, ITEM_NUMBER, CATEGORY FROM ITEM ORDER BY ITEM_ID");
    // "category" and "Category" both name CATEGORY, and NO_SUCH_FIELD is not in the set. The
    // result keeps CATEGORY once, spelled as the set spells it, and leaves the unknown name out.
    const std::vector<std::string> few = {"category", "NO_SUCH_FIELD", "ITEM_NUMBER", "Category"};
    const Recordset toilets = all.filter("CATEGORY", "toilets", few);
    EXPECT_THAT(toilets.columns(), ElementsAre("CATEGORY", "ITEM_NUMBER"));
    ASSERT_EQ(toilets.recordCount(), 2);
    EXPECT_EQ(toilets.row(0)[1].text(), "K-100");
    // An empty list keeps every field, just as the call without a list does.
    EXPECT_EQ(Rows(all.filter("CATEGORY", "toilets", {})), Rows(all.filter("CATEGORY", "toilets")));

    std::vector<std::vector<std::string>> asked;
    const Recordset later = Recordset::ReadAtFirstUse(
        all.columns(), [] { return Recordset(); },
        [&](std::string_view, const Value& value, const std::vector<std::string>& only) -> std::optional<Recordset> {
            asked.push_back(only);
            // The answer carries ITEM_NUMBER as Null, which was not asked for; only CATEGORY and
            // ITEM_ID are kept.
            return db.openSnapshot("SELECT ITEM_ID, NULL AS ITEM_NUMBER, CATEGORY FROM ITEM WHERE CATEGORY = ?1 "
                                   "ORDER BY ITEM_ID",
                                   {value});
        });
    const Recordset read = later.filter("CATEGORY", "TOILETS", {"CATEGORY", "ITEM_ID"});
    EXPECT_THAT(read.columns(), ElementsAre("CATEGORY", "ITEM_ID"));
    EXPECT_EQ(Rows(read), Rows(all.filter("CATEGORY", "TOILETS", {"CATEGORY", "ITEM_ID"})));
    // The filter was called once and was handed the fields asked for.
    EXPECT_THAT(asked, ElementsAre(ElementsAre("CATEGORY", "ITEM_ID")));
}

// Rows taken out of a set leave every other holder of them as it was.
TEST_F(DatabaseTest, RowsTakenOutOfASetLeaveItsCopiesWhole) {
    const Database db = openRo();
    Recordset alone = db.openSnapshot("SELECT ITEM_NUMBER FROM ITEM ORDER BY ITEM_ID");
    // A set whose rows are held by no one else gives all three rows.
    EXPECT_EQ(Recordset::TakeRows(std::move(alone)).size(), 3u);
    Recordset shared = db.openSnapshot("SELECT ITEM_NUMBER FROM ITEM ORDER BY ITEM_ID");
    const Recordset copy = shared;
    // The rows are shared with copy, which must still hold all three after they are taken.
    EXPECT_EQ(Recordset::TakeRows(std::move(shared)).at(2).at(0).text(), "K-300");
    EXPECT_EQ(copy.recordCount(), 3);
    EXPECT_EQ(copy.row(2)[0].text(), "K-300");
    Recordset later = Recordset::ReadAtFirstUse({"ITEM_NUMBER"}, [&] {
        return db.openSnapshot("SELECT ITEM_NUMBER FROM ITEM ORDER BY ITEM_ID");
    });
    const Recordset laterCopy = later;
    // The same holds for a set read at first use: the copy still reads its rows.
    EXPECT_EQ(Recordset::TakeRows(std::move(later)).size(), 3u);
    EXPECT_EQ(laterCopy.row(0)[0].text(), "K-100");
}

// A scan tells Null, whole numbers and text apart before a value is read.
TEST_F(DatabaseTest, AScanTellsTheKindOfAValue) {
    std::vector<std::string> kinds;
    openRo().scan("SELECT ITEM_ID, TITLE_1, PRICE, NULL FROM ITEM WHERE ITEM_ID = 1", {}, [&](const RowView& row) {
        for (int c = 0; c < 4; ++c)
            kinds.push_back(row.isNull(c) ? "null" : row.isInteger(c) ? "integer" : row.isText(c) ? "text" : "other");
        return true;
    });
    // PRICE is a real number and is neither Null, integer nor text, so it falls through to
    // "other".
    EXPECT_THAT(kinds, ElementsAre("integer", "text", "other", "null"));
}

TEST_F(DatabaseTest, FilterComparesAsTextWithoutLetterCase) {
    Recordset rs = openRo().openSnapshot("SELECT ITEM_ID, ITEM_NUMBER, CATEGORY, TITLE_2 FROM ITEM ORDER BY ITEM_ID");
    // The source is moved to its last row. The filtered set starts at its own first row, and the
    // source keeps its place.
    rs.moveLast();
    Recordset t = rs.filter("category", "toilets");
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.position(), 0);
    EXPECT_EQ(t["ITEM_NUMBER"].text(), "K-100");
    // The filter compares as text, so "3" and the number 3 both find item 3.
    EXPECT_EQ(rs.filter("ITEM_ID", "3").recordCount(), 1);
    EXPECT_EQ(rs.filter("ITEM_ID", 3)["ITEM_NUMBER"].text(), "K-300");
    // Neither Null nor "" matches item 2's Null TITLE_2.
    EXPECT_EQ(rs.filter("TITLE_2", nullptr).recordCount(), 0);
    EXPECT_EQ(rs.filter("TITLE_2", "").recordCount(), 0);
    EXPECT_TRUE(rs.filter("CATEGORY", "BATHS").eof());
    EXPECT_DB_ERROR(rs.filter("NOPE", "x"), "Item not found in this collection.");
    EXPECT_EQ(rs[1].text(), "K-300");  // the source keeps its place
}

// ---------------------------------------------------------------- values

TEST(ValueTest, TextOfEveryKind) {
    EXPECT_EQ(Value().text(), "");
    EXPECT_EQ(Value(42).text(), "42");
    EXPECT_EQ(Value(-7LL).text(), "-7");
    EXPECT_EQ(Value(12.5).text(), "12.5");
    // A whole real number is shown without a fraction.
    EXPECT_EQ(Value(3.0).text(), "3");
    // 0.1 + 0.2 is not exactly 0.3 in binary, yet its text is "0.3".
    EXPECT_EQ(Value(0.1 + 0.2).text(), "0.3");
    EXPECT_EQ(Value(-0.25).text(), "-0.25");
    EXPECT_EQ(Value("K-100").text(), "K-100");
    EXPECT_EQ(Value(std::string_view("ab")), Value("ab"));
    // The integer 1 and the text "1" are not equal; Value equality keeps the kind.
    EXPECT_NE(Value(1), Value("1"));
}

TEST(ValueTest, NumbersFromTextReadTheLeadingNumber) {
    struct Case {
        const char* text;
        std::int64_t whole;
        double real;
    };
    // The leading number is read and the rest ignored. "0x1A" and "inf" read as 0, and "1,234.50"
    // stops at the comma. "1e3" gives 1000 as an integer, and "1e" gives 1.
    for (const Case& c : {Case{"12abc", 12, 12}, Case{"abc", 0, 0}, Case{"", 0, 0}, Case{"  -7 ", -7, -7},
                          Case{"+5", 5, 5}, Case{"12.9", 12, 12.9}, Case{"12.5x", 12, 12.5}, Case{".5", 0, 0.5},
                          Case{"1e3", 1000, 1000}, Case{"1e", 1, 1}, Case{"0x1A", 0, 0}, Case{"inf", 0, 0},
                          Case{"1,234.50", 1, 1}, Case{"-", 0, 0}, Case{"9007199254740993", 9007199254740993LL,
                          9007199254740992.0}}) {
        EXPECT_EQ(Value(c.text).toInt(), c.whole) << c.text;
        EXPECT_DOUBLE_EQ(Value(c.text).toDouble(), c.real) << c.text;
    }
    // A real becomes an integer by cutting toward zero: 12.9 gives 12 and -12.9 gives -12.
    EXPECT_EQ(Value(12.9).toInt(), 12);
    EXPECT_EQ(Value(-12.9).toInt(), -12);
    EXPECT_EQ(Value(nullptr).toInt(), 0);
    EXPECT_EQ(Value(nullptr).toDouble(), 0);
    EXPECT_EQ(Value(7).toDouble(), 7.0);
}

// ---------------------------------------------------------------- transactions

class TransactionTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        db = openRw();
        // Column names are quoted because they hold spaces or a keyword. Index counts up as rows
        // are added, so it gives insert order.
        db.execute(R"(
            CREATE TABLE TableProjectFolder ("Index" INTEGER PRIMARY KEY AUTOINCREMENT, "Project Name" TEXT,
                "Model Number" TEXT NOT NULL, "Quantity" INTEGER DEFAULT 1, "Parent" TEXT);
            INSERT INTO TableProjectFolder ("Project Name", "Model Number", "Parent") VALUES
                ('Smith', 'K-100', NULL), ('Smith', 'K-200', 'K-100-0'), ('Jones', 'K-300', NULL);
        )");
    }
    // Lists the model numbers in Index order, read through the fixture's own connection.
    std::vector<std::string> models() const {
        Recordset rs = db.openSnapshot(R"(SELECT "Model Number" FROM TableProjectFolder ORDER BY "Index")");
        std::vector<std::string> out;
        for (; !rs.eof(); rs.moveNext()) out.push_back(rs[0].text());
        return out;
    }
    // One read-write connection is kept for each test, so transactions and reads go through the
    // same connection.
    Database db;
};

TEST_F(TransactionTest, ChangesInsideATransactionRollBack) {
    {
        // A Transaction left without commit rolls back everything done inside it.
        Transaction t(db);
        db.execute(R"(UPDATE TableProjectFolder SET "Model Number" = 'K-999' WHERE "Index" = 1)");
        db.execute(R"(DELETE FROM TableProjectFolder WHERE "Index" = 3)");
        db.execute(R"(INSERT INTO TableProjectFolder ("Model Number") VALUES ('K-500'))");
        // Inside the transaction the connection sees its own changes; K-500 gets the next Index
        // and so comes last.
        EXPECT_THAT(models(), ElementsAre("K-999", "K-200", "K-500"));
    }  // left without commit
    EXPECT_THAT(models(), ElementsAre("K-100", "K-200", "K-300"));

    {
        Transaction t(db);
        db.execute(R"(DELETE FROM TableProjectFolder WHERE "Index" = 1)");
        t.commit();
    }
    EXPECT_THAT(models(), ElementsAre("K-200", "K-300"));
    // beginTrans and rollback do the same without a guard object.
    db.beginTrans();
    db.execute(R"(DELETE FROM TableProjectFolder WHERE "Index" = 2)");
    db.rollback();
    EXPECT_THAT(models(), ElementsAre("K-200", "K-300"));
}

TEST_F(TransactionTest, TransactionsNest) {
    db.beginTrans();
    db.execute(R"(UPDATE TableProjectFolder SET Quantity = 5 WHERE "Model Number" = 'K-100')");
    db.beginTrans();
    db.execute(R"(DELETE FROM TableProjectFolder WHERE "Model Number" = 'K-300')");
    // The inner rollback undoes only the K-300 delete; the outer K-100 update remains.
    db.rollback();  // only the inner change goes
    db.beginTrans();
    db.execute(R"(DELETE FROM TableProjectFolder WHERE "Model Number" = 'K-200')");
    db.commitTrans();
    // The second inner commit keeps the K-200 delete, and the outer commit then makes both changes
    // permanent.
    db.commitTrans();
    EXPECT_THAT(models(), ElementsAre("K-100", "K-300"));
    // A new connection sees the outer update, so the nested commits reached the file.
    EXPECT_EQ(openRo().openSnapshot("SELECT Quantity FROM TableProjectFolder LIMIT 1")[0].toInt(), 5);
    // With no transaction open, commit and rollback are both refused.
    EXPECT_DB_ERROR(db.commitTrans(), "without first beginning a transaction");
    EXPECT_DB_ERROR(db.rollback(), "without first beginning a transaction");
}

TEST_F(TransactionTest, ASecondConnectionSeesCommittedRowsOnly) {
    Database other = openRw();
    db.beginTrans();
    db.execute(R"(INSERT INTO TableProjectFolder ("Model Number") VALUES ('K-600'))");
    // The other connection does not see the uncommitted insert: still 3, then 4 after the commit.
    EXPECT_EQ(other.openSnapshot("SELECT count(*) FROM TableProjectFolder")[0].toInt(), 3);
    db.commitTrans();
    EXPECT_EQ(other.openSnapshot("SELECT count(*) FROM TableProjectFolder")[0].toInt(), 4);
}

TEST_F(TransactionTest, ReadOnlyDatabasesRefuseTransactionsThatWrite) {
    Database ro = openRo();
    // Beginning a transaction on a read-only connection is allowed; only the write inside it is
    // refused.
    Transaction t(ro);
    EXPECT_DB_ERROR(ro.execute("DELETE FROM ITEM"), "readonly");
}

}  // namespace
}  // namespace varnel::db
