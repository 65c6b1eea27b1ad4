// The soak's checks catch the faults they are there for: each case breaks one rule in a live game
// the way a fault in the game would, and the check that guards that rule reports it by name, while
// the untouched game passes every check.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "bargain/BargainWindow.h"
#include "bargain/ItemData.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "meta/UIHandler.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/TempDir.h"
#include "platform/Transform.h"
#include "run/ObjectPooler.h"
#include "tools/soak/Invariants.h"
#include "tools/soak/Life.h"

namespace {

using soak::Failure;
using soak::Invariants;
using soak::Life;
using testing_support::TempDir;

// Runs frames with every check until one fails or the time is up.
std::optional<Failure> Play(Life& life, Invariants& checks, double seconds,
                            const std::function<void()>& beforeEach = {}) {
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        if (beforeEach)
            beforeEach();
        checks.BeforeFrame(life);
        life.Frame();
        if (auto f = checks.AfterFrame(life))
            return f;
    }
    return std::nullopt;
}

app::ReplayEvent FocusLost() {
    app::ReplayEvent e;
    e.kind = app::ReplayEvent::Kind::Focus;
    e.focus = false;
    return e;
}

struct Fault {
    const char* name;
    const char* invariant;  // the check that must report it
    double within;          // seconds of game time it may take
    std::function<void(Life&)> apply;
    std::function<void()> every = {};  // kept up on every frame
};

TEST(SoakInvariants, EachCheckReportsTheFaultItGuardsAgainst) {
    const Fault faults[] = {
        {"energy above the gauge", "energy", 0.1,
         [](Life&) {
             GameEvents::instance->energy = 5;
         }},
        {"energy left at -1", "energy", 0.1,
         [](Life&) {
             GameEvents::instance->energy = -1;
         }},
        {"an item outside the catalogue", "inventory", 0.1,
         [](Life&) {
             GameEvents::instance->PlayerItems.Add(100000, 1);
         }},
        {"an owned item with the count 0", "inventory", 0.1,
         [](Life&) {
             GameEvents& hub = *GameEvents::instance;
             hub.PlayerItems.Add(0, 0);
             hub.inventoryItems.push_back(hub.AllStaticItems[0]);
         }},
        {"a listed item the counts do not hold", "inventory", 0.1,
         [](Life&) {
             GameEvents& hub = *GameEvents::instance;
             hub.inventoryItems.push_back(hub.AllStaticItems[3]);
         }},
        {"an item listed twice", "inventory", 0.1,
         [](Life&) {
             GameEvents& hub = *GameEvents::instance;
             hub.PlayerItems.Add(2, 1);
             hub.inventoryItems.push_back(hub.AllStaticItems[2]);
             hub.inventoryItems.push_back(hub.AllStaticItems[2]);
         }},
        {"a frozen world with no control to press", "softlock", Invariants::kNoWayOut + 2,
         [](Life&) { GameEvents::instance->freeze = true; },
         [] {
             engine::Scene& scene = GameEvents::instance->scene();
             scene.ForEachObject([](engine::GameObject& o) {
                 if (auto* b = o.GetComponent<engine::Button>())
                     b->interactable = false;
             });
         }},
        {"a frozen world that nothing on screen unfreezes", "softlock", Invariants::kStuck + 2,
         [](Life&) {
             GameEvents::instance->blockInput = true;
         }},
        {"the bargain window left over a running street", "window", Invariants::kWindowGrace + 0.5,
         [](Life&) {
             BargainWindow* w = GameAssets::i->bargWindow;
             w->transform().SetPosition(UIHandler::instance->target->Position());
         }},
        {"a pool that keeps growing", "pool", 0.1,
         [](Life&) {
             for (int i = 0; i < 200; ++i)
                 if (engine::GameObject* coin = ObjectPooler::SharedInstance->GetPooledObject("Coin"))
                     coin->SetActive(true);
         }},
        {"a save that cannot be written", "save", 0.1,
         [](Life& life) {
             std::filesystem::create_directory(life.dataDir() + "/player.dat");
             life.Queue(FocusLost());
         }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        TempDir dir;
        Life life(dir.path(), soak::LifeStart{});
        ASSERT_TRUE(life.built());
        Invariants checks(life);
        ASSERT_EQ(Play(life, checks, 1.0), std::nullopt);
        fault.apply(life);
        const std::optional<Failure> f = Play(life, checks, fault.within, fault.every);
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->invariant, fault.invariant) << f->detail;
    }
}

// The save a focus loss writes is compared with the game as it stood, field by field.
TEST(SoakInvariants, ASaveReadsBackAsTheGameStood) {
    TempDir dir;
    Life life(dir.path(), soak::LifeStart{});
    Invariants checks(life);
    ASSERT_EQ(Play(life, checks, 0.5), std::nullopt);
    life.Queue(FocusLost());
    ASSERT_EQ(Play(life, checks, 0.1), std::nullopt);
    EXPECT_EQ(checks.SavesChecked(), 1);

    PlayerData a = PlayerData::Snapshot();
    PlayerData b = a;
    EXPECT_EQ(soak::CompareRecords(a, b), "");
    b.playerMoney = 2.5f;
    b.tries = 4;
    const std::string diff = soak::CompareRecords(a, b);
    EXPECT_NE(diff.find("playerMoney 2.5 (expected "), std::string::npos) << diff;
    EXPECT_NE(diff.find("; tries 4 (expected 3)"), std::string::npos) << diff;
    EXPECT_EQ(diff.find("energy"), std::string::npos) << diff;
}

// A restart must show the save it started from, with the energy earned while away.
TEST(SoakInvariants, ARestartShowsTheSaveWithTheEnergyEarnedAway) {
    TempDir dir;
    soak::LifeStart first;
    {
        Life life(dir.path(), first);
        Invariants checks(life);
        ASSERT_EQ(Play(life, checks, 0.5), std::nullopt);
        GameEvents::instance->energy = 1;
        GameEvents::instance->SetMoney(7.25f);
        life.Queue(FocusLost());
        ASSERT_EQ(Play(life, checks, 0.1), std::nullopt);
    }
    // 150 s away at one unit a minute: two units come back.
    soak::LifeStart second = first;
    second.clock = first.clock + 150;
    {
        Life life(dir.path(), second);
        Invariants checks(life);
        ASSERT_EQ(Play(life, checks, 0.1), std::nullopt);
        EXPECT_TRUE(checks.RestoreChecked());
        EXPECT_EQ(GameEvents::instance->energy, 3);
    }
    // The same start, but the game comes up with other money than it saved: reported.
    {
        Life life(dir.path(), second);
        Invariants checks(life);
        checks.BeforeFrame(life);
        life.Frame();
        GameEvents::instance->SetMoney(1.0f);
        const std::optional<Failure> f = checks.AfterFrame(life);
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->invariant, "restore");
        EXPECT_NE(f->detail.find("money 1 (saved 7.25)"), std::string::npos) << f->detail;
    }
}

}  // namespace
