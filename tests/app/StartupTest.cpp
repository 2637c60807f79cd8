// The start-up: every check of the splash load with its message and outcome,
// the data-location loop, the hand-over to the main window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "app/App.h"
#include "app/Release.h"
#include "app/Setup.h"
#include "app/Startup.h"
#include "app/frmNoCD.h"
#include "app/frmSplash.h"
#include "ini/IniFile.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/fakes/FakeMachine.h"
#include "tests/fakes/FakeStartupViews.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempDir.h"

namespace varnel {
namespace {

// The release check's message, shared by every test that expects the start to end there.
constexpr const char* kReleaseMessage =
    "Please run Setup on the CD-ROM to install this new version of Varnel Company CD.";

class StartupTest : public ::testing::Test {
public:
    // The fixture builds a start that passes every check. The data folder holds a catalogue and a
    // splash picture, which the fake view will report as 480 by 300. The settings name this
    // release and both folders, and each test changes one thing from there.
    StartupTest() {
        data.write("VarnelCD.dta");
        view.pictures[data.path() + "/pictures/splash.dib"] = {480, 300};
        data.write("pictures/splash.dib");
        WriteSettings("[Settings]\nReleaseDate=2000-01-15\n[Location]\nCDLoc=" + data.path() +
                      "\nHDLoc=" + install.path() + "\n");
    }

    void WriteSettings(const std::string& text) { config.write("VarnelCD.INI", text); }
    std::string SettingsText() const { return IniFile::Load(settingsFile).Text(); }
    std::optional<std::string> Setting(const char* section, const char* key) const {
        return IniFile::Load(settingsFile).Get(section, key);
    }

    // Main runs the whole start-up with the fixture's app and splash form.
    StartupOutcome Start() { return Main(app, splash); }

    TempDir config, data, install, other;
    std::string settingsFile = config.path() + "/VarnelCD.INI";
    FakeDialogs dialogs;
    FakeMachine machine;
    FakeSplashView view;
    FakeNoCDView noCD;
    // Members are initialised in declaration order, so settingsFile, dialogs and machine exist
    // before app is built from them, and app, view and noCD exist before splash.
    App app{machine.PortsWith(dialogs),
            settingsFile};
    frmSplash splash{app, view, noCD};
};

// ---------------------------------------------------------------- the checks

TEST_F(StartupTest, AGoodStartPassesEveryCheckSilently) {
    // The start runs with no message box and no data dialog, and asks the single-instance check
    // exactly once.
    EXPECT_EQ(Start(), StartupOutcome::Run);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(noCD.seen.empty());
    EXPECT_TRUE(app.StartingUp);
    EXPECT_EQ(machine.instance.asked, 1);
    EXPECT_EQ(app.settings.CDLocPath, data.path());
    // Saved on every start, also when the catalogue was found at once.
    EXPECT_EQ(Setting("Options", "SystemDB"), data.path() + "/system.dat");
    EXPECT_EQ(Setting("Settings", "NoBackground"), "1");
}

// settings holds the lines placed under [Settings], each with its own newline; an empty string
// gives no key at all.
struct ReleaseCase {
    const char* settings;  // the [Settings] section's lines
    bool passes;
};

class ReleaseTest : public StartupTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseTest, OnlyThisReleaseStarts) {
    // The settings hold only the release lines and CDLoc, so the release check is the only thing
    // that varies.
    WriteSettings(std::string("[Settings]\n") + GetParam().settings + "[Location]\nCDLoc=" + data.path() + "\n");
    const StartupOutcome outcome = Start();
    if (GetParam().passes) {
        EXPECT_EQ(outcome, StartupOutcome::Run);
        EXPECT_TRUE(dialogs.shown.empty());
        return;
    }
    EXPECT_EQ(outcome, StartupOutcome::Exit);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kReleaseMessage);
    EXPECT_EQ(dialogs.shown[0].title, "Varnel CD");
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(dialogs.shown[0].buttons, MsgButtons::OK);
    // Nothing after the release test ran.
    EXPECT_EQ(machine.instance.asked, 0);
    EXPECT_FALSE(Setting("Options", "SystemDB"));
}

