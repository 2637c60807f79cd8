/*
 * Drives the wait cursor, the two interface sounds and outside programs through the App's ports;
 * every port pointer is checked first, and when it is absent the call does nothing (ExecCmd then
 * answers false). HeldHourglass counts its holders in App::HourglassesHeld, and RestoreCursor
 * clears the cursor only while that count is zero.
 */
#include "app/SystemHelpers.h"

#include <optional>

#include "app/App.h"

namespace varnel {

void ShowHourglass(App& app) {
    if (app.ports.cursor) app.ports.cursor->SetWaiting(true);
}

void RestoreCursor(App& app) {
    if (app.ports.cursor && app.HourglassesHeld == 0) app.ports.cursor->SetWaiting(false);
}

HeldHourglass::HeldHourglass(App& app) : app_(app) {
    ++app_.HourglassesHeld;
    ShowHourglass(app_);
}

HeldHourglass::~HeldHourglass() {
    // The count drops before RestoreCursor, so with two held, letting one go (2 to 1) keeps the
    // hourglass, and only the last (1 to 0) clears it.
    --app_.HourglassesHeld;
    RestoreCursor(app_);
}

void PlaySoundFile(App& app, const std::string& wavPath) {
    if (!app.ports.sound || !IsReadableFile(wavPath)) return;
    app.ports.sound->Play(wavPath);
}

void PlayStartupSound(App& app) {
    if (app.settings.SoundMode == SOUND_ALL) PlaySoundFile(app, app.StartupSoundFile);
}

void PlayClickSound(App& app) {
    if (app.settings.SoundMode == SOUND_MINIMUM || app.settings.SoundMode == SOUND_ALL) {
        PlaySoundFile(app, app.ClickSoundFile);
    }
}

bool ExecCmd(App& app, const std::string& program, const std::vector<std::string>& args, bool wait, bool hourglass,
             std::chrono::milliseconds timeLimit) {
    std::optional<WaitCursor> waiting;
    // The cursor shows only when asked and is restored as the call returns, however it returns.
    if (hourglass) waiting.emplace(app);
    using Outcome = Processes::Outcome;
    const Outcome outcome = app.ports.processes
                                ? app.ports.processes->Run(program, args, wait ? timeLimit : std::chrono::milliseconds(0))
                                : Outcome::NotStarted;
    // A missing processes port counts as NotStarted; every other outcome of Run answers true,
    // whatever the program did afterwards.
    return outcome != Outcome::NotStarted;
}

}  // namespace varnel
