#include "bargain/DragTestNew.h"

#include <string>

#include "bargain/BargainCell.h"
#include "bargain/Item.h"
#include "core/GameEvents.h"
#include "core/SoundManager.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/RecyclingList.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/Wired.h"
#include "run/ObjectPooler.h"

void DragTestNew::OnStart() {
    rectTransform = gameObject().GetComponent<engine::RectTransform>();
    canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    // Without the hub the cell can neither scroll nor pull.
    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;
    canvas = hub->canv;
    slot = hub->slot;
    scrollRect = hub->scRect;
    hub->onBlockDrag.Subscribe<&DragTestNew::BlockDrag>(this);
    hub->onUnBlockDrag.Subscribe<&DragTestNew::UnBlockDrag>(this);
    subscribed = true;
}

void DragTestNew::OnDestroy() {
    if (subscribed && GameEvents::instance) {
        GameEvents::instance->onBlockDrag.Unsubscribe<&DragTestNew::BlockDrag>(this);
        GameEvents::instance->onUnBlockDrag.Unsubscribe<&DragTestNew::UnBlockDrag>(this);
    }
    subscribed = false;
}

void DragTestNew::OnDisable() {
    // The cell went away mid-gesture (the list recycled it, or the window closed): the input system
    // will not tell it the drag ended, so end it here. A floating copy goes back to the pool.
    isScrolling = false;
    if (isPulling) {
        engine::GameObject* copy = ItemToSpawn.Get();
        if (copy) {
            if (auto* group = copy->GetComponent<engine::CanvasGroup>()) {
                group->blocksRaycasts = true;
                group->alpha = 1;
            }
            if (canvas && copy->transform().Parent() == &canvas->transform()) {
                ShowOwnedCount();
                copy->SetActive(false);
            }
        }
        ItemToSpawn.Reset();
        isPulling = false;
    }
}

void DragTestNew::BlockDrag() {
    blocked = true;
}

void DragTestNew::UnBlockDrag() {
    blocked = false;
}

float DragTestNew::ScaleFactor() const {
    return canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
}

void DragTestNew::ShowOwnedCount() {
    if (!itemDat)
        return;
    if (itemDat->count == 1) {
        if (donut)
            donut->SetActive(true);
        if (cell && cell->Count)
            cell->Count->text = "1";
    } else if (cell && cell->Count) {
        cell->Count->text = std::to_string(itemDat->count);
    }
}

void DragTestNew::OnBeginDrag(engine::PointerEventData& eventData) {
    if (blocked)
        return;
    // The gesture is chosen anew at every begin: a scroll whose end never arrived must not hijack it.
    isScrolling = false;
    if (!isPulling && scrollRect) {
        const float dx = eventData.delta.x / ScaleFactor();
        if (dx > -1 && dx < 1) {
            isScrolling = true;
            engine::ExecuteDragMessage(scrollRect->gameObject(), "OnBeginDrag", eventData);
            return;
        }
    }
    if (ItemToSpawn)
        return;
    if (!engine::Wired(cell, "DragTestNew.cell", "scene/Bargain.cpp"))
        return;
    if (!cell->contactInfo) {
        engine::Log::Warning("DragTestNew: cell \"" + gameObject().name +
                             "\" shows no item, nothing to pull");
        return;
    }
    if (!engine::Wired(canvas, "GameEvents.canv", "scene/Hud.cpp") ||
        !engine::Wired(slot, "GameEvents.slot", "scene/Bargain.cpp") ||
        !engine::Wired(ObjectPooler::SharedInstance, "ObjectPooler.SharedInstance", "scene/Traffic.cpp"))
        return;
    engine::GameObject* copy = ObjectPooler::SharedInstance->GetPooledObject("Item");
    auto* copyItem = copy ? copy->GetComponent<Item>() : nullptr;
    auto* copyRect = copy ? copy->GetComponent<engine::RectTransform>() : nullptr;
    if (!copyItem || !copyRect) {
        engine::Log::Warning("DragTestNew: the pool has no usable item view, nothing pulled");
        return;
    }

    itemDat = cell->contactInfo;
    if (itemDat->count == 1) {
        // The last copy is in the finger: the card is empty, and a count on it would say otherwise.
        if (donut)
            donut->SetActive(false);
        if (cell->Count)
            cell->Count->text.clear();
    } else if (cell->Count) {
        cell->Count->text = std::to_string(itemDat->count - 1);
    }
    ItemToSpawn = copy->Ref();

    // Under the slot first to take its scale, then onto the top canvas to float above everything.
    copyRect->SetParent(slot, true);
    rectTransform = copyRect;
    copy->transform().SetLocalScale({1, 1, 0});
    copyRect->SetParent(&canvas->transform(), true);

    canvasGroup = copy->GetComponent<engine::CanvasGroup>();
    if (canvasGroup) {
        canvasGroup->alpha = 0.6f;
        canvasGroup->blocksRaycasts = false;
    } else {
        engine::Log::Warning("DragTestNew: item view without a canvas group; it may hide the deal slot");
    }
    copyItem->Init(itemDat, true);
    // Under the finger. A press that hit nothing has no hit position; the pointer's canvas place is the
    // same thing on the top canvas.
    if (eventData.pointerCurrentRaycast.isValid()) {
        copy->transform().SetPosition(eventData.pointerCurrentRaycast.worldPosition);
    } else {
        const engine::Vec2 p = scene().input().PointerCanvasPosition();
        copy->transform().SetPosition(canvas->transform().TransformPoint({p.x, p.y, 0}));
    }
    copy->SetActive(true);
    SoundManager::PlaySound(Sound::Pop);
    isPulling = true;
    // A coasting list would slide another item under the cell while its copy is out.
    if (scrollRect)
        scrollRect->StopMovement();
}

void DragTestNew::OnDrag(engine::PointerEventData& eventData) {
    if (isScrolling) {
        if (scrollRect)
            engine::ExecuteDragMessage(scrollRect->gameObject(), "OnDrag", eventData);
    } else if (isPulling && rectTransform) {
        rectTransform->SetAnchoredPosition(rectTransform->AnchoredPosition() +
                                           eventData.delta / ScaleFactor());
    }
}

void DragTestNew::OnEndDrag(engine::PointerEventData& eventData) {
    if (isScrolling) {
        isScrolling = false;
        if (scrollRect)
            engine::ExecuteDragMessage(scrollRect->gameObject(), "OnEndDrag", eventData);
        return;
    }
    if (!isPulling)
        return;
    engine::GameObject* copy = ItemToSpawn.Get();
    if (copy) {
        if (canvasGroup) {
            canvasGroup->blocksRaycasts = true;
            canvasGroup->alpha = 1;
        }
        // Still on the canvas: no slot took it. The inventory never changed, only the cell's display.
        if (canvas && copy->transform().Parent() == &canvas->transform()) {
            ShowOwnedCount();
            copy->SetActive(false);
        }
    }
    ItemToSpawn.Reset();
    isPulling = false;
}

bool DragTestNew::CanSubmit() const {
    return !blocked && !isPulling && cell && cell->contactInfo && slot &&
           engine::CanDropOnto(slot->gameObject());
}

void DragTestNew::OnSubmit() {
    if (CanSubmit())
        engine::DragOnto(gameObject(), slot->gameObject());
}
