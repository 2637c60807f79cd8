#include "pages/DescriptionIndex.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/fakes/FakeTimers.h"
#include "tests/support/FixtureCatalog.h"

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

// Jobs whose work and completion run only when the test says so, on the test's thread: the
// moments a search can come in, laid out one by one.
class HeldJobs : public Jobs {
public:
    struct Held : JobControl, Job {
        std::function<void(JobControl&)> work;
        std::function<void()> finished;
        bool cancelled = false;
        bool done = false;
        bool Cancelled() const override { return cancelled; }
        void Post(std::function<void()> call) override { call(); }
        void Cancel() override { cancelled = true; }
        bool Done() const override { return done; }
    };
    std::shared_ptr<Job> Start(std::function<void(JobControl&)> work, std::function<void()> finished) override {
        auto h = std::make_shared<Held>();
        h->work = std::move(work);
        h->finished = std::move(finished);
        held.push_back(h);
        return h;
    }
    void Work(std::size_t i) { held.at(i)->work(*held.at(i)); }
    void Finish(std::size_t i) {
        held.at(i)->done = true;
        held.at(i)->finished();
    }
    std::vector<std::shared_ptr<Held>> held;
};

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
    FixtureCatalog products, parts;
    long long pedestal = 0, cartridge = 0;
    db::Database catalog, other;
    DescriptionIndex index;
};

// The moment the first search comes, against the background reading started at the opening.
enum class SearchComes { BeforeTheJobStarted, AfterTheJobReadBeforeItFinished, AfterTheJobFinished };

class FirstSearchTest : public DescriptionIndexReadingTest, public ::testing::WithParamInterface<SearchComes> {};

// Whenever the first search comes, it finds what a search without a background reading finds,
// and the texts are read once: by the search itself when the job had not started (the job then
// reads nothing), else by the job.
TEST_P(FirstSearchTest, FindsTheSameAndReadsOnce) {
    HeldJobs jobs;
    index.Prefetch(catalog, jobs);
    ASSERT_EQ(jobs.held.size(), 1u);
    const SearchComes when = GetParam();
    if (when != SearchComes::BeforeTheJobStarted) jobs.Work(0);
    if (when == SearchComes::AfterTheJobFinished) {
        jobs.Finish(0);
        EXPECT_TRUE(index.Holds(catalog));
    }
    EXPECT_EQ(index.Match(catalog, {"pedestal", "LAV"}), std::vector<long long>{pedestal});
    EXPECT_EQ(index.Loads(), 1);
    if (when == SearchComes::BeforeTheJobStarted) jobs.Work(0);
    if (when != SearchComes::AfterTheJobFinished) jobs.Finish(0);
    EXPECT_TRUE(index.Holds(catalog));
    EXPECT_EQ(index.Match(catalog, {"toilet"}).size(), 1u);
    EXPECT_EQ(index.Loads(), 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, FirstSearchTest,
                         ::testing::Values(SearchComes::BeforeTheJobStarted,
                                           SearchComes::AfterTheJobReadBeforeItFinished,
                                           SearchComes::AfterTheJobFinished));

// On a real worker thread the search may come at any point of the reading: it waits for the
// job's texts rather than reading them a second time.
TEST_F(DescriptionIndexReadingTest, ASearchDuringTheReadingUsesTheJobsTexts) {
    FakeJobs jobs;
    index.Prefetch(catalog, jobs);
    EXPECT_EQ(index.Match(catalog, {"pedestal"}), std::vector<long long>{pedestal});
    EXPECT_EQ(index.Loads(), 1);
    jobs.RunJobs();
    EXPECT_TRUE(index.Holds(catalog));
    EXPECT_EQ(index.Loads(), 1);
}

// The job reads through a connection of its own: the program's may be gone by then.
TEST_F(DescriptionIndexReadingTest, TheJobReadsThroughItsOwnConnection) {
    FakeJobs jobs;
    index.Prefetch(catalog, jobs);
    catalog.close();
    jobs.RunJobs();
    const db::Database reopened = products.open(FixtureCatalog::File::Catalog);
    EXPECT_TRUE(index.Holds(reopened));
    EXPECT_EQ(index.Loads(), 1);
}

// Opening the catalogue again (every visit of its main page does) starts nothing new.
TEST_F(DescriptionIndexReadingTest, ReopeningTheSameFileStartsNoSecondReading) {
    HeldJobs jobs;
    index.Prefetch(catalog, jobs);
    index.Prefetch(products.open(FixtureCatalog::File::Catalog), jobs);
    ASSERT_EQ(jobs.held.size(), 1u);
    EXPECT_FALSE(jobs.held[0]->cancelled);
    jobs.Work(0);
    jobs.Finish(0);
    index.Prefetch(catalog, jobs);
    EXPECT_EQ(jobs.held.size(), 1u);
    EXPECT_EQ(index.Loads(), 1);
}

// A switch to the other catalogue while the first is read cancels that reading; a result it
// still delivers is dropped, and the search meets the texts of the catalogue open now.
TEST_F(DescriptionIndexReadingTest, ASwitchMidReadDropsTheStaleResult) {
    HeldJobs jobs;
    index.Prefetch(catalog, jobs);
    jobs.Work(0);  // read, its completion not yet run
    index.Prefetch(other, jobs);
    ASSERT_EQ(jobs.held.size(), 2u);
    EXPECT_TRUE(jobs.held[0]->cancelled);
    jobs.Finish(0);
    EXPECT_FALSE(index.Holds(catalog));
    EXPECT_FALSE(index.Holds(other));
    jobs.Work(1);
    jobs.Finish(1);
    EXPECT_TRUE(index.Holds(other));
    EXPECT_EQ(index.Match(other, {"pedestal"}), std::vector<long long>{cartridge});
    EXPECT_EQ(index.Loads(), 2);
}

// A reading cancelled before its work ran reads nothing at all.
TEST_F(DescriptionIndexReadingTest, ASwitchBeforeTheJobRanReadsNothingOfTheOldCatalogue) {
    HeldJobs jobs;
    index.Prefetch(catalog, jobs);
    index.Prefetch(other, jobs);
    jobs.Work(0);
    jobs.Finish(0);
    EXPECT_EQ(index.Loads(), 0);
    EXPECT_EQ(index.Match(other, {"hinge"}).size(), 1u);
    EXPECT_EQ(index.Loads(), 1);
    jobs.Work(1);  // the search took it over
    jobs.Finish(1);
    EXPECT_EQ(index.Loads(), 1);
}

// Closing the catalogue cancels the reading and drops its result; so does the index's end,
// the completion then coming after it.
TEST_F(DescriptionIndexReadingTest, ClosingCancelsTheReading) {
    HeldJobs jobs;
    index.Prefetch(catalog, jobs);
    catalog.close();
    index.Prefetch(catalog, jobs);  // the catalogue as the program tells it closed
    EXPECT_TRUE(jobs.held[0]->cancelled);
    jobs.Work(0);
    jobs.Finish(0);
    EXPECT_EQ(index.Loads(), 0);
    const db::Database reopened = products.open(FixtureCatalog::File::Catalog);
    EXPECT_FALSE(index.Holds(reopened));

    auto gone = std::make_unique<DescriptionIndex>();
    gone->Prefetch(reopened, jobs);
    gone.reset();
    EXPECT_TRUE(jobs.held[1]->cancelled);
    jobs.Work(1);
    jobs.Finish(1);
}

}  // namespace
}  // namespace varnel
