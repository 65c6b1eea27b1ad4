/*
 * Owns game objects in numbered slots and drives component hooks, destruction and the frame. A new
 * component gets its sequence number, waits in newComponents_ for the next merge, and is created
 * at once or when the outermost build scope closes. StartPending merges and starts components, and
 * RunFrame then updates those that are started and active. Destroy only marks and queues;
 * FlushDestroyed does the tearing down after the frame's last hooks, so the raw pointers in the
 * component lists stay valid while RunFrame loops over them.
 */
#include "platform/Scene.h"

#include <algorithm>

#include "platform/Audio.h"
#include "platform/Contacts.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/RoutineScheduler.h"
#include "platform/Services.h"
#include "platform/Tween.h"

namespace engine {

// Looks the object up afresh on each call, so a handle kept across frames turns null once its
// object is torn down.
GameObject* ObjectRef::Get() const {
    return scene_ ? scene_->Resolve(index_, generation_) : nullptr;
}

Scene::Scene() : routines_(std::make_unique<RoutineScheduler>()), services_(std::make_unique<Services>()) {
    tweens_ = std::make_unique<TweenSystem>(*this);
    contacts_ = std::make_unique<ContactSystem>(*this);
    input_ = std::make_unique<InputSystem>(*this);
    // Room set aside up front, so the lists need not reallocate until they outgrow it.
    components_.reserve(1024);
    newComponents_.reserve(256);
}

Scene::~Scene() {
    // Tear everything down through the normal path so components get OnDisable/OnDestroy.
    for (GameObject* r : roots_)
        Destroy(*r);
    // Destroy has only queued the roots, leaving roots_ untouched during the loop above; the tree
    // comes down here, while the scene's subsystems still exist.
    FlushDestroyed();
}

GameObject* Scene::Resolve(uint32_t index, uint32_t generation) const {
    if (index >= slots_.size())
        return nullptr;
    // The generation tells a slot's successive tenants apart: a handle made with generation 1
    // reads null after the teardown raises the slot to 2, even when a new object has moved in.
    const Slot& s = slots_[index];
    return (s.generation == generation) ? s.object.get() : nullptr;
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        // A reused slot keeps the generation its last teardown raised, so old handles to this
        // index do not match the new object.
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& o = *slot.object;
    o.ref_ = ObjectRef(this, index, slot.generation);
    ++liveObjects_;
    roots_.push_back(&o);
    if (parent)
        o.transform().SetParent(parent, false);
    return o;
}

GameObject& Scene::Instantiate(const Template& tmpl, Transform* parent) {
    // Opened before the recipe runs and closed on return, after the parenting below, so OnCreate
    // and OnEnable see the object in its final place. In a nested call the hooks wait for the
    // outermost scope.
    BuildScope scope(*this);
    if (!tmpl.build) {
        Log::Error("Instantiate: the template \"" + tmpl.name +
                   "\" has no recipe; an empty object stands in");
        return CreateObject(tmpl.name, parent);
    }
    GameObject& o = tmpl.build(*this);
    if (parent) {
        // Interface objects keep their anchored placement relative to the new parent's rectangle.
        if (auto* rect = o.GetComponent<RectTransform>())
            rect->SetParent(parent, false);
        else
            o.transform().SetParent(parent, false);
    }
    return o;
}

void Scene::Destroy(GameObject& object) {
    if (object.destroyPending_)
        return;
    auto mark = [](GameObject& o) {
        o.destroyPending_ = true;
    };
    // The whole tree is marked but only its top is queued, since TearDown takes the children
    // along. Destroying a marked child again therefore does nothing.
    VisitTree(object, mark);
    destroyQueue_.push_back(object.Ref());
}

GameObject* Scene::Find(const std::string& name) const {
    GameObject* found = nullptr;
    // The walk has no early exit: after a match the remaining objects are still visited, so each
    // lookup costs a pass over the full tree.
    ForEachObject([&](GameObject& o) {
        if (!found && o.ActiveInHierarchy() && o.name == name)
            found = &o;
    });
    return found;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& o) {
        if (!found && o.ActiveInHierarchy() && o.tag == tag)
            found = &o;
    });
    return found;
}

void Scene::RemoveRoot(GameObject& o) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end());
}

void Scene::AddRoot(GameObject& o) {
    // A root listed twice would be visited twice by ForEachObject, hence the search first.
    if (std::find(roots_.begin(), roots_.end(), &o) == roots_.end())
        roots_.push_back(&o);
}

// The component goes into newComponents_ rather than components_, because a hook may add it while
// a frame loop is walking components_.
void Scene::OnComponentAdded(Component& c) {
    c.sequence_ = nextSequence_++;
    newComponents_.push_back(&c);
    if (buildDepth_ > 0)
        awaitingCreate_.push_back(&c);
    else
        CreateAndEnable(c);
}

void Scene::CreateAndEnable(Component& c) {
    // An inactive object's component is passed over here and gets its OnCreate when
    // OnActivationChanged reports the object active.
    if (c.destroyed_ || c.created_ || !c.object_->ActiveInHierarchy())
        return;
    c.created_ = true;
    c.OnCreate();
    DeliverEnableState(c);
}

// Compares the wanted state with the last one delivered, so OnEnable and OnDisable alternate and
// repeated calls do nothing. The flag changes before the hook runs, so a hook that leads back here
// does not get the same call twice.
void Scene::DeliverEnableState(Component& c) {
    if (!c.created_)
        return;
    const bool should = c.enabled_ && !c.destroyed_ && c.object_->ActiveInHierarchy();
    if (should && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    } else if (!should && c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
}

void Scene::OnActivationChanged(GameObject& o, bool nowActive) {
    // Index loop: a hook may add components to this very object.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.created_) {
            // During building, creation is left to FlushCreated, so no hook runs before the
            // builder has wired its references.
            if (nowActive && buildDepth_ == 0)
                CreateAndEnable(c);
        } else {
            DeliverEnableState(c);
        }
    }
    if (!nowActive) {
        // Routines stop after the OnDisable hooks, so one started on this object by such a hook is
        // stopped too.
        routines_->StopOwnedBy(o);
        for (SceneObserver* obs : observers_)
            obs->OnObjectDeactivated(o);
    }
}