// Only the ISO form of this release's date passes. Other dates, impossible days, other forms and
// unpadded fields all fail. The last case shows that the key's letter case, blanks around "=" and
// double quotes around the value are accepted.
INSTANTIATE_TEST_SUITE_P(
    Dates, ReleaseTest,
    ::testing::Values(ReleaseCase{"", false},                          // missing
                      ReleaseCase{"ReleaseDate=\n", false},            // empty
                      ReleaseCase{"ReleaseDate= \n", false},           // blank
                      ReleaseCase{"ReleaseDate=hello\n", false},       // no date
                      ReleaseCase{"ReleaseDate=2000-01-16\n", false},  // another date
                      ReleaseCase{"ReleaseDate=1999-01-15\n", false},
                      ReleaseCase{"ReleaseDate=2000-02-30\n", false},  // no such day
                      ReleaseCase{"ReleaseDate=15/01/2000\n", false},  // a regional form: not what setup writes
                      ReleaseCase{"ReleaseDate=2000-1-15\n", false},
                      ReleaseCase{"ReleaseDate=2000-01-15\n", true},
                      ReleaseCase{"releasedate = \"2000-01-15\" \n", true}));

// colors is the count the message is expected to show, 2 raised to bitsPerPixel: 4 bits give "16"
// and 1 bit gives "2".
struct ColorCase {
    int bitsPerPixel;
    bool passes;
    const char* colors;  // as the message writes the number
};

class ColorDepthTest : public StartupTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(ColorDepthTest, AtLeast256Colours) {
    machine.display.bitsPerPixel = GetParam().bitsPerPixel;
    const StartupOutcome outcome = Start();
    if (GetParam().passes) {
        EXPECT_EQ(outcome, StartupOutcome::Run);
        EXPECT_TRUE(dialogs.shown.empty());
        return;
    }
    EXPECT_EQ(outcome, StartupOutcome::Exit);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              std::string("This program was designed for more than 256 colors. Your system can currently only "
                          "display ") +
                  GetParam().colors +
                  " colors. Please check your Windows Setup and manuals for information on displaying more colors.");
    EXPECT_EQ(dialogs.shown[0].title, "Minimum Color Requirements");
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
    // As with the release check, a refused depth ends the start before the single-instance check.
    EXPECT_EQ(machine.instance.asked, 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, ColorDepthTest,
                         ::testing::Values(ColorCase{4, false, "16"}, ColorCase{1, false, "2"},
                                           ColorCase{8, true, ""},  // exactly 256 passes
                                           ColorCase{16, true, ""}, ColorCase{24, true, ""}, ColorCase{32, true, ""}));

TEST_F(StartupTest, ADisplayThatCannotBeAskedEndsTheProgram) {
    // With zero bits per pixel, the start shows an OK/Cancel box without an icon, appends the fake
    // display's error text after CR LF, and exits.
    machine.display.bitsPerPixel = 0;
    EXPECT_EQ(Start(), StartupOutcome::Exit);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Failed to successfully get the color depth of your video board. Try switching to 256 color mode and "
              "running this program again.\r\nError returned by program: No display could be found.");
    EXPECT_EQ(dialogs.shown[0].title, "Error getting color info");
    EXPECT_EQ(dialogs.shown[0].buttons, MsgButtons::OKCancel);
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::None);
}

TEST_F(StartupTest, AnOldProcessorGetsTwoMessagesAndEnds) {
    // A processor type under 486 gives two Stop messages in this order and ends the start before
    // the single-instance check.
    splash.ProcessorType = 386;
    EXPECT_EQ(Start(), StartupOutcome::Exit);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, "This program requires at least a  486 CPU");
    EXPECT_EQ(dialogs.shown[0].title, "Processor too slow");
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Stop);
    EXPECT_EQ(dialogs.shown[1].text, "You must have at least a 486 computer to run this program.");
    EXPECT_EQ(dialogs.shown[1].title, "Wrong system processor");
    EXPECT_EQ(dialogs.shown[1].icon, MsgIcon::Stop);
    EXPECT_EQ(machine.instance.asked, 0);
}

TEST_F(StartupTest, TheWebComponentAndProcessorOfThisMachinePass) {
    // On this machine the web-component and processor checks pass without any message, and no
    // process is started.
    EXPECT_TRUE(IsIEInstalled());
    EXPECT_TRUE(CheckInternetExplorer());
    EXPECT_TRUE(CheckProcessor(app, 486));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(machine.processes.calls.empty());  // no installer, ever
}

TEST_F(StartupTest, ASecondStartActivatesTheFirstAndEndsSilently) {
    // With another instance running, the start activates that one once and exits without a
    // message. Only NoBackground is saved, and the data dialog never opens.
    machine.instance.otherRunning = true;
    EXPECT_EQ(Start(), StartupOutcome::Exit);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(machine.instance.activations, 1);
    EXPECT_EQ(splash.Caption, "... duplicate instance.");
    // Only [Settings] NoBackground was written.
    EXPECT_EQ(Setting("Settings", "NoBackground"), "1");
    EXPECT_FALSE(Setting("Options", "SystemDB"));
    EXPECT_TRUE(noCD.seen.empty());
}

