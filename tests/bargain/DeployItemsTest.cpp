/*
 * Checks how the start of a bargain fills the trader's slot and the player's list. The draw tests
 * start bargains back to back and read the offered catalogue index right after each start: its
 * spread within a level, the tutorial flag, and repeatability under a fixed seed. The placement
 * and list tests open and close whole bargains, watching which view sits in the slot, what was
 * logged and what the cells show.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "DealWorld.h"
#include "bargain/DeployItems.h"

namespace {

using dealworld::DealWorld;
using dealworld::Options;

// Logged when the trader's slot gets a view from the pool but not when the view already there is
// reused, so its count tells the two paths apart.
const char* const kPopulate = "populate npc and zarbop inventory ";

// Returns -1 for an empty slot or a view without data, which lies below even level 0's block and
// so fails the range check.
int OfferIndex(const DealWorld& w) {
    engine::GameObject* offer = w.Offer();
    if (!offer)
        return -1;
    const Item* item = offer->GetComponent<Item>();
    return item && item->data ? item->data->index : -1;
}

// Over many bargains on one level: only that level's block is offered, its eleventh entry about once in
// 110 bargains and the other ten evenly.
TEST(DeployItemsOffer, DrawsFromTheLevelsBlockWithTheEleventhEntryRare) {
    constexpr int kBargains = 11000;
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        DealWorld w(Options{false, 7u + static_cast<uint64_t>(level)});
        w.events().currentLevel = level;
        std::map<int, int> offered;
        for (int i = 0; i < kBargains; ++i) {
            w.events().BargainStart();
            ++offered[OfferIndex(w)];
        }
        // Blocks are eleven entries long: level 2 covers 22 to 32, the end of the 33-entry
        // catalogue.
        const int first = 11 * level;
        ASSERT_GE(offered.begin()->first, first);
        ASSERT_LE(offered.rbegin()->first, first + 10);
        // Expected 100 (1/110), standard deviation about 10.
        EXPECT_GT(offered[first + 10], 65);
        EXPECT_LT(offered[first + 10], 135);
        // Expected 1090 each (109/1100), standard deviation about 31.
        for (int k = first; k < first + 10; ++k) {
            // Both bounds lie 130 from the mean, about four deviations. An even draw over all
            // eleven would give 1000 each and pass here; the bounds on the eleventh entry are what
            // rule it out.
            EXPECT_GT(offered[k], 960) << "entry " << k;
            EXPECT_LT(offered[k], 1220) << "entry " << k;
        }
    }
}

TEST(DeployItemsOffer, TheTutorialsTraderAlwaysOffersEntryZero) {
    DealWorld w(Options{false});
    // Entry 0 is outside the blocks of levels 1 and 2, so those rounds show the flag overriding
    // the level.
    w.events().IsPlayerBroke = true;
    for (int level = 0; level < 3; ++level) {
        w.events().currentLevel = level;
        for (int i = 0; i < 200; ++i) {
            w.events().BargainStart();
            ASSERT_EQ(OfferIndex(w), 0) << "level " << level << ", bargain " << i;
        }
    }
}

TEST(DeployItemsOffer, TheSameSeedGivesTheSameOffers) {
    std::vector<int> runs[2];
    for (auto& run : runs) {
        // A new world per run restarts the random sequence from the same seed.
        DealWorld w(Options{false, 99});
        w.events().currentLevel = 1;
        for (int i = 0; i < 50; ++i) {
            w.events().BargainStart();
            run.push_back(OfferIndex(w));
        }
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(DeployItemsPlacement, AnUntakenOfferIsReusedAndATakenOneReplacedFromThePool) {
    DealWorld w;
    w.Own(3, 2);
    w.OpenBargain();
    engine::GameObject* first = w.Offer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->tag, "Item");
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_FALSE(first->GetComponent<Item>()->IsItemPlayers);
    EXPECT_EQ(first->transform().LocalPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(first->transform().LocalScale(), (engine::Vec3{1, 1, 0}));
    EXPECT_EQ(w.hub.log.Count(kPopulate), 1);
    const Item* item = first->GetComponent<Item>();
    EXPECT_EQ(item->image->sprite, &item->data->MainSprite());
    EXPECT_EQ(item->image->rectTransform()->rect().size(), item->data->MainSprite().size) << "native size";

    // Closed without taking the offer: the next trader shows a new draw on the same view, silently.
    w.CloseBargain();
    EXPECT_TRUE(first->ActiveSelf()) << "the offer stays in the trader's slot";
    EXPECT_FALSE(w.suggest->ActiveSelf());
    EXPECT_TRUE(w.hub.log.Contains("update zarbop inventory class"));
    w.OpenBargain();
    EXPECT_EQ(w.Offer(), first);
    EXPECT_EQ(w.npcSlot->transform().ChildCount(), 1);
    EXPECT_EQ(w.hub.log.Count(kPopulate), 1);

    // Taken into the deal slot: the slot is empty at the next bargain, a view comes from the pool.
    w.Drag(w.OfferPoint(), {-10, -10}, dealworld::kSlot);
    ASSERT_EQ(first->transform().Parent(), &w.dealSlot->transform());
    w.CloseBargain();
    EXPECT_FALSE(first->ActiveSelf()) << "the item on the bargain went back to the pool";
    w.OpenBargain();
    // The view is not compared with first, which went back to the pool and may be handed out
    // again.
    ASSERT_NE(w.Offer(), nullptr);
    EXPECT_TRUE(w.Offer()->ActiveSelf());
    EXPECT_EQ(w.npcSlot->transform().ChildCount(), 1);
    EXPECT_EQ(w.hub.log.Count(kPopulate), 2);
}

TEST(DeployItemsList, TheFirstBargainBuildsTheListAndLaterOnesReloadIt) {
    DealWorld w;
    w.Own(4, 3);
    w.Own(7, 1);
    EXPECT_FALSE(w.list->IsInitialized());
    w.OpenBargain();
    ASSERT_TRUE(w.list->IsInitialized());
    const size_t cells = w.list->Cells().size();
    EXPECT_EQ(w.list->ItemCount(), 2);
    EXPECT_EQ(w.Cell(0).Count->text, "3");
    EXPECT_EQ(w.Cell(0).contactInfo, &w.catalogue[4]);
    EXPECT_EQ(w.Cell(1).Count->text, "1");
    EXPECT_EQ(w.Cell(1).donut->sprite, &w.catalogue[7].MainSprite());
    EXPECT_EQ(w.Cell(1).CellIndex(), 1);
    w.CloseBargain();

    // A deal elsewhere changed the inventory: the list shows it from the next bargain on.
    w.catalogue[4].count = 5;
    // The amount is kept in both the entry and PlayerItems, so both are set by hand; Own would
    // list entry 4 a second time.
    w.events().PlayerItems.Set(4, 5);
    w.Own(9, 2);
    EXPECT_EQ(w.Cell(0).Count->text, "3");
    w.OpenBargain();
    EXPECT_EQ(w.list->Cells().size(), cells) << "reloaded, not built again";
    EXPECT_EQ(w.list->ItemCount(), 3);
    EXPECT_EQ(w.Cell(0).Count->text, "5");
    EXPECT_EQ(w.Cell(2).contactInfo, &w.catalogue[9]);
}

}  // namespace
