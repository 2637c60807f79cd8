#pragma once
// The wait cursor, the two sounds and outside programs.
#include <chrono>
#include <string>
#include <vector>

namespace varnel {

struct App;

// The hourglass for every window of the program. Calls do not nest: one
// RestoreCursor ends any number of ShowHourglass. These two are for an
// hourglass that outlives the call that shows it: the start-up's, ended by
// the main window's first activation or the data-location dialog; a page
// load's, from its start to its end, or until the add-to-project window
// shows. Work within one call uses WaitCursor.
void ShowHourglass(App& app);
// Each window's own mouse pointer again, once no HeldHourglass stands.
void RestoreCursor(App& app);

// The hourglass for the length of a scope, however it ends. A WaitCursor
// inside another ends both (calls do not nest).
class WaitCursor {
public:
    explicit WaitCursor(App& app) : app_(app) { ShowHourglass(app_); }
    ~WaitCursor() { RestoreCursor(app_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    App& app_;
};

// The hourglass held while work the user waits for runs in the background
// (a selector category's first index): shown from its making until it is let
// go, and kept meanwhile through every RestoreCursor (a page load's end, a
// WaitCursor's), which takes effect only once no hourglass is held.
class HeldHourglass {
public:
    explicit HeldHourglass(App& app);
    ~HeldHourglass();
    HeldHourglass(const HeldHourglass&) = delete;
    HeldHourglass& operator=(const HeldHourglass&) = delete;

private:
    App& app_;
};

// Plays a sound file asynchronously, cutting off any sound still playing. A
// missing file plays nothing (no system beep) and reports nothing.
void PlaySoundFile(App& app, const std::string& wavPath);
// The start-up sound, when the sound level is ALL.
void PlayStartupSound(App& app);
// The click sound, when the sound level is MINIMUM or ALL.
void PlayClickSound(App& app);

// How long ExecCmd waits at most for a program it was asked to wait for.
inline constexpr std::chrono::milliseconds kExecCmdTimeLimit = std::chrono::minutes(2);

// Starts an outside program with an argument list (never through a shell).
// With `wait`, waits until it ends, at most `timeLimit`; with `hourglass`
// the wait cursor shows meanwhile. True when the program started.
bool ExecCmd(App& app, const std::string& program, const std::vector<std::string>& args, bool wait = false,
             bool hourglass = true, std::chrono::milliseconds timeLimit = kExecCmdTimeLimit);

}  // namespace varnel