// ---------------------------------------------------------------- the data location

TEST_F(StartupTest, AMissingLocationAsksUntilTheCatalogueIsFound) {
    // Without a [Location] section the data dialog opens at once. Its path is one blank and its
    // caption and label are as shown. The typed folder, with its blanks and trailing separator, is
    // trimmed on Ok and then found and saved.
    WriteSettings("[Settings]\nReleaseDate=2000-01-15\n");
    // Each session is the list of actions the fake view plays through during one showing of the
    // dialog.
    noCD.sessions.push_back({FakeNoCDView::Type("  " + data.path() + "/  "), FakeNoCDView::Ok()});
    EXPECT_EQ(Start(), StartupOutcome::Run);
    ASSERT_EQ(noCD.seen.size(), 1u);
    EXPECT_EQ(noCD.seen[0].path, " ");  // a missing location reads as one blank
    EXPECT_EQ(noCD.seen[0].caption, "Varnel Company CD");
    EXPECT_EQ(noCD.seen[0].label,
              "The CD files are not available in the location specified below.\r\rPlease insert the CD into the "
              "specified location, or enter another location.");
    EXPECT_EQ(app.settings.CDLocPath, data.path());
    EXPECT_EQ(Setting("Location", "CDLoc"), data.path());
    EXPECT_FALSE(noCD.ranOut);
}

TEST_F(StartupTest, AWrongLocationIsAskedForAgainWithTheNewPath) {
    // other exists but holds no catalogue, so the start asks for a location.
    WriteSettings("[Settings]\nReleaseDate=2000-01-15\n[Location]\nCDLoc=" + other.path() + "\n");
    // The first session stores a folder that does not exist. The check fails again, and the dialog
    // is loaded afresh showing that stored path.
    noCD.sessions.push_back({FakeNoCDView::Type("/no/such/folder"), FakeNoCDView::Ok()});
    noCD.sessions.push_back({FakeNoCDView::Type(data.path()), FakeNoCDView::Ok()});
    EXPECT_EQ(Start(), StartupOutcome::Run);
    ASSERT_EQ(noCD.seen.size(), 2u);
    EXPECT_EQ(noCD.seen[0].path, other.path());
    EXPECT_EQ(noCD.seen[1].path, "/no/such/folder");  // loaded afresh from the new location
    EXPECT_EQ(Setting("Location", "CDLoc"), data.path());
}

TEST_F(StartupTest, InfoHidesTheDialogAndItComesBackUnchanged) {
    WriteSettings("[Settings]\nReleaseDate=2000-01-15\n[Location]\nCDLoc=" + other.path() + "\n");
    // Info hides the dialog instead of unloading it, so the next showing still holds the typed
    // text. Compare Close in the next test.
    noCD.sessions.push_back({FakeNoCDView::Type("typed"), FakeNoCDView::Info()});
    noCD.sessions.push_back({FakeNoCDView::Type(data.path()), FakeNoCDView::Ok()});
    EXPECT_EQ(Start(), StartupOutcome::Run);
    ASSERT_EQ(noCD.seen.size(), 2u);
    EXPECT_EQ(noCD.seen[1].path, "typed");  // hidden, not unloaded: the box keeps its text
    EXPECT_EQ(Setting("Location", "CDLoc"), data.path());
}

TEST_F(StartupTest, ClosingTheDialogOtherwiseKeepsTheLocationAndAsksAgain) {
    WriteSettings("[Settings]\nReleaseDate=2000-01-15\n[Location]\nCDLoc=" + other.path() + "\n");
    noCD.sessions.push_back({FakeNoCDView::Type("typed"), FakeNoCDView::Close()});
    noCD.sessions.push_back({FakeNoCDView::Type(data.path()), FakeNoCDView::Ok()});
    EXPECT_EQ(Start(), StartupOutcome::Run);
    ASSERT_EQ(noCD.seen.size(), 2u);
    // After Close, the typed text is gone and the dialog shows the stored location again.
    EXPECT_EQ(noCD.seen[1].path, other.path());
}

