/*
 * Moves the route marker and turns its position into events. OnUpdate compares the marker with a
 * single aimed point, prob, which Aim takes from dots[id]; a hit runs the handler for the point's
 * tag, advances id and aims again. The storm and win handlers change the spawners at once and
 * leave a routine to write the later values when its countdown ends. Reordering dots leaves prob
 * on the old point until Aim runs again, which InsertionSort and OnMovementStart see to. A freeze
 * holds both the marker and the counted seconds.
 */
#include "run/moveGPS.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/SoundManager.h"
#include "meta/EnergyUI.h"
#include "meta/SimpleTimer.h"
#include "meta/UIHandler.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/Transform.h"
#include "platform/Wired.h"
#include "run/CameraEffect.h"
#include "run/CoinSpawner.h"
#include "run/Spawner.h"
#include "run/ZarboController.h"

namespace {

// While the world is frozen (bargain, wheel, shop) a countdown of whole seconds stands still.
bool Frozen() {
    // Without a hub the world counts as running, so the countdowns still end.
    return GameEvents::instance && GameEvents::instance->freeze;
}

void RefillEnergy() {
    UIHandler* ui = UIHandler::instance;
    if (engine::Wired(ui, "UIHandler.instance", "scene/Hud.cpp") &&
        engine::Wired(ui->energyUI, "UIHandler.energyUI", "scene/Hud.cpp"))
        ui->energyUI->RefillFullEnrgy();
}

void SetCoinValues(float minValue, float maxValue) {
    if (!GameAssets::i || !GameAssets::i->zarbo)
        return;
    GameAssets::i->zarbo->coinMinValue = minValue;
    GameAssets::i->zarbo->coinMaxValue = maxValue;
}

// Accepts null, so a scene without the star or the confetti skips that step.
void SetActive(engine::GameObject* object, bool value) {
    if (object)
        object->SetActive(value);
}

}  // namespace

void moveGPS::OnStart() {
    InsertionSort(dots);
    if (auto* hub = GameEvents::instance) {
        hub->onMovementStart.Subscribe<&moveGPS::OnMovementStart>(this);
        hub->onMovementStop.Subscribe<&moveGPS::OnMovementStop>(this);
    }
}

void moveGPS::OnDestroy() {
    // The subscriptions are made in OnStart, so a component that never started has none to remove.
    if (auto* hub = GameEvents::instance; hub && HasStarted()) {
        hub->onMovementStart.Unsubscribe<&moveGPS::OnMovementStart>(this);
        hub->onMovementStop.Unsubscribe<&moveGPS::OnMovementStop>(this);
    }
}

void moveGPS::Aim() {
    // Past the last point there is nothing to aim at: arrivals are not tested until the next run
    // puts id back to 0.
    prob = id >= 0 && id < static_cast<int>(dots.size()) ? dots[static_cast<size_t>(id)] : nullptr;
}

void moveGPS::OnMovementStart() {
    Aim();
    movement = true;
    SetActive(endPointStar, true);
}

// Only id goes back to the start here; prob keeps its old point until the next Aim.
void moveGPS::OnMovementStop() {
    movement = false;
    id = 0;
}

void moveGPS::OnUpdate() {
    if (Frozen())
        return;
    engine::Transform& marker = transform();
    if (movement)
        marker.Translate({MOVE_SPEED * Time().deltaTime(), 0, 0});
    // The marker has already moved by now: with no aimed point it goes on sliding, but nothing is
    // tested. The test itself does not depend on movement.
    if (!prob)
        return;

    const float markerX = marker.Position().x;
    const float pointX = prob->Position().x;
    // The window is the 0.08 just before the point; the subtraction is done in double so that the
    // window's edge does not move with the rounding of large coordinates.
    const bool arrived =
        static_cast<double>(pointX) - 0.08 < static_cast<double>(markerX) && markerX < pointX;
    if (!arrived)
        return;

    // A tag not listed here fires nothing, yet the point still counts as passed and the next one
    // is aimed at.
    const std::string& tag = prob->gameObject().tag;
    if (tag == "ShitStormDot") {
        engine::Log::Info("ShitStormDot");
        SpawnShitStorm();
    } else if (tag == "SstSpecialDot") {
        engine::Log::Info("SstSpecialDot");
        SpawnSpecialStorm();
    } else if (tag == "ShopDot") {
        engine::Log::Info("Shop");
        SpawnShop();
    } else if (tag == "RouletteDot") {
        engine::Log::Info("Roulette");
        SpawnRoulette();
    } else if (tag == "WinDot") {
        SpawnWinEvent();
    }
    ++id;
    Aim();
}

