/*
 * Each late update looks up the gesture whose state name equals the animator's current state,
 * samples its keys at the loop's fraction and writes the pose to that gesture's hand. Pictures
 * belonging to other hands and gestures get alpha 0 in the same pass. The gesture and parent
 * position of the previous update are kept, so that a change of either can be noticed. With no
 * animator or no matching state there is no current gesture, and everything fades out.
 */
#include "scene/HintMotion.h"

#include <cmath>

#include "platform/Animator.h"
#include "platform/Focus.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/TrailRenderer.h"
#include "platform/Transform.h"

namespace authored {
namespace {

float Smooth(float u) {
    return u * u * (3 - 2 * u);
}

float Lerp(float a, float b, float u) {
    return a + (b - a) * u;
}

void SetAlpha(const std::vector<engine::Graphic*>& graphics, float alpha) {
    for (engine::Graphic* graphic : graphics)
        if (graphic)
            graphic->SetAlpha(alpha);
}

}  // namespace

HintMotion::Key HintMotion::Sample(const std::vector<Key>& keys, float t) {
    if (keys.empty())
        return {};
    if (t <= keys.front().time)
        return keys.front();
    for (size_t k = 1; k < keys.size(); ++k) {
        const Key& a = keys[k - 1];
        const Key& b = keys[k];
        // Two keys with the same time make a jump: at that time the earlier one is returned, and
        // just after it the blend starts from the later one.
        if (t > b.time)
            continue;
        const float span = b.time - a.time;
        // With keys at 0.2 and 0.6, t = 0.3 is a quarter of the span; easing turns 0.25 into about
        // 0.156, so an offset going from 0 to 100 stands near 15.6.
        const float u = span > 0 ? Smooth((t - a.time) / span) : 1.0f;
        return {t,
                {Lerp(a.offset.x, b.offset.x, u), Lerp(a.offset.y, b.offset.y, u)},
                Lerp(a.scale, b.scale, u),
                Lerp(a.alpha, b.alpha, u)};
    }
    return keys.back();
}

const HintMotion::Gesture* HintMotion::Current() const {
    if (!anim)
        return nullptr;
    const std::string& state = anim->CurrentStateName();
    for (const Gesture& g : gestures)
        if (g.state == state)
            return &g;
    return nullptr;
}

void HintMotion::ClearTrails() {
    for (Hand& h : hands)
        if (h.trail)
            h.trail->Clear();
}

void HintMotion::OnLateUpdate() {
    const Gesture* g = Current();
    const engine::Vec3 where = parent ? parent->LocalPosition() : engine::Vec3{};
    // placed_ forces a clear on the first update, when a null gesture and an unmoved parent could
    // pass for no change.
    if (g != last_ || !placed_ || !(where == lastParent_))
        ClearTrails();
    last_ = g;
    lastParent_ = where;
    placed_ = true;

    if (covered && covered()) {
        ClearTrails();
        for (Hand& h : hands)
            for (engine::Graphic* graphic : h.graphics)
                if (graphic)
                    graphic->SetAlpha(0);
        for (const Gesture& other : gestures) {
            SetAlpha(other.marks, 0);
            SetAlpha(other.keyCaps, 0);
            SetAlpha(other.padCaps, 0);
        }
        // Nothing needs restoring afterwards, because the next uncovered update writes every alpha
        // again.
        return;
    }

    const float passes = anim ? anim->NormalizedTime() : 0.0f;
    // Keeps only the part within the current loop: 2.25 passes give 0.25.
    const float t = passes - std::floor(passes);
    for (size_t i = 0; i < hands.size(); ++i) {
        Hand& h = hands[i];
        const bool moving = g && g->hand == static_cast<int>(i);
        // An idle hand gets alpha 0 but keeps its last position and scale.
        const Key pose = moving ? Sample(g->keys, t) : Key{0, {}, 1, 0};
        if (h.transform && moving) {
            h.transform->SetLocalPosition({pose.offset.x, pose.offset.y, 0});
            h.transform->SetLocalScale({pose.scale, pose.scale, 1});
        }
        for (engine::Graphic* graphic : h.graphics)
            if (graphic)
                graphic->SetAlpha(pose.alpha);
    }
    // The caps go with their gesture's hand: the tutorial hides the hand when a hint is done (a win
    // window may come up over the place where it pointed), and the caps must not linger there.
    const engine::FocusModel& focus = scene().input().focus();
    const bool handShown = g && g->hand >= 0 && static_cast<size_t>(g->hand) < hands.size() &&
                           hands[static_cast<size_t>(g->hand)].transform &&
                           hands[static_cast<size_t>(g->hand)].transform->gameObject().ActiveInHierarchy();
    for (const Gesture& other : gestures) {
        const bool on = &other == g;
        const bool caps = on && handShown && focus.visible();
        SetAlpha(other.marks, on ? 1.0f : 0.0f);
        SetAlpha(other.keyCaps, caps && !focus.fromPad() ? 1.0f : 0.0f);
        SetAlpha(other.padCaps, caps && focus.fromPad() ? 1.0f : 0.0f);
    }
}

}  // namespace authored
