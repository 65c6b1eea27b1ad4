/*
 * Takes a dropped item view as a child centred on the slot, and keeps the caption in step with
 * whether an active one lies there.
 */
#include "bargain/ItemSlot.h"

#include <cstdio>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Transform.h"

void ItemSlot::OnDrop(engine::PointerEventData& eventData) {
    engine::Log::Info("drop");
    engine::GameObject* dragged = eventData.pointerDrag;
    if (!dragged || dragged->tag != "Item")
        return;
    auto* rect = dragged->GetComponent<engine::RectTransform>();
    if (!rect)
        return;
    // The parent changes first, so that the zero below means the slot's origin and not the old
    // parent's.
    rect->SetParent(&transform(), true);
    dragged->transform().SetLocalPosition({0, 0, 0});
    const engine::Vec3 p = dragged->transform().LocalPosition();
    char text[96];
    std::snprintf(text, sizeof text, "drop(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    engine::Log::Info(text);
}

bool ItemSlot::Holds() const {
    for (const engine::Transform* child : transform().Children())
        if (child->gameObject().tag == "Item" && child->gameObject().ActiveSelf())
            return true;
    return false;
}

// Asked again each frame, so the caption follows however an item comes or goes; a deactivated view
// still parented here does not count.
void ItemSlot::OnLateUpdate() {
    if (!hint)
        return;
    const bool show = Holds();
    if (hint->ActiveSelf() != show)
        hint->SetActive(show);
}
