#include "toolbox/Scaling.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(ScalingTest, ScaleForLargeFonts) {
    const struct {
        long twips;
        double tpp;
        long expected;
    } cases[] = {
        {535, 15, 535}, {535, 12, 428}, {225, 12, 180}, {0, 12, 0}, {-535, 12, -428},
        // Halves go to the even neighbour.
        {5, 7.5, 2}, {7, 7.5, 4}, {3, 7.5, 2}, {1, 7.5, 0}, {9, 7.5, 4},
        // Any other setting: value x tpp / 15.
        {300, 20, 400}, {100, 10, 67},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScaleForLargeFonts(c.twips, c.tpp), c.expected) << c.twips << " at " << c.tpp;
    }
}

TEST(ScalingTest, TwipsToPixelsTakesTheNearestPixel) {
    const struct {
        double twips;
        double tpp;
        int pixels;
    } cases[] = {
        {0, 15, 0}, {7, 15, 0}, {8, 15, 1}, {15, 15, 1}, {22, 15, 1}, {23, 15, 2},
        // A layout's twips that are no whole number of pixels: 66.7 and 266.7.
        {1000, 15, 67}, {4000, 15, 267}, {9600, 15, 640}, {6765, 15, 451}, {-8, 15, -1},
        // Half a pixel goes to the even neighbour, as every rounding of a place does.
        {7.5, 15, 0}, {22.5, 15, 2}, {2872.5, 15, 192}, {2857.5, 15, 190},
        // On a display of 12 twips per pixel.
        {1000, 12, 83}, {30, 12, 2}, {42, 12, 4}, {7680, 12, 640},
    };
    for (const auto& c : cases) EXPECT_EQ(TwipsToPixels(c.twips, c.tpp), c.pixels) << c.twips << " at " << c.tpp;
}

FormModel Window(const char* caption) {
    FormModel form{1500, 750, 9600, 7200, caption, {}};
    return form;
}

TEST(ScalingTest, AWindowWithACaptionGetsTheCaptionAllowance) {
    FormModel form = Window("Varnel Company CD");
    ScaleFormForLargeFonts(form, 12, 18);
    EXPECT_DOUBLE_EQ(form.width, 7680);
    EXPECT_DOUBLE_EQ(form.height, 7200 * 0.8 + (18 - 20) * 12);  // 5736
    EXPECT_DOUBLE_EQ(form.left, 1200);
    EXPECT_DOUBLE_EQ(form.top, 600);

    FormModel bare = Window("");
    ScaleFormForLargeFonts(bare, 12, 18);
    EXPECT_DOUBLE_EQ(bare.height, 5760);
}

TEST(ScalingTest, NothingChangesAtFifteenTwipsPerPixel) {
    FormModel form = Window("caption");
    form.controls.push_back(
        {.kind = ControlModel::Kind::Other, .name = "txt", .fontSize = 10.0, .left = 100, .top = 200, .width = 300, .height = 400});
    ScaleFormForLargeFonts(form, 15, 30);
    EXPECT_DOUBLE_EQ(form.height, 7200);  // not even the caption allowance
    EXPECT_DOUBLE_EQ(form.controls[0].width, 300);
    EXPECT_DOUBLE_EQ(*form.controls[0].fontSize, 10.0);
}

