#include "run/ZarboController.h"

#include <string>

#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/SoundManager.h"
#include "meta/RoulleteWindow.h"
#include "meta/SimpleTimer.h"
#include "meta/UIHandler.h"
#include "platform/Animator.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/RoutineScheduler.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/Wired.h"

namespace {
constexpr float kLaneHeight = 10;
constexpr float kLaneMoveSeconds = 0.2f;
constexpr int kHitVibrationMs = 100;
constexpr int kProtectionSeconds = 1;
constexpr int kMarkedSeconds = 2;
constexpr float kGlitchAmount = 17;

void ResetRunTimer() {
    GameEvents* hub = GameEvents::instance;
    // The order of the checks matters: the hub's timer is read only once the hub itself has been
    // checked.
    if (engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp") &&
        engine::Wired(hub->timer, "GameEvents.timer", "scene/Hud.cpp"))
        hub->timer->ResetTimer();
}
}  // namespace

void ZarboController::OnStart() {
    heldContacts_.reserve(4);  // what one frame can meet; the list is emptied on the next running one
    coinMinValue = 0.02f;
    coinMaxValue = 0.1f;
    SetMaterialFloat(engine::MaterialParam::kGreyscaleBlend, 0);
    SetMaterialFloat(engine::MaterialParam::kGlitchAmount, 0);
    if (auto* hub = GameEvents::instance) {
        hub->onMovementStart.Subscribe<&ZarboController::OnMovementStart>(this);
        hub->onMovementStop.Subscribe<&ZarboController::OnMovementStop>(this);
        hub->onFreeze.Subscribe<&ZarboController::OnMovementStart>(this);
        hub->onUnFreeze.Subscribe<&ZarboController::OnMovementStop>(this);
        hub->onBargainStart.Subscribe<&ZarboController::BargStart>(this);
        hub->onBargainStop.Subscribe<&ZarboController::BargEnd>(this);
        hub->onZarbopMove.Subscribe<&ZarboController::Move>(this);
    }
}

void ZarboController::SetMaterialFloat(std::string_view parameter, float value) {
    if (zarboMat)
        zarboMat->SetFloat(parameter, value);
}

void ZarboController::SetAnimBool(const char* parameter, bool value) {
    if (anim)
        anim->SetBool(parameter, value);
}

void ZarboController::OnMovementStart() {
    ZarbopRun();
}
void ZarboController::OnMovementStop() {
    ZarbopStop();
}
void ZarboController::BargStart() {
    ZarbopStop();
}
void ZarboController::BargEnd() {
    ZarbopRun();
}

void ZarboController::ZarbopRun() {
    // Protection starts even when no run is under way; only the animation depends on the movement
    // flag. During that second CollisiReport ignores scooters.
    StartRoutine(ProtecForSec(kProtectionSeconds));
    if (GameEvents::instance && GameEvents::instance->movement)
        SetAnimBool("isRun", true);
}

void ZarboController::ZarbopStop() {
    SetAnimBool("isRun", false);
}

engine::Routine ZarboController::ProtecForSec(int time) {
    Protec = true;
    ++protections;
    engine::Log::Info("PROTEC ON");
    co_await engine::Wait(time);
    // Overlapping protections are counted, so each lasts its full time: the one a window's closing
    // starts is not cut short by the one its opening started (the hero would be hit, half a second
    // after the street ran again, by a scooter the sliding window still hid).
    if (--protections > 0)
        co_return;
    Protec = false;
    engine::Log::Info("PROTEC OFF");
}

void ZarboController::Move() {
    const GameEvents* hub = GameEvents::instance;
    // HitByAScooter keeps a fallen hero in his lane until StopFall clears it, even if movement is
    // set again before then.
    if (!hub || hub->freeze || !hub->movement || HitByAScooter)
        return;
    float dy = 0;
    // Up needs a zone below 0 and down needs -1 or more, which keeps the zone between -2 and 0.
    // From 0, two swipes down put him 20 units lower, and a third does nothing.
    if (hub->swipeDirNormalized == Swipe::Up && !moving && zone < 0) {
        ++zone;
        dy = kLaneHeight;
    } else if (hub->swipeDirNormalized == Swipe::Down && !moving && zone >= -1) {
        --zone;
        dy = -kLaneHeight;
    } else {
        return;
    }
    // Set until the tween completes, so a swipe during those 0.2 seconds is dropped, not queued.
    // The zone already names the lane he is heading for.
    moving = true;
    scene().tweens().Move(transform(), {0, dy, 0}, kLaneMoveSeconds).SetRelative().OnComplete([this] {
        MoveComplete();
    });
}

void ZarboController::MoveComplete() {
    moving = false;
}

void ZarboController::CollisiReport(engine::Collider2D& other) {
    GameEvents* hub = GameEvents::instance;
    if (!hub || !hub->movement)
        return;
    const std::string& tag = other.gameObject().tag;
    // A pause pressed in the frame the hero meets something holds the meeting as well. A window
    // opened now would stand at the start of its fade-in, which the pause holds still: unseen, yet
    // its dim would catch every press meant for the controls shown over the paused street. The
    // meeting happens once play goes on, so the window comes up as it does without the pause.
    if (scene().clock().timeScale() == 0) {
        engine::Log::Info("ZarboController: contact with " + tag + " held until the game runs again");
        heldContacts_.push_back(tag);
        return;
    }
    Meet(tag);
}

