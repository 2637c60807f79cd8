#include "app/Startup.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>

#include "app/App.h"
#include "app/frmSplash.h"
#include "ini/IniFile.h"
#include "toolbox/AtomicFile.h"

namespace varnel {

StartupOutcome Main(App& app, frmSplash& splash) {
    app.StartingUp = true;
    // Copies of the settings that a crash left half-written hold the user's
    // details: they go before anything else (the install folder's go when the
    // main window loads).
    SweepAtomicLeftoversOf(app.SettingsFile);
    IniFile ini = IniFile::Load(app.SettingsFile);
    if (ini.ReadError()) {
        TellSettingsNotRead(app, ini.ReadError());
        return StartupOutcome::Exit;
    }
    TellSettingsRepeated(app, ini.Repeats());
    // A start without a settings file makes none: it ends at the release
    // test, and a file holding only this key would stand for a setup that
    // never ran.
    std::error_code ec;
    if (std::filesystem::exists(app.SettingsFile, ec)) {
        ini.Set("Settings", "NoBackground", "1");
        if (const std::error_code error = ini.Write(app.SettingsFile)) TellSettingsNotSaved(app, error);
    }
    try {
        return splash.Load();
    } catch (const std::exception& e) {
        // A failed check ends the load as an outcome; only a real failure of
        // the load comes here.
        int number = 0;
        if (const auto* se = dynamic_cast<const std::system_error*>(&e)) number = se->code().value();
        app.dialogs().MsgBox(std::string(e.what()) + "   Error Number:   " + " " + std::to_string(number),
                             MsgButtons::OK, MsgIcon::Exclamation, "Application Installation Error");
        return StartupOutcome::Exit;
    }
}

void TellSettingsNotRead(App& app, const std::error_code& error) {
    if (error == SettingsTooLarge()) {
        app.dialogs().MsgBox("The settings file " + app.SettingsFile + " is not read: " + error.message() +
                                 ". Nothing has been written over it. Remove the lines that do not belong in it "
                                 "(or the file, to start with new settings) and start the program again.",
                             MsgButtons::OK, MsgIcon::Stop, "Settings file cannot be read");
        return;
    }
    app.dialogs().MsgBox("The settings file " + app.SettingsFile + " cannot be read (" + error.message() +
                             "). Nothing has been written over it. Make it readable for your user and start the "
                             "program again.",
                         MsgButtons::OK, MsgIcon::Stop, "Settings file cannot be read");
}

namespace {

// "lines 12 and 40", "lines 3, 12 and 40".
std::string LinesText(const std::vector<int>& lines) {
    std::string text = "lines ";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += i + 1 == lines.size() ? " and " : ", ";
        text += std::to_string(lines[i]);
    }
    return text;
}

}  // namespace

void TellSettingsRepeated(App& app, const std::vector<IniRepeat>& repeats) {
    if (repeats.empty()) return;
    std::string text = "The settings file " + app.SettingsFile + " names some settings more than once:";
    for (const IniRepeat& r : repeats) {
        text += "\n";
        if (r.key.empty()) {
            text += "[" + r.section + "] on " + LinesText(r.lines);
        } else {
            text += r.key + " under [" + r.section + "] on " + LinesText(r.lines) + ": the catalogue uses line " +
                    std::to_string(r.usedLine) +
                    (r.usedValue.empty() ? std::string(", which is empty") : ", \"" + r.usedValue + "\"");
        }
    }
    text += "\nThe catalogue reads a section written twice as one, and of a key written twice the first value "
            "that is not empty. Remove the lines you do not mean, so that each setting stands once.";
    app.dialogs().MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation, "Settings written twice");
}

void TellSettingsNotSaved(App& app, const std::error_code& error) {
    if (app.SettingsWriteFailureTold) return;
    app.SettingsWriteFailureTold = true;
    const std::string why = error == std::errc::invalid_argument
                                ? "a value holds a line break"
                                : error.message();
    app.dialogs().MsgBox("The settings could not be saved to " + app.SettingsFile + " (" + why +
                             "). The settings file stays as it was.",
                         MsgButtons::OK, MsgIcon::Exclamation, "Settings not saved");
}

std::optional<double> GetColorDepth(App& app) {
    const int bits = app.ports.display ? app.ports.display->BitsPerPixel() : 0;
    if (bits <= 0) {
        app.dialogs().MsgBox(
            "Failed to successfully get the color depth of your video board. Try switching to 256 color mode and "
            "running this program again.\r\nError returned by program: No display could be found.",
            MsgButtons::OKCancel, MsgIcon::None, "Error getting color info");
        return std::nullopt;
    }
    return std::pow(2.0, bits);
}

bool CheckProcessor(App& app, int minType, int processorType) {
    if (processorType >= minType) return true;
    // The number is written as the program has always written numbers: a
    // blank in front of one that is not negative ("at least a  486 CPU").
    const std::string number = (minType >= 0 ? " " : "") + std::to_string(minType);
    app.dialogs().MsgBox("This program requires at least a " + number + " CPU", MsgButtons::OK, MsgIcon::Stop,
                         "Processor too slow");
    return false;
}

bool IsIEInstalled() { return true; }

bool CheckInternetExplorer() { return IsIEInstalled(); }

std::string BrowseForFolder(App& app, const std::string& title) {
    return app.dialogs().BrowseForFolder(title, "");
}

}  // namespace varnel
