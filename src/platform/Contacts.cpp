#include "platform/Contacts.h"

#include <algorithm>
#include <iterator>

#include "platform/GameObject.h"

namespace engine {

namespace {
// The street holds about thirty colliders; these cover it without growing on a warm frame.
constexpr size_t kReservedColliders = 64;
constexpr size_t kReservedPairs = 512;
}  // namespace

ContactSystem::ContactSystem(Scene& scene) : scene_(scene) {
    colliders_.reserve(kReservedColliders);
    boxes_.reserve(kReservedColliders);
    overlaps_.reserve(kReservedPairs);
    current_.reserve(kReservedPairs);
    entered_.reserve(kReservedPairs);
}

void ContactSystem::Register(Collider2D& collider) {
    if (collider.contactId_ != 0)
        return;
    collider.contactId_ = nextId_++;
    if (nextId_ == 0)  // after four billion registrations; ids only need to differ from live ones
        nextId_ = 1;
    colliders_.push_back(&collider);
}

void ContactSystem::Unregister(Collider2D& collider) {
    const uint32_t id = collider.contactId_;
    if (id == 0)
        return;
    collider.contactId_ = 0;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider), colliders_.end());
    // Forget its overlaps now, so the pair state never holds a collider that may be torn down.
    overlaps_.erase(std::remove_if(overlaps_.begin(), overlaps_.end(),
                                   [id](const Pair& p) {
                                       return static_cast<uint32_t>(p.key >> 32) == id ||
                                              static_cast<uint32_t>(p.key) == id;
                                   }),
                    overlaps_.end());
}

bool ContactSystem::AreTouching(const Collider2D& a, const Collider2D& b) const {
    if (a.contactId_ == 0 || b.contactId_ == 0)
        return false;
    const uint64_t key = Key(a.contactId_, b.contactId_);
    auto it = std::lower_bound(overlaps_.begin(), overlaps_.end(), key,
                               [](const Pair& p, uint64_t k) { return p.key < k; });
    return it != overlaps_.end() && it->key == key;
}

bool ContactSystem::StillTakesPart(const Collider2D& c, uint32_t id) {
    // Destruction is deferred to the end of the frame, so the collider itself is still alive here.
    return c.contactId_ == id && !c.gameObject().IsDestroyPending();
}

void ContactSystem::Step() {
    const size_t n = colliders_.size();
    boxes_.resize(n);
    for (size_t i = 0; i < n; ++i)
        boxes_[i] = colliders_[i]->WorldBox();

    // colliders_ is in ascending id order, so the nested loop emits keys already sorted.
    current_.clear();
    for (size_t i = 0; i < n; ++i) {
        Collider2D* a = colliders_[i];
        if (a->gameObject().IsDestroyPending())
            continue;
        const GameObject* objectA = &a->gameObject();
        for (size_t j = i + 1; j < n; ++j) {
            Collider2D* b = colliders_[j];
            if (&b->gameObject() == objectA || b->gameObject().IsDestroyPending())
                continue;
            if (boxes_[i].Overlaps(boxes_[j]))
                current_.push_back({Key(a->contactId_, b->contactId_), a, b});
        }
    }

    entered_.clear();
    std::set_difference(current_.begin(), current_.end(), overlaps_.begin(), overlaps_.end(),
                        std::back_inserter(entered_),
                        [](const Pair& x, const Pair& y) { return x.key < y.key; });
    overlaps_.swap(current_);

    // From here on handlers run; only the entered_ snapshot is read. Unregistering (a handler that
    // deactivates something) edits colliders_ and overlaps_, never entered_.
    for (size_t k = 0; k < entered_.size(); ++k) {
        const Pair p = entered_[k];
        const auto firstId = static_cast<uint32_t>(p.key >> 32);
        const auto secondId = static_cast<uint32_t>(p.key);
        Deliver(*p.first, firstId, *p.second, secondId);
        Deliver(*p.second, secondId, *p.first, firstId);
    }
    entered_.clear();
}

void ContactSystem::Deliver(Collider2D& own, uint32_t ownId, Collider2D& other, uint32_t otherId) {
    GameObject& object = own.gameObject();
    // A handler may add components to this object; they join from the next contact on.
    const size_t count = object.Components().size();
    for (size_t i = 0; i < count && i < object.Components().size(); ++i) {
        if (!StillTakesPart(own, ownId) || !StillTakesPart(other, otherId))
            return;
        Component& c = *object.Components()[i];
        if (c.IsActiveAndEnabled())
            c.OnContact(own, other);
    }
}

}  // namespace engine
