/*
 * Shows an item definition and lets the hub switch its dragging on and off. OnStart subscribes to
 * the block and unblock events, whose handlers only flip the image's raycast flag.
 */
#include "bargain/Item.h"

#include "core/GameEvents.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Wired.h"

void Item::Init(ItemData* _data, bool ownership) {
    // Stored before the image check, so the data and the owner are right even for a view without a
    // picture.
    data = _data;
    IsItemPlayers = ownership;
    if (!engine::Wired(image, "Item.image", "scene/Bargain.cpp"))
        return;
    image->sprite = data ? &data->MainSprite() : nullptr;
    image->SetNativeSize();
}

void Item::OnStart() {
    // Without the hub, dragging of this view is never blocked.
    if (!engine::Wired(GameEvents::instance, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;
    GameEvents::instance->onBlockDrag.Subscribe<&Item::BlockDrag>(this);
    GameEvents::instance->onUnBlockDrag.Subscribe<&Item::UnBlockDrag>(this);
    subscribed = true;
}

void Item::OnDestroy() {
    // The flag keeps a view that started without a hub from unsubscribing handlers it never added.
    if (subscribed && GameEvents::instance) {
        GameEvents::instance->onBlockDrag.Unsubscribe<&Item::BlockDrag>(this);
        GameEvents::instance->onUnBlockDrag.Unsubscribe<&Item::UnBlockDrag>(this);
    }
    subscribed = false;
}

void Item::BlockDrag() {
    if (image)
        image->raycastTarget = false;
}

void Item::UnBlockDrag() {
    if (image)
        image->raycastTarget = true;
}
