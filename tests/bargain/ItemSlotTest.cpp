#include <gtest/gtest.h>

#include "DealWorld.h"
#include "bargain/ItemSlot.h"

namespace {

using dealworld::DealWorld;
using engine::Vec2;

// A plain slot to the left of the deal slot.
struct ItemSlotWorld : DealWorld {
    ItemSlot* slot = nullptr;
    static constexpr Vec2 kAt{-100, 150};
    ItemSlotWorld() {
        engine::RectTransform& r =
            engine::CreateUiObject(scene(), "ItemSlot", &hub.canvas->transform(), {80, 80});
        r.transform().SetPosition({kAt.x, kAt.y, 0});
        r.gameObject().AddComponent<engine::Image>();
        slot = &r.gameObject().AddComponent<ItemSlot>();
        Frames(1);
    }
};

TEST(ItemSlot, TakesAFreeItemView) {
    ItemSlotWorld w;
    w.OpenBargain();
    engine::GameObject* offer = w.Offer();
    w.Drag(w.OfferPoint(), {-10, -10}, ItemSlotWorld::kAt + Vec2{7, 3});
    EXPECT_EQ(offer->transform().Parent(), &w.slot->transform());
    EXPECT_EQ(offer->transform().LocalPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_TRUE(w.hub.log.Contains("drop"));
    EXPECT_TRUE(w.hub.log.Contains("drop(0.0, 0.0, 0.0)"));
    EXPECT_EQ(w.events().ItemOnBargain, nullptr) << "a plain slot makes no deal";
    EXPECT_EQ(w.blocks.count, 0);
}

// The slot's caption ("Drag to buy" under the trader's offer) shows only while a view lies in it.
TEST(ItemSlot, ItsHintShowsOnlyWhileAViewLiesInIt) {
    ItemSlotWorld w;
    engine::GameObject& hint =
        engine::CreateUiObject(w.scene(), "Hint", &w.hub.canvas->transform()).gameObject();
    w.slot->hint = &hint;
    w.OpenBargain();
    w.Frames(1);
    EXPECT_FALSE(hint.ActiveSelf()) << "nothing lies in the slot";
    engine::GameObject* offer = w.Offer();
    w.Drag(w.OfferPoint(), {-10, -10}, ItemSlotWorld::kAt);
    ASSERT_EQ(offer->transform().Parent(), &w.slot->transform());
    w.Frames(1);
    EXPECT_TRUE(hint.ActiveSelf());
    offer->SetActive(false);  // back to the pool, as a deal puts it away
    w.Frames(1);
    EXPECT_FALSE(hint.ActiveSelf()) << "an emptied slot asks for nothing";
}

// A copy pulled from the player's list is carried by its cell (tag "BargainSlot"): a plain slot does
// not take it, and the copy goes back to the pool.
TEST(ItemSlot, IgnoresAnythingThatIsNoFreeItemView) {
    ItemSlotWorld w;
    w.Own(4, 2);
    w.OpenBargain();
    w.Drag(dealworld::kRow0, {5, 0}, ItemSlotWorld::kAt);
    EXPECT_TRUE(w.hub.log.Contains("drop"));
    EXPECT_FALSE(w.hub.log.AnyContains("drop("));
    EXPECT_EQ(w.slot->transform().ChildCount(), 0);
    EXPECT_EQ(w.ActiveViews().size(), 1u);
    EXPECT_EQ(w.Cell(0).Count->text, "2");

    engine::PointerEventData nothing;
    w.slot->OnDrop(nothing);
    EXPECT_EQ(w.slot->transform().ChildCount(), 0);
}

}  // namespace
