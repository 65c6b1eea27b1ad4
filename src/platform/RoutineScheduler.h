#pragma once
// Keeps the suspended routines of one scene and resumes them in start order.
#include <cstdint>
#include <vector>

#include "platform/ObjectRef.h"
#include "platform/Routine.h"

namespace engine {

class Component;
class GameObject;

class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineHandle Start(Component& owner, Routine routine, uint64_t frame);
    void Stop(RoutineHandle handle);
    void StopOwnedBy(const GameObject& object);
    void StopOwnedBy(const Component& component);
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    // Resumes time waits that ran out (delta of this frame) and next-frame waits.
    void Step(double delta, uint64_t frame);
    void StepEndOfFrame(uint64_t frame);

private:
    struct Entry {
        Routine::Handle handle;
        const GameObject* object;
        const Component* component;
        uint64_t id;
        bool stopped;
    };
    void Resume(Entry& e, uint64_t frame, bool atEndOfFrame);
    void Compact();

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    int depth_ = 0;  // > 0 while resuming, so stops are only marked
};

}  // namespace engine
