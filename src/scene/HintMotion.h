#pragma once
// The gestures of the tutorial's pointer. The animator on the pointer only knows which hint is showing
// (its state) and how far into its loop it is; this moves the hand that draws the hint along the
// gesture of that state, so that each hint looks like what it asks for: a swipe, a drag from the
// trader's offer to the deal slot, a turn of a digit wheel, a tap. Gestures are offsets from the
// pointer's parent, which the tutorial places on the canvas.
//
// Each gesture belongs to one hand (the main figure, or the menu hint's own hand); the hands of the
// other states are made transparent rather than switched off, because the tutorial itself decides
// which objects are active. The trails are cleared whenever the pointer jumps to another place or
// another gesture begins, so no streak joins two hints.
//
// Once the last input came from the keys or a controller (while the focus ring may show, Focus.h),
// each gesture also shows the keys that do the same beside the hand: the keyboard's caps or the
// controller's buttons, by which of the two was used last. A pointer press hides them again.
//
// The pointer is drawn over every window (its hints are about the bargain window); while another
// window that the hints are not about is on the screen, it fades out rather than point through it.
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {
class Animator;
class Graphic;
class Transform;
class TrailRenderer;
}  // namespace engine

namespace authored {

class HintMotion : public engine::Component {
public:
    // A moment of a gesture: at `time` (fraction of the state's loop) the hand stands at `offset`,
    // drawn at `scale` (below 1 reads as pressed) and `alpha`. Between keys it eases in and out.
    struct Key {
        float time = 0;
        engine::Vec2 offset;
        float scale = 1;
        float alpha = 1;
    };
    struct Hand {
        engine::Transform* transform = nullptr;
        std::vector<engine::Graphic*> graphics;  // faded together; the hand's picture first
        engine::TrailRenderer* trail = nullptr;
    };
    struct Gesture {
        std::string state;
        int hand = 0;  // index into hands
        std::vector<Key> keys;
        std::vector<engine::Graphic*> marks;  // shown at full alpha only with this gesture
        // Shown at full alpha only with this gesture, while the focus shows and came from the
        // keyboard (keyCaps) or the controller (padCaps).
        std::vector<engine::Graphic*> keyCaps, padCaps;
    };

    engine::Animator* anim = nullptr;
    engine::Transform* parent = nullptr;  // the pointer's parent: a move of it is a jump
    // While it holds, a window the hints are not about covers the screen: every picture is faded out.
    std::function<bool()> covered;
    std::vector<Hand> hands;
    std::vector<Gesture> gestures;

    // The hand's pose at fraction t of a gesture (keys sorted by time; t outside wraps to the ends).
    static Key Sample(const std::vector<Key>& keys, float t);
    const Gesture* Current() const;

    void OnLateUpdate() override;

private:
    void ClearTrails();
    const Gesture* last_ = nullptr;
    engine::Vec3 lastParent_;
    bool placed_ = false;
};

}  // namespace authored
