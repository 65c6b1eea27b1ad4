#pragma once
// Places coins on the street during a run: every period a coin comes with an even chance, in one of
// the three lanes, ten units below the traffic of that lane.
#include <array>

#include "platform/Component.h"

namespace engine {
class GameObject;
}

class CoinSpawner : public engine::Component {
public:
    float coinSpawnTimerMax = 7;
    float coinSpawnTimer = 0;

    void OnStart() override;
    void OnUpdate() override;

private:
    engine::GameObject* objectToSpawn = nullptr;
    std::array<int, 3> range{-10, -20, -31};
};
