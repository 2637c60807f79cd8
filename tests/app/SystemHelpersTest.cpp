/*
 * Tests the system helpers against fake dialogs, a fake machine and a temporary directory, all
 * wired into one App by the fixture. The tests cover four things: whether click and startup sounds
 * play at each sound level, that a click sound file that is unusable plays nothing and raises no
 * dialog, that the hourglass cursor does not nest, and how ExecCmd passes a program, its arguments
 * and its time limit to the process port. ExecCmd is also checked to restore the cursor whether or
 * not the program starts.
 */
#include "app/SystemHelpers.h"

#include <gtest/gtest.h>

#include "app/App.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/fakes/FakeMachine.h"
#include "tests/support/TempDir.h"

namespace varnel {
namespace {

class SystemHelpersTest : public ::testing::Test {
protected:
    FakeDialogs dialogs;
    FakeMachine machine;
    App app{machine.PortsWith(dialogs),
            "/nonexistent/VarnelCD.INI"};
    TempDir data;
};

TEST_F(SystemHelpersTest, SoundsByLevel) {
    app.ClickSoundFile = data.write("sounds/click.wav");
    app.StartupSoundFile = data.write("sounds/startup.wav");
    const struct {
        int level;
        bool click, startup;
    } cases[] = {{SOUND_NONE, false, false}, {SOUND_MINIMUM, true, false}, {SOUND_ALL, true, true}};
    for (const auto& c : cases) {
        // The fake keeps every play across cases, so it is cleared to compare only this case's
        // calls.
        machine.sound.played.clear();
        app.settings.SoundMode = c.level;
        PlayClickSound(app);
        PlayStartupSound(app);
        std::vector<std::string> expected;
        if (c.click) expected.push_back(app.ClickSoundFile);
        if (c.startup) expected.push_back(app.StartupSoundFile);
        EXPECT_EQ(machine.sound.played, expected) << "level " << c.level;
    }
}

TEST_F(SystemHelpersTest, AMissingSoundFilePlaysNothing) {
    app.settings.SoundMode = SOUND_ALL;
    // The three click files are an empty name, a path in the temporary directory that was never
    // written, and a directory named like a wav file.
    for (const std::string& file : {std::string(), data.path() + "/sounds/click.wav", data.mkdir("sounds/dir.wav")}) {
        app.ClickSoundFile = file;
        PlayClickSound(app);
    }
    EXPECT_TRUE(machine.sound.played.empty());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(SystemHelpersTest, HourglassDoesNotNest) {
    ShowHourglass(app);
    // A second show followed by one restore must end in the normal cursor, so shows are not
    // counted.
    ShowHourglass(app);
    RestoreCursor(app);
    EXPECT_FALSE(machine.cursor.waiting);
}

TEST_F(SystemHelpersTest, ExecCmdStartsAProgramWithItsArguments) {
    using Outcome = Processes::Outcome;
    // The space and the shell characters must arrive unchanged as three separate arguments.
    const std::vector<std::string> args = {"-d", "printer one", "report; rm -rf ~.pdf"};
    // Both options omitted: hourglass shown and restored, no wait.
    EXPECT_TRUE(ExecCmd(app, "lp", args));
    ASSERT_EQ(machine.processes.calls.size(), 1u);
    EXPECT_EQ(machine.processes.calls[0].program, "lp");
    EXPECT_EQ(machine.processes.calls[0].args, args);  // passed as they are, never through a shell
    EXPECT_EQ(machine.processes.calls[0].timeout, std::chrono::milliseconds(0));
    // The cursor waits once and then comes back, in that order.
    EXPECT_EQ(machine.cursor.history, (std::vector<bool>{true, false}));

    // Waiting has a time limit.
    machine.processes.outcome = Outcome::TimedOut;
    // A timed-out wait still returns true, because the program did start.
    EXPECT_TRUE(ExecCmd(app, "lp", args, true, false, std::chrono::seconds(30)));
    EXPECT_EQ(machine.processes.calls[1].timeout, std::chrono::seconds(30));
    EXPECT_TRUE(ExecCmd(app, "lp", args, true));
    // Waiting without a limit of its own falls back to kExecCmdTimeLimit.
    EXPECT_EQ(machine.processes.calls[2].timeout, kExecCmdTimeLimit);

    // Not started: false, and the cursor comes back all the same.
    machine.cursor.history.clear();
    machine.processes.outcome = Outcome::NotStarted;
    EXPECT_FALSE(ExecCmd(app, "no-such-program", {}));
    EXPECT_EQ(machine.cursor.history, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace varnel
