#pragma once
// The program's start: the entry procedure and the machine checks that the
// splash window's load runs.
//
// Ending the program is an outcome handed back to the caller (the process's
// main function), never an exit from here: the caller ends the process at
// once, without running any window's unload.
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace varnel {

struct App;
class frmSplash;
struct IniRepeat;

enum class StartupOutcome {
    Run,   // the splash window is loaded: show it and run the event loop
    Exit,  // end the program now
};

// The entry procedure: marks the start-up, removes the temporary files of
// settings writes a crash interrupted; when the settings file exists but
// cannot be read, tells the user and ends (nothing is written over it);
// otherwise tells the user of settings written twice, switches the backdrop
// window off in the settings file ([Settings] NoBackground=1, at every start
// that finds a settings file; a missing one is not made) and loads the splash
// window, whose load runs every start-up check.
StartupOutcome Main(App& app, frmSplash& splash);

// Tells the user that the settings file could not be read, and why.
void TellSettingsNotRead(App& app, const std::error_code& error);
// Tells the user, in one message, which sections and keys the settings file
// names more than once and on which lines; nothing when there are none.
void TellSettingsRepeated(App& app, const std::vector<IniRepeat>& repeats);
// Tells the user that the settings could not be saved, and why; only the
// first failure of a run is told. The settings file stays as it was.
void TellSettingsNotSaved(App& app, const std::error_code& error);

// The number of colours of the display: 2 to the power of its bits per pixel.
// When the display cannot be asked, says so and answers nothing; the caller
// then ends the program.
std::optional<double> GetColorDepth(App& app);

// The processor type that this build's machines report. Every processor this
// program is compiled for is far beyond the 486 the start-up asks for; the
// check reports them as the highest type it knows (586).
inline constexpr int kProcessorType = 586;

// True when the processor type is at least `minType`; otherwise tells the user
// ("Processor too slow") and answers false.
bool CheckProcessor(App& app, int minType, int processorType = kProcessorType);

// The web component is Qt WebEngine, which is part of the program itself: the
// program does not start without it, so it is always present.
bool IsIEInstalled();
// Answers whether the web component is present. It is never missing (see
// above), so no installer is ever offered or started.
bool CheckInternetExplorer();

// The folder-browse dialog titled `title`: the chosen folder's full path, or
// "" when the user cancels.
std::string BrowseForFolder(App& app, const std::string& title);

}  // namespace varnel
