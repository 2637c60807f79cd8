// The description search's texts read in the background at a catalogue's opening: the
// moments a search can come, laid out one by one with jobs the test runs itself.
#include "pages/DescriptionReading.h"

#include <gmock/gmock.h>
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

class DescriptionIndexReadingTest : public ::testing::Test {
protected:
    DescriptionIndexReadingTest() {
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
    // Jobs on a real worker thread from now on.
    void OnRealWorkers() { app.ports.jobs = &workers; }

    FixtureCatalog products, parts;
    long long pedestal = 0, cartridge = 0;
    db::Database catalog, other;
    FakeDialogs dialogs;
    FakeMachine machine;
    HeldJobs jobs;
    FakeJobs workers;
    App app{Ports{&dialogs, &machine.display, &machine.clock, &machine.sound, &machine.cursor, &machine.processes,
                  &machine.instance, nullptr, &jobs},
            "/nonexistent/VarnelCD.INI"};
    DescriptionReading index;
};

// The moment the first search comes, against the background reading started at the opening.
enum class SearchComes { BeforeTheJobStarted, AfterTheJobReadBeforeItFinished, AfterTheJobFinished };

class FirstSearchTest : public DescriptionIndexReadingTest, public ::testing::WithParamInterface<SearchComes> {};

// Whenever the first search comes, it is answered with what a search without a background
// reading finds, never reading the texts on the program's thread: at once when the reading has
// ended, else handed to the reading and answered when it ends. The texts are read once.
TEST_P(FirstSearchTest, IsAnsweredWhenTheTextsAreThereAndReadsNothingItself) {
    Prefetch(catalog);
    ASSERT_EQ(jobs.held.size(), 1u);
    const SearchComes when = GetParam();
    if (when != SearchComes::BeforeTheJobStarted) jobs.Work(0);
    if (when == SearchComes::AfterTheJobFinished) jobs.Finish(0);

    std::vector<long long> found;
    bool answered = false;
    auto answer = [&] {
        answered = true;
        found = index.Match(catalog, {"pedestal", "LAV"});
    };
    if (index.Holds(catalog)) {
        answer();
    } else {
        EXPECT_TRUE(index.ReadingUnderWay());
        index.WhenRead(answer);
        EXPECT_TRUE(index.Waiting());
    }
    EXPECT_EQ(answered, when == SearchComes::AfterTheJobFinished);
    EXPECT_EQ(index.Loads(), when == SearchComes::BeforeTheJobStarted ? 0 : 1);
    if (when == SearchComes::BeforeTheJobStarted) jobs.Work(0);
    if (when != SearchComes::AfterTheJobFinished) jobs.Finish(0);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(index.Waiting());
    EXPECT_EQ(found, std::vector<long long>{pedestal});
    EXPECT_EQ(index.Match(catalog, {"toilet"}).size(), 1u);
    EXPECT_EQ(index.Loads(), 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, FirstSearchTest,
                         ::testing::Values(SearchComes::BeforeTheJobStarted,
                                           SearchComes::AfterTheJobReadBeforeItFinished,
                                           SearchComes::AfterTheJobFinished));

// Of the answers handed to one reading only the last runs, once; a reading that fails (its
// file gone before the job ran) still runs it, the texts then not held.
TEST_F(DescriptionIndexReadingTest, OnlyTheLastAnswerRunsAlsoWhenTheReadingFails) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        DescriptionReading own;
        FixtureCatalog copy;
        copy.addProduct("2201", "LAVATORIES", "Aldine", "Pedestal Lavatory");
        const db::Database open = copy.open(FixtureCatalog::File::Catalog);
        Prefetch(own, open);
        std::vector<std::string> ran;
        own.WhenRead([&] { ran.push_back("first"); });
        own.WhenRead([&] { ran.push_back("second"); });
        own.WhenRead(nullptr);
        EXPECT_FALSE(own.Waiting());
        own.WhenRead([&] { ran.push_back("third"); });
        if (fails) std::filesystem::remove(copy.path(FixtureCatalog::File::Catalog));
        jobs.Run(jobs.Last());
        EXPECT_THAT(ran, ::testing::ElementsAre("third"));
        EXPECT_FALSE(own.ReadingUnderWay());
        EXPECT_EQ(own.Holds(open), !fails);
        // With no reading under way an answer is not kept.
        own.WhenRead([&] { ran.push_back("none"); });
        EXPECT_FALSE(own.Waiting());
    }
}

// On a real worker thread: an answer handed over while the job reads runs when its completion
// does, on the program's thread, with the job's texts.
TEST_F(DescriptionIndexReadingTest, AnAnswerDuringTheReadingRunsWithTheJobsTexts) {
    OnRealWorkers();
    Prefetch(catalog);
    std::vector<long long> found;
    index.WhenRead([&] { found = index.Match(catalog, {"pedestal"}); });
    workers.RunJobs();
    EXPECT_EQ(found, std::vector<long long>{pedestal});
    EXPECT_TRUE(index.Holds(catalog));
    EXPECT_EQ(index.Loads(), 1);
}

