/*
 * Applies an outcome to the shared hub in the same call that starts the window's animation, so
 * payment does not wait for the slide. Deals enter through WinEvent, wheel results through
 * WheelWin or WheelLose, which set wheelStuff. Deals and wheel wins use SlideIn, whose arrival
 * starts the effects; a wheel loss goes through the UI handler with the shine hidden. BargEnd
 * reads wheelStuff to choose the exit, and CleanUp restores the window after a wheel outcome.
 */
#include "bargain/WinWindowControl.h"

#include <string>

#include "bargain/BargainWindow.h"
#include "bargain/Item.h"
#include "bargain/WheelPiece.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/SoundManager.h"
#include "meta/EnergyUI.h"
#include "meta/UIHandler.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "platform/Wired.h"
#include "run/ZarboController.h"

namespace {
constexpr float kSlideTime = 1.0f;
constexpr float kShineTurn = 180.0f;
constexpr float kShineTurnTime = 3.0f;

// Language 0 is Russian, and so is the fallback while no UI handler exists.
bool English() {
    return UIHandler::instance && UIHandler::instance->curLang != 0;
}

// The HUD's energy gauge; nullptr, with the missing link logged, when it is not wired.
EnergyUI* Gauge() {
    UIHandler* ui = UIHandler::instance;
    if (!engine::Wired(ui, "UIHandler.instance", "scene/Hud.cpp") ||
        !engine::Wired(ui->energyUI, "UIHandler.energyUI", "scene/Hud.cpp"))
        return nullptr;
    return ui->energyUI;
}

void SetText(engine::Text* label, const std::string& text) {
    if (label)
        label->text = text;
}

void Show(engine::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}
}  // namespace

