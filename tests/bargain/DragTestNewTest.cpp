#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DealWorld.h"
#include "bargain/DragTestNew.h"

namespace {

using dealworld::DealWorld;
using dealworld::kNowhere;
using dealworld::kRow0;
using dealworld::kRow1;
using dealworld::kSlot;
using engine::Vec2;

class DragTestNewTest : public ::testing::Test {
protected:
    DealWorld w;

    void SetUp() override {
        for (int k : {4, 7, 9, 12})
            w.Own(k, 3);
        w.catalogue[7].count = 1;
        w.events().PlayerItems.Set(7, 1);
        w.OpenBargain();
        ASSERT_EQ(w.Cell(0).contactInfo, &w.catalogue[4]);
        ASSERT_EQ(w.Cell(1).contactInfo, &w.catalogue[7]);
    }

    // The floating copy: the one active view that is not the trader's offer.
    engine::GameObject* Copy() const {
        for (engine::GameObject* v : w.ActiveViews())
            if (v != w.Offer())
                return v;
        return nullptr;
    }
};

// The first movement of the drag decides: less than one canvas unit sideways scrolls the list, one
// unit or more pulls a copy of the item.
TEST_F(DragTestNewTest, TheFirstMovementChoosesBetweenScrollingAndPulling) {
    struct Case {
        Vec2 first;
        bool scrolls;
    };
    for (const Case c :
         {Case{{0, 6}, true}, Case{{0.9f, 6}, true}, Case{{-0.9f, 6}, true}, Case{{1, 6}, false},
          Case{{-1, 6}, false}, Case{{3, 5}, false}, Case{{6, 0}, false}}) {
        SCOPED_TRACE(testing::Message() << "first move " << c.first.x << ", " << c.first.y);
        w.list->SetScrollOffset(0);
        w.DragTo(kRow1, c.first, kRow1 + c.first, 1);
        DragTestNew& drag = w.CellDrag(1);
        EXPECT_EQ(drag.IsScrolling(), c.scrolls);
        EXPECT_EQ(drag.IsPulling(), !c.scrolls);
        EXPECT_EQ(w.list->IsDragging(), c.scrolls);
        EXPECT_EQ(Copy() != nullptr, !c.scrolls);
        if (c.scrolls) {
            EXPECT_FLOAT_EQ(w.list->ScrollOffset(), c.first.y) << "the list moved with the finger";
        } else {
            EXPECT_FLOAT_EQ(w.list->ScrollOffset(), 0);
        }
        w.Release(kRow1 + c.first);
        w.Frames(1);
        EXPECT_FALSE(drag.IsScrolling());
        EXPECT_FALSE(drag.IsPulling());
        EXPECT_EQ(Copy(), nullptr) << "a pull that ended nowhere returned its copy";
        w.Frames(60);  // let a fling settle
    }
}

TEST_F(DragTestNewTest, ACellDragScrollsTheListAndItsRowsFollow) {
    // Upwards by 150, further than the four rows reach: the list stops at its end with row 0 gone
    // and rows 1 to 3 in view.
    w.Drag(kRow0, {0, 10}, kRow0 + Vec2{0, 150}, 5);
    EXPECT_FLOAT_EQ(w.list->MaxScroll(), 4 * dealworld::kRow - 300);
    EXPECT_FLOAT_EQ(w.list->ScrollOffset(), w.list->MaxScroll());
    EXPECT_EQ(w.CellAt(0), nullptr);
    ASSERT_NE(w.CellAt(3), nullptr);
    EXPECT_EQ(w.Cell(3).contactInfo, &w.catalogue[12]);
    EXPECT_EQ(Copy(), nullptr) << "scrolling pulls nothing out";
}

TEST_F(DragTestNewTest, APulledCopyFloatsOnTheCanvasAtTheSlotsScaleAndFollowsTheFinger) {
    w.hub.audio->ClearStarts();
    w.DragTo(kRow0, {5, 0}, kRow0 + Vec2{105, 40}, 2);
    engine::GameObject* copy = Copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(w.CellDrag(0).ItemToSpawn.Get(), copy);
    EXPECT_EQ(w.CellDrag(0).itemDat, &w.catalogue[4]);
    EXPECT_EQ(copy->transform().Parent(), &w.hub.canvas->transform());
    EXPECT_EQ(copy->transform().GetSiblingIndex(), w.hub.canvas->transform().ChildCount() - 1) << "on top";
    EXPECT_FLOAT_EQ(copy->transform().LossyScale().x, dealworld::kSlotScale);
    const auto* group = copy->GetComponent<engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha, 0.6f);
    EXPECT_FALSE(group->blocksRaycasts);
    const Item* item = copy->GetComponent<Item>();
    EXPECT_TRUE(item->IsItemPlayers);
    EXPECT_EQ(item->data, &w.catalogue[4]);
    // It was put under the finger where the pull began and moved with every drag step since, the
    // step that began the drag included (begin-drag and the first drag share that movement).
    const engine::Vec3 at = copy->transform().Position();
    EXPECT_NEAR(at.x, kRow0.x + 105 + 5, 1e-3);
    EXPECT_NEAR(at.y, kRow0.y + 40, 1e-3);
    EXPECT_EQ(w.hub.audio->CountStarts("Pop"), 1);
    EXPECT_EQ(w.Cell(0).Count->text, "2") << "one of three is out";
    w.Release(kNowhere);
    w.Frames(1);
}

