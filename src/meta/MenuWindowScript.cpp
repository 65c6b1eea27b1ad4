/*
 * Runs the menu window: its roll in and out, the level cards, the three purchases and the settings
 * row. OnStart copies the state of the hub, the energy timer and the bargain window into the
 * menu's own fields and labels; each purchase then changes the owner's value and the menu's copy
 * together, so the two must be kept in step. Appear and Disappear are a pair around the hub's
 * input block and screen fade. Purchases take the money through the hub, and OnUpdate notices the
 * new sum and rewrites the money label.
 */
#include "meta/MenuWindowScript.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "bargain/BargainWindow.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/OfflineHandler.h"
#include "core/SoundManager.h"
#include "meta/SimpleTimer.h"
#include "meta/UIHandler.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/Wired.h"
#include "run/SwitchLevel.h"

namespace {
// Levels count from 0 in the code and from 1 on the cards, so valid indices are 0 to 2 and the
// labels read 1 to 3.
constexpr int kLevels = 3;
constexpr float kArrived = 1.0f;  // canvas units from the roll-in point
const engine::Vec3 kPunchLeft{-1, 0, 0};

// Labels are optional: one the scene leaves unset is skipped, and the purchase or refresh around
// it still goes through.
void SetText(engine::Text* label, const std::string& text) {
    if (label)
        label->text = text;
}

// The bargain window in the registry; nullptr, with the missing link logged, when it is not wired.
BargainWindow* Barg() {
    // The order matters: the second test reads through GameAssets::i, which the first has just
    // found to be set.
    if (!engine::Wired(GameAssets::i, "GameAssets.i", "scene/SceneBuilder.cpp") ||
        !engine::Wired(GameAssets::i->bargWindow, "GameAssets.bargWindow", "scene/Bargain.cpp"))
        return nullptr;
    return GameAssets::i->bargWindow;
}
}  // namespace

std::string MenuWindowScript::PriceText(float price) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, price);
    if (r.ec != std::errc())
        return "$?";
    return "$" + std::string(buf, r.ptr);
}

// An entry of lockedLevels is true when the level is open, the reverse of what its name suggests.
// Without a UIHandler, or with an index outside the list, every level but the first counts as
// locked.
bool MenuWindowScript::IsOpen(int level) const {
    if (level == 0)
        return true;  // the first level is never sold
    const UIHandler* ui = UIHandler::instance;
    return ui && level >= 0 && level < static_cast<int>(ui->lockedLevels.size()) &&
           ui->lockedLevels[static_cast<size_t>(level)];
}

void MenuWindowScript::OnEnable() {
    // The callback holds a bare this, so the subscription must not outlive the component's enabled
    // time; OnDisable ends it.
    if (localized.IsBound())
        localized.Subscribe([this](const std::string& text) { UpdateString(text); });
}

void MenuWindowScript::OnDisable() {
    localized.Unsubscribe();
}

void MenuWindowScript::OnStart() {
    lvlString = localized.Text();
    if (!levelprice.empty())
        SetText(levelprice[0], lvlString + "1");

    // What is not wired keeps its label's text.
    GameEvents* hub = GameEvents::instance;
    // Both tests must pass before the timer is read. If either fails, timeRemain keeps the value
    // it had.
    if (engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp") &&
        engine::Wired(hub->timer, "GameEvents.timer", "scene/Hud.cpp"))
        timeRemain = hub->timer->timeRemaining;
    if (BargainWindow* barg = Barg())
        attempsCurrent = barg->MaxAttempts;

    for (int level = 1; level < kLevels; ++level) {
        // Runs for levels 1 and 2 only; the first card was labelled above and has no padlock to
        // hide here.
        if (!IsOpen(level))
            continue;  // a locked level keeps the price and padlock the scene gives it
        if (level < static_cast<int>(lockScreens.size()) && lockScreens[static_cast<size_t>(level)])
            lockScreens[static_cast<size_t>(level)]->SetActive(false);
        if (level < static_cast<int>(levelprice.size()))
            SetText(levelprice[static_cast<size_t>(level)], lvlString + std::to_string(level + 1));
    }

    // The window waits off screen; this is where every roll-out brings it back.
    startPos = transform().Position();
    // Taken before any roll-in moves the window. Read later, it could be a place on screen, and
    // Disappear would leave the menu there.
    SetText(secondsCount, std::to_string(timeRemain));

    const int badges = hub ? hub->Badge() : 0;
    // Until this line BadgePrice holds the scene's base price; it is overwritten in place. With a
    // base of 2 and two badges owned it becomes 2 * 3 = 6.
    BadgePrice = BadgePrice * static_cast<float>(badges + 1);
    SetText(ButtonPriceBadge, PriceText(BadgePrice));

    // Seconds already bought are worked out from the timer, not stored: 23 seconds per unit give
    // sec = 3, and the next second costs three times the unit price. At 20 or below the label
    // shows the plain unit price.
    sec = timeRemain - kBaseSeconds;
    SetText(ButtonPriceEnergy, PriceText(sec <= 0 ? EnergyPriceTp : EnergyPriceTp * static_cast<float>(sec)));
    MarkCurrentLevel();
    if (reduceMotionMark)
        reduceMotionMark->SetActive(UIHandler::ReduceMotion());
}

