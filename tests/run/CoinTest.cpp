/*
 * Follows a single coin beside a ground layer, to show that its movement depends on the layer's
 * state and that it is deactivated once far enough to the left. The hub links the two through its
 * paralaxGround pointer. The tests vary the hub's flags, the layer's own flag or that pointer, and
 * read the coin's x.
 */
#include <gtest/gtest.h>

#include "run/Coin.h"
#include "run/ParalaxFrontCity.h"
#include "run/RunWorld.h"

namespace {

using runtest::RunWorld;

class CoinTest : public ::testing::Test {
protected:
    RunWorld w;
    engine::Sprite groundSprite{"street/ground.svg", {100, 20}};
    ParalaxFrontCity* ground = nullptr;
    Coin* coin = nullptr;

    void SetUp() override {
        w.Build([&] {
            engine::GameObject& g = w.Object("Ground", {0, -40, 0});
            g.AddComponent<engine::SpriteRenderer>(&groundSprite);
            ground = &g.AddComponent<ParalaxFrontCity>();
            ground->trans = &g.transform();
            w.hub->paralaxGround = ground;
            engine::GameObject& c = w.Object("Coin", {0, -24, 0});
            c.tag = "Coin";
            coin = &c.AddComponent<Coin>();
        });
        w.Frames(1);
    }
    float X() const { return coin->transform().Position().x; }
};

TEST_F(CoinTest, MovesWithTheGroundLayerNotWithTheRunFlag) {
    w.Seconds(1);
    EXPECT_FLOAT_EQ(X(), 0) << "no run: the street stands";
    w.StartRun();
    w.Seconds(1);
    EXPECT_NEAR(X(), -20, 1e-3);

    ground->movement = false;  // the street stops while the run flag is still set
    ASSERT_TRUE(w.hub->movement);
    w.Seconds(1);
    EXPECT_NEAR(X(), -20, 1e-3);

    // The layer is set moving again first, so that the freeze alone is what holds the coin.
    ground->movement = true;
    w.hub->freeze = true;
    w.Seconds(1);
    EXPECT_NEAR(X(), -20, 1e-3);
}

TEST_F(CoinTest, PastItsBoundItReturnsToThePool) {
    w.StartRun();
    // At 20 units a second, one frame of 1/60 s moves the coin about 0.33, from -249.9 to about
    // -250.23, just past the bound.
    coin->transform().SetPosition({-249.9f, -24, 0});
    w.Frames(1);
    EXPECT_FALSE(coin->gameObject().ActiveSelf());
    EXPECT_LT(X(), -250);
}

TEST_F(CoinTest, WithoutAGroundLayerCoinsStayPut) {
    // Cleared after the setup frame, so a coin that had kept the pointer from its start would
    // still move and fail here.
    w.hub->paralaxGround = nullptr;
    w.StartRun();
    w.Seconds(1);
    EXPECT_FLOAT_EQ(X(), 0);
}

}  // namespace
