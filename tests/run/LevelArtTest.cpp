/*
 * Checks that the ground's renderer shows the picture of the hub's current level and keeps what it
 * shows when that level has none. GroundWorld sets the level before building the scene, so the
 * first frame already sees it. Later changes are made on the hub, and one frame carries them to
 * the renderer.
 */
#include <gtest/gtest.h>

#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "run/LevelArt.h"
#include "run/RunWorld.h"

namespace {

using runtest::RunWorld;

// The street's ground: one renderer for the three levels, its picture following the hub's level.
struct GroundWorld {
    RunWorld w;
    engine::Sprite pictures[3] = {{"levels/1/ground.svg"}, {"levels/2/ground.svg"}, {"levels/3/ground.svg"}};
    // Lies outside the level pictures, so a test can tell a renderer left alone from one given a
    // level's picture.
    engine::Sprite own{"scene.s own"};
    engine::SpriteRenderer* renderer = nullptr;

    explicit GroundWorld(int level) {
        w.hub->currentLevel = level;
        w.Build([&] {
            engine::GameObject& ground = w.Object("Ground");
            renderer = &ground.AddComponent<engine::SpriteRenderer>();
            renderer->sprite = &own;
            auto& art = ground.AddComponent<LevelArt>();
            art.renderer = renderer;
            for (int k = 0; k < 3; ++k)
                art.sprites[static_cast<size_t>(k)] = &pictures[k];
        });
    }
};

TEST(LevelArt, TheGroundShowsTheLevelItStartsOnAndFollowsEveryChange) {
    // Levels count from zero, so level 2 is the third picture, levels/3/ground.svg.
    GroundWorld g(2);
    g.w.Frames(1);
    EXPECT_EQ(g.renderer->sprite, &g.pictures[2]) << "the level restored from the save shows at once";

    // A level chosen in the menu: the hub's level changes between frames.
    g.w.hub->currentLevel = 0;
    g.w.Frames(1);
    EXPECT_EQ(g.renderer->sprite, &g.pictures[0]);
    g.w.hub->currentLevel = 1;
    g.w.Frames(1);
    EXPECT_EQ(g.renderer->sprite, &g.pictures[1]);
}

TEST(LevelArt, ALevelWithoutAPictureLeavesTheOneShown) {
    // -1 lies below the table, 3 is the first index past its end and 7 is further out. Each gets a
    // fresh world, so the scene's own picture is showing at the start.
    for (int level : {-1, 3, 7}) {
        SCOPED_TRACE(level);
        GroundWorld g(level);
        g.w.Frames(1);
        EXPECT_EQ(g.renderer->sprite, &g.own) << "no level's picture yet: the scene's stays";

        g.w.hub->currentLevel = 1;
        g.w.Frames(1);
        EXPECT_EQ(g.renderer->sprite, &g.pictures[1]);
        // Going from a valid level to one without a picture must neither clear the sprite nor
        // bring back the scene's own.
        g.w.hub->currentLevel = level;
        g.w.Frames(1);
        EXPECT_EQ(g.renderer->sprite, &g.pictures[1]) << "the last level's picture stays";
    }
}

}  // namespace