void MenuWindowScript::OnUpdate() {
    const GameEvents* hub = GameEvents::instance;
    // shownMoney starts at -1, so an ordinary balance, zero included, is written on the first
    // update.
    if (!moneyText || !hub || hub->Money() == shownMoney)
        return;
    shownMoney = hub->Money();
    moneyText->text = UIHandler::MoneyText(shownMoney);
}

bool MenuWindowScript::IsSettled() const {
    const UIHandler* ui = UIHandler::instance;
    if (!ui || !ui->target)
        return false;
    // Distance alone is not enough: a window in the last unit of its roll-in, or just starting to
    // roll out, is already close to the target while a tween still moves it.
    if (scene().tweens().ActiveCount(gameObject()) > 0)
        return false;
    return (transform().Position() - ui->target->Position()).Magnitude() < kArrived;
}

void MenuWindowScript::Appear() {
    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;  // the menu stays closed
    if (hub->movement)
        return;  // no menu during a run
    SoundManager::PlaySound(Sound::Transition);
    // Stays set until Disappear clears it, so whatever closes the menu has to go through
    // Disappear.
    hub->blockInput = true;
    hub->FadeIn();
    // A roll-out still under way would fight the roll-in for the window.
    scene().tweens().KillAll(gameObject());
    if (engine::Wired(UIHandler::instance, "UIHandler.instance", "scene/Hud.cpp"))
        UIHandler::instance->RolIn(&transform());
    // With the fourth attempt owned the count reads "4/4" and a dash replaces the price, as there
    // is nothing left to buy.
    if (attempsCurrent >= kMaxAttempts) {
        const std::string n = std::to_string(attempsCurrent);
        SetText(AttempsCount, n + "/" + n);
        SetText(ButtonPriceBuy, "-");
    }
    if (timeRemain >= kMaxSecondsPerUnit)
        SetText(ButtonPriceEnergy, "-");
    MarkCurrentLevel();
}

void MenuWindowScript::Disappear() {
    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;  // the menu stays where it is
    if (hub->movement)
        return;
    scene().tweens().KillAll(gameObject());
    if (engine::Wired(UIHandler::instance, "UIHandler.instance", "scene/Hud.cpp"))
        UIHandler::instance->RolOut(&transform(), startPos, kRollOutTime);
    hub->FadeOut();
    hub->blockInput = false;
}

void MenuWindowScript::Refuse() {
    if (UIHandler::instance)
        UIHandler::instance->Punch(MoneyObj, kPunchLeft);
}

void MenuWindowScript::LevelIcon(int level) {
    GameEvents* hub = GameEvents::instance;
    UIHandler* ui = UIHandler::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp") ||
        !engine::Wired(ui, "UIHandler.instance", "scene/Hud.cpp"))
        return;  // the level cannot be chosen
    if (level < 0 || level >= kLevels || level >= static_cast<int>(ui->lockedLevels.size())) {
        engine::Log::Warning("MenuWindowScript: there is no level " + std::to_string(level + 1));
        return;
    }
    const size_t l = static_cast<size_t>(level);
    // False means still locked, so this tap is an attempt to buy. Either way the branch returns: a
    // purchase opens the level without switching to it, and a second tap chooses it.
    if (!ui->lockedLevels[l]) {
        if (l >= priceLevel.size()) {
            engine::Log::Warning("MenuWindowScript: no price for level " + std::to_string(level + 1));
            return;
        }
        const float price = priceLevel[l];
        if (price < hub->Money()) {
            if (l < lockScreens.size() && lockScreens[l])
                lockScreens[l]->SetActive(false);
            hub->SetMoney(hub->Money() - price);
            SoundManager::PlaySound(Sound::Buy);
            if (l < levelprice.size())
                SetText(levelprice[l], lvlString + std::to_string(level + 1));
            ui->lockedLevels[l] = true;
        } else {
            Refuse();
        }
        return;
    }
    // Choosing the level already being played does nothing, so it does not set off a needless
    // switch.
    if (level == hub->currentLevel)
        return;
    hub->SetLevelChange(level);
    if (engine::Wired(hub->lvlSwitch, "GameEvents.lvlSwitch", "scene/Street.cpp"))
        hub->lvlSwitch->lvlSwitcher();
    MarkCurrentLevel();
}

void MenuWindowScript::TryToToBuyBadge() {
    GameEvents* hub = GameEvents::instance;
    if (!hub)
        return;
    if (BadgePrice < hub->Money()) {
        hub->SetMoney(hub->Money() - BadgePrice);
        hub->SetBadge(hub->Badge() + 1);
        SoundManager::PlaySound(Sound::Buy);
        BadgePrice = BadgePrice * static_cast<float>(hub->Badge() + 1);
        SetText(ButtonPriceBadge, PriceText(BadgePrice));
    } else {
        Refuse();
    }
}

