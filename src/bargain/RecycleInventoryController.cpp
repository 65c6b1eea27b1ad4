/*
 * Gathers the owned definitions into itemList and hands them to InventoryItem cells by position.
 * The length comes from the live inventory, while the entries are those of the last InitData.
 */
#include "bargain/RecycleInventoryController.h"

#include <string>

#include "bargain/InventoryItem.h"
#include "core/GameEvents.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

void RecycleInventoryController::OnCreate() {
    if (list)
        list->dataSource = this;
    else
        engine::Log::Warning("RecycleInventoryController: no recycling list to feed");
}

void RecycleInventoryController::InitData() {
    GameEvents* hub = GameEvents::instance;
    if (!hub)
        return;
    // Walking the catalogue rather than the map gives catalogue order: owned keys 4 and 1 are
    // listed as 1, 4. The list is not cleared first, so a second call with the same two items
    // leaves four entries.
    for (size_t k = 0; k < hub->AllStaticItems.size(); ++k)
        if (hub->PlayerItems.ContainsKey(static_cast<int>(k)))
            itemList.push_back(hub->AllStaticItems[k]);
}

int RecycleInventoryController::GetItemCount() {
    return GameEvents::instance ? GameEvents::instance->PlayerItems.Count() : 0;
}

void RecycleInventoryController::SetCell(engine::GameObject& cell, int index) {
    // The count comes from the inventory map, the entries from itemList: they disagree when InitData
    // was not called or the inventory changed since.
    if (index < 0 || index >= static_cast<int>(itemList.size())) {
        engine::Log::Warning("RecycleInventoryController: no entry " + std::to_string(index) +
                             " in itemList (" + std::to_string(itemList.size()) +
                             " entries); call InitData first");
        // The cell keeps what it showed before.
        return;
    }
    auto* inventoryCell = cell.GetComponent<InventoryItem>();
    if (!inventoryCell) {
        engine::Log::Warning("RecycleInventoryController: cell \"" + cell.name + "\" has no InventoryItem");
        return;
    }
    inventoryCell->ConfigureCell(itemList[static_cast<size_t>(index)], index);
}