TEST_F(StartupTest, BrowseFillsThePathBoxAndOkTakesIt) {
    WriteSettings("[Settings]\nReleaseDate=2000-01-15\n[Location]\nCDLoc=" + other.path() + "\n");
    // The fake folder picker answers in queue order: an empty string (a cancelled browse) first,
    // then the data folder.
    dialogs.folders = {"", data.path()};  // cancelled once, then chosen
    noCD.sessions.push_back({FakeNoCDView::Browse(), FakeNoCDView::Info()});
    noCD.sessions.push_back({FakeNoCDView::Browse(), FakeNoCDView::Ok()});
    EXPECT_EQ(Start(), StartupOutcome::Run);
    EXPECT_EQ(dialogs.browseTitles, (std::vector<std::string>{"Locate the CD-ROM", "Locate the CD-ROM"}));
    ASSERT_EQ(noCD.seen.size(), 2u);
    EXPECT_EQ(noCD.seen[1].path, other.path());  // a cancelled browse changes nothing
    EXPECT_EQ(Setting("Location", "CDLoc"), data.path());
}

TEST_F(StartupTest, ExitOrEscEndsWithoutSavingAnything) {
    // The Exit button and the Escape key each end the start. CDLoc keeps its old value, SystemDB
    // is not written, and the splash is never laid out.
    for (const FakeNoCDView::Action& leave : {FakeNoCDView::Exit(), FakeNoCDView::Key(frmNoCD::kEscape)}) {
        WriteSettings("[Settings]\nReleaseDate=2000-01-15\n[Location]\nCDLoc=" + other.path() + "\n");
        noCD.seen.clear();
        noCD.sessions.push_back({FakeNoCDView::Type(data.path()), FakeNoCDView::Key('a'), leave});
        // A fresh splash form for each pass keeps the first pass's run from shaping the second's.
        frmSplash fresh{app, view, noCD};
        EXPECT_EQ(Main(app, fresh), StartupOutcome::Exit);
        EXPECT_EQ(noCD.seen.size(), 1u);
        EXPECT_EQ(Setting("Location", "CDLoc"), other.path());
        EXPECT_FALSE(Setting("Options", "SystemDB"));
        EXPECT_TRUE(view.loaded.empty());  // the splash was never laid out
    }
}

TEST_F(StartupTest, TheCatalogueMustBeAReadableFile) {
    TempDir folder;
    // A folder that bears the catalogue's name does not count, a catalogue file named in capitals
    // is found, and the one-blank missing location finds nothing.
    folder.mkdir("VarnelCD.dta");  // a folder of that name is no catalogue
    EXPECT_FALSE(frmSplash::IsFilePresent(frmSplash::CatalogueCandidate(folder.path())));
    TempDir upper;
    upper.write("VARNELCD.DTA");  // a medium that spells names in capitals
    EXPECT_TRUE(frmSplash::IsFilePresent(frmSplash::CatalogueCandidate(upper.path())));
    EXPECT_FALSE(frmSplash::IsFilePresent(frmSplash::CatalogueCandidate(" ")));
}

TEST(CatalogueCandidateTest, OneSeparatorBeforeTheName) {
    // Exactly one separator joins the folder and the name, whether or not the folder already ends
    // in one.
    EXPECT_EQ(frmSplash::CatalogueCandidate("/media/cd"), "/media/cd/VarnelCD.dta");
    EXPECT_EQ(frmSplash::CatalogueCandidate("/media/cd/"), "/media/cd/VarnelCD.dta");
    EXPECT_EQ(frmSplash::CatalogueCandidate("/"), "/VarnelCD.dta");
}

TEST_F(StartupTest, OkTrimsBlanksAndOneTrailingSeparator) {
    // Ok trims blanks first and then exactly one trailing separator. "/media/cd//" keeps one
    // separator, a lone "/" stays "/", and all blanks give an empty path. The dialog is then
    // unloaded and hidden.
    const std::pair<const char*, const char*> cases[] = {
        {"  /media/cd/  ", "/media/cd"}, {"/media/cd", "/media/cd"}, {"/media/cd//", "/media/cd/"},
        {"/", "/"},                      {"  /  ", "/"},            {"   ", ""},
    };
    for (auto [typed, stored] : cases) {
        frmNoCD dialog(app);
        dialog.Load();
        dialog.Show();
        dialog.txtPath = typed;
        dialog.btnRetry_Click();
        EXPECT_EQ(app.settings.CDLocPath, stored) << "'" << typed << "'";
        // CDLocPrefix is the stored path with one separator added.
        EXPECT_EQ(app.settings.CDLocPrefix, std::string(stored) + "/");
        EXPECT_FALSE(dialog.Loaded);
        EXPECT_FALSE(dialog.Showing);
    }
}

