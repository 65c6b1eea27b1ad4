/*
 * When a bargain starts, this refreshes the player's list, draws a catalogue index and shows that
 * entry in the trader's slot. The item view is taken from the shared pool, remembered through a
 * handle and refilled for later offers as long as it still lies in the slot. A missing catalogue
 * entry, slot or pooled view ends the placement early, and the bargain goes on without a new
 * offer.
 */
#include "bargain/DeployItems.h"

#include <string>

#include "bargain/Item.h"
#include "core/GameEvents.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"
#include "platform/RecyclingList.h"
#include "platform/Scene.h"
#include "platform/Wired.h"
#include "run/ObjectPooler.h"

namespace {
constexpr int kBlock = 11;  // catalogue entries per level
}

void DeployItems::OnStart() {
    firstTime = true;
    if (!engine::Wired(GameEvents::instance, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;  // no offers will be made
    GameEvents::instance->onBargainStart.Subscribe<&DeployItems::BargStart>(this);
    GameEvents::instance->onBargainStop.Subscribe<&DeployItems::BargEnd>(this);
}

void DeployItems::OnDestroy() {
    // The subscriptions are made in OnStart, so a component destroyed before it started has none
    // to remove.
    if (auto* hub = GameEvents::instance; hub && HasStarted()) {
        hub->onBargainStart.Unsubscribe<&DeployItems::BargStart>(this);
        hub->onBargainStop.Unsubscribe<&DeployItems::BargEnd>(this);
    }
}

void DeployItems::BargStart() {
    if (engine::Wired(scroll, "DeployItems.scroll", "scene/Bargain.cpp")) {
        // The list is initialized once and only reloaded afterwards; the flag stays set while
        // scroll is missing, so the first bargain that finds a list still initializes it.
        if (firstTime) {
            scroll->Initialize();
            firstTime = false;
        } else {
            scroll->ReloadData();
        }
    }
    GetItem();
}

// The offer's view stays in the slot, where the next GetItem can refill it.
void DeployItems::BargEnd() {
    if (suggestButt)
        suggestButt->SetActive(false);
    engine::Log::Info("update zarbop inventory class");
}

int DeployItems::DrawOffer(engine::Random& random, int level, bool playerBroke) {
    const int first = kBlock * level;
    const int last = first + kBlock - 1;  // the rare one
    // The upper bound is exclusive: level 2 draws 22 to 32. A 32 stands only if the second draw is
    // at most 0.1; otherwise Range(22, 32) picks again from 22 to 31, so the rare entry cannot
    // come back. A broke player gets entry 0 on any level, which is never the last of a block.
    int i = random.Range(first, first + kBlock);
    if (playerBroke)
        i = 0;
    // The block's last entry stands only one draw in ten: it is offered once in 110 bargains.
    if (i == last && random.Value() > 0.1f)
        i = random.Range(first, i);
    return i;
}

void DeployItems::GetItem() {
    GameEvents* hub = GameEvents::instance;
    if (!hub)
        return;
    const int i = DrawOffer(scene().random(), hub->currentLevel, hub->IsPlayerBroke);
    // Level 3 can draw up to index 43, so it needs 44 catalogue entries. The negative test comes
    // first because the cast to size_t would turn a negative index into a huge one.
    if (i < 0 || i >= static_cast<int>(hub->AllStaticItems.size()) ||
        !hub->AllStaticItems[static_cast<size_t>(i)]) {
        engine::Log::Warning("DeployItems: the catalogue has no entry " + std::to_string(i) + " for level " +
                             std::to_string(hub->currentLevel) + ", no offer this bargain");
        return;
    }
    ItemData* offer = hub->AllStaticItems[static_cast<size_t>(i)];
    if (!engine::Wired(NpcSlot1, "DeployItems.NpcSlot1", "scene/Bargain.cpp"))
        return;

    // The last offer still lies in the trader's slot: show the new draw on the same view. A child that
    // is not our view (scene data left something in the slot) is treated as an empty slot rather than
    // acting on nothing.
    engine::GameObject* previous = ItemToSpawn.Get();
    if (NpcSlot1->transform().ChildCount() > 0 && previous &&
        previous->transform().Parent() == &NpcSlot1->transform()) {
        if (auto* item = previous->GetComponent<Item>()) {
            item->Init(offer, false);
            previous->SetActive(true);
            return;
        }
    }

    if (!engine::Wired(ObjectPooler::SharedInstance, "ObjectPooler.SharedInstance", "scene/Traffic.cpp"))
        return;
    engine::GameObject* view = ObjectPooler::SharedInstance->GetPooledObject("Item");
    if (!view) {
        engine::Log::Warning("DeployItems: the pool has no free item view, no offer placed");
        return;
    }
    auto* item = view->GetComponent<Item>();
    if (!item) {
        engine::Log::Warning("DeployItems: pooled view \"" + view->name + "\" has no Item, no offer placed");
        return;
    }
    // Kept so that the next bargain can recognise this view in the slot instead of taking another
    // from the pool.
    ItemToSpawn = view->Ref();
    item->IsItemPlayers = false;
    if (auto* rect = view->GetComponent<engine::RectTransform>())
        rect->SetParent(&NpcSlot1->transform(), true);
    else
        view->transform().SetParent(&NpcSlot1->transform(), true);
    // Place and scale are set after the reparenting because they are relative to the new parent.
    view->transform().SetLocalPosition({0, 0, 0});
    view->transform().SetLocalScale({1, 1, 0});
    item->Init(offer, false);
    // Shown last, once the view already carries the offer.
    view->SetActive(true);
    engine::Log::Info("populate npc and zarbop inventory ");
}
