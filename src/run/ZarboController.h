#pragma once
// The hero. He runs in place while the street moves: his run animation follows the runs, vertical
// swipes move him between three lanes, and what his body or feet touch starts a bargain, costs a
// badge, knocks him down, opens the shop or the prize wheel, or pays a coin.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace engine {
class Animator;
class Collider2D;
class Material;
}  // namespace engine

class ZarboController : public engine::Component {
public:
    engine::Material* zarboMat = nullptr;
    engine::Animator* anim = nullptr;
    float coinMinValue = 0.02f;
    float coinMaxValue = 0.1f;
    // True while the hero lies on the ground after a hit; the hub refuses a run start meanwhile.
    bool HitByAScooter = false;

    // Lane change on a vertical swipe (subscribed to onZarbopMove).
    void Move();
    // Contacts relayed from the body and the feet colliders.
    void CollisiReport(engine::Collider2D& other);
    void CollisiReportBottom(engine::Collider2D& other);
    // End of the get-up animation: the hero stands again and the run is over.
    void StopFall();
    // Run animation on (when a run is under way) with a second of protection from scooters.
    void ZarbopRun();

    // Read-only views for the state dump and the tests.
    int Zone() const { return zone; }
    bool IsMoving() const { return moving; }
    bool IsProtected() const { return Protec; }

    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // What a contact with a tagged object does, once the game runs.
    void Meet(const std::string& tag);
    void MoveComplete();
    void StartFall();
    void ZarbopStop();
    void OnMovementStart();
    void OnMovementStop();
    void BargStart();
    void BargEnd();
    void SetMaterialFloat(std::string_view parameter, float value);
    void SetAnimBool(const char* parameter, bool value);

    engine::Routine WaitPls(int time);
    engine::Routine ProtecForSec(int time);

    bool Protec = false;
    int protections = 0;  // protection routines running
    bool moving = false;
    int zone = 0;
    engine::RoutineHandle coro;
    std::vector<std::string> heldContacts_;  // met in the frame the game was paused
};
