/*
 * Checks an inventory cell filled directly through ConfigureCell and Init, and one spawned by
 * catalogue index through OnSpawn and then updated by the hub. Each test adds a cell to a plain
 * object and wires the parts it reads. Later changes are made in PlayerItems first and announced
 * with InventoryChange second, because the cell takes its new count while handling that event.
 */
#include <gtest/gtest.h>

#include "InventoryWorld.h"
#include "bargain/InventoryItem.h"

namespace {

using inventoryworld::InventoryWorld;

TEST(InventoryItem, ConfigureCellShowsThePictureButKeepsTheCountText) {
    InventoryWorld w({{2, 5}});
    engine::GameObject& o = w.scene().CreateObject("Cell");
    InventoryItem& cell = o.AddComponent<InventoryItem>();
    cell.image = &engine::CreateUiObject(w.scene(), "Image", &o.transform())
                      .gameObject()
                      .AddComponent<engine::Image>();
    cell.num =
        &engine::CreateUiObject(w.scene(), "Num", &o.transform()).gameObject().AddComponent<engine::Text>();
    cell.num->text = "old";
    cell.ConfigureCell(&w.catalogue[2], 0);
    EXPECT_EQ(cell.data, &w.catalogue[2]);
    EXPECT_EQ(cell.image->sprite, &w.catalogue[2].MainSprite());
    EXPECT_EQ(cell.num->text, "old");

    cell.Init(&w.catalogue[4], 9);
    EXPECT_EQ(cell.data, &w.catalogue[4]);
    EXPECT_EQ(cell.num->text, "9");
    // Init also sizes the image to the sprite: entry 4 is built 24 x 20, a width no other entry
    // shares.
    EXPECT_EQ(cell.image->rectTransform()->rect().size(), w.catalogue[4].MainSprite().size);
}

// A spawned cell follows the inventory on every change: the count it owns, or gone once none is left.
TEST(InventoryItem, ASpawnedCellFollowsTheInventory) {
    InventoryWorld w({{2, 5}, {6, 1}});
    engine::GameObject& o = w.scene().CreateObject("Cell");
    InventoryItem& cell = o.AddComponent<InventoryItem>();
    cell.num =
        &engine::CreateUiObject(w.scene(), "Num", &o.transform()).gameObject().AddComponent<engine::Text>();
    w.Frames(1);
    cell.OnSpawn(2, 5);
    cell.OnSpawn(2, 5);  // spawned twice: still one handler
    EXPECT_EQ(cell.num->text, "5");
    EXPECT_EQ(w.events().onInventoryChange.Count(), 1u);

    // Only PlayerItems changes; the catalogue entry's own count stays 5, so a label of 3 shows
    // which of the two the cell reads.
    w.events().PlayerItems.Set(2, 3);
    w.events().InventoryChange();
    EXPECT_EQ(cell.num->text, "3");
    EXPECT_TRUE(o.ActiveSelf());

    w.events().PlayerItems.Remove(2);
    w.events().InventoryChange();
    EXPECT_FALSE(o.ActiveSelf());

    // The catalogue ends at index 11, so the call is logged and the cell keeps entry 2 from its
    // last good spawn.
    cell.OnSpawn(99, 1);  // no such entry
    EXPECT_TRUE(w.hub.log.AnyContains("outside"));
    EXPECT_EQ(cell.data, &w.catalogue[2]);

    w.scene().Destroy(o);
    // Destruction completes during a frame, so the handler count is read only after one has run.
    w.Frames(1);
    EXPECT_EQ(w.events().onInventoryChange.Count(), 0u) << "a destroyed cell lets go of the hub";
}

}  // namespace
