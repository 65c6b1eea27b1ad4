#pragma once
// Trigger contacts between 2D box colliders, as counted overlaps.
//
// Colliders register while they are enabled and their object is active in the scene (Collider2D's
// OnEnable/OnDisable). Step() runs once per frame in the contacts phase:
//   1. every registered pair is tested (brute force: the street holds a few dozen colliders) and the
//      overlapping pairs become the new pair state;
//   2. pairs that were not in the previous state are "entered": each component of either object gets
//      OnContact(own, other), the earlier registered collider's object first.
// Nothing in the pair state changes while the notifications are sent, so a handler may move,
// deactivate or destroy objects. A pair whose collider was disabled, deactivated or destroyed by an
// earlier handler of the same step is skipped from then on.
// A collider that stops taking part forgets its overlaps, and each registration gets a fresh id, so an
// object that is switched off and on again while overlapping (a pooled pedestrian reused in place)
// reports a new contact. Two colliders of the same object never touch each other.
// Only beginning contacts are reported; the game has no use for the end of one.
// Warm steps allocate nothing while the scene stays within the reserved capacity.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Collider2D.h"

namespace engine {

class Scene;

class ContactSystem {
public:
    explicit ContactSystem(Scene& scene);
    ContactSystem(const ContactSystem&) = delete;
    ContactSystem& operator=(const ContactSystem&) = delete;

    void Step();

    // Collider2D calls these; registering twice or unregistering a stranger does nothing.
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);

    size_t ColliderCount() const { return colliders_.size(); }
    // Pairs that overlapped at the last step and both still take part.
    size_t OverlapCount() const { return overlaps_.size(); }
    bool AreTouching(const Collider2D& a, const Collider2D& b) const;

private:
    struct Pair {
        uint64_t key;  // (lower id << 32) | higher id; the order of the pair state
        Collider2D* first;
        Collider2D* second;
    };
    static uint64_t Key(uint32_t a, uint32_t b) {
        return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
    }
    static bool StillTakesPart(const Collider2D& c, uint32_t id);
    void Deliver(Collider2D& own, uint32_t ownId, Collider2D& other, uint32_t otherId);

    [[maybe_unused]] Scene& scene_;
    std::vector<Collider2D*> colliders_;  // registration order, which is ascending id order
    std::vector<Box2D> boxes_;            // world boxes of this step, parallel to colliders_
    std::vector<Pair> overlaps_;          // pair state after the last step, sorted by key
    std::vector<Pair> current_;           // scratch: this step's overlaps
    std::vector<Pair> entered_;           // scratch: this step's new overlaps
    uint32_t nextId_ = 1;
};

}  // namespace engine