TEST_F(StartupTest, NoBackgroundIsOneAfterEveryStart) {
    using Arrange = std::function<void(StartupTest&)>;
    // Each start route, whether it runs or exits early, must leave NoBackground at 1, whatever
    // value the file held before (0 or 7).
    const std::pair<const char*, Arrange> starts[] = {
        {"good start", [](StartupTest&) {}},
        {"old release", [](StartupTest& t) { t.WriteSettings("[Settings]\nNoBackground=0\nReleaseDate=1999\n"); }},
        {"second instance", [](StartupTest& t) { t.machine.instance.otherRunning = true; }},
        {"exit in the dialog",
         [](StartupTest& t) { t.WriteSettings("[Settings]\nNoBackground=7\nReleaseDate=2000-01-15\n"); }},
    };
    for (const auto& [name, arrange] : starts) {
        WriteSettings("[Settings]\nNoBackground=0\nReleaseDate=2000-01-15\n[Location]\nCDLoc=" + data.path() + "\n");
        // app is shared across the passes, so a second instance set by one arrangement is cleared
        // before the next.
        machine.instance.otherRunning = false;
        arrange(*this);
        frmSplash fresh{app, view, noCD};
        Main(app, fresh);
        EXPECT_EQ(Setting("Settings", "NoBackground"), "1") << name;
    }
}

// A start before any setup ends at the release test and leaves no settings
// file behind: one holding only NoBackground would later pass for a setup.
TEST_F(StartupTest, AStartWithoutSettingsMakesNone) {
    // Without a settings file the release check fails; the start must not create the file, or a
    // later setup check could take it for a setup.
    std::filesystem::remove(settingsFile);
    EXPECT_EQ(Start(), StartupOutcome::Exit);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kReleaseMessage);
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
    EXPECT_EQ(SetupStateOf(settingsFile), SetupState::NotSetUp);
}

// The setup writes [Update] with empty values; the first start adds its own
// sections after it; whoever sets the update server up then pastes the
// README's block at the end. The start names what stands twice, and where,
// in one message, and goes on with every value kept.
TEST_F(StartupTest, SettingsWrittenTwiceAreToldWithTheirLinesAndStillRead) {
    std::filesystem::remove(settingsFile);
    // RunSetup writes [Update] with empty values, and the first start then adds its own sections
    // after it.
    ASSERT_TRUE(RunSetup(settingsFile, data.path(), install.path()).ok);
    ASSERT_EQ(Start(), StartupOutcome::Run);
    ASSERT_TRUE(dialogs.shown.empty());
    std::string text = SettingsText();
    const auto lineOf = [&](const std::string& line, std::size_t from) {
        const std::string whole = "\n" + text;
        const std::size_t at = whole.find("\n" + line + "\n", from);
        return at == std::string::npos ? -1 : static_cast<int>(std::count(whole.begin(), whole.begin() + at + 1, '\n'));
    };
    const int firstSection = lineOf("[Update]", 0), firstHost = lineOf("UpdateServerHost=", 0);
    ASSERT_GT(firstSection, 0);
    ASSERT_LT(text.find("[Update]"), text.find("[User_Info]"));  // in the middle of the file
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    // The pasted block follows the file's last line, and lines counts its newlines, so the block's
    // three lines are lines+1, lines+2 and lines+3.
    config.write("VarnelCD.INI", text + "[Update]\nUpdateServerHost=prices.example.com\nAllowPlainFTP=1\n");

    frmSplash again{app, view, noCD};
    ASSERT_EQ(Main(app, again), StartupOutcome::Run);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Settings written twice");
    const std::string& message = dialogs.shown[0].text;
    EXPECT_NE(message.find(settingsFile), std::string::npos) << message;
    // One message names the section standing twice with both of its line numbers, and the settings
    // file by its path.
    EXPECT_NE(message.find("[Update] on lines " + std::to_string(firstSection) + " and " + std::to_string(lines + 1)),
              std::string::npos)
        << message;
    // Each key with the line the catalogue reads: the first value that is
    // not empty.
    EXPECT_NE(message.find("UpdateServerHost under [Update] on lines " + std::to_string(firstHost) + " and " +
                           std::to_string(lines + 2) + ": the catalogue uses line " + std::to_string(lines + 2) +
                           ", \"prices.example.com\""),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("AllowPlainFTP under [Update] on lines " + std::to_string(lineOf("AllowPlainFTP=", 0)) +
                           " and " + std::to_string(lines + 3) + ": the catalogue uses line " +
                           std::to_string(lines + 3) + ", \"1\""),
              std::string::npos)
        << message;
    // The later, non-empty values are the ones read, and the start still saved NoBackground.
    EXPECT_EQ(Setting("Update", "UpdateServerHost"), "prices.example.com");
    EXPECT_EQ(Setting("Update", "AllowPlainFTP"), "1");
    EXPECT_EQ(Setting("Settings", "NoBackground"), "1");
    // The setup run again adds no third section and no key twice more.
    ASSERT_TRUE(RunSetup(settingsFile, data.path(), install.path()).ok);
    text = SettingsText();
    std::size_t sections = 0;
    // at is advanced past the start of each match, so every "[Update]" is counted once.
    for (std::size_t at = 0; (at = text.find("[Update]", at)) != std::string::npos; ++at) ++sections;
    EXPECT_EQ(sections, 2u) << text;
    EXPECT_EQ(Setting("Update", "UpdateServerHost"), "prices.example.com");
}

