// The soak's checks catch the faults they are there for: each case breaks one rule in a live game
// the way a fault in the game would, and the check that guards that rule reports it by name, while
// the untouched game passes every check.
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "bargain/BargainCell.h"
#include "bargain/BargainWindow.h"
#include "bargain/Item.h"
#include "bargain/ItemData.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/PlayerDataCodec.h"
#include "core/SoundManager.h"
#include "meta/EnergyUI.h"
#include "meta/MenuWindowScript.h"
#include "meta/PauseButton.h"
#include "meta/SimpleTimer.h"
#include "meta/SoundFrame.h"
#include "meta/UIHandler.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/RecyclingList.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/TempDir.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "run/ObjectPooler.h"
#include "soak/Veteran.h"
#include "tools/soak/Invariants.h"
#include "tools/soak/Life.h"
#include "tools/soak/Screen.h"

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

app::ReplayEvent Pointer(app::ReplayEvent::Kind kind, engine::Vec2 at) {
    app::ReplayEvent e;
    e.kind = kind;
    e.x = at.x;
    e.y = at.y;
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

using soak_tests::WriteVeteran;

// The street of such a player, a moment and a half after the start, with every check on it.
struct VeteranStreet {
    struct Dir : TempDir {
        Dir() { WriteVeteran(path()); }
    } dir;
    Life life{dir.path(), soak::LifeStart{}};
    Invariants checks{life};
    // The moment and a half, in which nothing may fail.
    std::optional<Failure> Settle() { return Play(life, checks, 1.5); }
};

SoundFrame& Toggle(const char* key) {
    SoundFrame* found = nullptr;
    GameEvents::instance->scene().ForEachObject([&](engine::GameObject& o) {
        if (auto* f = o.GetComponent<SoundFrame>(); f && f->prefStr == key)
            found = f;
    });
    return *found;
}

engine::RecordingAudioDevice& Recorder() {
    return dynamic_cast<engine::RecordingAudioDevice&>(*GameEvents::instance->scene().services().audio);
}

app::ReplayEvent SwipeRight() {
    app::ReplayEvent e;
    e.kind = app::ReplayEvent::Kind::Swipe;
    e.x = 250;
    e.y = 0;
    return e;
}

// The rules of what a player sees and hears, each against the fault it is there for, on a street
// where a player who has played before stands with energy to run.
TEST(SoakInvariants, WhatThePlayerSeesAndHearsIsCheckedAgainstTheState) {
    const Fault faults[] = {
        {"money that comes from nowhere", "money", 0.1,
         [](Life&) {
             GameEvents::instance->SetMoney(GameEvents::instance->Money() + 1);
         }},
        {"a coin that pays nothing", "money", 0.1,
         [](Life&) {
             SoundManager::PlaySound(Sound::MoneyGet);
         }},
        {"a purchase charged at no price on offer", "money", 0.1,
         [](Life&) {
             SoundManager::PlaySound(Sound::Buy);
             GameEvents::instance->SetMoney(GameEvents::instance->Money() - 0.37f);
         }},
        {"an effect heard with the sound off", "sound", 0.1,
         [](Life&) {
             Toggle(SoundFrame::kSoundKey).sound = 0;  // the marker says off; the listener was not told
             SoundManager::PlaySound(Sound::Pop);
         }},
        {"the music heard with the music off", "sound", 0.1,
         [](Life&) {
             Toggle(SoundFrame::kMusicKey).sound = 0;
         }},
        {"the music heard in a pause", "sound", 0.1,
         [](Life& life) {
             life.scene().clock().SetTimeScale(0);  // paused without the pause control's silence
         }},
        {"the music heard in the background", "sound", 0.1, [](Life& life) { life.Queue(FocusLost()); },
         [] {
             // Sent away without the listener being told.
             engine::AudioListener::SetAway(GameEvents::instance->scene(), false);
         }},
        {"an effect left looping", "sound", 0.1,
         [](Life&) {
             Recorder().StartVoice(*GameAssets::i->ClipArr[static_cast<size_t>(Sound::Run)].audioClip, 1, 1,
                                   true);
         }},
        {"a right swipe that the street no longer hears", "swipe", 0.2,
         [](Life& life) {
             life.scene().input().SetSwipeHandler({});
             life.Queue(SwipeRight());
         }},
        {"an invisible panel left over the HUD", "covered", Invariants::kCoveredGrace + 0.6,
         [](Life& life) {
             engine::RectTransform& r = engine::CreateUiObject(
                 life.scene(), "LeftBehind", &GameEvents::instance->canv->transform(), {1280, 720});
             r.gameObject().AddComponent<engine::Image>().SetAlpha(0);
         }},
        {"the menu left over a running street", "window", Invariants::kWindowGrace + 1,
         [](Life& life) { life.Queue(SwipeRight()); },
         [] {
             if (GameEvents::instance->movement)
                 GameAssets::i->menuWinScript->transform().SetPosition(
                     UIHandler::instance->target->Position());
         }},
        {"a run that costs no energy", "energy", 0.2,
         [](Life&) {
             GameEvents::instance->MovementStart();
         }},
        {"a countdown to the next unit that jumps", "energy", 1.5,
         [](Life&) {
             GameEvents::instance->EnergyTimeRestore = 500;
         }},
        {"a money label left behind", "label", Invariants::kLabelGrace + 0.2, [](Life&) {},
         [] {
             UIHandler::instance->moneyText->text = "$ 99.00";
         }},
        {"an energy icon that does not follow the energy", "label", Invariants::kLabelGrace + 0.2,
         [](Life&) {},
         [] {
             UIHandler::instance->energyUI->energyIcons[0]->SetActive(false);
         }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        VeteranStreet street;
        Life& life = street.life;
        Invariants& checks = street.checks;
        ASSERT_TRUE(life.built());
        ASSERT_EQ(street.Settle(), std::nullopt);
        ASSERT_FALSE(GameEvents::instance->movement);
        fault.apply(life);
        const std::optional<Failure> f = Play(life, checks, fault.within, fault.every);
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->invariant, fault.invariant) << f->detail;
    }
    // Untouched, the same street passes every rule, sent to the background and back, and a swipe
    // starting the run.
    VeteranStreet street;
    Life& life = street.life;
    Invariants& checks = street.checks;
    ASSERT_EQ(street.Settle(), std::nullopt);
    life.Queue(FocusLost());
    ASSERT_EQ(Play(life, checks, 0.5), std::nullopt);
    app::ReplayEvent back = FocusLost();
    back.focus = true;
    life.Queue(back);
    ASSERT_EQ(Play(life, checks, 0.5), std::nullopt);
    life.Queue(SwipeRight());
    const std::optional<Failure> f = Play(life, checks, 30);
    EXPECT_EQ(f, std::nullopt) << f->invariant << ": " << f->detail;
    EXPECT_EQ(checks.Counted().runsStarted, 1);
    EXPECT_EQ(checks.Counted().swipesChecked, 1);
}

// A swipe that lands in the frame the idle timer yields a unit starts a run that spends it all the
// same: the energy stands where it stood, which is no fault.
TEST(SoakInvariants, ARunStartedAsAUnitComesBackSpendsIt) {
    VeteranStreet street;
    Life& life = street.life;
    Invariants& checks = street.checks;
    ASSERT_TRUE(life.built());
    ASSERT_EQ(street.Settle(), std::nullopt);
    GameEvents& hub = *GameEvents::instance;
    // Room for the unit to come back, taken as the game takes units.
    UIHandler::instance->energyUI->RemoveOneEnergy();
    UIHandler::instance->energyUI->RemoveOneEnergy();
    ASSERT_EQ(Play(life, checks, 0.1), std::nullopt);
    const int restore = hub.EnergyTimeRestore;
    ASSERT_GT(restore, 1);
    // The countdown's last second starts when it turns to 1; it ends a second of frames later.
    int frames = 0;
    while (hub.timer->SecondsToNextUnit() != 1 && frames++ < 60 * (restore + 2))
        ASSERT_EQ(Play(life, checks, 1.0 / 60), std::nullopt);
    ASSERT_EQ(hub.timer->SecondsToNextUnit(), 1);
    ASSERT_EQ(Play(life, checks, 59.0 / 60), std::nullopt);
    ASSERT_EQ(hub.timer->SecondsToNextUnit(), 1);
    const int energy = hub.energy;
    life.Queue(SwipeRight());
    const std::optional<Failure> f = Play(life, checks, 1.0 / 60);
    EXPECT_EQ(f, std::nullopt) << f->invariant << ": " << f->detail;
    // It was that frame: the run started as the unit came back.
    EXPECT_TRUE(hub.timerActive);
    EXPECT_EQ(hub.timer->SecondsToNextUnit(), restore);
    EXPECT_EQ(hub.energy, energy);
    EXPECT_EQ(checks.Counted().runsStarted, 1);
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

// A focus loss in the very first frame comes after the start, so it saves what the start read: the file
// the life started from, or a fresh game. A game that wrote its defaults before reading the file fails.
TEST(SoakInvariants, AFocusLossInTheFirstFrameSavesTheGameAsItStarted) {
    const auto writeDefaults = [](const std::string& path) {
        const std::vector<uint8_t> bytes = EncodePlayerData(PlayerData{});
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    for (const bool hadSave : {true, false}) {
        for (const bool clobbered : {false, true}) {
            SCOPED_TRACE(testing::Message() << (hadSave ? "a save" : "no save")
                                            << (clobbered ? ", overwritten" : ", left alone"));
            TempDir dir;
            if (hadSave) {
                Life first(dir.path(), soak::LifeStart{});
                Invariants checks(first);
                ASSERT_EQ(Play(first, checks, 0.5), std::nullopt);
                GameEvents::instance->SetMoney(12.5f);
                // Money the test gave, not the game: checks started now take it as the state.
                Invariants given(first);
                first.Queue(FocusLost());
                ASSERT_EQ(Play(first, given, 0.1), std::nullopt);
            }
            Life life(dir.path(), soak::LifeStart{});
            Invariants checks(life);
            life.Queue(FocusLost());
            checks.BeforeFrame(life);
            life.Frame();
            if (clobbered)  // what a game that saved its defaults before reading the file would leave
                writeDefaults(life.dataDir() + "/player.dat");
            const std::optional<Failure> f = checks.AfterFrame(life);
            EXPECT_EQ(checks.SavesChecked(), 1);
            if (!clobbered) {
                EXPECT_EQ(f, std::nullopt) << f->invariant << ": " << f->detail;
                continue;
            }
            ASSERT_TRUE(f.has_value());
            EXPECT_EQ(f->invariant, "save") << f->detail;
        }
    }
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
        Invariants given(life);  // what the test set is the state from here on
        life.Queue(FocusLost());
        ASSERT_EQ(Play(life, given, 0.1), std::nullopt);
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

// Pulling the player's last copy of an item out of the bargain list hides its cell's picture, and it
// stays hidden while the copy lies on the deal: the list check lets that row alone go without a
// picture, only while the copy lies there, and still reports every other missing picture.
TEST(SoakInvariants, OnlyTheRowOfALastCopyOnTheDealMayShowNoPicture) {
    TempDir dir;
    {
        PlayerData d;
        d.playerMoney = 10;
        d.playerEnergy = 4;
        d.lockLevels = std::vector<bool>{true, false, false};
        d.ItemIndexses = std::vector<int>{0, 1};
        d.ItemCount = std::vector<int>{1, 2};  // item 0: the last copy
        const std::vector<uint8_t> bytes = EncodePlayerData(d);
        std::ofstream(dir.path() + "/player.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(dir.path() + "/settings.txt") << "FIRSTTIME=0\n";
    }
    using Kind = app::ReplayEvent::Kind;
    // Pulls row `row` out of the list and drops it on the deal slot, slowly, checking every frame.
    const auto pullOntoTheDeal = [](Life& life, Invariants& checks, int row) -> std::optional<Failure> {
        GameEvents& hub = *GameEvents::instance;
        const engine::Vec3 c = hub.scRect->CellForRow(row)->transform().Position();
        const engine::Vec3 s = hub.slot->Position();
        const engine::Vec2 from = soak::ToReplay({c.x, c.y}), to = soak::ToReplay({s.x, s.y});
        life.Queue(Pointer(Kind::Press, from));
        if (auto f = Play(life, checks, 1.0 / 60))
            return f;
        for (int i = 1; i <= 8; ++i) {
            const float k = static_cast<float>(i) / 8;
            life.Queue(Pointer(Kind::Move, {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k}));
            if (auto f = Play(life, checks, 1.0 / 60))
                return f;
        }
        life.Queue(Pointer(Kind::Release, to));
        return Play(life, checks, 1.0 / 60);
    };
    const auto rowOf = [](int index) {
        const engine::RecyclingList& list = *GameEvents::instance->scRect;
        for (int row = 0; row < list.ItemCount(); ++row)
            if (const engine::GameObject* cell = list.CellForRow(row))
                if (const auto* c = cell->GetComponent<BargainCell>();
                    c && c->contactInfo && c->contactInfo->index == index)
                    return row;
        return -1;
    };
    const auto picture = [](int row) -> engine::GameObject& {
        return GameEvents::instance->scRect->CellForRow(row)
            ->GetComponent<BargainCell>()
            ->donut->gameObject();
    };
    // The fault is applied with the last copy on the deal; the check must name the row given.
    struct Case {
        const char* name;
        int brokenIndex;  // the item whose row must be reported; -1: none
        std::function<void(int otherRow)> apply;
    };
    const Case cases[] = {
        {"the game as it is", -1,
         [](int) {
         }},
        {"another row loses its picture", 1,
         [&](int other) {
             picture(other).SetActive(false);
         }},
        {"the bargain closed during a pause, its window held on screen", -1,
         [](int) {
             GameEvents& hub = *GameEvents::instance;
             hub.scene().Find("PauseButton")->GetComponent<PauseButton>()->TouchPauseIc();
             ASSERT_EQ(hub.scene().clock().timeScale(), 0);
             hub.BargainStop();  // as its close button does
         }},
        {"the copy is put away but its row stays hidden", 0,
         [](int) {
             GameAssets::i->bargWindow->DisableItemOnBargain();
         }},
        {"the copy on the deal is the trader's", 0,
         [](int) {
             GameEvents::instance->ItemOnBargain->gameObject().GetComponent<Item>()->IsItemPlayers = false;
         }},
    };
    // A last copy held in the finger for a while hides its picture too, and only its own.
    for (const bool otherLost : {false, true}) {
        SCOPED_TRACE(otherLost ? "held, another picture lost" : "held in the finger");
        const std::string data = dir.path() + "/held" + std::to_string(otherLost);
        std::filesystem::create_directory(data);
        std::filesystem::copy(dir.path() + "/player.dat", data + "/player.dat");
        std::filesystem::copy(dir.path() + "/settings.txt", data + "/settings.txt");
        Life life(data, soak::LifeStart{});
        Invariants checks(life);
        ASSERT_EQ(Play(life, checks, 0.5), std::nullopt);
        GameEvents::instance->BargainStart();
        ASSERT_EQ(Play(life, checks, 1.0), std::nullopt);
        const int last = rowOf(0), other = rowOf(1);
        const engine::Vec3 c = GameEvents::instance->scRect->CellForRow(last)->transform().Position();
        const engine::Vec2 from = soak::ToReplay({c.x, c.y});
        life.Queue(Pointer(Kind::Press, from));
        ASSERT_EQ(Play(life, checks, 1.0 / 60), std::nullopt);
        for (int i = 1; i <= 4; ++i) {
            life.Queue(Pointer(Kind::Move, from + engine::Vec2{40.0f * static_cast<float>(i), 0}));
            ASSERT_EQ(Play(life, checks, 1.0 / 60), std::nullopt);
        }
        ASSERT_FALSE(picture(last).ActiveSelf()) << "the game hides the pulled last copy's picture";
        if (otherLost)
            picture(other).SetActive(false);
        const std::optional<Failure> f = Play(life, checks, Invariants::kListGrace + 2);
        if (otherLost) {
            ASSERT_TRUE(f.has_value());
            EXPECT_NE(f->detail.find("(item 1) shows no picture"), std::string::npos) << f->detail;
        } else {
            EXPECT_EQ(f, std::nullopt) << f->invariant << ": " << f->detail;
        }
    }
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string data = dir.path() + "/" + std::to_string(&test - cases);
        std::filesystem::create_directory(data);
        std::filesystem::copy(dir.path() + "/player.dat", data + "/player.dat");
        std::filesystem::copy(dir.path() + "/settings.txt", data + "/settings.txt");
        Life life(data, soak::LifeStart{});
        ASSERT_TRUE(life.built());
        Invariants checks(life);
        ASSERT_EQ(Play(life, checks, 0.5), std::nullopt);
        GameEvents::instance->BargainStart();
        ASSERT_EQ(Play(life, checks, 1.0), std::nullopt);
        const int last = rowOf(0), other = rowOf(1);
        ASSERT_GE(last, 0);
        ASSERT_GE(other, 0);
        ASSERT_EQ(pullOntoTheDeal(life, checks, last), std::nullopt);
        ASSERT_NE(GameEvents::instance->ItemOnBargain, nullptr) << "the drop did not take";
        ASSERT_FALSE(picture(last).ActiveSelf()) << "the game hides the pulled last copy's picture";
        test.apply(other);
        const std::optional<Failure> f = Play(life, checks, Invariants::kListGrace + 2);
        if (test.brokenIndex < 0) {
            EXPECT_EQ(f, std::nullopt) << f->invariant << ": " << f->detail;
            continue;
        }
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->invariant, "inventory");
        EXPECT_NE(f->detail.find("(item " + std::to_string(test.brokenIndex) + ") shows no picture"),
                  std::string::npos)
            << f->detail;
    }
}

}  // namespace
