// The authored scene as a whole: what it wires, where it puts things, and the screens a player
// meets first (the run, the fall, the pop-up, the menu, the pause), driven through the input system.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/SoundManager.h"
#include "meta/EnergyUI.h"
#include "meta/MenuWindowScript.h"
#include "meta/SimpleTimer.h"
#include "meta/UIHandler.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Collider2D.h"
#include "platform/RectTransform.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/audio/SoundSynth.h"
#include "run/ObjectPooler.h"
#include "run/ParalaxAlternative.h"
#include "run/ParalaxFrontCity.h"
#include "run/Spawner.h"
#include "run/SwitchLevel.h"
#include "scene/GameWorld.h"

namespace {

using gameworld::GameWorld;

// Canvas pixels from the top left of an interface object's centre (what a tap on it gives).
engine::Vec2 ScreenPoint(const engine::GameObject& o) {
    const engine::Vec3 p = o.transform().Position();
    return {p.x + 640, 360 - p.y};
}

void Tap(GameWorld& w, const engine::GameObject& o) {
    const engine::Vec2 p = ScreenPoint(o);
    w.scene.input().Tap(p.x, p.y);
}

engine::GameObject* Child(const engine::GameObject& parent, const char* name) {
    for (engine::Transform* c : parent.transform().Children())
        if (c->gameObject().name == name)
            return &c->gameObject();
    return nullptr;
}

engine::Collider2D& ColliderOf(GameWorld& w, const char* name) {
    engine::GameObject* o = w.Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->GetComponent<engine::Collider2D>();
}

TEST(SceneBuild, BuildsFromTheShippedContentAndRuns) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    EXPECT_FALSE(w.log.AnyContains("cannot be built"));
    w.Frames(2);

    GameEvents& hub = w.hub();
    EXPECT_EQ(hub.energy, 4);
    EXPECT_EQ(hub.EnergyTimeRestore, 60);
    EXPECT_EQ(hub.timer->timeRemaining, 20);
    ASSERT_NE(hub.canv, nullptr);
    EXPECT_EQ(hub.canv->gameObject().name, "Canvas");  // pop-ups put their background under "Canvas"
    EXPECT_TRUE(hub.canv->IsRootCanvas());
    EXPECT_EQ(hub.canv->rectTransform()->rect().size(), (engine::Vec2{1280, 720}));
    EXPECT_EQ(UIHandler::instance->moneyText->text, "$ 0.01");  // the one-cent floor of a later launch

    // The menu, the camera, the hero, the route line and the money display are all reachable.
    GameAssets& a = w.assets();
    EXPECT_NE(a.menuWinScript, nullptr);
    EXPECT_NE(a.camera, nullptr);
    EXPECT_NE(a.zarbo, nullptr);
    EXPECT_NE(a.RoadLine, nullptr);
    EXPECT_NE(a.MoneyObj, nullptr);
    EXPECT_TRUE(static_cast<bool>(a.settings));
    ASSERT_NE(a.badgeObject, nullptr);
    EXPECT_FALSE(a.badgeObject->ActiveSelf());  // a fresh game holds no badge

    // The street tune plays in a loop from the start.
    const auto& starts = w.audio->Starts();
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.front().clip, engine::synth::kMusicName);
    EXPECT_TRUE(starts.front().loop);
}

