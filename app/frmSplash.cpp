#include "app/frmSplash.h"

#include <cmath>
#include <exception>
#include <optional>

#include "app/App.h"
#include "app/Release.h"
#include "app/frmNoCD.h"
#include "ports/StartupViews.h"
#include "ini/IniFile.h"
#include "toolbox/Rounding.h"
#include "toolbox/Scaling.h"
#include "app/SystemHelpers.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

constexpr unsigned kWhite = 0xFFFFFF;
// The window's size when the splash picture is missing, so that the labels
// still read.
constexpr int kNoPictureWidth = 400, kNoPictureHeight = 250;

}  // namespace

StartupOutcome frmSplash::Load() {
    using StepFn = Step (frmSplash::*)();
    // The load, in its order. A step that fails is skipped; a step that ends
    // the program ends the load.
    static constexpr StepFn kLoadSteps[] = {
        &frmSplash::CheckRelease,       &frmSplash::CheckColorDepth,    &frmSplash::LoadTheSettings,
        &frmSplash::CheckWebComponent,  &frmSplash::CheckTheProcessor,  &frmSplash::CheckSingleInstance,
        &frmSplash::FindDataLocation,   &frmSplash::StartHourglass,     &frmSplash::LoadPicture,
        &frmSplash::StartTimer,         &frmSplash::SizeToPicture,      &frmSplash::Center,
        &frmSplash::FitPicture,         &frmSplash::SetLabelColors,     &frmSplash::SetVersionLabel,
        &frmSplash::PlaceWaitNotice,    &frmSplash::PlaceCopyright,
    };
    for (StepFn step : kLoadSteps) {
        try {
            if ((this->*step)() == Step::End) return StartupOutcome::Exit;
        } catch (const std::exception&) {
            // skipped
        }
    }
    return StartupOutcome::Run;
}

// The installed release must be this build's: the setup step writes its date.
frmSplash::Step frmSplash::CheckRelease() {
    const std::string installed = GetProfileString(app_.SettingsFile, "Settings", "ReleaseDate", " ");
    if (IsThisRelease(installed)) return Step::Next;
    app_.dialogs().MsgBox("Please run Setup on the CD-ROM to install this new version of Varnel Company CD.",
                          MsgButtons::OK, MsgIcon::Information, kAppTitle);
    return Step::End;
}

// At least 256 colours.
frmSplash::Step frmSplash::CheckColorDepth() {
    const std::optional<double> colors = GetColorDepth(app_);
    if (!colors) return Step::End;
    if (*colors >= 256) return Step::Next;
    app_.dialogs().MsgBox("This program was designed for more than 256 colors. Your system can currently only display " +
                              std::to_string(std::llround(*colors)) +
                              " colors. Please check your Windows Setup and manuals for information on displaying "
                              "more colors.",
                          MsgButtons::OK, MsgIcon::Information, "Minimum Color Requirements");
    return Step::End;
}

frmSplash::Step frmSplash::LoadTheSettings() {
    if (const std::error_code error = LoadSettings(app_.settings, app_.SettingsFile)) {
        TellSettingsNotRead(app_, error);
        return Step::End;
    }
    return Step::Next;
}

// The web component. It is part of the program (see IsIEInstalled), so this
// always passes.
frmSplash::Step frmSplash::CheckWebComponent() {
    CheckInternetExplorer();
    return IsIEInstalled() ? Step::Next : Step::End;
}

frmSplash::Step frmSplash::CheckTheProcessor() {
    if (CheckProcessor(app_, 486, ProcessorType)) return Step::Next;
    app_.dialogs().MsgBox("You must have at least a 486 computer to run this program.", MsgButtons::OK, MsgIcon::Stop,
                          "Wrong system processor");
    return Step::End;
}

// A second start brings the running program to the front and ends silently.
frmSplash::Step frmSplash::CheckSingleInstance() {
    SingleInstance* instance = app_.ports.instance;
    if (!instance || !instance->OtherInstanceRunning()) return Step::Next;
    Caption = "... duplicate instance.";
    instance->ActivateOtherInstance();
    return Step::End;
}

// Reads the settings again and asks for the data folder until it holds the
// catalogue database; then saves the settings (on every start).
frmSplash::Step frmSplash::FindDataLocation() {
    if (const std::error_code error = LoadSettings(app_.settings, app_.SettingsFile)) {
        TellSettingsNotRead(app_, error);
        return Step::End;
    }
    std::optional<frmNoCD> dialog;
    while (!IsFilePresent(CatalogueCandidate(app_.settings.CDLocPath))) {
        if (!dialog) {
            dialog.emplace(app_);
            dialog->Load();
        }
        dialog->Show();
        noCDView_.ShowModal(*dialog);
        if (dialog->ExitRequested) return Step::End;
        if (!dialog->Loaded) dialog.reset();  // unloaded: loads afresh next time
    }
    if (const std::error_code error = SaveSettings(app_.settings, app_.SettingsFile))
        TellSettingsNotSaved(app_, error);
    return Step::Next;
}

