#include "meta/MenuWindowScript.h"

#include <string>

#include "core/GameEvents.h"
#include "core/SoundManager.h"
#include "meta/UIHandler.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/Transform.h"

void MenuWindowScript::OnStart() {
    // The window waits off screen; this is where every roll-out brings it back.
    startPos = transform().Position();
}

void MenuWindowScript::Appear() {
    GameEvents* hub = GameEvents::instance;
    if (!hub) {
        engine::Log::Warning("MenuWindowScript: no GameEvents hub; the menu stays closed");
        return;
    }
    if (hub->movement)
        return;  // no menu during a run
    SoundManager::PlaySound(Sound::Transition);
    hub->blockInput = true;
    hub->FadeIn();
    if (UIHandler::instance)
        UIHandler::instance->RolIn(&transform());
    else
        engine::Log::Warning("MenuWindowScript: no UIHandler to roll the menu in");
    if (attempsCurrent >= kMaxAttempts) {
        const std::string n = std::to_string(attempsCurrent);
        if (AttempsCount)
            AttempsCount->text = n + "/" + n;
        if (ButtonPriceBuy)
            ButtonPriceBuy->text = "-";
    }
    if (timeRemain >= kMaxSecondsPerUnit && ButtonPriceEnergy)
        ButtonPriceEnergy->text = "-";
}

void MenuWindowScript::Disappear() {
    GameEvents* hub = GameEvents::instance;
    if (!hub) {
        engine::Log::Warning("MenuWindowScript: no GameEvents hub; the menu stays where it is");
        return;
    }
    if (hub->movement)
        return;
    if (UIHandler::instance)
        UIHandler::instance->RolOut(&transform(), startPos, kRollOutTime);
    else
        engine::Log::Warning("MenuWindowScript: no UIHandler to roll the menu out");
    hub->FadeOut();
    hub->blockInput = false;
}
