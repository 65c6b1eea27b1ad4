/*
 * Checks the controller that feeds the second list with the player's items. It has two sources
 * that can disagree: the row count follows the inventory at once, while the entries exist only
 * after InitData has copied them. InitData therefore has to run before the list is initialised.
 */
#include <vector>

#include <gtest/gtest.h>

#include "InventoryWorld.h"
#include "bargain/RecycleInventoryController.h"

namespace {

using inventoryworld::InventoryWorld;

TEST(RecycleInventoryController, RegistersWithItsListAndListsOwnedItemsInCatalogueOrder) {
    // Gained as 7, 1, 4 but expected as 1, 4, 7, so the two orders cannot be confused.
    InventoryWorld w({{7, 2}, {1, 1}, {4, 3}});
    EXPECT_EQ(w.itemList->dataSource, w.controller);
    EXPECT_EQ(w.list->dataSource, w.source);
    w.controller->InitData();
    EXPECT_EQ(w.controller->itemList,
              (std::vector<ItemData*>{&w.catalogue[1], &w.catalogue[4], &w.catalogue[7]}));
    EXPECT_EQ(w.controller->GetItemCount(), 3);

    w.itemList->Initialize();
    const InventoryItem* first = w.itemList->CellForRow(0)->GetComponent<InventoryItem>();
    EXPECT_EQ(first->data, &w.catalogue[1]);
    EXPECT_EQ(first->image->sprite, &w.catalogue[1].MainSprite());
    EXPECT_EQ(first->num->text, "scene") << "the cell's count label is left as it was";

    // The old entries are not cleared, so three become six; calling it once per controller avoids
    // duplicates.
    w.controller->InitData();  // appends again
    EXPECT_EQ(w.controller->itemList.size(), 6u);
}

// Without InitData the count and the entries disagree: the cells say so rather than read past the end.
TEST(RecycleInventoryController, ACountWithoutEntriesLeavesTheCellsAlone) {
    InventoryWorld w({{7, 2}, {1, 1}});
    w.itemList->Initialize();
    EXPECT_EQ(w.itemList->ItemCount(), 2);
    EXPECT_TRUE(w.hub.log.AnyContains("call InitData first"));
    // The cell exists, because the count asked for two, but it was never given an item.
    EXPECT_EQ(w.itemList->CellForRow(0)->GetComponent<InventoryItem>()->data, nullptr);
}

}  // namespace
