#pragma once
// The walk that the pointer's hit test and the keyboard focus share: a root canvas's tree in drawing
// order (depth first in sibling order), over active objects only, with the canvas groups' blocking
// state handed to the visitor. A disabled canvas inside the tree hides its subtree.
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace engine {

// Blocking state of the canvas groups down a branch: a group that does not block raycasts stops
// everything below it, unless a lower group ignores its parents.
inline bool BlockedBelow(const GameObject& o, bool blockedAbove) {
    const auto* group = o.GetComponent<CanvasGroup>();
    if (!group || !group->enabled())
        return blockedAbove;
    if (group->ignoreParentGroups)
        return !group->blocksRaycasts;
    return blockedAbove || !group->blocksRaycasts;
}

// visit(GameObject&, bool blocked) for every active object of the tree under `o`, `o` first.
template <class Visit>
void WalkCanvasTree(GameObject& o, bool blockedAbove, Visit& visit) {
    if (!o.ActiveInHierarchy())
        return;
    if (const auto* nested = o.GetComponent<Canvas>(); nested && !nested->enabled())
        return;
    const bool blocked = BlockedBelow(o, blockedAbove);
    visit(o, blocked);
    for (Transform* c : o.transform().Children())
        WalkCanvasTree(c->gameObject(), blocked, visit);
}

}  // namespace engine