TEST(SceneBuild, EveryListenerLetsGoOfTheHubWhenItsObjectGoes) {
    GameWorld w(1, gameworld::SourceContent(), /*firstLaunch=*/true);  // the tutorial listens too
    ASSERT_TRUE(w.built);
    w.Frames(2);
    GameEvents& hub = w.hub();
    const std::pair<const char*, const HubEvent*> events[] = {
        {"onBargainStart", &hub.onBargainStart},
        {"onBargainStop", &hub.onBargainStop},
        {"onPickingPrice", &hub.onPickingPrice},
        {"onCheckPrice", &hub.onCheckPrice},
        {"onFreeze", &hub.onFreeze},
        {"onUnFreeze", &hub.onUnFreeze},
        {"onPause", &hub.onPause},
        {"onUnPause", &hub.onUnPause},
        {"onMovementStart", &hub.onMovementStart},
        {"onMovementStop", &hub.onMovementStop},
        {"onZarbopMove", &hub.onZarbopMove},
        {"onInventoryChange", &hub.onInventoryChange},
        {"onFadeIn", &hub.onFadeIn},
        {"onFadeOut", &hub.onFadeOut},
        {"onBlockDrag", &hub.onBlockDrag},
        {"onUnBlockDrag", &hub.onUnBlockDrag},
    };
    size_t listening = 0;
    for (const auto& [name, event] : events)
        listening += event->Count();
    EXPECT_GT(listening, 30u) << "the street, the hero, the windows and the tutorial all listen";

    // Everything but the hub goes; a listener that kept its entry would leave the hub calling freed
    // memory at its next raise.
    std::vector<engine::GameObject*> others;
    for (engine::GameObject* root : w.scene.Roots())
        if (root != &hub.gameObject())
            others.push_back(root);
    ASSERT_EQ(others.size() + 1, w.scene.Roots().size()) << "the hub is an object of its own";
    for (engine::GameObject* o : others)
        w.scene.Destroy(*o);
    w.Frames(1);
    for (const auto& [name, event] : events)
        EXPECT_EQ(event->Count(), 0u) << name;
}

TEST(SceneBuild, TheSoundTableFollowsTheEnumeration) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    const auto& table = w.assets().ClipArr;
    ASSERT_EQ(table.size(), engine::synth::kEffectNames.size());
    for (size_t k = 0; k < table.size(); ++k) {
        EXPECT_EQ(static_cast<size_t>(table[k].sound), k);
        ASSERT_NE(table[k].audioClip, nullptr);
        EXPECT_EQ(table[k].audioClip->name, engine::synth::kEffectNames[k]);
    }
    w.Frames(1);
    SoundManager::PlaySound(Sound::YouWinFinal);
    EXPECT_EQ(w.Plays("YouWinFinal"), 1);
}

TEST(SceneBuild, ThePoolHandsOutEveryTagTheStreetAsksFor) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(1);
    ObjectPooler* pool = ObjectPooler::SharedInstance;
    ASSERT_NE(pool, nullptr);
    std::vector<std::string> tags = {"Scooter", "Incosat", "Coin"};
    for (int kind = 0; kind < 3; ++kind)
        for (int level = 0; level < 3; ++level)
            tags.push_back("NPC" + std::to_string(kind) + std::to_string(level));
    for (const std::string& tag : tags) {
        engine::GameObject* o = pool->GetPooledObject(tag);
        ASSERT_NE(o, nullptr) << tag;
        EXPECT_EQ(o->tag, tag);
        EXPECT_FALSE(o->ActiveSelf());
        EXPECT_NE(o->GetComponent<engine::Collider2D>(), nullptr) << tag;
    }
    // The stands wait, switched off, with the tags the hero reacts to.
    for (const auto& [name, tag] : {std::pair{"ShopStand", "Shop"}, std::pair{"WheelStand", "Roulette"}}) {
        engine::GameObject* stand = nullptr;
        w.scene.ForEachObject([&](engine::GameObject& o) {
            if (o.name == name)
                stand = &o;
        });
        ASSERT_NE(stand, nullptr) << name;
        EXPECT_FALSE(stand->ActiveSelf());
        EXPECT_EQ(stand->tag, tag);
    }
}

