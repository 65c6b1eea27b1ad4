#include "bargain/InventoryWindow.h"

#include "core/GameEvents.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RecyclingList.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/Tween.h"

void InventoryWindow::OnStart() {
    startPos = transform().Position();
    GameEvents* hub = GameEvents::instance;
    // Nothing to show: the icon stays away for the whole launch, even once items are won.
    if (hub && hub->inventoryItems.empty() && InventIcon)
        InventIcon->gameObject().SetActive(false);
}

void InventoryWindow::MoveIt() {
    GameEvents* hub = GameEvents::instance;
    if (!hub) {
        engine::Log::Warning("InventoryWindow: no GameEvents hub, the window does not open");
        return;
    }
    if (!hub->freeze) {
        hub->freeze = true;
        hub->FadeIn();
        hub->UnFreeze();
        if (target)
            scene().tweens().Move(transform(), target->Position(), 1.0f).SetEase(curveAnim);
        else
            engine::Log::Warning("InventoryWindow: no target to open to");
    }
    if (!rectScr) {
        engine::Log::Warning("InventoryWindow: no list (rectScr) to fill");
        return;
    }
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