void ZarboController::OnUpdate() {
    if (heldContacts_.empty() || scene().clock().timeScale() == 0)
        return;
    for (const std::string& tag : heldContacts_)
        Meet(tag);
    heldContacts_.clear();
}

void ZarboController::Meet(const std::string& tag) {
    GameEvents* hub = GameEvents::instance;
    if (!hub || !hub->movement)
        return;
    // A frozen world meets nothing. The hero can still be sliding into another lane (the lane
    // change's tween runs on while the inventory window freezes the street): a trader or a stand met
    // then would open its window under the one that froze the world, and closing that one would let
    // the street run under the other.
    if (hub->freeze) {
        engine::Log::Info("ZarboController: contact with " + tag + " ignored: the world is frozen");
        return;
    }
    if (tag.find("NPC") != std::string::npos) {
        hub->BargainStart();
    } else if (tag == "Scooter" || tag == "Incosat") {
        if (Protec)
            return;
        if (hub->Badge() >= 1) {
            hub->SetBadge(hub->Badge() - 1);
            SetMaterialFloat(engine::MaterialParam::kGreyscaleBlend, 1);
            SetMaterialFloat(engine::MaterialParam::kGlitchAmount, kGlitchAmount);
            // A hit while already marked costs the badge but does not lengthen the look.
            if (!coro || !scene().routines().IsRunning(coro))
                coro = StartRoutine(WaitPls(kMarkedSeconds));
        } else {
            if (UIHandler::instance && UIHandler::instance->Vibrate)
                scene().services().vibration().Vibrate(kHitVibrationMs);
            if (UIHandler::instance)
                UIHandler::instance->HitEffect();
            SoundManager::PlaySound(Sound::Bump);
            HitByAScooter = true;
            StartFall();
        }
    } else if (tag == "Roulette") {
        hub->freeze = true;
        hub->Freeze();
        ZarbopStop();
        if (RoulleteWindow* wheel = GameAssets::i ? GameAssets::i->rouletteWind : nullptr) {
            wheel->Appear();
            return;
        }
        hub->WindowDidNotOpen("prize wheel");
    } else if (tag == "Shop") {
        hub->freeze = true;
        hub->Freeze();
        ZarbopStop();
        if (!UIHandler::instance || !GameAssets::i ||
            !UIHandler::instance->OpenPopup(GameAssets::i->shopWind))
            hub->WindowDidNotOpen("shop");
    }
}

engine::Routine ZarboController::WaitPls(int time) {
    engine::Log::Info("wait");
    co_await engine::Wait(time);
    SetMaterialFloat(engine::MaterialParam::kGreyscaleBlend, 0);
    SetMaterialFloat(engine::MaterialParam::kGlitchAmount, 0);
    // An empty handle tells the check in CollisiReport that the look is over, so the next badge
    // hit starts a new wait.
    coro = {};
}

void ZarboController::StartFall() {
    SetAnimBool("Fall", true);
    if (GameEvents* hub = GameEvents::instance) {
        // Cleared before MovementStop, so code reached from that call already sees the run as
        // stopped.
        hub->movement = false;
        hub->MovementStop();
    }
    engine::Log::Info("Timer didnt stop");
}

void ZarboController::StopFall() {
    HitByAScooter = false;
    SetAnimBool("Fall", false);
    const GameEvents* hub = GameEvents::instance;
    // The timer is reset in both cases. The run animation is left alone only when the timer is
    // active and the world is not frozen.
    if (hub && hub->timerActive && !hub->freeze) {
        ResetRunTimer();
    } else {
        ResetRunTimer();
        SetAnimBool("isRun", false);
    }
}

void ZarboController::CollisiReportBottom(engine::Collider2D& other) {
    GameEvents* hub = GameEvents::instance;
    if (!hub || !hub->movement || other.gameObject().tag != "Coin")
        return;
    // With the values set in OnStart, a coin adds a random amount between 0.02 and 0.1.
    hub->SetMoney(hub->Money() + scene().random().Range(coinMinValue, coinMaxValue));
    SoundManager::PlaySound(Sound::MoneyGet);
    other.gameObject().SetActive(false);  // back to the pool
}

void ZarboController::OnDisable() {
    // Switching the hero off stops his routines, so no protection will end by itself.
    protections = 0;
    Protec = false;
    heldContacts_.clear();  // a hero switched off meets nothing later
}

void ZarboController::OnDestroy() {
    // Mirrors OnStart: a subscription added there needs its removal here, or the hub keeps a
    // handler for a destroyed object. Before the start there is nothing to remove.
    if (auto* hub = GameEvents::instance; hub && HasStarted()) {
        hub->onMovementStart.Unsubscribe<&ZarboController::OnMovementStart>(this);
        hub->onMovementStop.Unsubscribe<&ZarboController::OnMovementStop>(this);
        hub->onFreeze.Unsubscribe<&ZarboController::OnMovementStart>(this);
        hub->onUnFreeze.Unsubscribe<&ZarboController::OnMovementStop>(this);
        hub->onBargainStart.Unsubscribe<&ZarboController::BargStart>(this);
        hub->onBargainStop.Unsubscribe<&ZarboController::BargEnd>(this);
        hub->onZarbopMove.Unsubscribe<&ZarboController::Move>(this);
    }
}
