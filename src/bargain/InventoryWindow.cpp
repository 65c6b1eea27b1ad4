#include "bargain/InventoryWindow.h"

#include "core/GameEvents.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RecyclingList.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/Wired.h"

void InventoryWindow::OnStart() {
    // Must be read before the first MoveIt, because MoveOut slides back to this point.
    startPos = transform().Position();
    GameEvents* hub = GameEvents::instance;
    // Nothing to show: the icon stays away for the whole launch, even once items are won.
    if (hub && hub->inventoryItems.empty() && InventIcon)
        InventIcon->gameObject().SetActive(false);
}

void InventoryWindow::MoveIt() {
    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;
    // Frozen, the street belongs to a window already (this one, or a bargain): only the list is
    // refreshed. The menu, the notice and the pause hold the screen without a freeze.
    if (!hub->freeze) {
        if (!hub->ScreenIsFree("inventory"))
            return;
        hub->freeze = true;
        hub->FadeIn();
        hub->UnFreeze();
        if (engine::Wired(target, "InventoryWindow.target", "scene/Inventory.cpp"))
            scene().tweens().Move(transform(), target->Position(), 1.0f).SetEase(curveAnim);
    }
    if (!engine::Wired(rectScr, "InventoryWindow.rectScr", "scene/Inventory.cpp"))
        return;
    if (firstTime) {
        rectScr->Initialize();
        firstTime = false;
    } else {
        rectScr->ReloadData();
    }
}

void InventoryWindow::MoveOut() {
    scene().tweens().Move(transform(), startPos, 1.0f).SetEase(curveAnim);
    if (GameEvents* hub = GameEvents::instance) {
        hub->freeze = false;
        hub->FadeOut();
        hub->Freeze();
    }
}
