/*
 * Keeps each object's effective activation in step with its parents and reports changes to the
 * Scene. SetActive and hierarchy changes both pass the parent's effective state to RefreshActive,
 * which recurses through the children. Sibling order among roots lives in the Scene's list, which
 * the index methods search and edit.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value)
        return;
    activeSelf_ = value;
    const Transform* p = transform_.Parent();
    RefreshActive(p ? p->gameObject().ActiveInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    const bool changed = now != activeInHierarchy_;
    // Stored before the Scene is told, so its handlers already read the new state.
    activeInHierarchy_ = now;
    if (changed && !now)
        scene_->OnActivationChanged(*this, false);
    for (Transform* c : transform_.Children())
        c->gameObject().RefreshActive(now);
    // Parents are enabled before their children, and disabled after them.
    if (changed && now)
        scene_->OnActivationChanged(*this, true);
}

void GameObject::OnHierarchyChanged() {
    const Transform* p = transform_.Parent();
    if (p)
        scene_->RemoveRoot(*this);
    else
        scene_->AddRoot(*this);
    RefreshActive(p ? p->gameObject().ActiveInHierarchy() : true);
}

int GameObject::RootIndex() const {
    const auto& roots = scene_->Roots();
    // Equals the number of roots when this object is not one.
    return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

void GameObject::SetRootIndex(int index) {
    auto& roots = scene_->RootsMutable();
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    // Clamped after the removal: with three roots, index 5 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner is set before the Scene hears of the component.
    c.object_ = this;
    components_.push_back(std::move(component));
    scene_->OnComponentAdded(c);
}

}  // namespace engine
