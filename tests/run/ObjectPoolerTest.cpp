/*
 * Tests a pool that makes copies from recipes, finds free ones by tag and grows when an item
 * permits it. Recipes count their runs in the fixture's counters, which separates reuse of a copy
 * from the making of a new one. A request does not reserve anything: a copy counts as taken only
 * once the caller activates it, and deactivating it gives it back. That is why the tests call
 * SetActive between requests.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run/ObjectPooler.h"
#include "run/RunWorld.h"

namespace {

using runtest::RunWorld;

// A recipe for a plain object; `made` counts how often it ran.
engine::Template Recipe(const std::string& name, int* made) {
    // The name is captured by value because the recipe outlives this call. The counter is held by
    // pointer and must live as long as the pool can still grow.
    return engine::Template{name, [name, made](engine::Scene& s) -> engine::GameObject& {
                                ++*made;
                                engine::GameObject& o = s.CreateObject(name);
                                // Position and rotation differ from the parked state, so the
                                // checks can tell that the pool resets both.
                                o.transform().SetPosition({5, 5, 5});
                                o.transform().SetRotationZ(30);
                                return o;
                            }};
}

class ObjectPoolerTest : public ::testing::Test {
protected:
    RunWorld w;
    ObjectPooler* pool = nullptr;
    int madeA = 0, madeB = 0, madeC = 0;

    void Build(std::vector<ObjectPoolItem> items) {
        w.Build([&] {
            pool = &w.Object("Pool").AddComponent<ObjectPooler>();
            // The items must be in place before the pool starts, as it makes the initial copies
            // from them.
            pool->itemsToPool = std::move(items);
        });
        w.Frames(1);
    }
};

TEST_F(ObjectPoolerTest, PublishesItselfAndMakesItsCopiesParkedAndInactive) {
    Build({{Recipe("Walker", &madeA), "NPC01", true, 3}, {Recipe("Coin", &madeB), "Coin", false, 2}});
    EXPECT_EQ(ObjectPooler::SharedInstance, pool);
    ASSERT_EQ(pool->pooledObjects.size(), 5u);
    EXPECT_EQ(madeA, 3);
    EXPECT_EQ(madeB, 2);
    // Copies lie in item order: three of the first item, then two of the second.
    const char* tags[] = {"NPC01", "NPC01", "NPC01", "Coin", "Coin"};
    for (size_t k = 0; k < 5; ++k) {
        engine::GameObject* o = pool->pooledObjects[k].Get();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->tag, tags[k]);
        EXPECT_FALSE(o->ActiveSelf());
        EXPECT_EQ(o->transform().Position(), (engine::Vec3{-100, 0, 0}));
        EXPECT_FLOAT_EQ(o->transform().RotationZ(), 0);
    }
}

TEST_F(ObjectPoolerTest, HandsOutFreeCopiesByExactTagAndGrowsOnlyWhereAllowed) {
    Build({{Recipe("Walker", &madeA), "NPC01", true, 1}, {Recipe("Coin", &madeB), "Coin", false, 1}});
    EXPECT_EQ(pool->GetPooledObject("NPC0"), nullptr) << "tags match exactly, not by prefix";
    EXPECT_EQ(pool->GetPooledObject("NPC011"), nullptr);
    EXPECT_EQ(pool->GetPooledObject("Scooter"), nullptr);

    engine::GameObject* coin = pool->GetPooledObject("Coin");
    ASSERT_NE(coin, nullptr);
    // Asking twice without activating gives the same object, so a caller that needs two copies
    // must activate the first before asking for the second.
    EXPECT_EQ(pool->GetPooledObject("Coin"), coin) << "not activated by the caller: still free";
    coin->SetActive(true);
    EXPECT_EQ(pool->GetPooledObject("Coin"), nullptr) << "all in use and the kind may not grow";
    EXPECT_EQ(madeB, 1);

    engine::GameObject* walker = pool->GetPooledObject("NPC01");
    ASSERT_NE(walker, nullptr);
    walker->SetActive(true);
    // The only walker is out and its item may grow, so the recipe runs a second time and madeA
    // goes from 1 to 2.
    engine::GameObject* grown = pool->GetPooledObject("NPC01");
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, walker);
    EXPECT_EQ(madeA, 2);
    EXPECT_FALSE(grown->ActiveSelf()) << "a grown copy comes back inactive";
    EXPECT_EQ(grown->transform().Position(), (engine::Vec3{-100, 0, 0}));
    EXPECT_EQ(pool->GetPooledObject("NPC01"), grown) << "and is found free by the next request";
    EXPECT_EQ(madeA, 2);
    // One walker and one coin from the start plus one grown walker make three; a grown copy stays
    // in the list for reuse.
    EXPECT_EQ(pool->pooledObjects.size(), 3u);

    walker->SetActive(false);  // returning to the pool is just deactivating
    grown->SetActive(true);
    EXPECT_EQ(pool->GetPooledObject("NPC01"), walker);
}

TEST_F(ObjectPoolerTest, CopyUnderAnInactiveParentCountsAsFree) {
    Build({{Recipe("Item", &madeA), "Item", false, 1}});
    engine::GameObject* item = pool->GetPooledObject("Item");
    ASSERT_NE(item, nullptr);
    engine::GameObject& hidden = w.Object("ClosedWindow");
    // The copy's own active flag stays on throughout. Only the parent is switched off, which shows
    // that the pool looks at activity in the hierarchy.
    item->transform().SetParent(&hidden.transform());
    item->SetActive(true);
    EXPECT_EQ(pool->GetPooledObject("Item"), nullptr);
    hidden.SetActive(false);
    EXPECT_EQ(pool->GetPooledObject("Item"), item);
}

TEST_F(ObjectPoolerTest, FirstExpandableItemOfATagSuppliesNewCopies) {
    // The first item has one copy and may not grow, while the other two start with none. Once that
    // copy is taken, the search for an item to grow passes over A and stops at B, so C's recipe
    // does not run.
    Build({{Recipe("A", &madeA), "Scooter", false, 1},
           {Recipe("B", &madeB), "Scooter", true, 0},
           {Recipe("C", &madeC), "Scooter", true, 0}});
    pool->GetPooledObject("Scooter")->SetActive(true);
    engine::GameObject* grown = pool->GetPooledObject("Scooter");
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->name, "B");
    EXPECT_EQ(madeB, 1);
    EXPECT_EQ(madeC, 0);
}

TEST_F(ObjectPoolerTest, KindWithoutATagLearnsItFromItsFirstCopy) {
    int made = 0;
    engine::Template tagged{"Coin", [&made](engine::Scene& s) -> engine::GameObject& {
                                ++made;
                                engine::GameObject& o = s.CreateObject("Coin");
                                o.tag = "Coin";
                                return o;
                            }};
    Build({{tagged, "", true, 1}});
    // The tag is written back to the item itself. Growing looks the item up by tag, so without
    // this step the second request could not find a recipe to run.
    EXPECT_EQ(pool->itemsToPool[0].tag, "Coin");
    pool->GetPooledObject("Coin")->SetActive(true);
    EXPECT_NE(pool->GetPooledObject("Coin"), nullptr);
    // One copy made at the start and one grown while the first was in use.
    EXPECT_EQ(made, 2);
}

TEST_F(ObjectPoolerTest, DestroyedCopyIsSkipped) {
    Build({{Recipe("Walker", &madeA), "NPC01", false, 2}});
    engine::GameObject* first = pool->GetPooledObject("NPC01");
    w.scene.Destroy(first);
    // The frame lets the destruction take effect before the pool is asked again.
    w.Frames(1);
    engine::GameObject* next = pool->GetPooledObject("NPC01");
    ASSERT_NE(next, nullptr);
    next->SetActive(true);
    // Of two copies one is destroyed and the other in use, and the item may not grow, so nothing
    // is left to hand out.
    EXPECT_EQ(pool->GetPooledObject("NPC01"), nullptr);
}

}  // namespace