void moveGPS::InsertionSort(std::vector<engine::Transform*>& arr) {
    for (size_t i = 1; i < arr.size(); ++i) {
        engine::Transform* key = arr[i];
        const float keyX = key->Position().x;
        size_t j = i;
        // The strict comparison keeps points of equal x in their order. For x = 5, 2, 2 the 5
        // moves to the end and the two 2s do not swap.
        while (j > 0 && arr[j - 1]->Position().x > keyX) {
            arr[j] = arr[j - 1];
            --j;
        }
        arr[j] = key;
    }
    Aim();
}

// A Fisher-Yates shuffle that starts at n - 3, so the last two entries stay put: with 7 points, i
// runs from 4 down to 0. Positions do not change, so dots is out of x order until
// ChangeDotsDistance runs. LoadPoints tags by index, so tags loaded before the shuffle travel with
// their points, and tags loaded after it follow the table's order.
void moveGPS::ChangeDotsSequence() {
    const int n = static_cast<int>(dots.size());
    for (int i = n - 3; i >= 0; --i) {
        const int j = scene().random().Range(0, i + 1);
        std::swap(dots[static_cast<size_t>(i)], dots[static_cast<size_t>(j)]);
    }
}

void moveGPS::ChangeDotsDistance() {
    const int n = static_cast<int>(dots.size());
    const int m = n - 2;
    if (m <= 0) {
        engine::Log::Warning("moveGPS: the route needs at least three points to spread");
        return;
    }
    const float x0 = transform().Position().x;
    const float L = dots[static_cast<size_t>(n - 2)]->Position().x;
    // Each movable point gets a slot of width step, with gaps of 0.5 between slots. With x0 = 0, n
    // = 7 and L = 50, step is (50 - 4.5) / 5 = 9.1; the slots run 1 to 10.1, 10.6 to 19.7, and so
    // on up to 39.4 to 48.5. As long as L - (n + 2) / 2 is not left of the marker, the last slot
    // ends 1.5 before the second-last point.
    const float step = std::fabs(x0 - (L - static_cast<float>(n + 2) * 0.5f)) / static_cast<float>(m);
    engine::Log::Debug("Marker at " + std::to_string(x0));
    for (int i = 0; i < m; ++i) {
        const float a = x0 + 1 + static_cast<float>(i) * (step + 0.5f);
        engine::Transform* point = dots[static_cast<size_t>(i)];
        const engine::Vec3 old = point->Position();
        const float x = scene().random().Range(a, a + step);
        point->SetPosition({x, old.y, 0});
        engine::Log::Debug("Point " + std::to_string(i) + " to " + std::to_string(x) + ", " +
                           std::to_string(old.y));
    }
    // The slots do not overlap, so the movable points are already in order; the call also aims the
    // marker again after the shuffle.
    InsertionSort(dots);
}

void moveGPS::LoadPoints() {
    if (!GameEvents::instance)
        return;
    const int level = GameEvents::instance->currentLevel;
    if (level < 0 || level >= static_cast<int>(dotsPerLevel.size())) {
        engine::Log::Warning("moveGPS: no route table for level " + std::to_string(level));
        return;
    }
    const std::vector<OneSpawnEvent>& table = dotsPerLevel[static_cast<size_t>(level)].dotsPerLevel;
    const int movable = static_cast<int>(dots.size()) - 2;
    for (int i = 0; i < movable; ++i) {
        // With a short table the points before this one are already retagged, and the rest keep
        // their former tags and colours.
        if (i >= static_cast<int>(table.size())) {
            engine::Log::Warning("moveGPS: the route table of level " + std::to_string(level) +
                                 " is too short");
            return;
        }
        const OneSpawnEvent& entry = table[static_cast<size_t>(i)];
        engine::GameObject& point = dots[static_cast<size_t>(i)]->gameObject();
        point.tag = entry.tag;
        if (auto* renderer = point.GetComponent<engine::SpriteRenderer>())
            renderer->color = entry.dotsColor;
    }
}

void moveGPS::SpawnShitStorm() {
    if (!peoplesSpawn)
        return;
    const float p = peoplesSpawn->npcSpawnTimerMax;
    const float s = peoplesSpawn->ScooterSpawnTimerMax;
    // A long countdown holds pedestrians back until the routine overwrites it. The scooter timer
    // is set along with its period, so the faster rhythm does not wait for the old countdown to
    // run out.
    peoplesSpawn->npcSpawnTimer = 999;
    peoplesSpawn->ScooterSpawnTimerMax = 0.5f;
    peoplesSpawn->ScooterSpawnTimer = 0.5f;
    StartRoutine(ShitStormDuration(p, s, "Scooter", 8));
}

