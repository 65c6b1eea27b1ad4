/*
 * Counts down while the hero runs and, when the timer drops below zero, tosses for a pooled coin
 * and places it in a random lane.
 */
#include "run/CoinSpawner.h"

#include "core/GameEvents.h"
#include "platform/FrameClock.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "run/ObjectPooler.h"

void CoinSpawner::OnStart() {
    coinSpawnTimerMax = 7;
}

void CoinSpawner::OnUpdate() {
    const GameEvents* hub = GameEvents::instance;
    if (!hub || hub->freeze || !hub->movement)
        return;
    coinSpawnTimer -= Time().deltaTime();
    if (coinSpawnTimer >= 0)
        return;
    // Adding the period instead of assigning it carries the overshoot over: -0.02 becomes 6.98, so
    // late frames do not stretch the rhythm.
    coinSpawnTimer += coinSpawnTimerMax;
    const bool take = scene().random().Value() < 0.5f;
    objectToSpawn = take && ObjectPooler::SharedInstance
                        ? ObjectPooler::SharedInstance->GetPooledObject("Coin")
                        : nullptr;
    if (!objectToSpawn)
        return;
    const int k = scene().random().Range(0, static_cast<int>(range.size()));
    objectToSpawn->transform().SetPosition({100, static_cast<float>(range[static_cast<size_t>(k)] - 14), 0});
    objectToSpawn->SetActive(true);
}
