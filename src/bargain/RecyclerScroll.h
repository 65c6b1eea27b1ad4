#pragma once
// Feeds the bargain window's list of the player's items: one BargainCell per entry of inventoryItems,
// in the order the items were gained.
#include "platform/Component.h"
#include "platform/RecyclingList.h"

class RecyclerScroll : public engine::Component, public engine::IRecyclingListDataSource {
public:
    explicit RecyclerScroll(engine::RecyclingList* list = nullptr) : list(list) {}

    int GetItemCount() override;
    void SetCell(engine::GameObject& cell, int index) override;

    engine::RecyclingList* List() const { return list; }

    void OnCreate() override;  // registers itself as the list's data source

private:
    engine::RecyclingList* list = nullptr;
};
