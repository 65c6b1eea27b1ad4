/*
 * Checks how a SwitchLevel component dresses the scene for the hub's current level: which of nine
 * layer objects stay active, which palette entries reach two materials and two ground sprites, and
 * whether the camera shakes. The fixture builds the scene and shares it with the tests through raw
 * pointers. A test builds for a level, lets a frame pass so that the component starts, then reads
 * the objects back; a later level is applied by calling lvlSwitcher directly. Levels outside 0 to
 * 2 and a palette that is too short are covered as well.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Material.h"
#include "platform/RoutineScheduler.h"
#include "run/RunWorld.h"
#include "run/SwitchLevel.h"

namespace {

using runtest::RunWorld;

// Red grows by 0.1 with the index, so the nine entries stay distinct and a failed comparison shows
// which index was picked: Entry(3) is about {0.3, 0.05, 0.02, 1}.
engine::Color Entry(int i) {
    return {0.1f * static_cast<float>(i), 0.05f, 0.02f, 1};
}

class SwitchLevelTest : public ::testing::Test {
protected:
    RunWorld w;
    engine::Material back{"CityBack"};
    engine::Material gradient{"CityGradient"};
    SwitchLevel* levels = nullptr;
    engine::SpriteRenderer* ground = nullptr;
    engine::SpriteRenderer* ground2 = nullptr;
    std::vector<engine::GameObject*> layers;  // level1..3, then the six front layers

    // The level goes into the hub before the component exists, so its start already sees it. No
    // frame is run here: the caller does that, which leaves room to alter the palette first.
    void Build(int currentLevel) {
        w.AddCamera();
        w.hub->currentLevel = currentLevel;
        w.Build([&] {
            levels = &w.Object("Levels").AddComponent<SwitchLevel>();
            // The order matters twice: the assignments below pick layers by index, and Shown()
            // reports names in this order, which the expected lists follow.
            for (const char* name : {"level1", "level2", "level3", "Frontlevel1", "Frontlevel11",
                                     "Frontlevel2", "Frontlevel22", "Frontlevel13", "Frontlevel23"})
                layers.push_back(&w.Object(name));
            levels->level1 = layers[0];
            levels->level2 = layers[1];
            levels->level3 = layers[2];
            levels->Frontlevel1 = layers[3];
            levels->Frontlevel11 = layers[4];
            levels->Frontlevel2 = layers[5];
            levels->Frontlevel22 = layers[6];
            levels->Frontlevel13 = layers[7];
            levels->Frontlevel23 = layers[8];
            ground = &w.Object("Ground").AddComponent<engine::SpriteRenderer>();
            ground2 = &w.Object("Ground2").AddComponent<engine::SpriteRenderer>();
            levels->ground = ground;
            levels->ground2 = ground2;
            levels->cityBack = &back;
            levels->cityGradient = &gradient;
            for (int i = 0; i < 9; ++i)
                levels->colors.push_back(Entry(i));
        });
    }

    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (engine::GameObject* o : layers)
            if (o->ActiveSelf())
                out.push_back(o->name);
        return out;
    }
    engine::Vec3 CameraAt() const { return w.camera->transform().LocalPosition(); }
};

struct LevelCase {
    int level;
    std::vector<std::string> shown;
    engine::Color top, bottom, cityBack, ground;
};

class SwitchLevelDressing : public SwitchLevelTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SwitchLevelDressing, StartDressesTheSceneForTheCurrentLevel) {
    const LevelCase& c = GetParam();
    Build(c.level);
    w.Frames(1);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(gradient.GetColor(engine::MaterialParam::kGradTopLeftCol), c.top);
    EXPECT_EQ(gradient.GetColor(engine::MaterialParam::kGradBotLeftCol), c.bottom);
    EXPECT_EQ(back.GetColor(engine::MaterialParam::kColor), c.cityBack);
    EXPECT_EQ(ground->color, c.ground);
    EXPECT_EQ(ground2->color, c.ground);
    // One frame in, the shake has moved the camera off its resting place; 0.2 s later it must be
    // back exactly, with no drift left.
    EXPECT_FALSE(CameraAt() == (engine::Vec3{0, 0, -10})) << "with a shake";
    w.Seconds(0.2);
    EXPECT_EQ(CameraAt(), (engine::Vec3{0, 0, -10}));
}

INSTANTIATE_TEST_SUITE_P(
    SwitchLevelLevels, SwitchLevelDressing,
    ::testing::Values(
        LevelCase{0, {"level1", "Frontlevel1", "Frontlevel11"}, Entry(3), Entry(4), Entry(1), Entry(8)},
        LevelCase{1, {"level2", "Frontlevel2", "Frontlevel22"}, Entry(5), Entry(6), Entry(2), Entry(8)},
        // Level 3: one gradient colour for both corners, and a constant background colour
        // whose channels are 12 as authored (not 12/255).
        LevelCase{
            2, {"level3", "Frontlevel13", "Frontlevel23"}, Entry(4), Entry(4), {12, 12, 12, 0}, Entry(7)}));

TEST_F(SwitchLevelTest, MenuSwitchRedressesForTheNewLevel) {
    Build(0);
    w.Frames(1);
    w.hub->currentLevel = 2;
    // No frame runs between this call and the checks, so the redress has to be complete when
    // lvlSwitcher returns, and the previous level's layers have to be off again.
    levels->lvlSwitcher();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"level3", "Frontlevel13", "Frontlevel23"}));
    EXPECT_EQ(ground->color, Entry(7));
    w.hub->currentLevel = 1;
    levels->lvlSwitcher();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"level2", "Frontlevel2", "Frontlevel22"}));
    EXPECT_EQ(back.GetColor(engine::MaterialParam::kColor), Entry(2));
}

class SwitchLevelOutOfRange : public SwitchLevelTest, public ::testing::WithParamInterface<int> {};

TEST_P(SwitchLevelOutOfRange, LevelOutsideTheThreeChangesNothingAndDoesNotShake) {
    Build(GetParam());
    w.Frames(1);
    EXPECT_EQ(Shown().size(), 9u);
    EXPECT_FALSE(gradient.HasColor(engine::MaterialParam::kGradTopLeftCol));
    EXPECT_FALSE(back.HasColor(engine::MaterialParam::kColor));
    EXPECT_EQ(ground->color, engine::Color::White());
    EXPECT_EQ(CameraAt(), (engine::Vec3{0, 0, -10}));
    EXPECT_EQ(w.scene.routines().Count(), 0u) << "no shake routine";
}

// 3 is the first index past the last level, -1 the one just below the first, and 100 lies far
// outside.
INSTANTIATE_TEST_SUITE_P(SwitchLevelLevels, SwitchLevelOutOfRange, ::testing::Values(3, -1, 100));

TEST_F(SwitchLevelTest, ShortPaletteIsReportedInsteadOfReadPastItsEnd) {
    Build(0);
    // Leaves entries 0 to 3, while level 0 uses 1, 3, 4 and 8. It must happen before the first
    // frame, when the component reads the palette. The layers still switch, and the ground keeps
    // its white.
    levels->colors.resize(4);
    w.Frames(1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"level1", "Frontlevel1", "Frontlevel11"}));
    EXPECT_EQ(ground->color, engine::Color::White());
    EXPECT_TRUE(w.log.AnyContains("no entry 8"));
}

}  // namespace
