// The description search's texts read in the background at a catalogue's opening, step by
// step with jobs the test runs itself.
#include "pages/DescriptionReading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/fakes/FakeMachine.h"
#include "tests/fakes/FakeTimers.h"
#include "tests/support/FixtureCatalog.h"

namespace varnel {
namespace {

class DescriptionReadingTest : public ::testing::Test {
protected:
    DescriptionReadingTest() {
        pedestal = products.addProduct("2201", "LAVATORIES", "Aldine", "Pedestal Lavatory");
        products.addProduct("3401", "TOILETS", "Aldine", "Two-Piece Toilet");
        cartridge = parts.addProduct("K-100", "PARTS", "Valve", "Pedestal Cartridge");
        parts.addProduct("K-200", "PARTS", "Seat", "Hinge");
        catalog = products.open(FixtureCatalog::File::Catalog);
        other = parts.open(FixtureCatalog::File::Catalog);
    }
    // The reading of `reading` for `open` as the catalogue on show.
    void Prefetch(DescriptionReading& reading, const db::Database& open) {
        app.dbCatalog = open;
        reading.Prefetch(open, app.work);
    }
    void Prefetch(const db::Database& open) { Prefetch(index, open); }

    FixtureCatalog products, parts;
    long long pedestal = 0, cartridge = 0;
    db::Database catalog, other;
    FakeDialogs dialogs;
    FakeMachine machine;
    HeldJobs jobs;
    FakeJobs workers;
    App app{machine.PortsWith(dialogs, nullptr, &jobs),
            "/nonexistent/VarnelCD.INI"};
    DescriptionReading index;
};

// The texts are read once, in the background, unseen (no hourglass) and untouched by the
// user's moves about the catalogue; a search meanwhile is not held up by the reading, and a
// later one finds the texts held. A reading that fails (its file gone before the work ran)
// leaves nothing held: the next search reads the texts itself.
TEST_F(DescriptionReadingTest, TheTextsAreReadOnceInTheBackground) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        jobs.held.clear();
        DescriptionReading own;
        FixtureCatalog copy;
        copy.addProduct("2201", "LAVATORIES", "Aldine", "Pedestal Lavatory");
        const db::Database open = copy.open(FixtureCatalog::File::Catalog);
        Prefetch(own, open);
        ASSERT_EQ(jobs.held.size(), 1u);
        EXPECT_TRUE(own.ReadingUnderWay());
        EXPECT_FALSE(machine.cursor.waiting);
        app.work.MovedOn();
        EXPECT_FALSE(own.Holds(open));
        if (fails) std::filesystem::remove(copy.path(FixtureCatalog::File::Catalog));
        jobs.Run(0);
        EXPECT_FALSE(own.ReadingUnderWay());
        EXPECT_EQ(own.Holds(open), !fails);
        EXPECT_EQ(own.Loads(), fails ? 0 : 1);
        if (fails) continue;
        EXPECT_EQ(own.Match(open, {"pedestal", "LAV"}).size(), 1u);
        EXPECT_EQ(own.Loads(), 1);
        Prefetch(own, open);
        EXPECT_EQ(jobs.held.size(), 1u) << "texts held: no second reading";
    }
}

// On a real worker thread, through a connection of its own: the window's may be gone by then.
TEST_F(DescriptionReadingTest, TheWorkReadsThroughItsOwnConnection) {
    app.ports.jobs = &workers;
    Prefetch(catalog);
    catalog.close();
    workers.RunJobs();
    const db::Database reopened = products.open(FixtureCatalog::File::Catalog);
    EXPECT_TRUE(index.Holds(reopened));
    EXPECT_EQ(index.Match(reopened, {"pedestal"}), std::vector<long long>{pedestal});
    EXPECT_EQ(index.Loads(), 1);
}

// Opening the catalogue again (every visit of its main page does) starts nothing new.
TEST_F(DescriptionReadingTest, ReopeningTheSameFileStartsNoSecondReading) {
    Prefetch(catalog);
    Prefetch(products.open(FixtureCatalog::File::Catalog));
    ASSERT_EQ(jobs.held.size(), 1u);
    EXPECT_FALSE(jobs.held[0]->cancelled);
    jobs.Run(0);
    Prefetch(catalog);
    EXPECT_EQ(jobs.held.size(), 1u);
    EXPECT_EQ(index.Loads(), 1);
}