// ---------------------------------------------------------------- a settings file that fails

TEST_F(StartupTest, AnUnreadableSettingsFileIsToldAndEndsTheStartUntouched) {
    const std::string before = SettingsText();
    ::chmod(config.path().c_str(), 0777);  // a writer could replace the file
    ::chmod(settingsFile.c_str(), 0);
    StartupOutcome outcome;
    {
        AsOrdinaryUser user;
        // The reads fail only for an ordinary user, hence AsOrdinaryUser around the start.
        outcome = Start();
    }
    ::chmod(settingsFile.c_str(), 0600);
    // The start ends with one message naming the file, the file is unchanged, and the splash is
    // never laid out.
    EXPECT_EQ(outcome, StartupOutcome::Exit);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Settings file cannot be read");
    EXPECT_NE(dialogs.shown[0].text.find(settingsFile), std::string::npos);
    EXPECT_EQ(SettingsText(), before);
    EXPECT_TRUE(view.loaded.empty());
}

// A settings file written on Windows (CR LF) keeps its line ends through
// the start's writes: every line of the saved file, old and new, ends in
// CR LF.
TEST_F(StartupTest, ASettingsFileWithCrLfKeepsItsLineEnds) {
    WriteSettings("; written on Windows\r\n[Settings]\r\nReleaseDate=2000-01-15\r\n[Location]\r\nCDLoc=" +
                  data.path() + "\r\nHDLoc=" + install.path() + "\r\n");
    ASSERT_EQ(Start(), StartupOutcome::Run);
    // A second save after the start covers the line ends of a further write; a false error_code
    // means it succeeded.
    ASSERT_FALSE(SaveSettings(app.settings, settingsFile));
    std::ifstream in(settingsFile, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_NE(bytes.find("NoBackground=1\r\n"), std::string::npos) << bytes;
    ASSERT_NE(bytes.find("[User_Info]\r\n"), std::string::npos) << bytes;
    // rfind at offset 0 is a prefix test: the file's first lines stay exactly as written,
    // including its comment.
    EXPECT_EQ(bytes.rfind("; written on Windows\r\n[Settings]\r\nReleaseDate=2000-01-15\r\n", 0), 0u) << bytes;
    // The text begins with a comment, so no newline sits at byte 0 and bytes[at - 1] is always in
    // range.
    for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
        ASSERT_EQ(bytes[at - 1], '\r') << "a line without CR at byte " << at << ":\n" << bytes;
    EXPECT_EQ(Setting("Location", "CDLoc"), data.path());
}

// A settings file over the bounds (a block pasted a hundred thousand
// times) ends the start at once with a message that names it; nothing is
// written over it.
TEST_F(StartupTest, ASettingsFileOverTheBoundsIsToldAndEndsTheStartUntouched) {
    // One text grows past kMaxSettingsBytes by repeating a block. The other adds kMaxSettingsLines
    // comment lines after the existing text, taking it past the line bound.
    std::string pasted = SettingsText();
    while (pasted.size() <= kMaxSettingsBytes) pasted += "[Update]\nUpdateServerHost=prices.example.com\n";
    std::string lines = SettingsText();
    for (std::size_t i = 0; i < kMaxSettingsLines; ++i) lines += ";\n";
    for (const std::string& text : {pasted, lines}) {
        WriteSettings(text);
        dialogs.shown.clear();
        EXPECT_EQ(Start(), StartupOutcome::Exit);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].title, "Settings file cannot be read");
        EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Stop);
        EXPECT_EQ(dialogs.shown[0].text,
                  "The settings file " + settingsFile +
                      " is not read: it holds more than 10,000 lines or 1 MB, more than a settings file may hold. "
                      "Nothing has been written over it. Remove the lines that do not belong in it (or the file, "
                      "to start with new settings) and start the program again.");
        std::ifstream in(settingsFile, std::ios::binary);
        // The file's bytes are compared whole, so not even the NoBackground save reached it.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
        EXPECT_TRUE(view.loaded.empty());
    }
}

