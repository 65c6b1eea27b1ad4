/*
 * Tests that pressing a button shifts its picture by a configured offset and that releasing
 * restores the starting place. Both calls write the local position with z at 0, whatever depth the
 * picture had.
 */
#include <gtest/gtest.h>

#include "run/PMbutton.h"
#include "run/RunWorld.h"

namespace {

using runtest::RunWorld;

struct PressCase {
    float dx, dy;
    engine::Vec3 pressed;
};

class PMbuttonPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(PMbuttonPress, PressShiftsThePictureAndReleaseBringsItBackBothAtZDepthZero) {
    const PressCase c = GetParam();
    RunWorld w;
    PMbutton* button = nullptr;
    w.Build([&] {
        // The parent stands away from the origin, so local and world positions differ and a shift
        // written to the wrong one would show.
        engine::GameObject& parent = w.Object("Panel", {100, 100, 0});
        engine::GameObject& o = w.Object("Picture", {}, &parent.transform());
        o.transform().SetLocalPosition({10, 20, 3});
        button = &o.AddComponent<PMbutton>();
        button->closeLightDis = c.dx;
        button->closeLightDisY = c.dy;
    });
    button->MD();
    EXPECT_TRUE(w.log.Contains("press"));
    EXPECT_EQ(button->transform().LocalPosition(), c.pressed);
    button->MU();
    EXPECT_EQ(button->transform().LocalPosition(), (engine::Vec3{10, 20, 0}));
}

// The x offset is added and the y offset subtracted: from (10, 20), offsets 4 and 6 give (14, 14),
// while -2 and -3 give (8, 23).
INSTANTIATE_TEST_SUITE_P(PMbuttonShift, PMbuttonPress,
                         ::testing::Values(PressCase{4, 6, {14, 14, 0}}, PressCase{0, 0, {10, 20, 0}},
                                           PressCase{-2, -3, {8, 23, 0}}));

}  // namespace