// The layout guidance: objects at x = 104 enter just right of the screen and are gone before -130;
// the hero stands in the left third with his feet on the line where the coins of his lane lie.
TEST(SceneLayout, TrafficAndCoinsMeetTheHeroOnlyInHisLane) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(1);
    engine::GameObject* cam = w.Find("Main Camera");
    ASSERT_NE(cam, nullptr);
    const engine::Vec2 view = cam->GetComponent<engine::Camera>()->ViewSize();
    EXPECT_NEAR(view.x, 200, 2);
    EXPECT_NEAR(view.y, 112, 1);

    ZarboController& hero = w.hero();
    const engine::Vec3 home = hero.transform().Position();
    EXPECT_LT(home.x, -view.x / 6);  // the left third
    EXPECT_GT(home.x, -view.x / 2);
    EXPECT_FLOAT_EQ(home.y, -14);

    engine::Collider2D& body = ColliderOf(w, "Body");
    engine::Collider2D& feet = ColliderOf(w, "Feet");
    const std::vector<int>& lanes = w.route().peoplesSpawn->range;
    ObjectPooler* pool = ObjectPooler::SharedInstance;
    engine::GameObject* pedestrian = pool->GetPooledObject("NPC00");
    engine::GameObject* scooter = pool->GetPooledObject("Scooter");
    engine::GameObject* coin = pool->GetPooledObject("Coin");
    ASSERT_TRUE(pedestrian && scooter && coin);
    for (engine::GameObject* actor : {pedestrian, scooter}) {
        const auto* box = actor->GetComponent<engine::Collider2D>();
        // A new actor can be met only once it is on screen, and is gone before it goes back to the pool.
        EXPECT_GT(104 - box->size.x / 2, view.x / 2) << actor->tag;
        EXPECT_LT(-130 + box->size.x / 2, -view.x / 2) << actor->tag;
    }
    for (int zone = 0; zone > -3; --zone) {
        hero.transform().SetPosition({home.x, home.y + 10.0f * zone, 0});
        for (int lane = 0; lane < static_cast<int>(lanes.size()); ++lane) {
            const bool same = lane == -zone;
            for (engine::GameObject* actor : {pedestrian, scooter}) {
                actor->transform().SetPosition({home.x, static_cast<float>(lanes[lane] - 4), 0});
                EXPECT_EQ(body.WorldBox().Overlaps(actor->GetComponent<engine::Collider2D>()->WorldBox()),
                          same)
                    << actor->tag << " in lane " << lane << ", hero in zone " << zone;
            }
            coin->transform().SetPosition({home.x, static_cast<float>(lanes[lane] - 14), 0});
            EXPECT_EQ(feet.WorldBox().Overlaps(coin->GetComponent<engine::Collider2D>()->WorldBox()), same)
                << "coin in lane " << lane << ", hero in zone " << zone;
        }
        // His drawn feet stand on the line of his coins.
        const engine::Vec3 figure = w.Find("Figure")->transform().Position();
        EXPECT_NEAR(figure.y, lanes[static_cast<size_t>(-zone)] - 14, 1.01) << "zone " << zone;
    }
}

// Two tiles of each scrolling layer always cover the whole picture, at every point of their cycle.
TEST(SceneLayout, ScrollingLayersNeverShowAGap) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(1);
    const float halfView = w.Find("Main Camera")->GetComponent<engine::Camera>()->ViewSize().x / 2;
    SwitchLevel* levels = w.hub().lvlSwitch;
    for (int level = 0; level < 3; ++level) {
        w.hub().currentLevel = level;
        levels->lvlSwitcher();
        w.Frames(1);
        // The layers scroll as in a run; the hub stays idle so nothing on the street interferes.
        std::vector<engine::GameObject*> tiles;
        w.scene.ForEachObject([&](engine::GameObject& o) {
            if (!o.ActiveInHierarchy())
                return;
            if (auto* p = o.GetComponent<ParalaxFrontCity>()) {
                p->movement = true;
                tiles.push_back(&o);
            }
            if (auto* p = o.GetComponent<ParalaxAlternative>()) {
                p->movement = true;
                tiles.push_back(&o);
            }
        });
        ASSERT_EQ(tiles.size(), 6u) << "city, front and ground, two tiles each";
        // The slowest layer (the far city) needs its whole cycle: teleport distance / speed.
        const int frames = static_cast<int>(std::ceil(400 / 3.0 * 60)) + 60;
        for (int f = 0; f < frames; ++f) {
            w.Frames(1);
            for (size_t pair = 0; pair < tiles.size(); pair += 2) {
                float lo = 1e9f, hi = -1e9f;
                for (size_t k = pair; k < pair + 2; ++k) {
                    const auto* r = tiles[k]->GetComponent<engine::SpriteRenderer>();
                    const float half = r->sprite->WorldSize().x * tiles[k]->transform().LossyScale().x / 2;
                    const float x = tiles[k]->transform().Position().x;
                    lo = std::min(lo, x - half);
                    hi = std::max(hi, x + half);
                }
                // The two tiles must overlap or touch, and together span the view.
                const auto* a = tiles[pair];
                const auto* b = tiles[pair + 1];
                const float width = a->GetComponent<engine::SpriteRenderer>()->sprite->WorldSize().x *
                                    a->transform().LossyScale().x;
                const float gap =
                    std::fabs(a->transform().Position().x - b->transform().Position().x) - width;
                ASSERT_LE(gap, 0.0f) << a->name << " at frame " << f << ", level " << level;
                ASSERT_LE(lo, -halfView) << a->name << " at frame " << f << ", level " << level;
                ASSERT_GE(hi, halfView) << a->name << " at frame " << f << ", level " << level;
            }
        }
    }
}

