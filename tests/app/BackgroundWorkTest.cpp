// Work off the window's thread: when a completion runs and when it is dropped, step by step
// with jobs the test runs itself.
#include "app/BackgroundWork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/fakes/FakeMachine.h"
#include "tests/fakes/FakeTimers.h"
#include "tests/support/FixtureCatalog.h"

namespace varnel {
namespace {

using Lasts = BackgroundWork::Lasts;

class BackgroundWorkTest : public ::testing::Test {
protected:
    FakeDialogs dialogs;
    FakeMachine machine;
    HeldJobs jobs;
    App app{machine.PortsWith(dialogs, nullptr, &jobs),
            "/nonexistent/VarnelCD.INI"};
};

// What can come between a start and its completion.
enum class Move {
    Nothing,
    MovedOn,   // a navigation the dispatcher starts, a catalogue switch
    Closing,   // the window closes
    Dropped,   // the starter drops its work
};
// The move, made.
void Make(Move move, App& app, BackgroundWork::Work& work) {
    switch (move) {
        case Move::Nothing: break;
        case Move::MovedOn: app.work.MovedOn(); break;
        case Move::Closing: app.work.Closing(); break;
        case Move::Dropped: work.Drop(); break;
    }
}
// When it comes.
enum class When {
    BeforeTheWorkBegins,
    WhileTheWorkRuns,
    BeforeTheCompletionRuns,  // the work has returned; its completion waits in the event loop
    AfterTheCompletion,
};

TEST_F(BackgroundWorkTest, ACompletionIsDroppedWhenTheUserMovedOnBeforeIt) {
    const struct {
        const char* name;
        Lasts lasts;
        Move move;
        When when;
        bool workRuns, completionRuns;
    } cases[] = {
        {"nothing comes between", Lasts::UntilMovedOn, Move::Nothing, When::AfterTheCompletion, true, true},
        {"moved on before the work began", Lasts::UntilMovedOn, Move::MovedOn, When::BeforeTheWorkBegins, false,
         false},
        {"moved on while it ran", Lasts::UntilMovedOn, Move::MovedOn, When::WhileTheWorkRuns, true, false},
        {"moved on with its completion waiting", Lasts::UntilMovedOn, Move::MovedOn, When::BeforeTheCompletionRuns,
         true, false},
        {"moved on after its completion", Lasts::UntilMovedOn, Move::MovedOn, When::AfterTheCompletion, true, true},
        {"the window closed while it ran", Lasts::UntilMovedOn, Move::Closing, When::WhileTheWorkRuns, true, false},
        {"its starter dropped it", Lasts::UntilMovedOn, Move::Dropped, When::BeforeTheCompletionRuns, true, false},
        {"no page's: moved on while it ran", Lasts::UntilClosing, Move::MovedOn, When::WhileTheWorkRuns, true, true},
        {"no page's: moved on before it began", Lasts::UntilClosing, Move::MovedOn, When::BeforeTheWorkBegins, true,
         true},
        {"no page's: the window closed", Lasts::UntilClosing, Move::Closing, When::BeforeTheCompletionRuns, true,
         false},
        {"no page's: its starter dropped it", Lasts::UntilClosing, Move::Dropped, When::WhileTheWorkRuns, true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        jobs.held.clear();
        bool workRan = false, cancelledSeen = false, completed = false;
        BackgroundWork::Work work;
        auto move = [&] { Make(c.move, app, work); };
        work = app.work.Start<int>(
            {c.lasts, true},
            [&](BackgroundWork::Worker& w) {
                workRan = true;
                if (c.when == When::WhileTheWorkRuns) move();
                cancelledSeen = w.Cancelled();
                return 7;
            },
            [&](int result) {
                EXPECT_EQ(result, 7);
                completed = true;
            });
        EXPECT_TRUE(machine.cursor.waiting) << "the hourglass stands from the start";
        if (c.when == When::BeforeTheWorkBegins) move();
        jobs.Work(0);
        if (c.when == When::BeforeTheCompletionRuns) move();
        // The hourglass goes with a dropped work at once, before its job has ended.
        EXPECT_EQ(machine.cursor.waiting, c.completionRuns) << "the hourglass while the completion waits";
        jobs.Finish(0);
        if (c.when == When::AfterTheCompletion) move();
        EXPECT_EQ(workRan, c.workRuns);
        EXPECT_EQ(completed, c.completionRuns);
        EXPECT_EQ(cancelledSeen, c.when == When::WhileTheWorkRuns && !c.completionRuns)
            << "a dropped work is told to stop";
        EXPECT_FALSE(machine.cursor.waiting) << "no hourglass stays";
        EXPECT_FALSE(work.Running());
        EXPECT_EQ(app.work.Running(), 0u);
    }
}

// A work started after a move is not touched by it; one that lasts until the next move is.
TEST_F(BackgroundWorkTest, OnlyAMoveAfterTheStartDropsAWork) {
    app.work.MovedOn();
    std::vector<std::string> completed;
    BackgroundWork::Work first = app.work.StartWork({}, [](BackgroundWork::Worker&) {}, [&] { completed.push_back("first"); });
    BackgroundWork::Work reading = app.work.StartWork({Lasts::UntilClosing, false}, [](BackgroundWork::Worker&) {},
                                                      [&] { completed.push_back("reading"); });
    EXPECT_EQ(app.work.Running(), 2u);
    app.work.MovedOn();
    BackgroundWork::Work second = app.work.StartWork({}, [](BackgroundWork::Worker&) {}, [&] { completed.push_back("second"); });
    for (std::size_t i = 0; i < jobs.held.size(); ++i) jobs.Run(i);
    EXPECT_EQ(completed, (std::vector<std::string>{"reading", "second"}));
    EXPECT_EQ(app.work.Moves(), 2u);
}

// What a work posts on its way runs on the window's thread until the work is dropped; a work
// that throws ends as a dropped one; a work without a catalogue open cannot read one.
TEST_F(BackgroundWorkTest, PostsStopWithTheWorkAndAWorkThatThrowsEndsQuietly) {
    std::vector<int> shown;
    BackgroundWork::Work work = app.work.StartWork(
        {},
        [&](BackgroundWork::Worker& w) {
            w.Post([&] { shown.push_back(1); });
            app.work.MovedOn();
            w.Post([&] { shown.push_back(2); });
        },
        [] {});
    jobs.Run(0);
    EXPECT_EQ(shown, std::vector<int>{1});

    bool completed = false;
    work = app.work.StartWork(
        {}, [](BackgroundWork::Worker& w) { w.Catalogue(); }, [&] { completed = true; });
    jobs.Run(1);
    EXPECT_FALSE(completed) << "no catalogue was open: the work threw";
    EXPECT_FALSE(machine.cursor.waiting);
    EXPECT_EQ(app.work.Running(), 0u);
}

// A work that hands its result over is complete for the window from then on: the hourglass
// goes, no move or closing stops what it goes on with, and its completion never runs. A move
// before the handing over drops the result as it drops a completion.
TEST_F(BackgroundWorkTest, AResultHandedOverEndsTheWaitButNotTheWork) {
    const struct {
        const char* name;
        Move move;
        bool beforeTheHandOver, handedShown;
    } cases[] = {
        {"nothing comes between", Move::Nothing, false, true},
        {"moved on after the handing over", Move::MovedOn, false, true},
        {"the window closed after the handing over", Move::Closing, false, true},
        {"its starter dropped it after the handing over", Move::Dropped, false, true},
        {"moved on before the handing over", Move::MovedOn, true, false},
        {"its starter dropped it before the handing over", Move::Dropped, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        jobs.held.clear();
        bool handed = false, waitingAfter = true, cancelledAfter = true, wentOn = false, completed = false;
        BackgroundWork::Work work;
        auto move = [&] { Make(c.move, app, work); };
        work = app.work.StartWork(
            {},
            [&](BackgroundWork::Worker& w) {
                if (c.beforeTheHandOver) move();
                w.HandOver([&] { handed = true; });
                waitingAfter = machine.cursor.waiting;
                if (!c.beforeTheHandOver) move();
                cancelledAfter = w.Cancelled();
                wentOn = true;
            },
            [&] { completed = true; });
        jobs.Run(0);
        EXPECT_EQ(handed, c.handedShown);
        EXPECT_FALSE(waitingAfter) << "the hourglass goes with the handing over (or the drop)";
        EXPECT_EQ(cancelledAfter, c.beforeTheHandOver) << "only a work dropped before is told to stop";
        EXPECT_TRUE(wentOn);
        EXPECT_FALSE(completed) << "the completion never runs after a handing over or a drop";
        EXPECT_FALSE(work.Running());
        EXPECT_EQ(app.work.Running(), 0u);
    }
}

// The work reads the catalogue file on show when it started, through a connection of its own,
// even when the window has switched meanwhile; without workers it runs in place.
TEST_F(BackgroundWorkTest, AWorkReadsTheCatalogueOfItsStartThroughItsOwnConnection) {
    FixtureCatalog first, second;
    first.addProduct("2201", "LAVATORIES", "Aldine", "Pedestal Lavatory");
    second.addProduct("3401", "TOILETS", "Aldine", "Two-Piece Toilet");
    second.addProduct("3402", "TOILETS", "Aldine", "One-Piece Toilet");
    app.dbCatalog = first.open(FixtureCatalog::File::Catalog);
    auto count = [](BackgroundWork::Worker& w) {
        EXPECT_TRUE(w.Catalogue().connectionSerial() != 0);
        return w.Catalogue().openSnapshot("SELECT ITEM_NUMBER FROM ITEM_INFO_ROOT_VAR_GROUP").recordCount();
    };
    long counted = -1;
    BackgroundWork::Work work = app.work.Start<long>({}, count, [&](long n) { counted = n; });
    app.dbCatalog = second.open(FixtureCatalog::File::Catalog);
    jobs.Run(0);
    EXPECT_EQ(counted, 1);

    app.ports.jobs = nullptr;
    work = app.work.Start<long>({}, count, [&](long n) { counted = n; });
    EXPECT_EQ(counted, 2) << "run in place, inside Start";
    EXPECT_FALSE(work.Running());
}

}  // namespace
}  // namespace varnel
