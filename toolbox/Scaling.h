#pragma once
// Window geometry: centring, and the corrections for displays whose twips per
// pixel differ from the 15 the windows were laid out for (large fonts give 12).
//
// These are pure functions of their inputs. Qt lays windows out in logical
// pixels and does its own high-DPI scaling, so at run time the display always
// reports 15 twips per pixel and the corrections change nothing.
#include <optional>
#include <string>
#include <vector>

namespace varnel {

// Twips per pixel the windows were designed for.
inline constexpr double kDesignTwipsPerPixel = 15.0;

// One control of a window, sizes in twips.
struct ControlModel {
    enum class Kind { Other, Image, Label, Line };
    Kind kind = Kind::Other;
    std::string name;
    std::optional<double> fontSize{};  // none: the control has no font
    double left = 0, top = 0, width = 0, height = 0;
    bool stretch = false;             // an Image that stretches its picture
    bool autoSize = false;            // a Label that sizes itself
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;  // a Line's end points
    std::optional<double> tabHeight{};  // tab controls only
};

// A window and its controls, sizes in twips.
struct FormModel {
    double left = 0, top = 0, width = 0, height = 0;
    std::string caption;
    std::vector<ControlModel> controls;
};

// The screen as the geometry functions see it: its size in twips and its
// twips per pixel.
struct ScreenModel {
    double width = 0, height = 0;
    double twipsPerPixelX = kDesignTwipsPerPixel;
    double twipsPerPixelY = kDesignTwipsPerPixel;
    int captionHeightPixels = 20;  // the system's caption height
};

// A twip value as it should be used on this display: value x tpp / 15, by
// the one rounding (toolbox/Rounding.h; unchanged at 15). The one rule of the
// program: every window that places a control by hand scales its twips here.
long ScaleForLargeFonts(long twips, double twipsPerPixel);

// A twip value in pixels of a display of `twipsPerPixel` (by default the one
// the layouts were made for, 15 twips a pixel), by the one rounding: 1000
// twips are 67 pixels. The one rule by which twips become pixels, for the
// views' controls and for a window's place on the screen.
int TwipsToPixels(double twips, double twipsPerPixel = kDesignTwipsPerPixel);

// Rescales a whole window and its controls for the display (nothing at 15
// twips per pixel). The window's height gains the caption allowance: the
// twips by which a real caption is taller than the 20 pixels the layout
// assumed (none for a window without caption text).
void ScaleFormForLargeFonts(FormModel& form, double twipsPerPixel, int captionHeightPixels);

// Centres a window on the screen. With `resize` it first becomes 640 x 480
// pixels (9600 x 7200 twips scaled by the display), with `scale` it is then
// scaled for large fonts.
void CenterForm(FormModel& form, const ScreenModel& screen, bool scale = false, bool resize = false);

// A window's place on the screen and its size, in pixels.
struct PixelRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// CenterForm for a window measured in pixels (with its caption) on a screen
// of `screenWidth` x `screenHeight` pixels at `twipsPerPixel`: the window
// and the screen in twips, centred there, and the answer in pixels again.
PixelRect CenterWindow(int width, int height, const std::string& caption, int screenWidth, int screenHeight,
                       double twipsPerPixel, bool scale, bool resize);

}  // namespace varnel
