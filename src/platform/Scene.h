#pragma once
// The scene owns every object and runs the frame. Frame order (one call of RunFrame):
//   1. clock      delta = min(real, 1/3 s) * time scale; unscaled delta beside it
//   2. start      components that became enabled and active get OnStart (StartOrder, then creation),
//                 so that the frame's input reaches started components only (also in the first frame)
//   3. input      queued swipes, keys and pointer events are delivered; what they enable or create
//                 starts right after, as in step 2
//   4. contacts   trigger overlaps that began since the last frame are reported (OnContact)
//   5. update     OnUpdate of every started, enabled, active component
//   6. routines   waits that have run out and next-frame waits resume
//   7. tweens     running tweens advance; completion callbacks run
//   8. late       OnLateUpdate
//   9. draw       the back end's draw hook (none when headless)
//  10. end       routines waiting for the end of the frame resume
//  11. destroy   objects destroyed during the frame are torn down (OnDisable, OnDestroy, handles
//                read empty afterwards)
// Everything runs on one thread. Objects created during building (BuildScope) get OnCreate and
// OnEnable when the scope closes, so the builder can wire references first.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/FrameClock.h"
#include "platform/GameObject.h"
#include "platform/ObjectRef.h"
#include "platform/Random.h"
#include "platform/Routine.h"

namespace engine {

class TweenSystem;
class ContactSystem;
class InputSystem;
class RoutineScheduler;
struct Services;

// A recipe that builds a fresh object tree; Scene::Instantiate runs it.
struct Template {
    std::string name;
    std::function<GameObject&(Scene&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// Systems that keep per-object state hear about deactivation and destruction here.
class SceneObserver {
public:
    virtual ~SceneObserver() = default;
    virtual void OnObjectDeactivated(GameObject&) {}
    virtual void OnObjectDestroyed(GameObject&) {}
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // --- objects ---
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Runs the template's recipe in a build scope, then parents the result keeping its local values.
    GameObject& Instantiate(const Template& tmpl, Transform* parent = nullptr);
    void Destroy(GameObject& object);  // deferred to the end of the frame
    void Destroy(GameObject* object) {
        if (object)
            Destroy(*object);
    }
    GameObject* Find(const std::string& name) const;  // first active object with that name
    GameObject* FindWithTag(const std::string& tag) const;
    const std::vector<GameObject*>& Roots() const { return roots_; }
    template <class Fn>
    void ForEachObject(Fn&& fn) const {  // depth first in sibling order, inactive ones included
        for (GameObject* r : roots_)
            VisitTree(*r, fn);
    }
    size_t ObjectCount() const { return liveObjects_; }

    // --- building ---
    class BuildScope {
    public:
        explicit BuildScope(Scene& s) : scene_(s) { ++scene_.buildDepth_; }
        ~BuildScope() {
            if (--scene_.buildDepth_ == 0)
                scene_.FlushCreated();
        }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Scene& scene_;
    };
    bool IsBuilding() const { return buildDepth_ > 0; }

    // --- the frame ---
    void RunFrame(double realDelta);
    void SendFocus(bool hasFocus);
    void SetDrawHook(std::function<void(Scene&)> hook) { drawHook_ = std::move(hook); }

    FrameClock& clock() { return clock_; }
    const FrameClock& clock() const { return clock_; }
    Random& random() { return random_; }
    TweenSystem& tweens() { return *tweens_; }
    ContactSystem& contacts() { return *contacts_; }
    InputSystem& input() { return *input_; }
    const InputSystem& input() const { return *input_; }
    RoutineScheduler& routines() { return *routines_; }
    Services& services() { return *services_; }

    void AddObserver(SceneObserver* o) { observers_.push_back(o); }

private:
    // The engine's own classes keep the scene's books through these; game code never does.
    friend class GameObject;
    friend class Component;
    friend class ObjectRef;
    GameObject* Resolve(uint32_t index, uint32_t generation) const;
    void OnComponentAdded(Component& c);
    void OnActivationChanged(GameObject& o, bool nowActive);
    void DeliverEnableState(Component& c);
    void RemoveRoot(GameObject& o);
    void AddRoot(GameObject& o);
    std::vector<GameObject*>& RootsMutable() { return roots_; }

    template <class Fn>
    static void VisitTree(GameObject& o, Fn& fn) {
        fn(o);
        for (Transform* c : o.transform().Children())
            VisitTree(c->gameObject(), fn);
    }
    void FlushCreated();
    void CreateAndEnable(Component& c);
    void StartPending();
    void FlushDestroyed();
    void TearDown(GameObject& o);
    void MergeNewComponents();

    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<GameObject*> roots_;
    size_t liveObjects_ = 0;

    std::vector<Component*> components_;     // all live components, ordered by (StartOrder, sequence)
    std::vector<Component*> newComponents_;  // added since the last merge
    std::vector<Component*> awaitingCreate_;
    std::vector<ObjectRef> destroyQueue_;
    uint64_t nextSequence_ = 1;
    int buildDepth_ = 0;
    bool listDirty_ = false;

    FrameClock clock_;
    Random random_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<ContactSystem> contacts_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<Services> services_;
    std::vector<SceneObserver*> observers_;
    std::function<void(Scene&)> drawHook_;
};

}  // namespace engine