TEST_F(StartupTest, SettingsThatCannotBeSavedAreToldOnceAndTheStartGoesOn) {
    const std::string before = SettingsText();
    ::chmod(settingsFile.c_str(), 0644);
    for (const std::string& folder : {config.path(), data.path(), install.path()}) ::chmod(folder.c_str(), 0755);
    ::chmod(config.path().c_str(), 0555);  // no new file can be made beside it
    StartupOutcome outcome;
    {
        AsOrdinaryUser user;
        outcome = Start();
    }
    ::chmod(config.path().c_str(), 0700);
    EXPECT_EQ(outcome, StartupOutcome::Run);
    ASSERT_EQ(dialogs.shown.size(), 1u);  // both writes failed, told once
    EXPECT_EQ(dialogs.shown[0].title, "Settings not saved");
    // Neither save of the start changed the file, yet the start still runs.
    EXPECT_EQ(SettingsText(), before);
}

TEST_F(StartupTest, AFolderWithALineBreakIsRefusedByTheDialog) {
    WriteSettings("[Settings]\nReleaseDate=2000-01-15\n[Location]\nCDLoc=" + other.path() + "\nHDLoc=" + install.path() +
                  "\n");
    // Written to the file, this folder name would start a second [Location] section with its own
    // HDLoc.
    const std::string injected = data.path() + "\n[Location]\nHDLoc=/evil";
    dialogs.folders = {injected};
    // The session types the injected folder, browses to the same name, and then types the real
    // data folder. The first two are refused with a message each, and HDLoc staying unchanged
    // shows that nothing was injected.
    noCD.sessions.push_back({FakeNoCDView::Type(injected), FakeNoCDView::Ok(), FakeNoCDView::Browse(),
                             FakeNoCDView::Type(data.path()), FakeNoCDView::Ok()});
    EXPECT_EQ(Start(), StartupOutcome::Run);
    // Typed and browsed: each refused with a message, the dialog stays.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_NE(dialogs.shown[0].text.find("line break"), std::string::npos);
    EXPECT_EQ(Setting("Location", "CDLoc"), data.path());
    EXPECT_EQ(Setting("Location", "HDLoc"), install.path());
}

