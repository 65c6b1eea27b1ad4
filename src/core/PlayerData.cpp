/*
 * Copies the live game into a save record and, separately, names a source object that is absent.
 * Both functions read the same shared instances, so a new source in Snapshot needs its own test in
 * SnapshotGap. Snapshot does not run that test itself, and a record with gaps looks like any
 * other.
 */
#include "core/PlayerData.h"

#include "bargain/BargainWindow.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "meta/SimpleTimer.h"
#include "meta/UIHandler.h"
#include "platform/Scene.h"
#include "platform/Services.h"

std::string PlayerData::SnapshotGap() {
    const GameEvents* hub = GameEvents::instance;
    if (!hub)
        return "hub (GameEvents)";
    if (!hub->timer)
        return "energy timer (GameEvents::timer)";
    // The tests run in a fixed order and only the first gap is named.
    if (!UIHandler::instance)
        return "HUD (UIHandler)";
    if (!GameAssets::i)
        return "registry (GameAssets)";
    if (!GameAssets::i->bargWindow)
        return "bargain window (GameAssets::bargWindow)";
    return {};
}

PlayerData PlayerData::Snapshot() {
    PlayerData data;
    GameEvents* hub = GameEvents::instance;
    if (!hub)
        return data;

    std::vector<int32_t> indices;
    std::vector<int32_t> counts;
    indices.reserve(static_cast<size_t>(hub->PlayerItems.Count()));
    counts.reserve(static_cast<size_t>(hub->PlayerItems.Count()));
    // One pass fills both lists, so position i in each describes the same item.
    hub->PlayerItems.ForEach([&](int index, int count) {
        indices.push_back(index);
        counts.push_back(count);
    });
    data.ItemIndexses = std::move(indices);
    data.ItemCount = std::move(counts);

    // Without a HUD the flags stay absent, which differs from an empty list.
    if (const UIHandler* ui = UIHandler::instance)
        data.lockLevels = ui->lockedLevels;
    data.playerMoney = hub->Money();
    data.playerEnergy = hub->energy;
    data.currLevel = hub->currentLevel;
    data.lastTimePlayed = hub->scene().services().clock().Now().ToText();
    if (GameAssets::i && GameAssets::i->bargWindow)
        data.tries = GameAssets::i->bargWindow->MaxAttempts;
    if (hub->timer)
        data.timeRemain = hub->timer->timeRemaining;
    return data;
}
