/*
 * Checks how an item view displays a definition and how it answers the hub's drag blocking. Most
 * tests use the trader's offer, which exists once a bargain is open. Blocking is observed twice:
 * on the image's raycastTarget, and by a real pointer drag that either lifts the view onto the
 * canvas or leaves it in its slot.
 */
#include <gtest/gtest.h>

#include "DealWorld.h"
#include "bargain/Item.h"

namespace {

using dealworld::DealWorld;
using dealworld::kNowhere;

TEST(Item, InitShowsTheDefinitionAtItsNativeSizeAndRecordsWhoseItIs) {
    DealWorld w;
    w.OpenBargain();
    Item* item = w.Offer()->GetComponent<Item>();
    // One view is reused throughout, so each Init must replace the previous sprite and size. The
    // widths expected are 40, 45 and 72.
    for (int k : {0, 5, 32}) {
        for (bool players : {true, false}) {
            item->Init(&w.catalogue[static_cast<size_t>(k)], players);
            EXPECT_EQ(item->data, &w.catalogue[static_cast<size_t>(k)]);
            EXPECT_EQ(item->IsItemPlayers, players);
            EXPECT_EQ(item->image->sprite, &w.catalogue[static_cast<size_t>(k)].MainSprite());
            EXPECT_EQ(item->image->rectTransform()->rect().size(),
                      (engine::Vec2{40.0f + static_cast<float>(k), 30}));
        }
    }
}

TEST(Item, AViewWithoutAnImageSaysSoAndKeepsItsData) {
    DealWorld w;
    engine::GameObject& bare = w.scene().CreateObject("Bare");
    Item& item = bare.AddComponent<Item>();
    // The frame starts the view, so the block events below reach it although it has no image.
    w.Frames(1);
    item.Init(&w.catalogue[2], true);
    EXPECT_EQ(item.data, &w.catalogue[2]);
    EXPECT_TRUE(w.hub.log.Contains("Item.image is not wired; set it in scene/Bargain.cpp"));
    w.events().BlockDrag();  // and the block finds nothing to switch
    w.events().UnBlockDrag();
}

// Every started view stops being a pointer target at onBlockDrag and is one again at onUnBlockDrag:
// the trader's offer cannot be picked up in between.
TEST(Item, BlockedViewsCannotBeGrabbed) {
    DealWorld w;
    w.OpenBargain();
    engine::GameObject* offer = w.Offer();
    w.events().BlockDrag();
    EXPECT_FALSE(offer->GetComponent<Item>()->image->raycastTarget);
    // DragTo leaves the pointer down, which lets the parent be checked in mid-drag.
    w.DragTo(w.OfferPoint(), {-10, -10}, kNowhere);
    EXPECT_EQ(offer->transform().Parent(), &w.npcSlot->transform()) << "not lifted";
    EXPECT_EQ(offer->transform().LocalPosition(), (engine::Vec3{0, 0, 0}));
    // Needed even though nothing was lifted: the pointer must be up before the next drag begins.
    w.Release(kNowhere);
    w.Frames(1);

    w.events().UnBlockDrag();
    EXPECT_TRUE(offer->GetComponent<Item>()->image->raycastTarget);
    w.DragTo(w.OfferPoint(), {-10, -10}, kNowhere);
    EXPECT_EQ(offer->transform().Parent(), &w.hub.canvas->transform()) << "lifted onto the canvas";
    w.Release(kNowhere);
    w.Frames(1);
    // Released over no slot, the view returns to the one it came from.
    EXPECT_EQ(offer->transform().Parent(), &w.npcSlot->transform());
}

}  // namespace
