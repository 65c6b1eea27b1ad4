/*
 * Counts two timers down by frame time and, when one drops below zero, asks the shared pool for an
 * object by tag, places it in a random lane and activates it. A freeze holds both countdowns. When
 * the pool has nothing to give, that period passes without a spawn.
 */
#include "run/Spawner.h"

#include <cstdio>

#include "core/GameEvents.h"
#include "platform/FrameClock.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "run/ObjectPooler.h"

int Spawner::KindOf(float v) {
    // The bounds are the single-precision values of 0.3 and 0.7, so a draw equal to either is kind 1.
    if (v < 0.3f)
        return 0;
    if (v >= 0.3f && v <= 0.7f)
        return 1;
    if (v > 0.7f && v < 1.0f)
        return 2;
    return -1;
}

float Spawner::DrawKindValue() {
    return scene().random().Value();
}

void Spawner::OnStart() {
    // These two lines replace any periods set on the fields before the start.
    npcSpawnTimerMax = 5;
    ScooterSpawnTimerMax = 3;
    tagBuffer.reserve(16);
}

void Spawner::OnUpdate() {
    if (!GameEvents::instance || GameEvents::instance->freeze)
        return;
    const float dt = Time().deltaTime();
    npcSpawnTimer -= dt;
    if (!disableScooter)
        ScooterSpawnTimer -= dt;

    if (npcSpawnTimer < 0) {
        npcSpawnTimer += npcSpawnTimerMax;  // the overshoot carries over
        SpawnPedestrian();
    }
    if (ScooterSpawnTimer < 0 && !disableScooter) {
        ScooterSpawnTimer += ScooterSpawnTimerMax;
        SpawnScooter();
    }
}

void Spawner::SpawnPedestrian() {
    // alreadySpawned begins at 0, so a first draw below 0.3 also brings nobody.
    const int kind = KindOf(DrawKindValue());
    // Never the same kind twice in a row: a draw on the last kind brings nobody this period.
    if (kind < 0 || kind == alreadySpawned)
        return;
    const std::string& stem = kind == 0 ? NPC : (kind == 1 ? NPC1 : NPC2);
    char level[16];
    // Kind 1 on level 2 gives the tag NPC12.
    std::snprintf(level, sizeof level, "%d", GameEvents::instance->currentLevel);
    tagBuffer.assign(stem);
    tagBuffer.append(level);
    objectToSpawn =
        ObjectPooler::SharedInstance ? ObjectPooler::SharedInstance->GetPooledObject(tagBuffer) : nullptr;
    alreadySpawned = kind;
    if (objectToSpawn)
        Place(*objectToSpawn);
}

void Spawner::SpawnScooter() {
    ScooterToSpawn =
        ObjectPooler::SharedInstance ? ObjectPooler::SharedInstance->GetPooledObject(Scooter) : nullptr;
    if (ScooterToSpawn)
        Place(*ScooterToSpawn);
}

void Spawner::Place(engine::GameObject& object) {
    // Without lanes the object is neither moved nor activated.
    if (range.empty())
        return;
    const int k = scene().random().Range(0, static_cast<int>(range.size()));
    // The position must be set before SetActive: StreetActor::OnEnable subscribes only when x is
    // above 0. The default lanes give y = -14, -24 or -35.
    object.transform().SetPosition({104, static_cast<float>(range[static_cast<size_t>(k)] - 4), 0});
    object.SetActive(true);
}
