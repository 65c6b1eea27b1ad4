/*
 * Shows one item's picture and count, and after OnSpawn keeps the count current. OnSpawn turns a
 * catalogue index into a definition, fills the cell through Init and subscribes to the hub's
 * inventory event. Each event then looks the definition up again and either rewrites the number or
 * hides the cell. A cell filled only through ConfigureCell is not subscribed.
 */
#include "bargain/InventoryItem.h"

#include <string>

#include "core/GameEvents.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/Wired.h"

void InventoryItem::ConfigureCell(ItemData* info, int /*cellIndex*/) {
    data = info;
    // The image points at the sprite inside the definition, so the definition must outlive its use
    // here; null clears the picture.
    if (image)
        image->sprite = info ? &info->MainSprite() : nullptr;
}

void InventoryItem::Init(ItemData* _data, int count) {
    data = _data;
    if (num)
        num->text = std::to_string(count);
    if (image) {
        image->sprite = data ? &data->MainSprite() : nullptr;
        image->SetNativeSize();
    }
}

void InventoryItem::OnSpawn(int rand, int count) {
    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;
    if (rand < 0 || rand >= static_cast<int>(hub->AllStaticItems.size())) {
        engine::Log::Warning("InventoryItem: catalogue index " + std::to_string(rand) + " is outside the " +
                             std::to_string(hub->AllStaticItems.size()) + " entries of the catalogue");
        return;
    }
    Init(hub->AllStaticItems[static_cast<size_t>(rand)], count);
    // Once per cell: a second spawn of the same cell must not make it count every change twice.
    if (!hub->onInventoryChange.IsSubscribed<&InventoryItem::ModifyInventory>(this))
        hub->onInventoryChange.Subscribe<&InventoryItem::ModifyInventory>(this);
}

void InventoryItem::OnDestroy() {
    // The hub may already be gone, and a cell that never went through OnSpawn has nothing to
    // remove.
    if (GameEvents::instance &&
        GameEvents::instance->onInventoryChange.IsSubscribed<&InventoryItem::ModifyInventory>(this))
        GameEvents::instance->onInventoryChange.Unsubscribe<&InventoryItem::ModifyInventory>(this);
}

void InventoryItem::ModifyInventory() {
    GameEvents* hub = GameEvents::instance;
    if (!hub)
        return;
    // The definition is matched by address, and its position in the catalogue is the key into
    // PlayerItems.
    int k = -1;
    for (size_t i = 0; i < hub->AllStaticItems.size(); ++i)
        if (hub->AllStaticItems[i] == data) {
            k = static_cast<int>(i);
            break;
        }
    // Nothing in this class activates the object again.
    if (k < 0 || !hub->PlayerItems.ContainsKey(k)) {
        gameObject().SetActive(false);
        return;
    }
    if (num)
        num->text = std::to_string(hub->PlayerItems[k]);
}