// The finish is the second to last point, which stays put and bounds the spreading of the others: so
// every storm comes before it, and the marker reaches it some seconds before the 80 seconds a full
// gauge lasts (four units of 20 s) run out: a whole run earns the coin rain, a shorter one does not.
// The seconds to spare cover the freezes of a run (bargains, the inventory): the marker stops for
// exactly a freeze's length, the energy timer in whole seconds, so each freeze moves the gauge's end
// by up to a second either way (bench/FullGaugeFinish.cpp measures the share of full-gauge runs that
// finish). The marker moves less than the arrival window per frame, so no point is stepped over.
TEST(SceneRoute, AFullGaugeJustReachesTheFinishAtTheEndOfTheRoute) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(1);
    moveGPS& gps = w.route();
    const int n = static_cast<int>(gps.dots.size());
    ASSERT_GE(n, 3);
    const engine::Transform& finish = *gps.dots[static_cast<size_t>(n - 2)];
    EXPECT_EQ(finish.gameObject().tag, "WinDot");
    EXPECT_NE(gps.dots.back()->gameObject().tag, "WinDot");
    for (size_t level = 0; level < gps.dotsPerLevel.size(); ++level) {
        const auto& table = gps.dotsPerLevel[level].dotsPerLevel;
        EXPECT_EQ(std::count_if(table.begin(), table.end(),
                                [](const OneSpawnEvent& e) { return e.tag == "WinDot"; }),
                  0)
            << "level " << level << " shuffles no finish among its points";
    }

    const float x0 = gps.transform().Position().x;
    const int m = n - 2;
    const float step = std::fabs(x0 - (finish.Position().x - (n + 2) * 0.5f)) / m;
    const float lastSlotEnd = x0 + 1 + (m - 1) * (step + 0.5f) + step;
    EXPECT_LT(lastSlotEnd, finish.Position().x - 1) << "the last shuffled point comes before the finish";

    const double fullRun = EnergyUI::kMaxEnergy * w.hub().timer->timeRemaining;
    const double arrival = (finish.Position().x - 0.08 - x0) / gps.MOVE_SPEED;
    EXPECT_LT(arrival, fullRun - 3) << "a full gauge reaches the finish with seconds to spare for freezes";
    EXPECT_GT(arrival, fullRun - 5) << "and needs nearly all of it";
    EXPECT_LT(gps.MOVE_SPEED / 60, 0.08f);
}

// On every level, a run from a full gauge that meets nothing on the way fires each of its storms and
// then the finish, some seconds before its last unit runs out.
TEST(SceneRoute, OnEveryLevelAFullRunMeetsItsStormsAndThenTheFinish) {
    // Three long runs: their debug lines stay in the captures, off the test's output.
    struct Quiet {
        Quiet() { engine::Log::SetStderrLevel(engine::LogLevel::Warning); }
        ~Quiet() { engine::Log::SetStderrLevel(engine::LogLevel::Debug); }
    } quiet;
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        GameWorld w(static_cast<uint64_t>(11 + level));
        ASSERT_TRUE(w.built);
        w.hub().SetLevelChange(level);
        w.route().peoplesSpawn->SetEnabled(false);  // nothing to meet: no bargain, no fall
        // and no window: the stands the route places walk on, but the hero goes through them
        for (engine::GameObject* stand : {w.route().ShopNpc, w.route().RouletteNpc})
            stand->GetComponent<engine::Collider2D>()->SetEnabled(false);
        w.Frames(1);
        w.SwipeRight();
        const double start = w.scene.clock().frameCount() * gameworld::kFrame;
        int storms = 0, stormsBeforeFinish = -1;
        double finishedAt = -1;
        for (int frame = 0; frame < 85 * 60 && (frame < 10 || w.hub().timerActive); ++frame) {
            const size_t before = w.log.Lines().size();
            w.Frames(1);
            for (size_t k = before; k < w.log.Lines().size(); ++k) {
                const std::string& line = w.log.Lines()[k];
                storms += line == "ShitStormDot" || line == "SstSpecialDot";
                if (line == "Incrise money price" && finishedAt < 0) {
                    finishedAt = w.scene.clock().frameCount() * gameworld::kFrame - start;
                    stormsBeforeFinish = storms;
                    EXPECT_EQ(w.hub().energy, 4) << "refilled";
                }
            }
        }
        const auto& table = w.route().dotsPerLevel[static_cast<size_t>(level)].dotsPerLevel;
        const int tableStorms =
            static_cast<int>(std::count_if(table.begin(), table.end(), [](const OneSpawnEvent& e) {
                return e.tag == "ShitStormDot" || e.tag == "SstSpecialDot";
            }));
        ASSERT_GT(finishedAt, 0) << "the finish came";
        EXPECT_GT(finishedAt, 75);
        EXPECT_LT(finishedAt, 77);
        EXPECT_EQ(stormsBeforeFinish, tableStorms) << "every storm came first";
        EXPECT_EQ(storms, tableStorms);
    }
}

