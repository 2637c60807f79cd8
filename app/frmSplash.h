#pragma once
// The splash window. Its load runs the start-up checks in order, finds the
// data folder (asking the user until it holds the catalogue database), saves
// the settings and lays out the splash picture with its labels; once it has
// been shown and its 3-second timer has run, it hands over to the main window.
#include <functional>
#include <string>

#include "app/Startup.h"

namespace varnel {

struct App;
class SplashView;
class NoCDView;

class frmSplash {
public:
    frmSplash(App& app, SplashView& view, NoCDView& noCDView) : app_(app), view_(view), noCDView_(noCDView) {}

    struct Rect {
        int left = 0, top = 0, width = 0, height = 0;
        bool operator==(const Rect&) const = default;
    };
    enum class Alignment { Left, Center, Right };
    struct Label {
        std::string Caption;
        Rect rect;
        unsigned ForeColor = 0x000000;
        Alignment alignment = Alignment::Left;
    };

    // What the view draws. Positions are pixels on the screen (the window) or
    // in the window (the controls).
    std::string Caption = "Varnel Company CD";
    Rect window;
    std::string PictureFile;  // the picture of Picture1 ("" when none)
    Rect Picture1;
    Label lblVersion;
    Label lblWaitNotice{"Please wait while program loads ...", {}, 0x000000, Alignment::Center};
    Label lblCopyright{"", {}, 0x000000, Alignment::Center};
    static constexpr const char* kLabelFont = "Arial";

    // Timer1: the view runs a repeating timer while TimerEnabled.
    bool TimerEnabled = false;
    int TimerInterval = 0;
    // The splash stays at least this long.
    static constexpr int kSplashMilliseconds = 3000;
    bool TimerDone = false;

    // The processor type the check compares (the machine's own).
    int ProcessorType = kProcessorType;

    // The hand-over: shows the main window. Called once, when the splash has
    // been shown and its timer has run.
    std::function<void()> ShowMainForm;

    // The splash's load, which the start-up runs: every start-up check in its
    // order, then the splash laid out. Exit: end the program now.
    StartupOutcome Load();
    // The window has been shown.
    void Form_Activate();
    // A tick of Timer1.
    void Timer1_Timer();

    // The path of the catalogue database in a data folder.
    static std::string CatalogueCandidate(const std::string& dataFolder);
    // True when the file is a regular file that can be read; a name that
    // differs only in letter case counts.
    static bool IsFilePresent(const std::string& path);
    // The notice shown at the bottom of the splash.
    static constexpr const char* kCopyrightNotice = "Copyright \xC2\xA9 2000 Varnel Company. All rights reserved.";

private:
    enum class Step { Next, End };
    Step CheckRelease();
    Step CheckColorDepth();
    Step LoadTheSettings();
    Step CheckWebComponent();
    Step CheckTheProcessor();
    Step CheckSingleInstance();
    Step FindDataLocation();
    Step StartHourglass();
    Step LoadPicture();
    Step StartTimer();
    Step SizeToPicture();
    Step Center();
    Step FitPicture();
    Step SetLabelColors();
    Step SetVersionLabel();
    Step PlaceWaitNotice();
    Step PlaceCopyright();
    void HandOverWhenReady();

    App& app_;
    SplashView& view_;
    NoCDView& noCDView_;
    bool activated_ = false;
    bool handedOver_ = false;
    int pictureWidth_ = 0, pictureHeight_ = 0;
};

}  // namespace varnel
