#pragma once
// Feeds the street: on two countdowns it takes a pedestrian or a scooter from the pool and places it
// at the right edge in one of the lanes. The route's storms and the tutorial steer it through its
// public fields and by switching the component off and on.
#include <string>
#include <vector>

#include "platform/Component.h"

namespace engine {
class GameObject;
}

class Spawner : public engine::Component {
public:
    float npcSpawnTimerMax = 5;
    float npcSpawnTimer = 0;
    float ScooterSpawnTimerMax = 3;
    float ScooterSpawnTimer = 0;
    std::string Scooter = "Scooter";
    bool disableScooter = false;
    // Lane base heights; an object is placed at y = range[k] - 4.
    std::vector<int> range{-10, -20, -31};

    // The pedestrian kind a draw v in [0, 1] selects: 0, 1, 2, or -1 (nobody) for exactly 1.
    static int KindOf(float v);

    void OnStart() override;
    void OnUpdate() override;

protected:
    // The draw that picks the pedestrian kind, in [0, 1] with both ends reachable.
    virtual float DrawKindValue();

private:
    void SpawnPedestrian();
    void SpawnScooter();
    void Place(engine::GameObject& object);

    engine::GameObject* objectToSpawn = nullptr;
    engine::GameObject* ScooterToSpawn = nullptr;
    int alreadySpawned = 0;
    std::string NPC = "NPC0";
    std::string NPC1 = "NPC1";
    std::string NPC2 = "NPC2";
    std::string tagBuffer;  // reused for the level-specific pedestrian tag
};
