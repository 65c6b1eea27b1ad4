/*
 * Moves an item view between its slot and the shared canvas during a drag. Beginning a drag
 * remembers the parent and lifts the view onto the canvas, each drag event shifts it, and the end
 * reads the view's parent to learn whether a slot took it. The carrying flag ties these steps
 * together: without a successful lift, the later ones do nothing. A submit goes through
 * engine::DragOnto instead of a finger.
 */
#include "bargain/DragTest.h"

#include <string>

#include "core/GameEvents.h"
#include "core/SoundManager.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Transform.h"
#include "platform/Wired.h"

void DragTest::OnStart() {
    if (engine::Wired(GameEvents::instance, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        canvas = GameEvents::instance->canv;
    rectTransform = gameObject().GetComponent<engine::RectTransform>();
    canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
}

void DragTest::OnDisable() {
    // Returned to the pool mid-drag: the next user of this view must find it pickable again.
    if (carrying && canvasGroup) {
        canvasGroup->alpha = 1;
        canvasGroup->blocksRaycasts = true;
    }
    carrying = false;
}

void DragTest::OnBeginDrag(engine::PointerEventData& /*eventData*/) {
    if (!engine::Wired(canvas, "GameEvents.canv", "scene/Hud.cpp"))
        return;
    if (!rectTransform) {
        engine::Log::Warning("DragTest: \"" + gameObject().name + "\" has no rectangle to be carried on");
        return;
    }
    // Kept for OnEndDrag, which has no other record of where the view came from.
    lastParent = transform().Parent();
    rectTransform->SetParent(&canvas->transform(), true);
    if (canvasGroup) {
        canvasGroup->alpha = 0.6f;
        // While carried, the view must not catch raycasts, or it would cover the slot under the
        // finger.
        canvasGroup->blocksRaycasts = false;
    }
    SoundManager::PlaySound(Sound::Pop);
    carrying = true;
}

void DragTest::OnDrag(engine::PointerEventData& eventData) {
    if (!carrying)
        return;
    // Pointer movement is divided by the canvas scale to keep pace with the finger: at scale 2, a
    // delta of 10 moves the view 5 units. A scale of zero or less counts as 1, which avoids
    // dividing by zero.
    const float scale = canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
    rectTransform->SetAnchoredPosition(rectTransform->AnchoredPosition() + eventData.delta / scale);
}

void DragTest::OnEndDrag(engine::PointerEventData& /*eventData*/) {
    if (!carrying)
        return;
    carrying = false;
    if (canvasGroup) {
        canvasGroup->alpha = 1;
        canvasGroup->blocksRaycasts = true;
    }
    // No slot took it: back where it was picked up.
    if (transform().Parent() == &canvas->transform()) {
        rectTransform->SetParent(lastParent, true);
        transform().SetLocalPosition({0, 0, 0});
    }
    engine::Log::Debug("DragTest: end drag of \"" + gameObject().name + "\"");
}

namespace {
engine::GameObject* DealSlot() {
    const GameEvents* hub = GameEvents::instance;
    return hub && hub->slot ? &hub->slot->gameObject() : nullptr;
}
}  // namespace

bool DragTest::CanSubmit() const {
    // Only a view the finger could pick up (not the one lying in the deal slot) onto a slot it could reach.
    engine::GameObject* slot = DealSlot();
    // The null test on slot must precede the uses that dereference it.
    return !carrying && slot && transform().Parent() != &slot->transform() && engine::CanDropOnto(*slot);
}

const engine::GameObject* DragTest::FocusFrame() const {
    const engine::Transform* parent = transform().Parent();
    return parent && !carrying ? &parent->gameObject() : nullptr;
}

void DragTest::OnSubmit() {
    // CanSubmit has just proved DealSlot non-null, so it can be dereferenced here.
    if (CanSubmit())
        engine::DragOnto(gameObject(), *DealSlot());
}