// A copy dropped anywhere but the slot goes back to the pool and the cell shows what it showed; the
// inventory and the money never changed.
TEST_F(DragTestNewTest, AFailedPullRestoresTheCellAndLeavesInventoryAndMoneyWhole) {
    w.events().SetMoney(12.5f);
    const auto before = w.events().PlayerItems.Entries();
    const auto listed = w.events().inventoryItems;

    struct Case {
        Vec2 from;
        int row;
        const char* whileOut;  // the count label during the pull ("" when the picture hides)
        const char* after;
    };
    for (const Case c : {Case{kRow0, 0, "2", "3"}, Case{kRow1, 1, "", "1"}}) {
        SCOPED_TRACE(c.row);
        const std::string shownBefore = w.Cell(c.row).Count->text;
        w.DragTo(c.from, {4, 1}, kNowhere);
        ASSERT_NE(Copy(), nullptr);
        if (*c.whileOut) {
            EXPECT_EQ(w.Cell(c.row).Count->text, c.whileOut);
            EXPECT_TRUE(w.Donut(c.row)->ActiveSelf());
        } else {
            EXPECT_FALSE(w.Donut(c.row)->ActiveSelf()) << "the last copy is out: the picture hides";
            EXPECT_EQ(w.Cell(c.row).Count->text, "") << "and so does its count (was " << shownBefore << ")";
        }
        engine::GameObject* copy = Copy();
        w.Release(kNowhere);
        w.Frames(1);
        EXPECT_FALSE(copy->ActiveSelf()) << "back in the pool";
        EXPECT_TRUE(copy->GetComponent<engine::CanvasGroup>()->blocksRaycasts);
        EXPECT_FLOAT_EQ(copy->GetComponent<engine::CanvasGroup>()->alpha, 1);
        EXPECT_EQ(w.CellDrag(c.row).ItemToSpawn.Get(), nullptr);
        EXPECT_EQ(w.Cell(c.row).Count->text, c.after);
        EXPECT_TRUE(w.Donut(c.row)->ActiveSelf());
    }
    EXPECT_EQ(w.events().PlayerItems.Entries(), before);
    EXPECT_EQ(w.events().inventoryItems, listed);
    EXPECT_FLOAT_EQ(w.events().Money(), 12.5f);
    EXPECT_EQ(w.events().ItemOnBargain, nullptr);
    EXPECT_FALSE(w.suggest->ActiveSelf());
    EXPECT_EQ(w.blocks.count, 0);
}

// Between a drop into the slot and the end of the bargain no cell scrolls or pulls, and no view can
// be grabbed; the end of the bargain frees them all.
TEST_F(DragTestNewTest, AfterADropNothingCanBeDraggedUntilTheBargainEnds) {
    w.Drag(kRow0, {5, 0}, kSlot);
    ASSERT_EQ(w.blocks.count, 1);
    engine::GameObject* onDeal = &w.events().ItemOnBargain->gameObject();
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(w.CellDrag(row).IsBlocked());

    engine::GameObject* offer = w.Offer();
    ASSERT_NE(offer, nullptr);
    struct Attempt {
        const char* what;
        Vec2 from, first;
    };
    for (const Attempt a : {Attempt{"pull", kRow1, {5, 0}}, Attempt{"scroll", kRow1, {0, 10}},
                            Attempt{"the trader's offer", w.OfferPoint(), {-10, -10}},
                            Attempt{"the item on the deal", kSlot, {-10, 10}}}) {
        SCOPED_TRACE(a.what);
        w.Drag(a.from, a.first, kSlot + Vec2{0, 30});
        EXPECT_FLOAT_EQ(w.list->ScrollOffset(), 0);
        EXPECT_EQ(w.ActiveViews().size(), 2u) << "the offer and the item on the deal, nothing more";
        EXPECT_EQ(offer->transform().Parent(), &w.npcSlot->transform());
        EXPECT_EQ(onDeal->transform().Parent(), &w.dealSlot->transform());
        EXPECT_EQ(w.blocks.count, 1);
    }

    w.CloseBargain();
    EXPECT_EQ(w.unblocks.count, 1);
    EXPECT_FALSE(w.CellDrag(0).IsBlocked());
    EXPECT_TRUE(offer->GetComponent<Item>()->image->raycastTarget);
    w.OpenBargain();
    w.Drag(kRow1, {0, 10}, kRow1 + Vec2{0, 60});
    EXPECT_GT(w.list->ScrollOffset(), 0) << "the list scrolls again";
}

// A cell taken out of the scene mid-pull (the window closes) must not leave its copy floating.
TEST_F(DragTestNewTest, ACellDisabledMidPullSendsItsCopyBack) {
    w.DragTo(kRow0, {5, 0}, kNowhere);
    engine::GameObject* copy = Copy();
    ASSERT_NE(copy, nullptr);
    w.CellAt(0)->SetActive(false);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(w.Cell(0).Count->text, "3");
    w.Release(kNowhere);
    w.Frames(1);
    w.CellAt(0)->SetActive(true);
    EXPECT_FALSE(w.CellDrag(0).IsPulling());
}

}  // namespace
