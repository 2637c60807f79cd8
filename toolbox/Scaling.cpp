/*
 * Converts twips between the layout's 15 twips per pixel and the display's, rescales whole windows
 * and centres them. CenterWindow turns pixels into twips and calls CenterForm, which resizes,
 * scales through ScaleFormForLargeFonts and centres, in that order. It then turns the result back
 * into pixels with TwipsToPixels. All rounding goes through RoundHalfEven.
 */
#include "toolbox/Scaling.h"

#include "toolbox/Rounding.h"

namespace varnel {

long ScaleForLargeFonts(long twips, double twipsPerPixel) {
    if (twipsPerPixel == kDesignTwipsPerPixel) return twips;
    // 1001 twips at 12 twips per pixel give 800.8, rounded to 801.
    return static_cast<long>(RoundHalfEven(static_cast<double>(twips) * twipsPerPixel / kDesignTwipsPerPixel));
}

int TwipsToPixels(double twips, double twipsPerPixel) {
    return static_cast<int>(RoundHalfEven(twips / twipsPerPixel));
}

void ScaleFormForLargeFonts(FormModel& form, double twipsPerPixel, int captionHeightPixels) {
    if (twipsPerPixel == kDesignTwipsPerPixel) return;
    const double ratio = twipsPerPixel / kDesignTwipsPerPixel;
    const double allowance =
        form.caption.empty() ? 0.0 : static_cast<double>(RoundHalfEven((captionHeightPixels - 20) * twipsPerPixel));

    form.height = form.height * ratio + allowance;
    form.left *= ratio;
    form.top *= ratio;
    form.width *= ratio;

    using Kind = ControlModel::Kind;
    for (ControlModel& c : form.controls) {
        if (c.fontSize) *c.fontSize *= ratio;
        if (c.kind == Kind::Line) {
            // A line has no position or size of its own: its end points move.
            c.x1 *= ratio;
            c.x2 *= ratio;
            c.y1 *= ratio;
            c.y2 *= ratio;
        } else {
            c.top *= ratio;
            c.left *= ratio;
            // Non-stretching images and self-sizing labels keep their size; only their place
            // moves.
            const bool sized = (c.kind == Kind::Image && c.stretch) || (c.kind == Kind::Label && !c.autoSize) ||
                               c.kind == Kind::Other;
            if (sized) {
                c.width *= ratio;
                c.height *= ratio;
            }
        }
        if (c.tabHeight) *c.tabHeight *= ratio;
    }
}

void CenterForm(FormModel& form, const ScreenModel& screen, bool scale, bool resize) {
    if (resize) {
        form.width = 9600 * screen.twipsPerPixelX / kDesignTwipsPerPixel;
        form.height = 7200 * screen.twipsPerPixelY / kDesignTwipsPerPixel;
    }
    if (scale) ScaleFormForLargeFonts(form, screen.twipsPerPixelX, screen.captionHeightPixels);
    // Centring comes after resizing and scaling because it uses the final size.
    form.top = (screen.height - form.height) / 2;
    form.left = (screen.width - form.width) / 2;
}

PixelRect CenterWindow(int width, int height, const std::string& caption, int screenWidth, int screenHeight,
                       double twipsPerPixel, bool scale, bool resize) {
    const double tpp = twipsPerPixel;
    FormModel form;
    form.width = width * tpp;
    form.height = height * tpp;
    form.caption = caption;
    // The screen's caption height stays at its default of 20 pixels, so scaling here adds no
    // caption allowance.
    CenterForm(form, ScreenModel{screenWidth * tpp, screenHeight * tpp, tpp, tpp}, scale, resize);
    return {TwipsToPixels(form.left, tpp), TwipsToPixels(form.top, tpp), TwipsToPixels(form.width, tpp),
            TwipsToPixels(form.height, tpp)};
}

}  // namespace varnel
