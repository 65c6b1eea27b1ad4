// The letterbox maps window points back to canvas units through the same transform drawing uses.
#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/sdl/Letterbox.h"

namespace {

using engine::Vec2;
using engine::sdl::Letterbox;

// Checks how a 1280 x 720 canvas is fitted into windows of many shapes and how points are mapped
// between the two. Each table row feeds two parameterised tests: one compares the fitted rectangle
// and a mapped point with the row's numbers, the other sends canvas points out to pixels and back.
// A separate test covers a window of size zero.
struct Case {
    const char* name;
    int outW, outH, winW, winH;  // drawable pixels, window points
    // The picture's rectangle in output pixels, with odd bars rounded down: a 2000 x 2000 output
    // gets a picture 1125 high, and (2000 - 1125) / 2 = 437.5 becomes 437.
    int viewX, viewY, viewW, viewH;
    Vec2 window;  // a window point
    Vec2 canvas;  // where it lands on the canvas
};

// Points on the bars map outside the canvas and are not clamped: in the ultrawide window x = 100
// gives (100 - 320) / 1.5 = -146.67.
const Case kCases[] = {
    {"reference size", 1280, 720, 1280, 720, 0, 0, 1280, 720, {640, 360}, {640, 360}},
    {"reference corner", 1280, 720, 1280, 720, 0, 0, 1280, 720, {0, 0}, {0, 0}},
    {"full HD", 1920, 1080, 1920, 1080, 0, 0, 1920, 1080, {1920, 1080}, {1280, 720}},
    {"small 16:9", 640, 360, 640, 360, 0, 0, 640, 360, {160, 90}, {320, 180}},
    {"square: bars above and below", 900, 900, 900, 900, 0, 197, 900, 506, {450, 450}, {640, 360}},
    {"square: top bar is above the canvas", 900, 900, 900, 900, 0, 197, 900, 506, {0, 0}, {0, -280.3f}},
    {"ultrawide: bars left and right", 2560, 1080, 2560, 1080, 320, 0, 1920, 1080, {320, 0}, {0, 0}},
    {"ultrawide: left bar", 2560, 1080, 2560, 1080, 320, 0, 1920, 1080, {100, 540}, {-146.67f, 360}},
    {"4:3 tablet", 1024, 768, 1024, 768, 0, 96, 1024, 576, {512, 96 + 576}, {640, 720}},
    {"high DPI, 2x pixels per point", 2560, 1440, 1280, 720, 0, 0, 2560, 1440, {1280, 720}, {1280, 720}},
    {"high DPI and letterboxed", 2000, 2000, 1000, 1000, 0, 437, 2000, 1125, {500, 500}, {640, 360.3f}},
    {"portrait phone", 720, 1280, 720, 1280, 0, 437, 720, 405, {360, 437}, {640, 0}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Case's namespace; without
// it a failure prints the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class LetterboxTable : public ::testing::TestWithParam<Case> {};

TEST_P(LetterboxTable, MapsWindowPointsToCanvasUnits) {
    const Case& c = GetParam();
    const Letterbox box = Letterbox::Fit(c.outW, c.outH, c.winW, c.winH);
    EXPECT_EQ(box.viewX, c.viewX);
    EXPECT_EQ(box.viewY, c.viewY);
    EXPECT_EQ(box.viewWidth, c.viewW);
    EXPECT_EQ(box.viewHeight, c.viewH);
    const Vec2 p = box.WindowToCanvas(c.window.x, c.window.y);
    EXPECT_NEAR(p.x, c.canvas.x, 0.5f);
    EXPECT_NEAR(p.y, c.canvas.y, 0.5f);
    // A touch reports the same place normalised to the window.
    const Vec2 t = box.NormalizedToCanvas(c.window.x / c.winW, c.window.y / c.winH);
    // Compared with the mapped window point rather than the table, so the tolerance can be much
    // tighter than half a unit.
    EXPECT_NEAR(t.x, p.x, 1e-3f);
    EXPECT_NEAR(t.y, p.y, 1e-3f);
}

TEST_P(LetterboxTable, DrawingAndPointerAgree) {
    const Case& c = GetParam();
    const Letterbox box = Letterbox::Fit(c.outW, c.outH, c.winW, c.winH);
    // A canvas point drawn at an output pixel, clicked at the window point over that pixel, comes back.
    for (const Vec2 canvas : {Vec2{0, 0}, Vec2{640, 360}, Vec2{1280, 720}, Vec2{100, 650}}) {
        const Vec2 out = box.CanvasToOutput(canvas.x, canvas.y);
        // Drawing works in pixels and the pointer in points, so the pixel is scaled by window size
        // over output size: pixel 1000 of 2000 is point 500 of 1000.
        const Vec2 window{out.x * c.winW / c.outW, out.y * c.winH / c.outH};
        const Vec2 back = box.WindowToCanvas(window.x, window.y);
        EXPECT_NEAR(back.x, canvas.x, 1e-2f);
        EXPECT_NEAR(back.y, canvas.y, 1e-2f);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LetterboxTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // names must be unique, so rows must still differ after the
                             // replacement.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST(Letterbox, MinimisedWindowDoesNotDivideByZero) {
    const Letterbox box = Letterbox::Fit(0, 0, 0, 0);
    // A scale of 0 would make the mapping below divide by zero and give infinity or NaN.
    EXPECT_GT(box.scale, 0);
    const Vec2 p = box.WindowToCanvas(0, 0);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

}  // namespace
