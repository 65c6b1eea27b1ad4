#include "core/GameEvents.h"

#include <cmath>
#include <string>

#include "core/GameAssets.h"
#include "core/SoundManager.h"
#include "meta/EnergyUI.h"
#include "meta/MenuWindowScript.h"
#include "meta/UIHandler.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "platform/Wired.h"
#include "run/CameraEffect.h"
#include "run/ZarboController.h"
#include "run/moveGPS.h"

GameEvents* GameEvents::instance = nullptr;

namespace {
constexpr const char* kFirstTimeKey = "FIRSTTIME";
constexpr float kMoneyFloor = 0.01f;
constexpr float kRunShakeDuration = 0.1f;
constexpr float kRunShakeMagnitude = 2.0f;
constexpr int kRunVibrationMs = 100;
}  // namespace

// --- money ---

float GameEvents::ApplyMoneyRule(float amount) {
    // Everything stays in single precision, so an amount that is not exactly representable rounds
    // the way its stored value does (0.125f is exact and gives 12.5 cents, a tie).
    const float cents = amount * 100.0f;
    float whole = cents;
    if (std::isfinite(cents)) {
        // Ties to the even neighbour, spelled out so that no floating-point rounding mode set
        // elsewhere in the process can change the result.
        const float below = std::floor(cents);
        const float fraction = cents - below;  // exact for every float
        if (fraction > 0.5f) {
            whole = below + 1.0f;
        } else if (fraction < 0.5f) {
            whole = below;
        } else {
            whole = std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
        }
    }
    const float stored = whole / 100.0f;
    return stored > 0.0f ? stored : 0.0f;  // NaN lands here too
}

void GameEvents::SetMoney(float amount) {
    playerMoney = ApplyMoneyRule(amount);
    if (uiHandler)
        uiHandler->UpdateMoneyUI(playerMoney);
    else
        engine::Log::Debug("GameEvents: no uiHandler to show the money on");
}

// --- badge and level ---

void GameEvents::SetBadge(int value) {
    badge = value;
    if (value < 0)
        return;  // stored, but the icon and its count keep what they show
    GameAssets* assets = GameAssets::i;
    if (!engine::Wired(assets, "GameAssets.i", "scene/SceneBuilder.cpp"))
        return;
    if (value == 0) {
        if (assets->badgeObject)
            assets->badgeObject->SetActive(false);
        return;
    }
    if (assets->badgeObject)
        assets->badgeObject->SetActive(true);
    if (assets->badgeNum)
        assets->badgeNum->text = std::to_string(value);
}

void GameEvents::SetLevelChange(int level) {
    if (level == currentLevel)
        return;
    currentLevel = level;
    if (engine::Wired(Gps, "GameEvents.Gps", "scene/Route.cpp"))
        Gps->LoadPoints();
}

// --- raises ---

void GameEvents::MovementStart() {
    if (swipeDirNormalized != Swipe::Right || movement)
        return;
    if (GameAssets::i && GameAssets::i->zarbo && GameAssets::i->zarbo->HitByAScooter)
        return;  // the hero is still on the ground
    onMovementStart.Raise();
    // The listeners have started the run; only now are the points ahead of the marker reshuffled
    // and spread out, and the route re-aims at the end of that.
    if (engine::Wired(Gps, "GameEvents.Gps", "scene/Route.cpp")) {
        Gps->ChangeDotsSequence();
        Gps->ChangeDotsDistance();
    }
}

void GameEvents::MovementStop() {
    onMovementStop.Raise();
}
void GameEvents::AfterFallStart() {
    onMovementStart.Raise();
}
void GameEvents::PikingPrice() {
    onPickingPrice.Raise();
}
void GameEvents::CheckPrice() {
    onCheckPrice.Raise();
}
void GameEvents::BlockDrag() {
    onBlockDrag.Raise();
}
void GameEvents::UnBlockDrag() {
    onUnBlockDrag.Raise();
}
void GameEvents::InventoryChange() {
    onInventoryChange.Raise();
}
void GameEvents::FadeIn() {
    onFadeIn.Raise();
}
void GameEvents::FadeOut() {
    onFadeOut.Raise();
}
// Freeze and UnFreeze leave the flag to their callers, who set it at the moment that suits them.
void GameEvents::Freeze() {
    onFreeze.Raise();
}
void GameEvents::UnFreeze() {
    onUnFreeze.Raise();
}
void GameEvents::Pause() {
    onPause.Raise();
}
void GameEvents::UnPause() {
    onUnPause.Raise();
}
void GameEvents::ZarbopMove() {
    onZarbopMove.Raise();
}

void GameEvents::BargainStart() {
    freeze = true;
    onBargainStart.Raise();
    onFadeIn.Raise();
}

void GameEvents::BargainStop() {
    freeze = false;
    onBargainStop.Raise();
    onFadeOut.Raise();
}

void GameEvents::LetTheStreetRun() {
    blockInput = false;
    freeze = false;
    UnFreeze();
    if (engine::Wired(GameAssets::i, "GameAssets.i", "scene/SceneBuilder.cpp") &&
        engine::Wired(GameAssets::i->zarbo, "GameAssets.zarbo", "scene/Hero.cpp"))
        GameAssets::i->zarbo->ZarbopRun();
}

void GameEvents::WindowDidNotOpen(const std::string& window) {
    engine::Log::Warning("The " + window + " did not open; the world is unfrozen and the run goes on");
    LetTheStreetRun();
}