void MenuWindowScript::TryToToBuyAttempts() {
    GameEvents* hub = GameEvents::instance;
    if (!hub)
        return;
    if (BuyPriceTp < hub->Money()) {
        // The purchase is a single step from 3 to 4; with any other count no money is taken.
        if (attempsCurrent != kMaxAttempts - 1)
            return;  // bought already: no sound, no punch
        hub->SetMoney(hub->Money() - BuyPriceTp);
        SetText(ButtonPriceBuy, "-");
        SoundManager::PlaySound(Sound::Buy);
        if (BargainWindow* barg = Barg())
            barg->MaxAttempts = kMaxAttempts;
        // The menu's copy is raised along with the window's MaxAttempts, so the next press stops
        // at the test above.
        attempsCurrent = kMaxAttempts;
        SetText(AttempsCount, std::to_string(kMaxAttempts) + "/" + std::to_string(kMaxAttempts));
    } else {
        Refuse();
    }
}

void MenuWindowScript::TryToToBuyTimer() {
    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp") ||
        !engine::Wired(hub->timer, "GameEvents.timer", "scene/Hud.cpp"))
        return;
    SimpleTimer* timer = hub->timer;
    // The first two extra seconds cost the unit price each, since sec is 0 and then 1; after that
    // the price grows with sec. Going from 20 to 25 seconds costs 1 + 1 + 2 + 3 + 4 = 11 unit
    // prices.
    const float price = EnergyPriceTp * static_cast<float>(std::max(1, sec));
    // The cap is tested before the money, so a press at 25 seconds is silent even when the player
    // could not pay.
    if (timer->timeRemaining >= kMaxSecondsPerUnit)
        return;
    if (price < hub->Money()) {
        hub->SetMoney(hub->Money() - price);
        SoundManager::PlaySound(Sound::Buy);
        timer->timeRemaining = timer->timeRemaining + 1;
        // Raised before the label is written, so the label shows the price of the next second, not
        // of the one just bought.
        ++sec;
        SetText(ButtonPriceEnergy, PriceText(EnergyPriceTp * static_cast<float>(sec)));
        timeRemain = timer->timeRemaining;
        SetText(secondsCount, std::to_string(timeRemain));
    } else {
        Refuse();
    }
}

void MenuWindowScript::UpdateString(const std::string& text) {
    // Kept for later: a level bought after a language change is labelled from lvlString in
    // LevelIcon.
    lvlString = text;
    if (!levelprice.empty())
        SetText(levelprice[0], text + "1");
    for (int level = 1; level < kLevels; ++level) {
        // The card of a locked level shows a price, which the new word must not overwrite.
        if (!IsOpen(level))
            continue;
        const size_t l = static_cast<size_t>(level);
        if (l < lockScreens.size() && lockScreens[l])
            lockScreens[l]->SetActive(false);
        if (l < levelprice.size())
            SetText(levelprice[l], lvlString + std::to_string(level + 1));
    }
}

void MenuWindowScript::MarkCurrentLevel() {
    // Without a hub the first level's card is marked. Every mark is set on each call, so the
    // previous one goes out by itself.
    const int current = GameEvents::instance ? GameEvents::instance->currentLevel : 0;
    for (size_t l = 0; l < currentMarks.size(); ++l)
        if (currentMarks[l])
            currentMarks[l]->SetActive(static_cast<int>(l) == current);
}

void MenuWindowScript::SwitchReduceMotion() {
    UIHandler* ui = UIHandler::instance;
    if (!ui)
        return;
    ui->SetReduceMotion(!ui->reduceMotion);
    // The mark follows the handler's value after the change, not a copy kept by the menu.
    if (reduceMotionMark)
        reduceMotionMark->SetActive(ui->reduceMotion);
    SoundManager::PlaySound(Sound::Click);
}

void MenuWindowScript::SwitchLanguage() {
    if (!UIHandler::instance)
        return;
    UIHandler::instance->SwitchLanguage();
    SoundManager::PlaySound(Sound::Click);
}

void MenuWindowScript::Save() {
    if (!engine::Wired(GameAssets::i, "GameAssets.i", "scene/SceneBuilder.cpp") ||
        !engine::Wired(GameAssets::i->offline, "GameAssets.offline", "scene/SceneBuilder.cpp"))
        return;
    const bool saved = GameAssets::i->offline->Save();
    SoundManager::PlaySound(saved ? Sound::Click : Sound::Button);
    if (!saveToast)
        return;
    // Looked up at each press, so the word comes in the language in use at that moment.
    saveToast->text = scene().services().localization.Get(saved ? kSavedKey : kNotSavedKey);
    engine::GameObject& toast = saveToastBox ? *saveToastBox : saveToast->gameObject();
    // A countdown left from an earlier press would hide the new word too soon.
    scene().tweens().KillAll(toast);
    toast.SetActive(true);
    // A second of word, then it goes; a second press starts the second again.
    scene().tweens().To(toast, 0, 1, saveToastSeconds, [](float) {}).OnComplete([t = toast.Ref()] {
        if (engine::GameObject* o = t.Get())
            o->SetActive(false);
    });
}