frmSplash::Step frmSplash::StartHourglass() {
    ShowHourglass(app_);
    return Step::Next;
}

frmSplash::Step frmSplash::LoadPicture() {
    const std::string file = app_.GetFilePath("pictures\\splash.dib");
    const SplashView::Size size = view_.LoadPicture(file);
    if (size.width > 0 && size.height > 0) {
        PictureFile = file;
        pictureWidth_ = size.width;
        pictureHeight_ = size.height;
    }
    return Step::Next;
}

frmSplash::Step frmSplash::StartTimer() {
    TimerInterval = kSplashMilliseconds;
    TimerEnabled = true;
    return Step::Next;
}

// The window fits the picture with a pixel to spare on each side.
frmSplash::Step frmSplash::SizeToPicture() {
    if (PictureFile.empty()) {
        window.width = kNoPictureWidth;
        window.height = kNoPictureHeight;
    } else {
        window.width = pictureWidth_ + 2;
        window.height = pictureHeight_ + 2;
    }
    return Step::Next;
}

// Centred on the screen, scaled for the display (not resized).
frmSplash::Step frmSplash::Center() {
    const Display& display = *app_.ports.display;
    const PixelRect placed = CenterWindow(window.width, window.height, "", display.ScreenWidth(),
                                          display.ScreenHeight(), display.TwipsPerPixel(), true, false);
    window = {placed.left, placed.top, placed.width, placed.height};
    return Step::Next;
}

// The picture box takes the picture's size, at the window's top left.
frmSplash::Step frmSplash::FitPicture() {
    Picture1 = {0, 0, pictureWidth_, pictureHeight_};
    return Step::Next;
}

frmSplash::Step frmSplash::SetLabelColors() {
    lblVersion.ForeColor = kWhite;
    lblCopyright.ForeColor = kWhite;
    lblWaitNotice.ForeColor = kWhite;
    return Step::Next;
}

// The release and its date, at the top right.
frmSplash::Step frmSplash::SetVersionLabel() {
    lblVersion.Caption = std::string(kReleaseText) + "\r\n" + ShortDate(kReleaseDate);
    lblVersion.alignment = Alignment::Right;
    lblVersion.rect = {0, 4, window.width - 8, view_.TextHeight(lblVersion.Caption)};
    return Step::Next;
}

// The wait notice across the window, just under the release text.
frmSplash::Step frmSplash::PlaceWaitNotice() {
    lblWaitNotice.rect = {0, lblVersion.rect.height, window.width, view_.TextHeight(lblWaitNotice.Caption)};
    const double tpp = app_.ports.display->TwipsPerPixel();
    const long versionTwips = static_cast<long>(RoundHalfEven(view_.TextHeight(lblVersion.Caption) * tpp));
    const double topTwips = ScaleForLargeFonts(versionTwips, tpp) * 0.8;
    lblWaitNotice.rect.top = TwipsToPixels(topTwips, tpp);
    return Step::Next;
}

// The copyright notice along the bottom edge.
frmSplash::Step frmSplash::PlaceCopyright() {
    lblCopyright.Caption = kCopyrightNotice;
    const int height = view_.TextHeight(lblCopyright.Caption);
    lblCopyright.rect = {0, window.height - height, window.width, height};
    return Step::Next;
}

void frmSplash::Form_Activate() {
    activated_ = true;
    HandOverWhenReady();
}

void frmSplash::Timer1_Timer() {
    TimerDone = true;
    HandOverWhenReady();
}

// The main window shows once the splash has been shown and its time has run.
void frmSplash::HandOverWhenReady() {
    if (!activated_ || !TimerDone || handedOver_) return;
    handedOver_ = true;
    if (ShowMainForm) ShowMainForm();
}

std::string frmSplash::CatalogueCandidate(const std::string& dataFolder) {
    return dataFolder + (EndsWith(dataFolder, "/") ? "" : "/") + "VarnelCD.dta";
}

bool frmSplash::IsFilePresent(const std::string& path) {
    if (IsReadableFile(path)) return true;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return false;
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    const std::string found = Paths::Resolve(folder, path.substr(slash + 1));
    return !found.empty() && IsReadableFile(found);
}

}  // namespace varnel
