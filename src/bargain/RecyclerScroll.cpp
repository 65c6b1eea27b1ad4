/*
 * Supplies the recycling list with its length and fills its BargainCells, reading the hub's
 * inventoryItems on every call. Without a hub the list is empty.
 */
#include "bargain/RecyclerScroll.h"

#include <string>

#include "bargain/BargainCell.h"
#include "core/GameEvents.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Wired.h"

void RecyclerScroll::OnCreate() {
    if (engine::Wired(list, "RecyclerScroll.list", "scene/Bargain.cpp"))
        list->dataSource = this;
}

int RecyclerScroll::GetItemCount() {
    return GameEvents::instance ? static_cast<int>(GameEvents::instance->inventoryItems.size()) : 0;
}

void RecyclerScroll::SetCell(engine::GameObject& cell, int index) {
    GameEvents* hub = GameEvents::instance;
    // The sign is tested before the cast to size_t below, where a negative index would become a
    // huge one.
    if (!hub || index < 0 || index >= static_cast<int>(hub->inventoryItems.size())) {
        engine::Log::Warning("RecyclerScroll: no inventory entry " + std::to_string(index) + " for a cell");
        return;
    }
    auto* bargainCell = cell.GetComponent<BargainCell>();
    if (!bargainCell) {
        engine::Log::Warning("RecyclerScroll: cell \"" + cell.name + "\" has no BargainCell");
        return;
    }
    bargainCell->ConfigureCell(hub->inventoryItems[static_cast<size_t>(index)], index);
}
