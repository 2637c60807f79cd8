#pragma once
// The program's shared state: the settings, the two folders, the three shared
// databases, the start-up flags, the window registry and the ports to the
// screen and the machine. What the catalogue remembers between clicks is the
// main window's Navigation.
//
// One App lives for the run (tests make their own). Windows and builders keep
// a reference to it.
#include <set>
#include <string>

#include "app/BackgroundWork.h"
#include "app/Paths.h"
#include "app/Settings.h"
#include "ports/Dialogs.h"
#include "ports/Instance.h"
#include "ports/Jobs.h"
#include "ports/Machine.h"
#include "ports/Timers.h"
#include "db/Database.h"
#include "app/WindowRegistry.h"

namespace varnel {

// The product title and the application title.
inline constexpr const char* kProductTitle = "Varnel Company CD";
inline constexpr const char* kAppTitle = "Varnel CD";

// The ports the core reaches the screen and the machine through.
struct Ports {
    Dialogs* dialogs = nullptr;
    Display* display = nullptr;
    Clock* clock = nullptr;
    SoundPlayer* sound = nullptr;
    Cursor* cursor = nullptr;
    Processes* processes = nullptr;
    SingleInstance* instance = nullptr;
    Timers* timers = nullptr;
    Jobs* jobs = nullptr;
};

struct App {
    explicit App(Ports p, std::string settingsFile = DefaultSettingsFile())
        : ports(p), SettingsFile(std::move(settingsFile)) {}
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Ports ports;
    Dialogs& dialogs() const { return *ports.dialogs; }

    // The loaded windows, by name.
    WindowRegistry forms;

    // The settings file and the record read from it.
    std::string SettingsFile;
    Settings settings;
    Paths paths{settings};

    // The shared databases: the catalogue (VarnelCD.dta, or SPVarnelCD.dta in
    // Parts & Service), the prices and the user's project folder.
    db::Database dbCatalog;
    db::Database dbPrices;
    db::Database dbProjectFolder;

    // Set while the program starts, until the main window has loaded.
    bool StartingUp = false;
    // The user has been told that the settings could not be saved (told once
    // a run).
    bool SettingsWriteFailureTold = false;
    // The refusals of install-folder databases told this run, each with the
    // data folder's file read in its place (the catalogue is opened again at
    // every visit of its main pages: the user is told once).
    std::set<std::string> RefusalsTold;
    // Hourglasses held by background work (HeldHourglass): the cursor stays
    // the hourglass while any is held.
    int HourglassesHeld = 0;
    // Full paths of the click and start-up sounds (set by the main window).
    std::string ClickSoundFile;
    std::string StartupSoundFile;

    // Shorthands for the folders.
    std::string GetFilePath(std::string_view relative) const { return paths.GetFilePath(relative); }
    bool FileExists(std::string_view path) const { return paths.FileExists(path); }

    // Work off the window's thread (its rule stands in app/BackgroundWork.h). Declared last, so
    // that it goes first: the works it drops then still find everything above.
    BackgroundWork work{*this};
};

}  // namespace varnel