TEST(SceneRun, ASwipeRightStartsARunThatMovesTheStreetAndTheMarker) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(10);
    const float ground = w.hub().paralaxGround->transform().Position().x;
    const float line = w.assets().RoadLine->transform().Position().y;
    w.SwipeRight();
    w.Frames(1);
    EXPECT_TRUE(w.hub().movement);
    EXPECT_EQ(w.hub().energy, 3);
    EXPECT_EQ(w.Plays("Run"), 1);
    EXPECT_FALSE(w.Find("EnergyIcon3")) << "the icon of the spent unit is hidden";
    const float marker = w.route().transform().Position().x;
    w.Seconds(1.5);
    EXPECT_EQ(w.hero().anim->CurrentStateName(), "Running");
    EXPECT_LT(w.hub().paralaxGround->transform().Position().x, ground);
    EXPECT_GT(w.route().transform().Position().x, marker);
    EXPECT_LT(w.assets().RoadLine->transform().Position().y, line)
        << "the progress line rolled down onto the bar";
    // The points were spread out ahead of the marker, the last two stayed.
    const auto& dots = w.route().dots;
    for (size_t i = 0; i + 2 < dots.size(); ++i)
        EXPECT_GT(dots[i]->Position().x, marker);
    EXPECT_FLOAT_EQ(dots[dots.size() - 2]->Position().x, 62);

    // Lane changes by swipes on the street.
    w.SwipeDown();
    w.Seconds(0.3);
    EXPECT_EQ(w.hero().Zone(), -1);
    EXPECT_FLOAT_EQ(w.hero().transform().Position().y, -24);
}

// The hero knocked down by a scooter falls, lies, gets up, and the run is over when he stands.
TEST(SceneHero, AScooterKnocksHimDownAndTheGetUpEndsTheRun) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(5);
    w.SwipeRight();
    w.Seconds(1.2);  // the protection of the run start is over
    ASSERT_TRUE(w.hub().movement);
    ASSERT_FALSE(w.hub().freeze);
    engine::GameObject* scooter = ObjectPooler::SharedInstance->GetPooledObject("Scooter");
    ASSERT_NE(scooter, nullptr);
    const engine::Vec3 hero = w.hero().transform().Position();
    scooter->transform().SetPosition({hero.x + 6, hero.y, 0});
    scooter->SetActive(true);
    w.Frames(2);
    EXPECT_TRUE(w.hero().HitByAScooter);
    EXPECT_FALSE(w.hub().movement);
    EXPECT_EQ(w.Plays("Bump"), 1);
    EXPECT_TRUE(w.log.Contains("Timer didnt stop"));
    std::vector<std::string> states;
    for (int f = 0; f < 5 * 60 && w.hero().HitByAScooter; ++f) {
        w.Frames(1);
        const std::string& s = w.hero().anim->CurrentStateName();
        if (states.empty() || states.back() != s)
            states.push_back(s);
    }
    EXPECT_FALSE(w.hero().HitByAScooter);
    EXPECT_TRUE(w.log.Contains("MOVE"));
    EXPECT_FALSE(w.hub().timerActive) << "getting up ends the run for good";
    // He stands again the moment getting up ends, which is what ends the run.
    EXPECT_EQ(states, (std::vector<std::string>{"Falling", "Lying", "GettingUp", "Standing"}));
}

