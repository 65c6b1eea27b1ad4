/*
 * Tests a street layer that scrolls left during an unfrozen run and wraps by a length computed
 * from its tile. The wrap adds that length to the current x, so the distance past the bound is
 * kept and no gap opens between tiles.
 */
#include <gtest/gtest.h>

#include "run/ParalaxFrontCity.h"
#include "run/RunWorld.h"

namespace {

using runtest::RunWorld;

class ParalaxFrontCityTest : public ::testing::Test {
protected:
    RunWorld w;
    engine::Sprite tile{"street/front.svg", {100, 40}};
    ParalaxFrontCity* layer = nullptr;

    void SetUp() override {
        w.Build([&] {
            engine::GameObject& o = w.Object("FrontCity", {0, 12, 3});
            engine::GameObject& art = w.Object("Tile", {0, 12, 3}, &o.transform());
            // The scale counts towards the width: 100 times 1.5 is 150, which gives a wrap length
            // of 2 * 150 - 10 = 290.
            art.transform().SetLocalScale({1.5f, 1, 1});
            art.AddComponent<engine::SpriteRenderer>(&tile);
            layer = &o.AddComponent<ParalaxFrontCity>();
            layer->trans = &art.transform();
        });
        w.Frames(1);
    }
    engine::Vec3 At() const { return layer->transform().Position(); }
};

TEST_F(ParalaxFrontCityTest, WrapLengthIsTwiceTheSpriteWidthLessTen) {
    EXPECT_FLOAT_EQ(layer->Length(), 2 * 150 - 10);
}

TEST_F(ParalaxFrontCityTest, ScrollsOnlyDuringAnUnfrozenRun) {
    w.Seconds(1);
    EXPECT_FLOAT_EQ(At().x, 0);
    w.StartRun();
    EXPECT_TRUE(layer->movement);
    w.Seconds(1);
    EXPECT_NEAR(At().x, -20, 1e-3);
    // Setting the flag directly raises no event, so this shows that the layer reads the flag as it
    // goes. Its own movement field stays true, and scrolling resumes once the flag clears.
    w.hub->freeze = true;
    w.Seconds(1);
    EXPECT_NEAR(At().x, -20, 1e-3) << "a freeze holds it although the run goes on";
    EXPECT_TRUE(layer->movement);
    w.hub->freeze = false;
    w.Seconds(0.5);
    EXPECT_NEAR(At().x, -30, 1e-3);
    w.StopRun();
    EXPECT_FALSE(layer->movement);
    w.Seconds(1);
    EXPECT_NEAR(At().x, -30, 1e-3);
    EXPECT_FLOAT_EQ(At().y, 12);
    EXPECT_FLOAT_EQ(At().z, 3);
}

TEST_F(ParalaxFrontCityTest, WrapKeepsTheOvershoot) {
    w.StartRun();
    layer->transform().SetPosition({-299, 12, 3});
    w.scene.clock().SetFixedDelta(1.0 / 3);
    w.Frames(1);
    // About -299 - 6.67 = -305.67, which wraps to about -15.67. Wrapping from the bound itself
    // would give -10.
    const float moved = -299 - 20 * w.scene.clock().deltaTime();
    EXPECT_FLOAT_EQ(At().x, moved + 290) << "lands at its new x plus the length, not at the bound plus it";
    EXPECT_FLOAT_EQ(At().y, 12);
    EXPECT_FLOAT_EQ(At().z, 3);
}

TEST_F(ParalaxFrontCityTest, ExactlyOnTheBoundDoesNotWrap) {
    w.StartRun();
    // With no speed the frame leaves x at exactly -300, so the comparison with the bound is tested
    // on equality: the layer must be beyond it to wrap.
    layer->MOVE_SPEED = 0;
    layer->transform().SetPosition({-300, 12, 3});
    w.Frames(1);
    EXPECT_FLOAT_EQ(At().x, -300);
}

}  // namespace
