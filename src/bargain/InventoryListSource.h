#pragma once
// Feeds the inventory window's list: one DemoCell per entry of inventoryItems.
#include "platform/Component.h"
#include "platform/RecyclingList.h"

class InventoryListSource : public engine::Component, public engine::IRecyclingListDataSource {
public:
    explicit InventoryListSource(engine::RecyclingList* list = nullptr) : list(list) {}

    int GetItemCount() override;
    void SetCell(engine::GameObject& cell, int index) override;

    engine::RecyclingList* List() const { return list; }

    void OnCreate() override;  // registers itself as the list's data source

private:
    engine::RecyclingList* list = nullptr;
};
