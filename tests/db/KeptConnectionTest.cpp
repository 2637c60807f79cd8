#include "db/KeptConnection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace varnel::db {
namespace {

class KeptConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        KeptConnection::CloseIdle();
        path = dir.path() + "/Catalog.dta";
        Make(path, 3);
    }
    void TearDown() override { KeptConnection::CloseIdle(); }

    // A file of `rows` items, the first with a name of 2,000 characters.
    static void Make(const std::string& file, int rows) {
        Database db = Database::create(file);
        db.execute("CREATE TABLE ITEM (ITEM_ID INTEGER PRIMARY KEY, NAME TEXT)");
        for (int i = 1; i <= rows; ++i)
            db.execute("INSERT INTO ITEM VALUES (?1, ?2)", {Value(i), Value(std::string(i == 1 ? 2000 : 5, 'x'))});
    }
    static long long Count(const Database& db) {
        return db.openSnapshot("SELECT count(*) FROM ITEM").row(0)[0].toInt();
    }
    // The serial of the connection a lending gets, after reading through it.
    std::uint64_t LendAndRead(long long* count = nullptr) const {
        const KeptConnection lent = KeptConnection::Lend(path);
        const long long n = Count(*lent);
        if (count) *count = n;
        return lent->connectionSerial();
    }

    TempDir dir;
    std::string path;
};

TEST_F(KeptConnectionTest, AConnectionGivenBackIsLentAgainWhileItsFileStays) {
    const std::uint64_t first = LendAndRead();
    EXPECT_EQ(KeptConnection::Idle(), 1u);
    EXPECT_EQ(LendAndRead(), first);
    // Two lendings at once never share a connection.
    const KeptConnection a = KeptConnection::Lend(path);
    const KeptConnection b = KeptConnection::Lend(path);
    EXPECT_EQ(KeptConnection::Idle(), 0u);
    EXPECT_NE(a->connectionSerial(), b->connectionSerial());
    EXPECT_EQ(Count(*a), 3);
    EXPECT_EQ(Count(*b), 3);
}

// An idle kept connection holds no lock: the file is written in place while one is kept (a
// held lock would make the write wait and fail), and the next lending reads what the file
// holds now. A file renamed over the old one is read by a new connection.
TEST_F(KeptConnectionTest, TheNextLendingReadsTheFileAsItIsNow) {
    const std::uint64_t first = LendAndRead();
    {
        Database writer = Database::open(path, OpenMode::ReadWrite);
        writer.execute("INSERT INTO ITEM VALUES (4, 'y')");
    }
    long long count = 0;
    LendAndRead(&count);
    EXPECT_EQ(count, 4);

    Make(path + ".new", 7);
    ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
    const std::uint64_t after = LendAndRead(&count);
    EXPECT_EQ(count, 7);
    EXPECT_NE(after, first);
    EXPECT_EQ(KeptConnection::Idle(), 1u);  // the old file's connection was closed
}

// What one lending set on its connection (a stop, a limit) is gone at the next, and the
// bound of values is that of the connections opened now.
TEST_F(KeptConnectionTest, ALendingStartsAsAConnectionOpenedNow) {
    std::uint64_t first = 0;
    {
        const KeptConnection lent = KeptConnection::Lend(path);
        first = lent->connectionSerial();
        lent->setStopWhen([] { return true; });
        lent->setTimeLimit(std::chrono::milliseconds(1));
    }
    long long count = 0;
    EXPECT_EQ(LendAndRead(&count), first);
    EXPECT_EQ(count, 3);

    const std::size_t before = SetLongestValue(1000);
    {
        const KeptConnection lent = KeptConnection::Lend(path);
        EXPECT_EQ(lent->connectionSerial(), first);
        try {
            lent->openSnapshot("SELECT NAME FROM ITEM WHERE ITEM_ID = 1");
            ADD_FAILURE() << "a value over the bound was read";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.tooLong()) << e.what();
        }
    }
    SetLongestValue(before);
}

// A connection a copy still holds (a result that reads later) is not lent to anyone else.
TEST_F(KeptConnectionTest, AConnectionStillHeldElsewhereIsNotKept) {
    Database copy;
    {
        const KeptConnection lent = KeptConnection::Lend(path);
        copy = *lent;
    }
    EXPECT_EQ(KeptConnection::Idle(), 0u);
    EXPECT_NE(LendAndRead(), copy.connectionSerial());
    EXPECT_EQ(Count(copy), 3);
}

TEST_F(KeptConnectionTest, AtMostAFewAreKeptIdle) {
    {
        std::vector<KeptConnection> lent;
        for (std::size_t i = 0; i < KeptConnection::kMostKept + 3; ++i) lent.push_back(KeptConnection::Lend(path));
    }
    EXPECT_EQ(KeptConnection::Idle(), KeptConnection::kMostKept);
}

}  // namespace
}  // namespace varnel::db