// The job reads through a connection of its own: the program's may be gone by then.
TEST_F(DescriptionIndexReadingTest, TheJobReadsThroughItsOwnConnection) {
    OnRealWorkers();
    Prefetch(catalog);
    catalog.close();
    workers.RunJobs();
    const db::Database reopened = products.open(FixtureCatalog::File::Catalog);
    EXPECT_TRUE(index.Holds(reopened));
    EXPECT_EQ(index.Loads(), 1);
}

// Opening the catalogue again (every visit of its main page does) starts nothing new.
TEST_F(DescriptionIndexReadingTest, ReopeningTheSameFileStartsNoSecondReading) {
    Prefetch(catalog);
    Prefetch(products.open(FixtureCatalog::File::Catalog));
    ASSERT_EQ(jobs.held.size(), 1u);
    EXPECT_FALSE(jobs.held[0]->cancelled);
    jobs.Work(0);
    jobs.Finish(0);
    Prefetch(catalog);
    EXPECT_EQ(jobs.held.size(), 1u);
    EXPECT_EQ(index.Loads(), 1);
}

// A switch to the other catalogue while the first is read cancels that reading; a result it
// still delivers is dropped with the answer waiting for it, and the search meets the texts of
// the catalogue open now.
TEST_F(DescriptionIndexReadingTest, ASwitchMidReadDropsTheStaleResult) {
    Prefetch(catalog);
    jobs.Work(0);  // read, its completion not yet run
    bool answered = false;
    index.WhenRead([&] { answered = true; });
    Prefetch(other);
    ASSERT_EQ(jobs.held.size(), 2u);
    EXPECT_TRUE(jobs.held[0]->cancelled);
    EXPECT_FALSE(index.Waiting());
    jobs.Finish(0);
    EXPECT_FALSE(answered);
    EXPECT_FALSE(index.Holds(catalog));
    EXPECT_FALSE(index.Holds(other));
    jobs.Work(1);
    jobs.Finish(1);
    EXPECT_TRUE(index.Holds(other));
    EXPECT_EQ(index.Match(other, {"pedestal"}), std::vector<long long>{cartridge});
    // The dropped reading's items were never taken.
    EXPECT_EQ(index.Loads(), 1);
}

// A reading cancelled before its work ran reads nothing at all.
TEST_F(DescriptionIndexReadingTest, ASwitchBeforeTheJobRanReadsNothingOfTheOldCatalogue) {
    Prefetch(catalog);
    Prefetch(other);
    jobs.Work(0);
    jobs.Finish(0);
    EXPECT_EQ(index.Loads(), 0);
    EXPECT_EQ(index.Match(other, {"hinge"}).size(), 1u);
    EXPECT_EQ(index.Loads(), 1);
    jobs.Work(1);  // the search read the texts itself and cancelled it
    jobs.Finish(1);
    EXPECT_EQ(index.Loads(), 1);
}

// Closing the catalogue cancels the reading and drops its result and the answer waiting for
// it; so does the index's end, the completion then coming after it.
TEST_F(DescriptionIndexReadingTest, ClosingCancelsTheReading) {
    Prefetch(catalog);
    bool answered = false;
    index.WhenRead([&] { answered = true; });
    catalog.close();
    Prefetch(catalog);  // the catalogue as the program tells it closed
    EXPECT_TRUE(jobs.held[0]->cancelled);
    jobs.Work(0);
    jobs.Finish(0);
    EXPECT_FALSE(answered);
    EXPECT_EQ(index.Loads(), 0);
    const db::Database reopened = products.open(FixtureCatalog::File::Catalog);
    EXPECT_FALSE(index.Holds(reopened));

    auto gone = std::make_unique<DescriptionReading>();
    Prefetch(*gone, reopened);
    gone->WhenRead([&] { answered = true; });
    gone.reset();
    EXPECT_TRUE(jobs.held[1]->cancelled);
    jobs.Work(1);
    jobs.Finish(1);
    EXPECT_FALSE(answered);
}

// However a reading ends (its result adopted, a search reading the texts itself, a switch, a
// close, the index's end), the index lets its job go, before and after the job's completion: the job's
// completion holds the reading, and the two must not keep each other.
TEST_F(DescriptionIndexReadingTest, AnEndedReadingLetsItsJobGo) {
    enum class End { Adopted, ReadBySearch, Switched, Closed, IndexGone };
    for (End end : {End::Adopted, End::ReadBySearch, End::Switched, End::Closed, End::IndexGone}) {
        SCOPED_TRACE(static_cast<int>(end));
        jobs.held.clear();
        auto own = std::make_unique<DescriptionReading>();
        db::Database open = products.open(FixtureCatalog::File::Catalog);
        Prefetch(*own, open);
        switch (end) {
        case End::Adopted:
            jobs.Work(0);
            jobs.Finish(0);
            break;
        case End::ReadBySearch: own->Match(open, {"hinge"}); break;
        case End::Switched: Prefetch(*own, other); break;
        case End::Closed:
            open.close();
            Prefetch(*own, open);
            break;
        case End::IndexGone: own.reset(); break;
        }
        EXPECT_EQ(jobs.held[0].use_count(), 1);
        for (std::size_t i = 0; i < jobs.held.size(); ++i) {
            if (jobs.held[i]->work) jobs.Work(i);
            if (jobs.held[i]->finished) jobs.Finish(i);
        }
        EXPECT_EQ(jobs.held[0].use_count(), 1);
    }
}

}  // namespace
}  // namespace varnel