// --- one window at a time ---

const char* GameEvents::ScreenHolder() const {
    // The flags say who holds the screen, so there is no second record of it to fall out of step.
    if (notEnougfEnerg)
        return "the not-enough-energy notice";
    if (blockInput)
        return "an open window";
    if (freeze)
        return "a window that froze the street";
    if (scene().clock().timeScale() == 0)
        return "the pause";
    return nullptr;
}

bool GameEvents::ScreenIsFree(const std::string& window) const {
    const char* holder = ScreenHolder();
    if (!holder)
        return true;
    engine::Log::Info("The " + window + " stays closed: " + holder + " holds the screen");
    return false;
}

// --- swipes ---

void GameEvents::HandleFingerTap(engine::Vec2 swipe) {
    if (blockInput)
        return;
    // A paused street ignores gestures: a run bought now would spend energy in a standing world, and
    // the pop-up a swipe without energy opens would stay a dot, its dim catching every press, the
    // pause control's included, until something else unpaused the game.
    if (scene().clock().timeScale() == 0) {
        engine::Log::Info("Swipe ignored: the game is paused");
        return;
    }
    // Under a window that holds the screen (the inventory, the shop, the notice) a swipe would start a
    // run behind it or open the menu over it.
    if (const char* holder = ScreenHolder()) {
        engine::Log::Info(std::string("Swipe ignored: ") + holder + " holds the screen");
        return;
    }
    if (std::fabs(swipe.x) > std::fabs(swipe.y)) {
        swipeDirNormalized = swipe.x > 0 ? Swipe::Right : Swipe::Left;
    } else {
        // Equal magnitudes count as vertical, so a perfect diagonal changes lane.
        swipeDirNormalized = swipe.y > 0 ? Swipe::Up : Swipe::Down;
        onZarbopMove.Raise();
    }
    HorizontalSwipeHandle(swipeDirNormalized);
}

void GameEvents::HorizontalSwipeHandle(Swipe /*direction*/) {
    // Acts on the stored direction: that is what the hero and the tutorial read as well.
    switch (swipeDirNormalized) {
        case Swipe::Left: {
            if (notEnougfEnerg)
                return;
            // The menu refuses by itself while a run is under way.
            if (engine::Wired(GameAssets::i, "GameAssets.i", "scene/SceneBuilder.cpp") &&
                engine::Wired(GameAssets::i->menuWinScript, "GameAssets.menuWinScript", "scene/Menu.cpp"))
                GameAssets::i->menuWinScript->Appear();
            return;
        }
        case Swipe::Right: {
            if (movement || notEnougfEnerg)
                return;
            UIHandler* ui = UIHandler::instance;
            GameAssets* assets = GameAssets::i;
            if (energy != 0) {
                // The unit is spent before the guards of MovementStart: a swipe while the hero is
                // down costs a unit and starts nothing.
                if (engine::Wired(ui, "UIHandler.instance", "scene/Hud.cpp") &&
                    engine::Wired(ui->energyUI, "UIHandler.energyUI", "scene/Hud.cpp"))
                    ui->energyUI->RemoveOneEnergy();
                if (engine::Wired(assets, "GameAssets.i", "scene/SceneBuilder.cpp") &&
                    engine::Wired(assets->camera, "GameAssets.camera", "scene/Street.cpp"))
                    assets->camera->Shake(kRunShakeDuration, kRunShakeMagnitude);
                if (ui && ui->Vibrate) {
                    engine::Log::Info("VIBRATE");
                    scene().services().vibration().Vibrate(kRunVibrationMs);
                }
                SoundManager::PlaySound(Sound::Run);
                MovementStart();
            } else {
                SoundManager::PlaySound(Sound::Button);
                if (engine::Wired(ui, "UIHandler.instance", "scene/Hud.cpp") &&
                    engine::Wired(assets, "GameAssets.i", "scene/SceneBuilder.cpp")) {
                    notEnougfEnerg = ui->OpenPopupCustom(assets->settings);
                    if (!notEnougfEnerg)
                        engine::Log::Warning(
                            "The not-enough-energy notice did not open; swipes go on working");
                }
            }
            return;
        }
        case Swipe::Up:
        case Swipe::Down:
            return;  // the lane change listens to onZarbopMove
    }
}

// --- lifecycle ---

void GameEvents::OnCreate() {
    PlayerItems = PlayerItemMap{};
    instance = this;
}

void GameEvents::OnStart() {
    engine::SettingsStore& settings = scene().services().settings;
    if (settings.GetInt(kFirstTimeKey, 1) == 1) {
        engine::Log::Info("First Time Opening");
        settings.SetInt(kFirstTimeKey, 0);
        // The fresh start's cent is for a fresh install; a save found here holds money earned.
        if (!saveRestored || playerMoney == 0.0f)
            SetMoney(kMoneyFloor);
        else
            engine::Log::Info("First Time Opening with a save: its money is kept");
        // A readable save means the settings were lost, not that the player is new: his first
        // launch, and its tutorial, are behind him.
        if (saveRestored)
            engine::Log::Info("First Time Opening with a save: no tutorial");
        else if (engine::Wired(tutorial, "GameEvents.tutorial", "scene/Tutorial.cpp"))
            tutorial->SetEnabled(true);  // without it the first launch goes on without hints
    } else if (playerMoney == 0.0f) {
        SetMoney(kMoneyFloor);
    }
}

void GameEvents::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}