TEST_F(StartupTest, TheStartSweepsOnlyTheSettingsWritersLeftovers) {
    // Only names of the form ".VarnelCD.INI.<six characters>.part" are swept. The kept near-misses
    // lack the middle part, name another file, carry an extra suffix, or lack the leading dot.
    const std::string leftovers[] = {".VarnelCD.INI.a1B2c3.part", ".VarnelCD.INI.Zz9yY8.part"};
    const std::string kept[] = {".VarnelCD.INI.part", ".Other.INI.a1B2c3.part", ".VarnelCD.INI.a1B2c3.part.bak",
                                "VarnelCD.INI.a1B2c3.part"};
    for (const std::string& name : leftovers) config.write(name, "[User_Info]\nFirst=Ann");
    for (const std::string& name : kept) config.write(name);
    EXPECT_EQ(Start(), StartupOutcome::Run);
    for (const std::string& name : leftovers)
        EXPECT_FALSE(std::filesystem::exists(config.path() + "/" + name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(config.path() + "/" + name)) << name;
}

// ---------------------------------------------------------------- the layout and the hand-over

TEST_F(StartupTest, TheSplashFitsItsPictureAndIsCentred) {
    ASSERT_EQ(Start(), StartupOutcome::Run);
    // The splash picture sits at the origin, and the window is two pixels wider and taller than
    // it. On a 1280 by 1024 screen it is centred at left 399 and top 361.
    EXPECT_EQ(view.loaded, (std::vector<std::string>{data.path() + "/pictures/splash.dib"}));
    EXPECT_EQ(splash.PictureFile, data.path() + "/pictures/splash.dib");
    EXPECT_EQ(splash.Picture1, (frmSplash::Rect{0, 0, 480, 300}));
    EXPECT_EQ(splash.window, (frmSplash::Rect{(1280 - 482) / 2, (1024 - 302) / 2, 482, 302}));
    EXPECT_TRUE(machine.cursor.waiting);
    EXPECT_TRUE(splash.TimerEnabled);
    // The timer is set to 3000 ms and has not yet fired.
    EXPECT_EQ(splash.TimerInterval, 3000);
    EXPECT_FALSE(splash.TimerDone);

    // The version label is the release text, then CR LF, then the release date in short form.
    EXPECT_EQ(splash.lblVersion.Caption, "Release v2.3\r\n" + ShortDate(kReleaseDate));
    EXPECT_EQ(splash.lblWaitNotice.Caption, "Please wait while program loads ...");
    EXPECT_EQ(splash.lblCopyright.Caption, frmSplash::kCopyrightNotice);
    for (const frmSplash::Label* label : {&splash.lblVersion, &splash.lblWaitNotice, &splash.lblCopyright}) {
        // All three labels are drawn in white.
        EXPECT_EQ(label->ForeColor, 0xFFFFFFu);
    }
    // The wait notice: across the window, at 0.8 of the release text's height.
    EXPECT_EQ(splash.lblWaitNotice.rect, (frmSplash::Rect{0, 26, 482, 16}));
    // The notice along the bottom edge, across the window.
    EXPECT_EQ(splash.lblCopyright.rect, (frmSplash::Rect{0, 302 - 16, 482, 16}));
}

TEST_F(StartupTest, TheInstallFoldersSplashPictureIsPreferred) {
    // A splash picture in the install folder is preferred. Being 200 wide, it makes the window 202
    // wide.
    install.write("pictures/splash.dib");
    view.pictures[install.path() + "/pictures/splash.dib"] = {200, 100};
    ASSERT_EQ(Start(), StartupOutcome::Run);
    EXPECT_EQ(splash.PictureFile, install.path() + "/pictures/splash.dib");
    EXPECT_EQ(splash.window.width, 202);
}

TEST_F(StartupTest, AMissingSplashPictureDoesNotStopTheStart) {
    view.pictures.clear();
    ASSERT_EQ(Start(), StartupOutcome::Run);
    EXPECT_EQ(splash.PictureFile, "");
    EXPECT_GT(splash.window.width, 100);  // the labels still have room
    EXPECT_EQ(splash.lblCopyright.rect.top + splash.lblCopyright.rect.height, splash.window.height);
}

// A view whose picture loading fails.
class FailingSplashView : public FakeSplashView {
public:
    // Every picture load throws.
    Size LoadPicture(const std::string&) override { throw std::runtime_error("unreadable picture"); }
};

TEST_F(StartupTest, AFailingStepIsSkipped) {
    FailingSplashView failing;
    frmSplash fresh{app, failing, noCD};
    // The exception from the picture step is caught: the start runs without any message, the timer
    // is still set, and no picture is recorded.
    EXPECT_EQ(Main(app, fresh), StartupOutcome::Run);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(fresh.TimerEnabled);
    EXPECT_EQ(fresh.PictureFile, "");
}

TEST_F(StartupTest, TheMainWindowShowsOnceShownAndTimedOut) {
    int shown = 0;
    // The main window shows only after both Form_Activate and the timer have run, and only once;
    // further ticks and activations show nothing more.
    splash.ShowMainForm = [&] { ++shown; };
    ASSERT_EQ(Start(), StartupOutcome::Run);
    splash.Form_Activate();
    EXPECT_EQ(shown, 0);  // the 3 seconds have not run
    splash.Timer1_Timer();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(splash.TimerDone);
    splash.Timer1_Timer();  // the timer goes on ticking
    splash.Form_Activate();
    EXPECT_EQ(shown, 1);
}

TEST_F(StartupTest, ATimerThatRunsOutBeforeTheSplashShowsWaitsForIt) {
    // The same hand-over in the other order: the timer runs first and the window waits for the
    // activation.
    int shown = 0;
    splash.ShowMainForm = [&] { ++shown; };
    ASSERT_EQ(Start(), StartupOutcome::Run);
    splash.Timer1_Timer();
    EXPECT_EQ(shown, 0);
    splash.Form_Activate();
    EXPECT_EQ(shown, 1);
}

// ---------------------------------------------------------------- the release date

TEST(ReleaseTest, TheFixedForm) {
    EXPECT_EQ(ReleaseDateText(), "2000-01-15");
    EXPECT_TRUE(IsThisRelease(ReleaseDateText()));
    // ParseIsoDate follows leap years: 29 February is a day in 2024 but not in 2023. Month 13 and
    // a non-digit in the day field are refused.
    EXPECT_EQ(ParseIsoDate("2024-02-29"), (CalendarDate{2024, 2, 29}));
    EXPECT_FALSE(ParseIsoDate("2023-02-29"));
    EXPECT_FALSE(ParseIsoDate("2000-13-01"));
    EXPECT_FALSE(ParseIsoDate("2000-01-1x"));
    EXPECT_FALSE(ShortDate(kReleaseDate).empty());
}

}  // namespace
}  // namespace varnel
