#include <set>
#include <string>

#include <gtest/gtest.h>

#include "DealWorld.h"
#include "bargain/BargainSlot.h"

namespace {

using dealworld::DealWorld;
using dealworld::kNowhere;
using dealworld::kRow0;
using dealworld::kRow1;
using dealworld::kSlot;
using engine::Vec2;

class BargainSlotTest : public ::testing::Test {
protected:
    DealWorld w;

    void SetUp() override {
        w.Own(4, 3);
        w.Own(8, 1);
    }
    void SetLanguage(const char* code) {
        w.scene().services().localization.SetLanguage(code);
        ASSERT_EQ(w.hub.ui->curLang, std::string(code) == "en" ? 1 : 0);
    }
    // Pulls row 0 (the player's catalogue entry 4) into the slot, or carries the trader's offer there.
    void DropPlayers() { w.Drag(kRow0, {5, 0}, kSlot); }
    void DropTraders() { w.Drag(w.OfferPoint(), {-10, -10}, kSlot); }
};

TEST_F(BargainSlotTest, TheDealIsNamedForTheSideAndTheLanguage) {
    struct Case {
        const char* language;
        bool players;
        const char* label;
    };
    for (const Case c : {Case{"en", true, "Sell"}, Case{"en", false, "Buy"}, Case{"ru", true, "Продать"},
                         Case{"ru", false, "Купить"}}) {
        SCOPED_TRACE(c.label);
        SetLanguage(c.language);
        w.OpenBargain();
        w.dealLabel->text = "Scene text";
        if (c.players)
            DropPlayers();
        else
            DropTraders();
        EXPECT_EQ(w.dealLabel->text, c.label);
        EXPECT_EQ(w.window->isItPlayers, c.players);
        w.CloseBargain();
    }
}

TEST_F(BargainSlotTest, ADropSetsUpTheDealOnTheWindow) {
    w.OpenBargain();
    w.hub.audio->ClearStarts();
    DropPlayers();
    ItemData& def = w.catalogue[4];
    engine::GameObject* view = w.dealSlot->gam;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetComponent<Item>()->data, &def);
    EXPECT_EQ(view->transform().Parent(), &w.dealSlot->transform());
    EXPECT_EQ(view->transform().LocalPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_FLOAT_EQ(view->transform().LocalScale().x, 1) << "it took the slot's scale while it was pulled";
    EXPECT_EQ(w.events().ItemOnBargain, view->GetComponent<engine::RectTransform>());
    EXPECT_TRUE(w.suggest->ActiveSelf());
    EXPECT_EQ(w.blocks.count, 1);
    EXPECT_TRUE(w.hub.log.Contains("drop BargainSlot"));
    EXPECT_EQ(w.hub.audio->CountStarts("Drop"), 1);

    // The bar ends a whole number of dollars above the item's band; the zones start inside the band
    // and are drawn for this span.
    const float above = w.window->maxPrice - def.maxPrice;
    EXPECT_TRUE(above == 1 || above == 2) << above;
    EXPECT_FLOAT_EQ(w.window->minPrice, 0);
    EXPECT_GE(w.window->GetOneXZone(), def.minPrice);
    EXPECT_LE(w.window->GetOneXZone(), def.maxPrice);
    EXPECT_GE(w.window->GetTwoXZone(), def.minPrice);
    EXPECT_LE(w.window->GetTwoXZone(), def.maxPrice);
    EXPECT_NEAR(w.zoneOne->rect().width, 400 * w.window->GetZoneDOne() / w.window->maxPrice, 1e-3);

    // The inventory changes only if a deal is struck.
    EXPECT_EQ(w.events().PlayerItems[4], 3);
    EXPECT_EQ(def.count, 3);
}

TEST_F(BargainSlotTest, TheBarsSpanGrowsWithTheLevelAndIsTinyInTheTutorial) {
    struct Case {
        int level;
        bool tutorial;
        std::set<float> above;  // maxPrice of the bar minus the item's
    };
    for (const Case& c : {Case{0, false, {1, 2}}, Case{2, false, {3, 6}}}) {
        SCOPED_TRACE(c.level);
        w.events().currentLevel = c.level;
        std::set<float> seen;
        for (int i = 0; i < 24; ++i) {
            w.OpenBargain();
            DropPlayers();
            seen.insert(w.window->maxPrice - w.catalogue[4].maxPrice);
            w.CloseBargain();
        }
        EXPECT_EQ(seen, c.above);
    }
    w.events().IsPlayerBroke = true;
    w.OpenBargain();
    DropTraders();
    EXPECT_FLOAT_EQ(w.window->maxPrice, 0.09f);
}

// Whatever is dropped that is not an item view changes nothing: only the drop sound and, when
// something was dragged, its log line.
TEST_F(BargainSlotTest, DropsOfAnythingButAnItemViewAreIgnored) {
    w.OpenBargain();
    const engine::Vec3 otherAt = w.other->transform().Position();
    auto unchanged = [&] {
        EXPECT_EQ(w.dealLabel->text, "Scene text");
        EXPECT_FALSE(w.suggest->ActiveSelf());
        EXPECT_EQ(w.events().ItemOnBargain, nullptr);
        EXPECT_EQ(w.dealSlot->gam, nullptr);
        EXPECT_EQ(w.blocks.count, 0);
        EXPECT_EQ(w.dealSlot->transform().ChildCount(), 0);
    };

    // Another draggable object.
    w.Drag({otherAt.x, otherAt.y}, {5, 5}, kSlot);
    EXPECT_TRUE(w.hub.log.Contains("drop Other"));
    unchanged();

    // An object tagged as an item view that is none.
    w.other->tag = "Item";
    w.Drag(kSlot, {5, 5}, kSlot + Vec2{10, 0});  // the object lies on the slot now
    unchanged();
    w.other->transform().SetPosition(otherAt);  // out of the way again

    // A cell that was scrolling, released over the slot.
    w.hub.log.Clear();
    w.Drag(kRow1, {0, 8}, kSlot);
    EXPECT_TRUE(w.hub.log.Contains("drop BargainSlot"));
    unchanged();

    // A drop with nothing dragged at all: the sound, nothing else.
    w.hub.log.Clear();
    w.hub.audio->ClearStarts();
    engine::PointerEventData nothing;
    w.dealSlot->OnDrop(nothing);
    EXPECT_EQ(w.hub.audio->CountStarts("Drop"), 1);
    EXPECT_FALSE(w.hub.log.AnyContains("drop"));
    unchanged();

    // After all that, a real item still makes a deal.
    DropPlayers();
    EXPECT_TRUE(w.suggest->ActiveSelf());
}

TEST_F(BargainSlotTest, TheTradersOfferDroppedOutsideGoesBackToItsSlot) {
    w.OpenBargain();
    engine::GameObject* offer = w.Offer();
    ASSERT_NE(offer, nullptr);
    w.hub.audio->ClearStarts();
    w.DragTo(w.OfferPoint(), {-10, -10}, kNowhere);
    EXPECT_EQ(offer->transform().Parent(), &w.hub.canvas->transform()) << "carried on the canvas";
    EXPECT_FLOAT_EQ(offer->GetComponent<engine::CanvasGroup>()->alpha, 0.6f);
    EXPECT_EQ(w.hub.audio->CountStarts("Pop"), 1);
    w.Release(kNowhere);
    w.Frames(1);
    EXPECT_EQ(offer->transform().Parent(), &w.npcSlot->transform());
    EXPECT_EQ(offer->transform().LocalPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_TRUE(offer->GetComponent<engine::CanvasGroup>()->blocksRaycasts);
    EXPECT_FLOAT_EQ(offer->GetComponent<engine::CanvasGroup>()->alpha, 1);
    EXPECT_EQ(w.events().ItemOnBargain, nullptr);
    EXPECT_EQ(w.events().inventoryItems.size(), 2u);
}

// Without the bargain window there is no price bar: the drop starts nothing and the pulled copy goes
// back as from any failed drop.
TEST(BargainSlotSeam, WithoutTheWindowADropStartsNoDeal) {
    DealWorld w(dealworld::Options{false});
    w.Own(4, 2);
    w.OpenBargain();
    w.Drag(kRow0, {5, 0}, kSlot);
    EXPECT_TRUE(w.hub.log.Contains("BargainSlot.bargWin is not wired; set it in scene/Bargain.cpp"));
    EXPECT_EQ(w.events().ItemOnBargain, nullptr);
    EXPECT_EQ(w.blocks.count, 0);
    EXPECT_EQ(w.dealSlot->transform().ChildCount(), 0);
    EXPECT_EQ(w.Cell(0).Count->text, "2");
    EXPECT_EQ(w.ActiveViews().size(), 1u) << "only the trader's offer";
}

}  // namespace