TEST(ScenePopup, NoEnergyOpensTheNoticeWhoseButtonClosesIt) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(2);
    w.hub().energy = 0;
    w.SwipeRight();
    w.Seconds(0.5);
    EXPECT_TRUE(w.hub().notEnougfEnerg);
    EXPECT_EQ(w.Plays("Button"), 1);
    engine::GameObject* popup = w.Find("NoEnergyPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(&popup->transform().Parent()->gameObject(), &w.hub().canv->gameObject());
    EXPECT_NEAR(popup->transform().LocalScale().x, 1, 1e-4) << "grown to its size";
    EXPECT_EQ(w.CountActive("PopupBackground"), 1);
    const auto* title = Child(*popup, "Title")->GetComponent<engine::Text>();
    EXPECT_EQ(title->text, "Не хватает энергии");

    // A swipe on the street lands on the dimmed background; a swipe the hub hears does nothing.
    w.SwipeRight();
    w.scene.input().Swipe(300, 0);
    w.Frames(1);
    EXPECT_EQ(w.Plays("Button"), 1);
    EXPECT_EQ(w.CountActive("NoEnergyPopup"), 1);

    Tap(w, *Child(*popup, "CloseButton"));
    w.Seconds(0.3);
    EXPECT_TRUE(w.hub().notEnougfEnerg) << "still there while it shrinks";
    EXPECT_LT(popup->transform().LocalScale().x, 0.5f);
    w.Seconds(0.25);
    EXPECT_FALSE(w.hub().notEnougfEnerg);
    EXPECT_EQ(w.CountActive("NoEnergyPopup"), 0);
    EXPECT_EQ(w.CountActive("PopupBackground"), 0);
}

TEST(SceneMenu, ALeftSwipeRollsTheMenuInAndItsCloseButtonRollsItOut) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(2);
    engine::GameObject& menu = w.assets().menuWinScript->gameObject();
    const engine::Vec3 parked = menu.transform().Position();
    EXPECT_GT(std::fabs(parked.x), 640 + 450) << "off screen";
    w.SwipeLeft();
    w.Seconds(0.7);
    EXPECT_EQ(menu.transform().Position(), (engine::Vec3{0, 0, 0}));
    EXPECT_TRUE(w.hub().blockInput);
    EXPECT_EQ(w.Plays("Transition"), 1);
    EXPECT_EQ(Child(menu, "Header")
                  ->transform()
                  .Children()
                  .front()
                  ->gameObject()
                  .GetComponent<engine::Text>()
                  ->text,
              "Меню");

    Tap(w, *Child(menu, "CloseButton"));
    w.Seconds(0.7);
    EXPECT_EQ(menu.transform().Position(), parked);
    EXPECT_FALSE(w.hub().blockInput);
}

TEST(SceneHud, PauseStopsTimeAndSwapsItsIcons) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(2);
    engine::GameObject* pause = w.Find("PauseButton");
    ASSERT_NE(pause, nullptr);
    Tap(w, *pause);
    w.Frames(1);
    EXPECT_EQ(w.scene.clock().timeScale(), 0);
    EXPECT_NE(w.Find("IconPlay"), nullptr);
    EXPECT_EQ(w.Find("IconStop"), nullptr);
    w.scene.input().Key(engine::InputSystem::KeyCode::Escape);
    w.Frames(1);
    EXPECT_EQ(w.scene.clock().timeScale(), 1);
    EXPECT_NE(w.Find("IconStop"), nullptr);
}

TEST(SceneHud, TheDisplayShowsMoneyBadgesAndTheLanguage) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(2);
    w.hub().SetMoney(12.5f);
    EXPECT_EQ(UIHandler::instance->moneyText->text, "$ 12.50");
    w.hub().SetBadge(3);
    ASSERT_NE(w.Find("Badge"), nullptr);
    EXPECT_EQ(w.assets().badgeNum->text, "3");
    EXPECT_EQ(w.ui().curLang, 0);

    w.scene.services().localization.SetLanguage("en");
    EXPECT_EQ(w.ui().curLang, 1);
    engine::GameObject& menu = w.assets().menuWinScript->gameObject();
    EXPECT_EQ(Child(menu, "Header")
                  ->transform()
                  .Children()
                  .front()
                  ->gameObject()
                  .GetComponent<engine::Text>()
                  ->text,
              "Menu");
}

}  // namespace
