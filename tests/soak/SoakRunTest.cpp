// The bot plays a short stretch of the real game over several lives, the kill test kills a few
// children during their saves, and both hold every rule; the same seed plays the same game.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "bargain/BargainWindow.h"
#include "bargain/ScrollMechanic.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/PlayerDataCodec.h"
#include "platform/TempDir.h"
#include "run/ZarboController.h"
#include "soak/Veteran.h"
#include "tools/soak/Bot.h"
#include "tools/soak/Invariants.h"
#include "tools/soak/KeyBot.h"
#include "tools/soak/KillTest.h"
#include "tools/soak/Life.h"
#include "tools/soak/Soak.h"
#include "tools/soak/Windowed.h"

namespace {

using testing_support::TempDir;

soak::SoakOptions Options(const TempDir& dir, uint64_t seed, double seconds) {
    soak::SoakOptions o;
    o.seed = seed;
    o.seconds = seconds;
    o.meanLifeSeconds = 25;  // several starts, quits and kills in a short run
    o.dataDir = dir / "data";
    o.failuresDir = dir / "failures";
    return o;
}

TEST(SoakRun, TheBotPlaysSeveralLivesAndEveryRuleHolds) {
    TempDir dir;
    const soak::SoakReport r = soak::RunSoak(Options(dir, 3, 120));
    ASSERT_FALSE(r.failure.has_value())
        << r.failure->invariant << ": " << r.failure->detail << " (" << r.failureFolder << ")";
    EXPECT_EQ(r.frames, 120u * 60u);
    EXPECT_GE(r.lives, 2);
    // Every life but the last was quit or killed; the last may end with the run.
    EXPECT_GE(r.quits + r.kills, r.lives - 1);
    EXPECT_LE(r.quits + r.kills, r.lives);
    EXPECT_GE(r.quits, 1);
    EXPECT_GE(r.kills, 1);
    EXPECT_GE(r.savesChecked, 1);
    EXPECT_EQ(r.restoresChecked, r.lives);
    // It found the street and the windows on its own: runs, lanes and at least one button.
    EXPECT_GT(r.actions.count("swipe right"), 0u);
    bool pressedAButton = false;
    for (const auto& [what, n] : r.actions)
        pressedAButton |= what.rfind("button ", 0) == 0 && n > 0;
    EXPECT_TRUE(pressedAButton);
}

// A data folder that cannot be made (a full disk; here a file stands where a folder must) ends the run
// with a report that says so, rather than with an exception that takes the report with it.
TEST(SoakRun, ADataFolderThatCannotBeMadeIsReported) {
    TempDir dir;
    std::ofstream(dir / "file") << "not a folder";
    soak::SoakOptions o = Options(dir, 3, 10);
    o.dataDir = dir / "file/data";
    const soak::SoakReport r = soak::RunSoak(o);
    ASSERT_TRUE(r.failure.has_value());
    EXPECT_EQ(r.failure->invariant, "setup");
    EXPECT_NE(r.failure->detail.find(o.dataDir), std::string::npos) << r.failure->detail;
    EXPECT_EQ(r.frames, 0u);

    soak::KillTestOptions k;
    k.kills = 1;
    k.dataDir = dir / "file/kill";
    const soak::KillTestReport killed = soak::RunKillTest(k);
    EXPECT_NE(killed.failure.find("cannot make the data folder " + k.dataDir), std::string::npos)
        << killed.failure;
}

TEST(SoakRun, TheSameSeedPlaysTheSameGame) {
    TempDir a, b;
    const soak::SoakReport x = soak::RunSoak(Options(a, 8, 40));
    const soak::SoakReport y = soak::RunSoak(Options(b, 8, 40));
    EXPECT_EQ(x.actions, y.actions);
    EXPECT_EQ(x.lives, y.lives);
    EXPECT_EQ(x.savesChecked, y.savesChecked);
    const soak::SoakReport z = soak::RunSoak(Options(b, 9, 40));
    EXPECT_NE(x.actions, z.actions);
}

TEST(SoakRun, KilledDuringItsSavesTheGameNeverLosesOne) {
    TempDir dir;
    soak::KillTestOptions o;
    o.kills = 6;
    o.seed = 7;  // its first round kills the game before its first save: no file yet is no loss
    o.dataDir = dir / "kill";
    const soak::KillTestReport r = soak::RunKillTest(o);
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(r.kills, 6);
    EXPECT_GT(r.savesFinished, 0);
}

// At a bargain the bot turns the digit wheels by the mouse wheel over them and by the keys as well
// as by drags, and those inputs really turn them.
TEST(SoakRun, TheBotTurnsTheWheelsByTheMouseWheelAndByTheKeys) {
    TempDir dir;
    {
        PlayerData d;
        d.playerMoney = 50;
        d.playerEnergy = 4;
        d.lockLevels = std::vector<bool>{true, false, false};
        d.ItemIndexses = std::vector<int>{0, 1, 2};
        d.ItemCount = std::vector<int>{2, 2, 2};
        const std::vector<uint8_t> bytes = EncodePlayerData(d);
        std::ofstream(dir / "player.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(dir / "settings.txt") << "FIRSTTIME=0\n";
    }
    soak::Life life(dir.path(), soak::LifeStart{});
    ASSERT_TRUE(life.built());
    soak::Invariants checks(life);
    soak::Bot bot(5);
    using Kind = app::ReplayEvent::Kind;
    using Key = engine::InputSystem::KeyCode;
    int byMouseWheel = 0, byKeys = 0, sentMouseWheel = 0, sentKeys = 0;
    for (int frame = 0; frame < 150 * 60; ++frame) {
        GameEvents& hub = *GameEvents::instance;
        BargainWindow& window = *GameAssets::i->bargWindow;
        // A trader stands wherever the hero is, once the last bargain has gone.
        if (!hub.freeze && !hub.blockInput && life.scene().clock().timeScale() > 0 && frame % 120 == 60)
            hub.BargainStart();
        const int dollars = window.dollars->GetCurrentValue(), cents = window.cents->GetCurrentValue();
        const size_t before = life.recorded().size();
        bot.Step(life, checks.StuckFor());
        checks.BeforeFrame(life);
        life.Frame();
        const std::optional<soak::Failure> f = checks.AfterFrame(life);
        ASSERT_FALSE(f.has_value()) << f->invariant << ": " << f->detail;
        bool wheel = false, key = false, drag = false;
        for (size_t i = before; i < life.recorded().size(); ++i) {
            const app::ReplayEvent& e = life.recorded()[i];
            wheel |= e.kind == Kind::Wheel;
            key |= e.kind == Kind::Key &&
                   (e.key == Key::Up || e.key == Key::Down || e.key == Key::W || e.key == Key::S);
            drag |= e.kind == Kind::Press || e.kind == Kind::Move || e.kind == Kind::Release;
        }
        sentMouseWheel += wheel;
        sentKeys += key;
        const bool turned =
            window.dollars->GetCurrentValue() != dollars || window.cents->GetCurrentValue() != cents;
        // A frame of one kind of input alone, with no drag of a wheel under way or gliding on.
        if (turned && !drag && !window.dollars->IsDragging() && !window.cents->IsDragging()) {
            byMouseWheel += wheel && !key;
            byKeys += key && !wheel;
        }
    }
    const auto counted = [&](const std::string& prefix) {
        int n = 0;
        for (const auto& [what, times] : bot.Counts())
            if (what.rfind(prefix, 0) == 0)
                n += times;
        return n;
    };
    EXPECT_GT(counted("mouse wheel "), 0);
    EXPECT_GT(counted("wheel keys "), 0);
    EXPECT_GT(sentMouseWheel, 0);
    EXPECT_GT(sentKeys, 0);
    EXPECT_GT(byMouseWheel, 0) << "no mouse wheel event turned a digit wheel";
    EXPECT_GT(byKeys, 0) << "no key turned a digit wheel";
}

// The bots without a pointer: from a first launch, one only through keys and one only through the
// controller's buttons finish the tutorial's bargain with every rule holding, and nothing they send is
// a pointer event.
TEST(SoakRun, TheKeysOnlyAndTheControllerOnlyBotsFinishTheTutorialWithoutAPointer) {
    for (const soak::KeyBot::Hands hands : {soak::KeyBot::Hands::Keys, soak::KeyBot::Hands::Pad}) {
        const bool pad = hands == soak::KeyBot::Hands::Pad;
        SCOPED_TRACE(pad ? "controller" : "keys");
        TempDir dir;
        soak::LifeStart start;
        start.seed = 11;
        soak::Life life(dir / "data", start);
        ASSERT_TRUE(life.built());
        soak::Invariants checks(life);
        soak::KeyBot bot(5, hands);
        for (int frame = 0; frame < 150 * 60; ++frame) {
            bot.Step(life, checks.StuckFor());
            checks.BeforeFrame(life);
            life.Frame();
            const auto failure = checks.AfterFrame(life);
            ASSERT_FALSE(failure.has_value()) << failure->invariant << ": " << failure->detail;
            if (bot.Counts().count("reached the end of the tutorial's bargain"))
                break;
        }
        EXPECT_EQ(bot.Counts().count("reached the end of the tutorial's bargain"), 1u);
        ASSERT_FALSE(life.recorded().empty());
        for (const app::ReplayEvent& e : life.recorded())
            EXPECT_EQ(e.kind, pad ? app::ReplayEvent::Kind::Pad : app::ReplayEvent::Kind::Key)
                << soak::ReplayLine(e);
#if HS_HAVE_SDL
        if (pad) {
            EXPECT_GT(bot.Counts().count("left stick"), 0u) << "the controller player mixes in the stick";
        }
#endif
    }
}

#if HS_HAVE_SDL
// The left stick goes in as a controller's axis motion through the SDL back end's translation: each
// push, with its wobble and overshoot, is one d-pad press of the game, the replay records that press,
// and a push soon after the last is a press of its own.
TEST(SoakRun, EachPushOfTheLeftStickIsOneDpadPressOfTheGame) {
    using B = engine::InputSystem::PadButton;
    TempDir dir;
    soak_tests::WriteVeteran(dir.path());
    soak::Life life(dir.path(), soak::LifeStart{});
    ASSERT_TRUE(life.built());
    const auto push = [&](B towards, int framesAfter) {
        app::ReplayEvent e;
        e.kind = app::ReplayEvent::Kind::Pad;
        e.pad = towards;
        EXPECT_TRUE(life.QueueByStick(e));
        for (int i = 0; i < framesAfter; ++i)
            life.Frame();
    };
    for (int i = 0; i < 30; ++i)
        life.Frame();
    push(B::DpadRight, 90);
    ASSERT_TRUE(GameEvents::instance->movement) << "the run started";
    const ZarboController& hero = *GameAssets::i->zarbo;
    ASSERT_EQ(hero.Zone(), 0);
    push(B::DpadDown, 30);
    EXPECT_EQ(hero.Zone(), -1);
    push(B::DpadUp, 2);
    push(B::DpadUp, 30);  // the hero was still on his way: the game drops it, but the stick made it
    EXPECT_EQ(hero.Zone(), 0);

    std::string lines;
    for (const app::ReplayEvent& e : life.recorded())
        lines += soak::ReplayLine(e).substr(soak::ReplayLine(e).find(' ') + 1) + "; ";
    EXPECT_EQ(lines, "pad dpright; pad dpdown; pad dpup; pad dpup; ");

    app::ReplayEvent key;
    key.kind = app::ReplayEvent::Kind::Key;
    EXPECT_FALSE(life.QueueByStick(key)) << "only a direction is made with the stick";
}
#endif

// The same bot and checks drive the real SDL window through its storms (resizes, focus going and
// coming, fullscreen, a controller plugged in and out) with every rule holding.
#if HS_HAVE_SDL
TEST(SoakRun, TheBotPlaysTheRealWindowThroughItsStorms) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // the software renderer; no GL driver to leak at exit
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TempDir dir;
    soak::SoakOptions o;
    o.seed = 3;
    o.seconds = 20;
    o.dataDir = dir.path() + "/data";
    o.failuresDir = dir.path() + "/failures";
    const soak::WindowedReport r = soak::RunWindowedSoak(o);
    ASSERT_FALSE(r.failure.has_value()) << r.failure->invariant << ": " << r.failure->detail;
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.frames, 20u * 60u);
    EXPECT_GT(r.resizeStorms + r.focusStorms + r.fullscreenToggles + r.controllersPlugged, 0);
    EXPECT_GT(r.tally.voicesChecked, 0) << "the recording sound device is what the sound rules read";
}
#endif

}  // namespace