// Lower StartOrder goes first and ties go by age: (0, 7) comes before (10, 3), but after (0, 3).
static bool OrderLess(const Component* a, const Component* b, uint64_t sa, uint64_t sb) {
    const int oa = a->StartOrder(), ob = b->StartOrder();
    if (oa != ob)
        return oa < ob;
    return sa < sb;
}

void Scene::FlushCreated() {
    if (awaitingCreate_.empty())
        return;
    std::vector<Component*> batch;
    // Swapped out first, because a hook may open a build scope of its own, which refills
    // awaitingCreate_ and flushes it while this batch is still being walked.
    batch.swap(awaitingCreate_);
    std::sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
        return OrderLess(a, b, a->sequence_, b->sequence_);
    });
    for (Component* c : batch)
        CreateAndEnable(*c);
}

void Scene::MergeNewComponents() {
    if (newComponents_.empty())
        return;
    components_.insert(components_.end(), newComponents_.begin(), newComponents_.end());
    newComponents_.clear();
    // (StartOrder, sequence) is unique, so an unstable sort is deterministic and allocation-free.
    std::sort(components_.begin(), components_.end(), [](const Component* a, const Component* b) {
        return OrderLess(a, b, a->sequence_, b->sequence_);
    });
}

void Scene::StartPending() {
    // An OnStart may add components, which need a merge and another pass to start in the same
    // frame. The limit of 16 keeps a chain in which each start adds another component from holding
    // the frame forever.
    for (int pass = 0; pass < 16; ++pass) {
        MergeNewComponents();
        bool any = false;
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            if (!c->started_ && c->created_ && c->IsActiveAndEnabled()) {
                // Set before the hook, so OnStart runs at most once per component.
                c->started_ = true;
                any = true;
                c->OnStart();
            }
        }
        if (!any || newComponents_.empty())
            return;
    }
}

void Scene::RunFrame(double realDelta) {
    // Comes first because the later steps read this frame's delta and frame count.
    clock_.Advance(realDelta);
    // Twice: what input reaches has started (its listeners are subscribed, its list is filled), and
    // what input creates starts before its first update.
    StartPending();
    input_->Step();
    StartPending();
    contacts_->Step();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->started_ && c->IsActiveAndEnabled())
            c->OnUpdate();
    }
    routines_->Step(clock_.deltaTime(), clock_.frameCount());
    tweens_->Step();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->started_ && c->IsActiveAndEnabled())
            c->OnLateUpdate();
    }
    if (drawHook_)
        drawHook_(*this);
    routines_->StepEndOfFrame(clock_.frameCount());
    // Last, so whatever the end-of-frame routines destroy also goes in this frame.
    FlushDestroyed();
}

void Scene::SendFocus(bool hasFocus) {
    // An application in the background is not heard, as a phone's is not; it sounds again on return.
    AudioListener::SetAway(*this, !hasFocus);
    // Brings in components added since the last merge; they hear the change even before OnStart,
    // as only created_ is asked for below.
    MergeNewComponents();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->created_ && c->IsActiveAndEnabled())
            c->OnFocus(hasFocus);
    }
}

void Scene::TearDown(GameObject& o) {
    // Children first, so a parent's OnDestroy sees its children already gone from the scene.
    while (!o.transform().Children().empty()) {
        Transform* child = o.transform().Children().back();
        // The recursive call detaches the child from this object, which shrinks the list and ends
        // the loop.
        TearDown(child->gameObject());
    }
    for (auto& cp : o.components_) {
        Component& c = *cp;
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            c.OnDisable();
        }
        // A component that never got OnCreate gets no OnDestroy either.
        if (c.created_)
            c.OnDestroy();
        c.destroyed_ = true;
    }
    routines_->StopOwnedBy(o);
    // Observers are told while the object still exists, so they can use it to find the state they
    // keep for it.
    for (SceneObserver* obs : observers_)
        obs->OnObjectDestroyed(o);
    o.transform().DetachFromParent();
    RemoveRoot(o);
    auto isDead = [](Component* c) {
        return c->destroyed_;
    };
    // Dead pointers must leave all three lists before the slot frees the object and its components
    // below.
    components_.erase(std::remove_if(components_.begin(), components_.end(), isDead), components_.end());
    newComponents_.erase(std::remove_if(newComponents_.begin(), newComponents_.end(), isDead),
                         newComponents_.end());
    awaitingCreate_.erase(std::remove_if(awaitingCreate_.begin(), awaitingCreate_.end(), isDead),
                          awaitingCreate_.end());
    Slot& slot = slots_[o.ref_.index_];
    // From here on handles to this object resolve to null, even while its destructor runs.
    ++slot.generation;
    freeSlots_.push_back(o.ref_.index_);
    --liveObjects_;
    slot.object.reset();
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy further objects; they land in the emptied queue and are handled by
    // another round of the same flush.
    while (!destroyQueue_.empty()) {
        std::vector<ObjectRef> batch;
        batch.swap(destroyQueue_);
        for (const ObjectRef& ref : batch) {
            // A queued object may already be gone as the child of another queued one.
            if (GameObject* o = ref.Get())
                TearDown(*o);
        }
    }
}

}  // namespace engine
