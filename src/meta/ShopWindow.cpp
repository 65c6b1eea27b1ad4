/*
 * Draws both prices when the pop-up starts; each purchase then compares its price with the hub's
 * money and either pays through the hub or ends in a shake of the money display. Closing sets a
 * flag that both purchases check, so nothing can be bought after it.
 */
#include "meta/ShopWindow.h"

#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/SoundManager.h"
#include "meta/EnergyUI.h"
#include "meta/MenuWindowScript.h"
#include "meta/UIHandler.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/Wired.h"
#include "run/ZarboController.h"

void ShopWindow::SetEnergyPriceF(float value) {
    EnergyPrice = value;
    if (EnergyPriceTxt)
        EnergyPriceTxt->text = MenuWindowScript::PriceText(value);
}

void ShopWindow::SetBadgePriceF(float value) {
    BadgePrice = value;
    if (BadgePriceTxt)
        BadgePriceTxt->text = MenuWindowScript::PriceText(value);
}

void ShopWindow::OnStart() {
    SetEnergyPriceF(static_cast<float>(scene().random().Range(kLowestPrice, kPriceBound)));
    const int badges = GameEvents::instance ? GameEvents::instance->Badge() : 0;
    // The draw is scaled by the badges already held: a draw of 4 with 2 badges gives 4 * 3 = 12.
    // Without a hub the draw stands as it is.
    SetBadgePriceF(static_cast<float>(scene().random().Range(kLowestPrice, kPriceBound) * (badges + 1)));
}

void ShopWindow::Refuse() {
    if (UIHandler::instance && GameAssets::i)
        UIHandler::instance->Punch(GameAssets::i->MoneyObj, {-1, 0, 0});
}

void ShopWindow::TryToRefillEnergy() {
    GameEvents* hub = GameEvents::instance;
    if (!hub || closed)
        return;
    if (EnergyPrice < hub->Money()) {
        SoundManager::PlaySound(Sound::Buy);
        UIHandler* ui = UIHandler::instance;
        if (engine::Wired(ui, "UIHandler.instance", "scene/Hud.cpp") &&
            engine::Wired(ui->energyUI, "UIHandler.energyUI", "scene/Hud.cpp"))
            ui->energyUI->RefillFullEnrgy();
        hub->SetMoney(hub->Money() - EnergyPrice);
    } else {
        Refuse();
    }
}

void ShopWindow::TryToToBuyBadge() {
    GameEvents* hub = GameEvents::instance;
    if (!hub || closed)
        return;
    if (BadgePrice < hub->Money()) {
        SoundManager::PlaySound(Sound::Buy);
        // Paid before the price changes below, since SetBadgePriceF overwrites BadgePrice.
        hub->SetMoney(hub->Money() - BadgePrice);
        hub->SetBadge(hub->Badge() + 1);
        // Scales the current price by the new badge count plus one, so it compounds: 3 becomes 3 *
        // 2 = 6 after the first badge and 6 * 3 = 18 after the second.
        SetBadgePriceF(BadgePrice * static_cast<float>(hub->Badge() + 1));
    } else {
        Refuse();
    }
}

void ShopWindow::Close() {
    // The close control may be pressed again while the pop-up shrinks away; the street is let go once.
    if (closed)
        return;
    // Set before the hub check, so later presses and purchases stop even without a hub.
    closed = true;
    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;
    hub->LetTheStreetRun();
}
