/*
 * Answers the recycling list's two questions, how many entries there are and what a given cell
 * shows, straight from the hub's inventoryItems. Nothing is cached, so each call sees the
 * inventory as it is then.
 */
#include "bargain/InventoryListSource.h"

#include <string>

#include "bargain/DemoCell.h"
#include "core/GameEvents.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Wired.h"

void InventoryListSource::OnCreate() {
    if (engine::Wired(list, "InventoryListSource.list", "scene/Inventory.cpp"))
        list->dataSource = this;
}

int InventoryListSource::GetItemCount() {
    return GameEvents::instance ? static_cast<int>(GameEvents::instance->inventoryItems.size()) : 0;
}

void InventoryListSource::SetCell(engine::GameObject& cell, int index) {
    GameEvents* hub = GameEvents::instance;
    // The inventory can shrink after the list asked for its count, so the index is checked again;
    // a refused cell keeps its previous content.
    if (!hub || index < 0 || index >= static_cast<int>(hub->inventoryItems.size())) {
        engine::Log::Warning("InventoryListSource: no inventory entry " + std::to_string(index) +
                             " for a cell");
        return;
    }
    auto* demoCell = cell.GetComponent<DemoCell>();
    if (!demoCell) {
        engine::Log::Warning("InventoryListSource: cell \"" + cell.name + "\" has no DemoCell");
        return;
    }
    demoCell->ConfigureCell(hub->inventoryItems[static_cast<size_t>(index)], index);
}
