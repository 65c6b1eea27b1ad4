/*
 * Tests the progress line that slides to its end point when a run starts and back to its starting
 * place when the run stops. Both moves take a second and follow the easing curve held by the HUD.
 */
#include <gtest/gtest.h>

#include "run/PathLine.h"
#include "run/RunWorld.h"

namespace {

using runtest::RunWorld;

class PathLineTest : public ::testing::Test {
protected:
    RunWorld w;
    PathLine* line = nullptr;
    engine::GameObject* dot = nullptr;

    void SetUp() override {
        // The HUD comes first because the next line writes to it and the line takes its curve from
        // there.
        w.AddHud();
        w.ui->curveAnim = engine::Ease::Linear;
        w.Build([&] {
            engine::GameObject& o = w.Object("PathLine", {10, 50, 0});
            line = &o.AddComponent<PathLine>();
            line->EndP = &w.Object("LineInRun", {30, 60, 4}).transform();
            dot = &w.Object("GreenDot", {}, &o.transform());
            dot->transform().SetLocalPosition({7, 0, 0});
            line->greenDot = &dot->transform();
        });
        w.Frames(1);
    }
    engine::Vec3 At() const { return line->transform().Position(); }
};

TEST_F(PathLineTest, RollsInAtTheRunStartAndOutAtTheStopWithTheHudEasing) {
    EXPECT_FLOAT_EQ(line->EndPos.x, 30);
    EXPECT_FLOAT_EQ(line->EndPos.y, 60);
    w.StartRun();
    w.Seconds(0.5);
    // Half of the second covers half of the way: x from 10 to 20 and y from 50 to 55.
    EXPECT_NEAR(At().x, 20, 1e-3) << "linear, as the HUD's curve says";
    EXPECT_NEAR(At().y, 55, 1e-3);
    w.Seconds(0.55);
    // The extra 0.05 seconds carries the move past its end, where it lands exactly on the target.
    // z stays 0 although the end point has 4.
    EXPECT_EQ(At(), (engine::Vec3{30, 60, 0}));

    dot->transform().SetLocalPosition({55, 0, 0});  // the marker went along the line
    w.StopRun();
    // No frame has run since the stop, so the marker is reset by the event itself and not by the
    // slide.
    EXPECT_EQ(dot->transform().LocalPosition(), (engine::Vec3{2, 0, 0}))
        << "at the moment the roll-out starts";
    w.Seconds(1.05);
    EXPECT_EQ(At(), (engine::Vec3{10, 50, 0}));
}

}  // namespace
