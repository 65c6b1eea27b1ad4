#include "bargain/Item.h"

#include "core/GameEvents.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"

void Item::Init(ItemData* _data, bool ownership) {
    data = _data;
    IsItemPlayers = ownership;
    if (!image) {
        engine::Log::Warning("Item \"" + gameObject().name + "\": no image to show the item on");
        return;
    }
    image->sprite = data ? &data->MainSprite() : nullptr;
    image->SetNativeSize();
}

void Item::OnStart() {
    if (!GameEvents::instance) {
        engine::Log::Warning("Item: no GameEvents hub, dragging of this view is never blocked");
        return;
    }
    GameEvents::instance->onBlockDrag.Subscribe<&Item::BlockDrag>(this);
    GameEvents::instance->onUnBlockDrag.Subscribe<&Item::UnBlockDrag>(this);
    subscribed = true;
}

void Item::OnDestroy() {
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
