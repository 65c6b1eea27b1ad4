/*
 * Drives the inventory window by calling MoveIt and MoveOut directly and then running frames.
 * Outcomes are read from the freeze flag, the journal of hub events, the text of the list rows and
 * the panel's position. The journal keeps growing, so tests clear it before checking the next
 * step. A slide takes 60 frames, and tests that wait for its end run at least that many.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InventoryWorld.h"
#include "bargain/InventoryWindow.h"
#include "platform/Localization.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace {

using inventoryworld::InventoryWorld;
using inventoryworld::kOpen;
using inventoryworld::kParked;
using Lines = std::vector<std::string>;

TEST(InventoryWindowStart, TheIconStaysHiddenForTheWholeLaunchWhenNothingIsOwned) {
    InventoryWorld w;
    EXPECT_FALSE(w.icon->ActiveSelf());
    EXPECT_EQ(w.window->startPos, kParked);
    // Gaining an item after the first frame does not bring the icon back: its visibility was
    // settled when the window started.
    w.Own(3, 1);
    w.Frames(5);
    EXPECT_FALSE(w.icon->ActiveSelf());

    // Here the item is owned before the first frame, so the same start-up check leaves the icon
    // on.
    InventoryWorld owner({{3, 1}});
    EXPECT_TRUE(owner.icon->ActiveSelf());
}

TEST(InventoryWindowMove, OpeningFreezesDimsAndSlidesInWithTheList) {
    InventoryWorld w({{5, 2}, {1, 4}});
    w.window->MoveIt();
    EXPECT_TRUE(w.events().freeze);
    // The names run against the flag: freeze turns true while onUnFreeze is raised, and closing
    // turns it false while raising onFreeze. The order matters as well, with the fade event first
    // in both directions.
    EXPECT_EQ(w.journal, (Lines{"onFadeIn", "onUnFreeze"}));
    ASSERT_TRUE(w.list->IsInitialized());
    EXPECT_EQ(w.Rows(), (Lines{"вещь5 x2", "вещь1 x4"})) << "Russian names, in the order gained";
    EXPECT_EQ(w.list->CellForRow(0)->GetComponent<DemoCell>()->donut->sprite, &w.catalogue[5].MainSprite());
    EXPECT_EQ(w.list->CellForRow(1)->GetComponent<DemoCell>()->CellIndex(), 1);

    // With linear easing, half the slide puts y at (800 + 50) / 2 = 425. One frame moves the panel
    // 750 / 60 = 12.5 units, so the tolerance of 1 would catch a slide that is a single frame off.
    w.Frames(30);
    EXPECT_NEAR(w.window->transform().Position().y, (kParked.y + kOpen.y) / 2, 1.0) << "halfway after 0.5 s";
    w.Frames(30);
    EXPECT_EQ(w.window->transform().Position(), kOpen);
}

TEST(InventoryWindowMove, OpeningWhileFrozenOnlyRefreshesTheList) {
    InventoryWorld w({{5, 2}});
    w.events().freeze = true;  // a bargain, or the window already open
    w.window->MoveIt();
    EXPECT_TRUE(w.journal.empty());
    EXPECT_TRUE(w.list->IsInitialized());
    // Longer than a whole slide, so a movement started by mistake would have ended far from the
    // parked place.
    w.Frames(70);
    EXPECT_EQ(w.window->transform().Position(), kParked);

    // Only the catalogue entry's count changes, while PlayerItems still holds 2 for this item; the
    // row showing x7 therefore takes its number from ItemData.
    w.catalogue[5].count = 7;
    w.Own(9, 1);
    w.window->MoveIt();
    EXPECT_EQ(w.Rows(), (Lines{"вещь5 x7", "вещь9 x1"}));
    EXPECT_TRUE(w.journal.empty());
}

TEST(InventoryWindowMove, ClosingUnfreezesAndRaisesFadeOutThenFreezeEvenWhenClosed) {
    InventoryWorld w({{5, 2}});
    w.window->MoveIt();
    w.Frames(61);
    w.journal.clear();
    w.window->MoveOut();
    EXPECT_FALSE(w.events().freeze);
    EXPECT_EQ(w.journal, (Lines{"onFadeOut", "onFreeze"}));
    w.Frames(61);
    EXPECT_EQ(w.window->transform().Position(), kParked);

    w.journal.clear();
    // The flag is set by hand, not by an opening. MoveOut clears it all the same, so closing the
    // window also lifts a freeze that something else put in place.
    w.events().freeze = true;
    w.window->MoveOut();
    EXPECT_FALSE(w.events().freeze);
    EXPECT_EQ(w.journal, (Lines{"onFadeOut", "onFreeze"}));
    w.Frames(61);
    EXPECT_EQ(w.window->transform().Position(), kParked);
}

// An item sold to the last copy leaves inventoryItems: the next opening lists the rest, moved up.
TEST(InventoryWindowMove, ASoldOutItemIsGoneAtTheNextOpening) {
    InventoryWorld w({{5, 2}, {1, 1}, {8, 3}});
    w.window->MoveIt();
    EXPECT_EQ(w.Rows(), (Lines{"вещь5 x2", "вещь1 x1", "вещь8 x3"}));
    w.window->MoveOut();
    w.Frames(61);

    auto& items = w.events().inventoryItems;
    // Items were gained in the order 5, 1, 8, so position 1 holds catalogue entry 1, the same item
    // removed from PlayerItems on the next line.
    items.erase(items.begin() + 1);
    w.events().PlayerItems.Remove(1);
    w.window->MoveIt();
    EXPECT_EQ(w.Rows(), (Lines{"вещь5 x2", "вещь8 x3"}));
    // The count has to shrink along with the rows; a list that kept its old count of 3 would still
    // have a place for the sold item.
    EXPECT_EQ(w.list->ItemCount(), 2);
}

TEST(InventoryWindowMove, WithoutAListOrTargetTheWindowStillFreezesAndSaysWhatIsMissing) {
    InventoryWorld w({{5, 2}});
    // Both references are cleared together to show that one missing part does not hide the report
    // of the other, nor stop the freeze.
    w.window->rectScr = nullptr;
    w.window->target = nullptr;
    w.window->MoveIt();
    EXPECT_TRUE(w.events().freeze);
    EXPECT_TRUE(w.hub.log.Contains("InventoryWindow.target is not wired; set it in scene/Inventory.cpp"));
    EXPECT_TRUE(w.hub.log.Contains("InventoryWindow.rectScr is not wired; set it in scene/Inventory.cpp"));
    w.Frames(61);
    EXPECT_EQ(w.window->transform().Position(), kParked);
}

}  // namespace

// Sits outside the unnamed namespace, yet InventoryWorld and Lines still resolve, since names
// declared in an unnamed namespace are visible in the rest of the enclosing scope.
TEST(InventoryWindowMove, RowsNameTheItemsInThePlayersLanguageAndFollowAChange) {
    InventoryWorld w({{5, 2}, {1, 1}, {8, 3}});
    w.catalogue[8].name.clear();  // no English name: the Russian one rather than nothing
    engine::Localization& strings = w.scene().services().localization;
    ASSERT_TRUE(strings.SetLanguage("en"));
    w.window->MoveIt();
    EXPECT_EQ(w.Rows(), (Lines{"item5 x2", "item1 x1", "вещь8 x3"}));
    // Neither MoveIt nor a frame comes between the switch and the check, so the language change
    // itself must rewrite the rows.
    ASSERT_TRUE(strings.SetLanguage("ru"));
    EXPECT_EQ(w.Rows(), (Lines{"вещь5 x2", "вещь1 x1", "вещь8 x3"})) << "the open list follows at once";
}