void moveGPS::SpawnSpecialStorm() {
    if (!peoplesSpawn)
        return;
    const float p = peoplesSpawn->npcSpawnTimerMax;
    const float s = peoplesSpawn->ScooterSpawnTimerMax;
    std::string enemy = peoplesSpawn->Scooter;
    peoplesSpawn->npcSpawnTimer = 999;
    peoplesSpawn->ScooterSpawnTimerMax = 1;
    peoplesSpawn->ScooterSpawnTimer = 1;
    peoplesSpawn->Scooter = "Incosat";
    StartRoutine(ShitStormDuration(p, s, std::move(enemy), 9));
}

// The name is taken by value because the routine outlives its caller: a reference would dangle
// after the first wait.
engine::Routine moveGPS::ShitStormDuration(float p, float s, std::string enemy, int timeRemaining) {
    for (int k = 0; k < timeRemaining; ++k) {
        // The freeze is checked once a second. A freeze that begins mid-second still lets that
        // second count, and after it ends up to a second can pass before counting resumes.
        while (Frozen())
            co_await engine::Wait(1);
        co_await engine::Wait(1);
    }
    if (!peoplesSpawn)
        co_return;
    // The pedestrian countdown gets a whole period, so the street stays clear a little longer.
    peoplesSpawn->npcSpawnTimer = p;
    peoplesSpawn->ScooterSpawnTimerMax = s;
    peoplesSpawn->Scooter = std::move(enemy);
}

void moveGPS::PlaceStand(engine::GameObject* stand) {
    if (!engine::Wired(peoplesSpawn, "moveGPS.peoplesSpawn", "scene/Route.cpp"))
        return;
    if (!stand || peoplesSpawn->range.empty()) {
        engine::Log::Warning("moveGPS: no stand or no lanes to place it in");
        return;
    }
    // The upper bound is exclusive, so k is a valid lane index; the check for an empty range above
    // keeps the bounds apart.
    const int k = scene().random().Range(0, static_cast<int>(peoplesSpawn->range.size()));
    stand->transform().SetPosition(
        {104, static_cast<float>(peoplesSpawn->range[static_cast<size_t>(k)] - 4), 0});
    stand->SetActive(true);
}

void moveGPS::SpawnShop() {
    PlaceStand(ShopNpc);
}

void moveGPS::SpawnRoulette() {
    PlaceStand(RouletteNpc);
}

void moveGPS::SpawnWinEvent() {
    if (peoplesSpawn)
        peoplesSpawn->SetEnabled(false);
    SetCoinValues(1, 2);
    if (coinsSpawn) {
        // Timer and period change together, so the coin shower starts within 0.1 and not after the
        // rest of the old period.
        coinsSpawn->coinSpawnTimer = 0.1f;
        coinsSpawn->coinSpawnTimerMax = 0.1f;
    }
    movement = false;
    RefillEnergy();
    SetActive(endPointStar, false);
    // The amount is set before the confetti object is switched on below.
    if (starsConfetti)
        if (auto* fx = starsConfetti->GetComponent<engine::ParticleSystem>())
            fx->amount = UIHandler::ReduceMotion() ? UIHandler::kLightConfetti : 1.0f;
    SetActive(starsConfetti, true);
    if (GameAssets::i && GameAssets::i->camera)
        GameAssets::i->camera->Shake(0.1f, 2);
    SoundManager::PlaySound(Sound::YouWinFinal);
    engine::Log::Info("Incrise money price");
    StartRoutine(WinEvent(13));
}

engine::Routine moveGPS::WinEvent(int timeRemaining) {
    for (int k = 0; k < timeRemaining; ++k) {
        while (Frozen())
            co_await engine::Wait(1);
        co_await engine::Wait(1);
    }
    if (coinsSpawn) {
        coinsSpawn->coinSpawnTimer = 7;
        coinsSpawn->coinSpawnTimerMax = 7;
    }
    // Unlike the counted seconds above, this wait does not look at the freeze. Without a freeze
    // the celebration lasts 13 + 7 = 20 seconds.
    co_await engine::Wait(7);
    GameEvents* hub = GameEvents::instance;
    // A missing hub or timer skips only the reset; the street, the coin values and the energy are
    // still handled below.
    if (engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp") &&
        engine::Wired(hub->timer, "GameEvents.timer", "scene/Hud.cpp"))
        hub->timer->ResetTimer();
    if (peoplesSpawn)
        peoplesSpawn->SetEnabled(true);
    // The same figures as the initial values of these fields in ZarboController.
    SetCoinValues(0.02f, 0.1f);
    RefillEnergy();
    SetActive(starsConfetti, false);
    engine::Log::Info("Clien UP");
}