void WinWindowControl::OnStart() {
    barg = nullptr;
    if (engine::Wired(GameAssets::i, "GameAssets.i", "scene/SceneBuilder.cpp") &&
        engine::Wired(GameAssets::i->bargWindow, "GameAssets.bargWindow", "scene/Bargain.cpp"))
        barg = GameAssets::i->bargWindow;
    // One endless tween serves every opening and is only paused and resumed. Pausing it at once
    // keeps the shine still until ActivateParticles.
    if (shine) {
        shineRotation = scene()
                            .tweens()
                            .LocalRotate(*shine, kShineTurn, kShineTurnTime)
                            .SetLoops(-1)
                            .SetEase(engine::Ease::Linear);
        shineRotation.Pause();
    }
    // Both exits slide back to this position, so it must be read before anything moves the window.
    // Colour and sprite are read now because a wheel outcome overwrites them.
    startPos = transform().Position();
    if (shineColor)
        tempColor = shineColor->color;
    if (winmoneyImg)
        backSprite = winmoneyImg->sprite;
    if (engine::Wired(GameEvents::instance, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        GameEvents::instance->onBargainStop.Subscribe<&WinWindowControl::BargEnd>(this);
}

void WinWindowControl::OnDestroy() {
    if (GameEvents* hub = GameEvents::instance)
        hub->onBargainStop.Unsubscribe<&WinWindowControl::BargEnd>(this);
}

void WinWindowControl::SlideIn(engine::Transform& window) {
    UIHandler* ui = UIHandler::instance;
    if (!engine::Wired(ui, "UIHandler.instance", "scene/Hud.cpp") ||
        !engine::Wired(ui->target, "UIHandler.target", "scene/Hud.cpp"))
        return;
    // The callback runs at the end of the slide and looks the component up again, since it may be
    // destroyed in the meantime.
    scene()
        .tweens()
        .Move(window, ui->target->Position(), kSlideTime)
        .SetEase(curveAnim)
        .OnComplete([self = engine::Ref<WinWindowControl>(this)] {
            if (WinWindowControl* w = self.Get())
                w->ActivateParticles();
        });
}

void WinWindowControl::WinEvent(float price, bool bonus) {
    // Without either nothing is paid.
    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp") ||
        !engine::Wired(barg, "GameAssets.bargWindow", "scene/Bargain.cpp"))
        return;
    // The hub holds the item's RectTransform, so the Item component is fetched through its game
    // object. Without an item or its data the call ends before money, inventory or window are
    // touched.
    Item* item = hub->ItemOnBargain ? hub->ItemOnBargain->gameObject().GetComponent<Item>() : nullptr;
    if (!item || !item->data) {
        engine::Log::Warning("WinWindowControl: no item on the deal; nothing is paid");
        return;
    }
    barg->dat = item;

    // With IsItemPlayers set the price is added, otherwise it is taken. From 10.00 and a price of
    // 2.50 that gives 12.50 or 7.50. SetMoney rounds to whole cents and stores 0 when the price
    // exceeds the balance.
    float money = 0;
    if (item->IsItemPlayers) {
        SetText(MoneyOrName, UIHandler::MoneyText(price));
        Show(winmoneyPic, true);
        money = price + hub->Money();
    } else {
        Show(winmoneyPic, false);
        SetText(MoneyOrName, English() ? item->data->name : item->data->ItemName);
        if (winSlot) {
            // Reparent first: a local position is measured from the parent, so zeroing it earlier
            // would not put the item at the slot's origin.
            hub->ItemOnBargain->SetParent(&winSlot->transform(), true);
            hub->ItemOnBargain->transform().SetLocalPosition({0, 0, 0});
        }
        money = hub->Money() - price;
    }
    hub->SetMoney(money);

    if (bonus) {
        if (MoneyOrName)
            MoneyOrName->text += English() ? " + Energy" : " + Энергия";
        Show(EnergyIcon, true);
        if (EnergyUI* gauge = Gauge())
            gauge->AddOneEnergy();
    }

    barg->MoveOut(&barg->transform(), {barg->startPos.x, barg->startPos.y});
    barg->ModifyInventory();
    if (winWindow)
        SlideIn(*winWindow);
}

void WinWindowControl::ActivateParticles() {
    if (confetti) {
        confetti->amount = UIHandler::ReduceMotion() ? UIHandler::kLightConfetti : 1.0f;
        confetti->Play();
    }
    shineRotation.Play();
    SoundManager::PlaySound(Sound::YouWin);
}

void WinWindowControl::WheelWin(const WheelPiece& piece) {
    // Set first, so that BargEnd takes the wheel exit even if the hub check below returns early.
    wheelStuff = true;
    SetText(MoneyOrName, piece.Label);
    Show(winmoneyPic, true);
    if (winmoneyImg)
        winmoneyImg->sprite = piece.Icon;
    if (winWindow)
        SlideIn(*winWindow);

    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;
    if (piece.info == WheelPiece::kMoneyWin) {
        hub->SetMoney(hub->Money() + static_cast<float>(piece.Amount));
    } else if (piece.info == WheelPiece::kEnergyWin) {
        if (EnergyUI* gauge = Gauge())
            gauge->AddOneEnergy();
    } else {
        // Every code other than the money and energy wins is used as a catalogue index, 95 to 100
        // included. A bad index is only logged, while the window is already sliding in.
        const int k = piece.info;
        if (k < 0 || static_cast<size_t>(k) >= hub->AllStaticItems.size() ||
            !hub->AllStaticItems[static_cast<size_t>(k)]) {
            engine::Log::Warning("WinWindowControl: the prize " + std::to_string(k) +
                                 " is not in the catalogue; nothing is added");
            return;
        }
        ItemData* def = hub->AllStaticItems[static_cast<size_t>(k)];
        // An owned item has its count raised in the map and in its definition: 2 of item 5 become
        // 3. Only a first one joins the inventory list, so repeats add no second entry.
        if (hub->PlayerItems.ContainsKey(k)) {
            const int n = hub->PlayerItems[k] + 1;
            hub->PlayerItems.Set(k, n);
            def->count = n;
        } else {
            hub->PlayerItems.Add(k, 1);
            hub->inventoryItems.push_back(def);
        }
    }
}

void WinWindowControl::WheelLose(const WheelPiece& piece) {
    wheelStuff = true;
    if (English()) {
        SetText(ok, "Ok");
        SetText(header, "Bad luck");
    } else {
        SetText(ok, "Ок");
        SetText(header, "Неудача");
    }
    SetText(MoneyOrName, piece.Label);
    // Only the alpha changes, so the shine vanishes but keeps its colour for CleanUp. BargEnd also
    // reads this alpha before pausing the shine.
    tempColor.a = 0;
    if (shineColor)
        shineColor->color = tempColor;
    Show(winmoneyPic, true);
    if (winmoneyImg)
        winmoneyImg->sprite = piece.Icon;

    if (GameEvents* hub = GameEvents::instance;
        engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp")) {
        if (piece.info == WheelPiece::kMoneyLoss) {
            const float amount = static_cast<float>(piece.Amount);
            hub->SetMoney(hub->Money() > amount ? hub->Money() + amount : 0.0f);
        } else if (piece.info == WheelPiece::kEnergyLoss) {
            // With no energy left there is nothing to lose: taken at 0, the unit would stand at -1
            // until the run's next drain, and a save in between would store -1 for the next start.
            if (hub->energy <= 0)
                engine::Log::Info("WinWindowControl: no energy to lose");
            else if (EnergyUI* gauge = Gauge())
                gauge->RemoveOneEnergy();
        }
    }

    if (engine::Wired(UIHandler::instance, "UIHandler.instance", "scene/Hud.cpp"))
        UIHandler::instance->RolIn(&transform());
}

// True only while the panel stands exactly on the target; partway through a slide it is false. It
// also vouches for winWindow, which BargEnd dereferences without a check of its own.
bool WinWindowControl::InView() const {
    UIHandler* ui = UIHandler::instance;
    return winWindow && ui && ui->target && winWindow->Position() == ui->target->Position();
}

void WinWindowControl::BargEnd() {
    const bool inView = InView();
    if (inView && !wheelStuff) {
        scene()
            .tweens()
            .Move(*winWindow, startPos, kSlideTime)
            .SetEase(curveAnim)
            .OnComplete([self = engine::Ref<WinWindowControl>(this)] {
                WinWindowControl* w = self.Get();
                if (w && w->barg)
                    w->barg->DisableItemOnBargain();
            });
        shineRotation.Pause();
        Show(EnergyIcon, false);
    }
    if (wheelStuff) {
        if (GameEvents* hub = GameEvents::instance) {
            hub->FadeOut();
            hub->blockInput = false;
            if (shineColor && shineColor->color.a == 1.0f)
                shineRotation.Pause();
            hub->freeze = false;
            hub->UnFreeze();
        } else if (shineColor && shineColor->color.a == 1.0f) {
            shineRotation.Pause();
        }
        if (engine::Wired(GameAssets::i, "GameAssets.i", "scene/SceneBuilder.cpp") &&
            engine::Wired(GameAssets::i->zarbo, "GameAssets.zarbo", "scene/Hero.cpp"))
            GameAssets::i->zarbo->ZarbopRun();
        // CleanUp waits for the end of the slide so that captions and picture do not change in
        // view. wheelStuff is cleared at once, so another stop during the slide is not taken for a
        // wheel outcome.
        scene()
            .tweens()
            .Move(transform(), startPos, kSlideTime)
            .SetEase(curveAnim)
            .OnComplete([self = engine::Ref<WinWindowControl>(this)] {
                if (WinWindowControl* w = self.Get())
                    w->CleanUp();
            });
        wheelStuff = false;
    }
}

void WinWindowControl::CleanUp() {
    if (English()) {
        SetText(ok, "Take");
        SetText(header, "Success!");
    } else {
        SetText(ok, "Взять");
        SetText(header, "Успех!");
    }
    // The alpha becomes 1 whatever it was at the start; BargEnd compares against exactly this
    // value.
    tempColor.a = 1;
    if (shineColor)
        shineColor->color = tempColor;
    if (winmoneyImg)
        winmoneyImg->sprite = backSprite;
}
