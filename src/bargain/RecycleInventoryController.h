#pragma once
// A data source over InventoryItem cells that lists the owned items in catalogue order. It serves a
// list only when something calls InitData() before the list is built.
#include <vector>

#include "bargain/ItemData.h"
#include "platform/Component.h"
#include "platform/RecyclingList.h"

class RecycleInventoryController : public engine::Component, public engine::IRecyclingListDataSource {
public:
    explicit RecycleInventoryController(engine::RecyclingList* list = nullptr) : list(list) {}

    std::vector<ItemData*> itemList;

    // Appends every owned definition, in catalogue order, to what itemList already holds.
    void InitData();

    int GetItemCount() override;
    void SetCell(engine::GameObject& cell, int index) override;

    engine::RecyclingList* List() const { return list; }

    void OnCreate() override;  // registers itself as the list's data source

private:
    engine::RecyclingList* list = nullptr;
};
