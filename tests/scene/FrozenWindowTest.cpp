// A stand freezes the world for its window; when that window cannot open, nothing on screen could
// ever unfreeze the street again, so the freeze is undone on the spot.
#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "run/Spawner.h"
#include "scene/GameWorld.h"

namespace {

using gameworld::GameWorld;

TEST(SceneFrozenWindow, AShopStandWhoseShopIsMissingLeavesTheRunGoing) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.assets().shopWind = engine::Template{};   // the shop's template is missing from the scene
    w.route().peoplesSpawn->SetEnabled(false);  // no trader or scooter in the way
    w.Frames(1);
    w.SwipeRight();
    w.Seconds(1.5);
    ASSERT_TRUE(w.hub().movement);

    // The stand walks in with the street, in the hero's lane.
    engine::GameObject* stand = w.route().ShopNpc;  // off until its point places it
    ASSERT_NE(stand, nullptr);
    const engine::Vec3 hero = w.hero().transform().Position();
    stand->SetActive(true);
    w.scene.tweens().KillAll(*stand, false);  // no bobbing out of his way
    stand->transform().SetPosition({hero.x + 20, hero.y, 0});
    int freezes = 0;
    ASSERT_TRUE([&] {
        for (int frame = 0; frame < 600; ++frame) {
            w.Frames(1);
            if (w.log.AnyContains("did not open"))
                return true;
            freezes += w.hub().freeze ? 1 : 0;
        }
        return false;
    }()) << "the hero met the stand";

    EXPECT_EQ(freezes, 0) << "no frame ran frozen";
    EXPECT_EQ(w.log.Count("The shop did not open; the world is unfrozen and the run goes on"), 1);
    EXPECT_FALSE(w.hub().freeze);
    EXPECT_FALSE(w.hub().blockInput);
    EXPECT_TRUE(w.hub().movement);
    EXPECT_EQ(w.CountActive("PopupBackground"), 0);
    const float marker = w.route().transform().Position().x;
    w.Seconds(0.5);
    EXPECT_GT(w.route().transform().Position().x, marker) << "the marker moves on";
    EXPECT_EQ(w.hero().anim->CurrentStateName(), "Running");
}

}  // namespace
