#pragma once
// Canvases and canvas groups.
//
// Canvas space: the world coordinates of a root canvas's tree are canvas units. A root canvas sits at
// the world origin with the 1280 x 720 reference rectangle centred on it, so (0, 0) is the middle of
// the screen, x grows to the right and y grows upwards (a place like (465, 18) is a world position
// under the canvas). Root canvases are drawn above the world camera's picture, in sortingOrder, and
// within a canvas in depth-first sibling order: later objects are drawn on top and are hit first.
// A canvas below another canvas is drawn as part of the outer one (its own sortingOrder is not read).
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

class GameObject;
class RectTransform;
class Scene;

class Canvas : public Component {
public:
    static constexpr Vec2 kReferenceResolution{1280, 720};

    Vec2 referenceResolution = kReferenceResolution;
    // Window pixels per canvas unit; the input system keeps it in step with the window (1 headless).
    float scaleFactor = 1;
    int sortingOrder = 0;

    RectTransform* rectTransform() const;
    bool IsRootCanvas() const;

    void OnCreate() override;
};

// Fades and switches a whole subtree. A disabled group has no effect.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;  // groups above this one are not consulted

    // Product of the alphas of the enabled groups on the object and above it.
    static float EffectiveAlpha(const GameObject& object);
    // False when an enabled group on the object or above it stops pointer input.
    static bool ChainBlocksRaycasts(const GameObject& object);
    // False when an enabled group on the object or above it is not interactable.
    static bool ChainInteractable(const GameObject& object);
};

// The root canvases of the active scene in drawing order (bottom first): sortingOrder ascending, then
// scene order. `out` is cleared and refilled, so a kept vector allocates nothing once warm.
void CollectRootCanvases(const Scene& scene, std::vector<Canvas*>& out);

// A root canvas with its RectTransform sized to the reference resolution and centred on the origin.
Canvas& CreateCanvas(Scene& scene, std::string name, int sortingOrder = 0);
// A user-interface object: a scene object with a RectTransform of the given size (centred anchors and
// pivot), placed under `parent`.
RectTransform& CreateUiObject(Scene& scene, std::string name, Transform* parent, Vec2 size = {100, 100});

}  // namespace engine