// A switch to the other catalogue while the first is read drops that reading; a result it still
// delivers is not taken, and the search meets the texts of the catalogue open now.
TEST_F(DescriptionReadingTest, ASwitchMidReadDropsTheStaleResult) {
    Prefetch(catalog);
    jobs.Work(0);  // read, its completion not yet run
    Prefetch(other);
    ASSERT_EQ(jobs.held.size(), 2u);
    EXPECT_TRUE(jobs.held[0]->cancelled);
    jobs.Finish(0);
    EXPECT_FALSE(index.Holds(catalog));
    EXPECT_FALSE(index.Holds(other));
    jobs.Run(1);
    EXPECT_TRUE(index.Holds(other));
    EXPECT_EQ(index.Match(other, {"pedestal"}), std::vector<long long>{cartridge});
    // The dropped reading's items were never taken.
    EXPECT_EQ(index.Loads(), 1);
}

// A reading dropped before its work ran reads nothing at all; a search that reads the texts
// itself drops the reading under way.
TEST_F(DescriptionReadingTest, ASwitchBeforeTheWorkRanReadsNothingOfTheOldCatalogue) {
    Prefetch(catalog);
    Prefetch(other);
    jobs.Run(0);
    EXPECT_EQ(index.Loads(), 0);
    EXPECT_EQ(index.Match(other, {"hinge"}).size(), 1u);
    EXPECT_EQ(index.Loads(), 1);
    EXPECT_TRUE(jobs.held[1]->cancelled);
    jobs.Run(1);
    EXPECT_EQ(index.Loads(), 1);
}

// Closing the catalogue drops the reading and its result; so do the reading's end (the
// completion then coming after it) and the window's closing.
TEST_F(DescriptionReadingTest, ClosingDropsTheReading) {
    Prefetch(catalog);
    catalog.close();
    Prefetch(catalog);  // the catalogue as the program tells it closed
    EXPECT_TRUE(jobs.held[0]->cancelled);
    jobs.Run(0);
    EXPECT_EQ(index.Loads(), 0);
    const db::Database reopened = products.open(FixtureCatalog::File::Catalog);
    EXPECT_FALSE(index.Holds(reopened));

    auto gone = std::make_unique<DescriptionReading>();
    Prefetch(*gone, reopened);
    gone.reset();
    EXPECT_TRUE(jobs.held[1]->cancelled);
    jobs.Run(1);

    Prefetch(reopened);
    app.work.Closing();
    EXPECT_TRUE(jobs.held[2]->cancelled);
    jobs.Run(2);
    EXPECT_FALSE(index.Holds(reopened));
}

// However a reading ends (its result taken, a search reading the texts itself, a switch, a
// close, the reading's end), the job is let go, before and after its completion: the job's
// completion holds the reading, and the two must not keep each other.
TEST_F(DescriptionReadingTest, AnEndedReadingLetsItsJobGo) {
    enum class End { Taken, ReadBySearch, Switched, Closed, ReadingGone };
    for (End end : {End::Taken, End::ReadBySearch, End::Switched, End::Closed, End::ReadingGone}) {
        SCOPED_TRACE(static_cast<int>(end));
        jobs.held.clear();
        auto own = std::make_unique<DescriptionReading>();
        db::Database open = products.open(FixtureCatalog::File::Catalog);
        Prefetch(*own, open);
        switch (end) {
            case End::Taken: jobs.Run(0); break;
            case End::ReadBySearch: own->Match(open, {"hinge"}); break;
            case End::Switched: Prefetch(*own, other); break;
            case End::Closed:
                open.close();
                Prefetch(*own, open);
                break;
            case End::ReadingGone: own.reset(); break;
        }
        EXPECT_EQ(jobs.held[0].use_count(), 1);
        for (std::size_t i = 0; i < jobs.held.size(); ++i) jobs.Run(i);
        EXPECT_EQ(jobs.held[0].use_count(), 1);
    }
}

}  // namespace
}  // namespace varnel
