/*
 * Tests a background layer that scrolls left at 20 per second while a run is on and the world is
 * not frozen. Past its left bound it jumps to a separate teleport point.
 */
#include <gtest/gtest.h>

#include "run/ParalaxAlternative.h"
#include "run/RunWorld.h"

namespace {

using runtest::RunWorld;

class ParalaxAlternativeTest : public ::testing::Test {
protected:
    RunWorld w;
    ParalaxAlternative* layer = nullptr;

    void SetUp() override {
        w.Build([&] {
            engine::GameObject& point = w.Object("Teleport", {150, 7, 2});
            layer = &w.Object("BackCity", {0, 30, 5}).AddComponent<ParalaxAlternative>();
            layer->teleportPoint = &point.transform();
        });
        w.Frames(1);
    }
    engine::Vec3 At() const { return layer->transform().Position(); }
};

TEST_F(ParalaxAlternativeTest, ScrollsDuringAnUnfrozenRunOnly) {
    w.StartRun();
    w.Seconds(1);
    EXPECT_NEAR(At().x, -20, 1e-3);
    w.hub->freeze = true;
    w.Seconds(1);
    EXPECT_NEAR(At().x, -20, 1e-3);
    w.hub->freeze = false;
    w.StopRun();
    w.Seconds(1);
    EXPECT_NEAR(At().x, -20, 1e-3);
    // x is compared with itself, so this line checks only that y and z stayed put.
    EXPECT_EQ(At(), (engine::Vec3{At().x, 30, 5}));
}

TEST_F(ParalaxAlternativeTest, PastTheBoundItLandsExactlyOnTheTeleportPoint) {
    w.StartRun();
    layer->transform().SetPosition({-299, 30, 5});
    // One frame of a third of a second moves the layer by about 6.67, from -299 to about -305.67,
    // which takes it past the bound in a single step.
    w.scene.clock().SetFixedDelta(1.0 / 3);
    w.Frames(1);
    // All three coordinates come from the teleport point and the overshoot is dropped.
    EXPECT_EQ(At(), (engine::Vec3{150, 7, 2}));
    w.Frames(1);
    EXPECT_NEAR(At().x, 150 - 20.0 / 3, 1e-3) << "and scrolls on from there";
}

}  // namespace
