#pragma once
// The route controller on the route bar's marker. While a run is under way the marker slides right
// and fires the event of each point it reaches, in array order: scooter storms, the shop and prize
// wheel stands, and the finish celebration. At each run start the hub reshuffles the points and
// spreads them out again ahead of the marker, so every run meets the events in a new order.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class Spawner;
class CoinSpawner;

// Colour and tag given to one route point on one level.
struct OneSpawnEvent {
    engine::Color dotsColor;
    std::string tag;
};

// One level's table: one entry per route point except the last two, in the points' current order.
struct DotsSpawns {
    std::vector<OneSpawnEvent> dotsPerLevel;
};

class moveGPS : public engine::Component {
public:
    float MOVE_SPEED = 20;
    engine::GameObject* ShopNpc = nullptr;
    engine::GameObject* RouletteNpc = nullptr;
    // The route points, sorted by x. The last two never move and keep their scene tags and colours.
    std::vector<engine::Transform*> dots;
    std::vector<DotsSpawns> dotsPerLevel;
    Spawner* peoplesSpawn = nullptr;
    CoinSpawner* coinsSpawn = nullptr;
    engine::GameObject* starsConfetti = nullptr;
    engine::GameObject* endPointStar = nullptr;
    bool movement = false;

    // Recolours and retags every point but the last two for the hub's current level.
    void LoadPoints();
    // Shuffles every point but the last two.
    void ChangeDotsSequence();
    // Spreads every point but the last two ahead of the marker, then sorts.
    void ChangeDotsDistance();
    // Stable sort by x, ascending; then aims the marker at dots[id].
    void InsertionSort(std::vector<engine::Transform*>& arr);

    // Read-only views for the state dump and the tests.
    int Id() const { return id; }
    const engine::Transform* AimedPoint() const { return prob; }

    void OnStart() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    void OnMovementStart();
    void OnMovementStop();
    void Aim();

    void SpawnShitStorm();
    void SpawnSpecialStorm();
    void SpawnShop();
    void SpawnRoulette();
    void SpawnWinEvent();
    void PlaceStand(engine::GameObject* stand);

    engine::Routine ShitStormDuration(float p, float s, std::string enemy, int timeRemaining);
    engine::Routine WinEvent(int timeRemaining);

    int id = 0;
    // The aimed point; none once the last point has fired, so nothing is tested until the next run.
    engine::Transform* prob = nullptr;
};