TEST(ScalingTest, EachKindOfControlScalesItsOwnWay) {
    using Kind = ControlModel::Kind;
    FormModel form = Window("");
    const ControlModel autoLabel{.kind = Kind::Label, .name = "lblAuto", .fontSize = 10.0, .left = 100, .top = 200,
                                 .width = 1000, .height = 250, .autoSize = true};
    const ControlModel label{.kind = Kind::Label, .name = "lblFixed", .fontSize = 10.0, .left = 100, .top = 200,
                             .width = 1000, .height = 250};
    const ControlModel image{.kind = Kind::Image, .name = "imgPlain", .left = 100, .top = 200, .width = 1000,
                             .height = 500};
    const ControlModel stretched{.kind = Kind::Image, .name = "imgStretch", .left = 100, .top = 200, .width = 1000,
                                 .height = 500, .stretch = true};
    const ControlModel line{.kind = Kind::Line, .name = "Line1", .x1 = 100, .x2 = 1100, .y1 = 50, .y2 = 50};
    const ControlModel tabs{.kind = Kind::Other, .name = "tabs", .fontSize = 8.0, .width = 5000, .height = 3000,
                            .tabHeight = 300};
    form.controls = {autoLabel, label, image, stretched, line, tabs};

    ScaleFormForLargeFonts(form, 12, 20);
    const auto& c = form.controls;
    // A self-sizing label moves and gets the smaller font but keeps its size.
    EXPECT_DOUBLE_EQ(*c[0].fontSize, 8.0);
    EXPECT_DOUBLE_EQ(c[0].left, 80);
    EXPECT_DOUBLE_EQ(c[0].top, 160);
    EXPECT_DOUBLE_EQ(c[0].width, 1000);
    EXPECT_DOUBLE_EQ(c[1].width, 800);
    EXPECT_DOUBLE_EQ(c[1].height, 200);
    // An image keeps its picture's size unless it stretches it.
    EXPECT_DOUBLE_EQ(c[2].width, 1000);
    EXPECT_DOUBLE_EQ(c[2].left, 80);
    EXPECT_FALSE(c[2].fontSize);
    EXPECT_DOUBLE_EQ(c[3].width, 800);
    EXPECT_DOUBLE_EQ(c[3].height, 400);
    // A line through its end points.
    EXPECT_DOUBLE_EQ(c[4].x1, 80);
    EXPECT_DOUBLE_EQ(c[4].x2, 880);
    EXPECT_DOUBLE_EQ(c[4].y1, 40);
    EXPECT_DOUBLE_EQ(c[4].y2, 40);
    EXPECT_DOUBLE_EQ(*c[5].tabHeight, 240);
    EXPECT_DOUBLE_EQ(c[5].width, 4000);
}

TEST(ScalingTest, CenterForm) {
    // 1024 x 768 pixels at 12 twips per pixel.
    const ScreenModel large{1024 * 12, 768 * 12, 12, 12, 18};
    FormModel form = Window("Varnel Company CD");
    CenterForm(form, large, false, true);
    EXPECT_DOUBLE_EQ(form.width, 7680);  // still 640 x 480 pixels
    EXPECT_DOUBLE_EQ(form.height, 5760);
    EXPECT_DOUBLE_EQ(form.left, (1024 * 12 - 7680) / 2.0);
    EXPECT_DOUBLE_EQ(form.top, (768 * 12 - 5760) / 2.0);

    FormModel same = Window("");
    same.width = 3000, same.height = 2000;
    CenterForm(same, ScreenModel{15000, 12000}, true, false);
    EXPECT_DOUBLE_EQ(same.width, 3000);
    EXPECT_DOUBLE_EQ(same.left, 6000);
    EXPECT_DOUBLE_EQ(same.top, 5000);

    FormModel scaled = Window("caption");
    scaled.width = 3000, scaled.height = 2000;
    CenterForm(scaled, large, true, false);
    EXPECT_DOUBLE_EQ(scaled.width, 2400);
    EXPECT_DOUBLE_EQ(scaled.height, 2000 * 0.8 - 24);
    EXPECT_DOUBLE_EQ(scaled.left, (1024 * 12 - 2400) / 2.0);
}

TEST(ScalingTest, CenterWindowPlacesAWindowOfPixelsByTheOneRule) {
    // 1024 x 768 pixels: a window an odd number of pixels narrower than the
    // screen stands half a pixel off the middle and goes to the even pixel.
    EXPECT_EQ(CenterWindow(641, 301, "", 1024, 768, 15, true, false), (PixelRect{192, 234, 641, 301}));
    EXPECT_EQ(CenterWindow(643, 300, "", 1024, 768, 15, true, false), (PixelRect{190, 234, 643, 300}));
    // Resized, it is 640 x 480 pixels whatever the display.
    EXPECT_EQ(CenterWindow(100, 100, "Varnel Company CD", 1024, 768, 12, false, true),
              (PixelRect{192, 144, 640, 480}));
}

}  // namespace
}  // namespace varnel
