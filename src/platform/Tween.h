#pragma once
// Tweens: a value driven from a start to an end over a duration, eased, on game time.
//
// Starting one:   scene().tweens().Move(transform(), to, 0.5f).SetEase(curveAnim).OnComplete(...)
// Every factory returns a TweenHandle; the settings below are meant to be chained right away, in the
// same frame, before the tween's first step.
//
// Time. Tweens advance in the tweens phase of the frame (after updates and routines) by the frame's
// scaled delta, so a time scale of 0 stands them still; SetUpdate(true) makes one advance by the
// unscaled delta instead. A tween started before that phase (in an update, a contact, a routine or
// between frames) advances in the very same phase by that frame's delta; one started inside a tween
// callback waits for the next frame. Elapsed time accumulates exactly: a tween completes in the step
// where its elapsed time reaches the duration, its value is then set to the end value exactly, and
// time beyond a loop's end is carried into the next loop.
//
// Start values are read when the tween starts, i.e. at its first step (after any delay), not when it
// is created; a relative tween's end value is that start plus the amount.
//
// Callbacks. OnUpdate runs after every step that moved the value (the completing one included; not
// while paused or waiting out a delay). OnComplete runs once, after the last loop ends, and not when
// the tween is killed unless Kill was asked to complete it. Endless loops never complete on their
// own. Callbacks may start, pause and kill tweens, their own target's included.
//
// Targets. Each tween has a target object: the transform's object for moves, rotations and punches,
// the given object for value tweens. KillAll / PauseAll / PlayAll act on every tween of a target.
// Tweens of a destroyed object are killed silently when it is torn down; deactivating an object
// leaves its tweens running (game code decides whether to kill them).
//
// Memory. Tweens live in pooled slots and their callbacks are InlineFunctions, so starting, running
// and ending tweens allocates nothing once the pool has grown to the number that run at once.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AnimationCurve.h"
#include "platform/Easing.h"
#include "platform/InlineFunction.h"
#include "platform/Math.h"
#include "platform/Scene.h"

namespace engine {

class TweenSystem;

enum class LoopType : uint8_t {
    Restart,      // every loop runs from the start value again (0->180, 0->180, ...)
    Yoyo,         // odd loops run backwards (0->180->0 ...)
    Incremental,  // every loop continues where the last one ended (0->180->360 ...)
};

using FloatSetter = InlineFunction<void(float)>;
using FloatGetter = InlineFunction<float()>;

// A weak handle to one tween. It reads inactive once the tween has completed or been killed, also after
// its pooled slot has been reused by another tween; every operation on an inactive handle does nothing.
class TweenHandle {
public:
    TweenHandle() = default;

    bool IsActive() const;   // running, paused or waiting out its delay
    bool IsPlaying() const;  // active and not paused

    // Kill without complete leaves the value where it is and runs no callback; with complete the value
    // jumps to where the last loop ends (the current loop's end for endless loops) and OnComplete runs.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    TweenHandle SetEase(Ease ease);
    // The curve is referenced, not copied: it must outlive the tween (authored curves live as long as
    // the scene, which is what this is for).
    TweenHandle SetEase(const AnimationCurve& curve);
    // count: how many times the tween runs; -1 loops endlessly; 0 counts as 1.
    TweenHandle SetLoops(int count, LoopType type = LoopType::Restart);
    // The end value becomes start + amount. Only takes effect before the tween's first step.
    TweenHandle SetRelative(bool relative = true);
    TweenHandle SetUpdate(bool unscaledTime);
    // Seconds to wait before the tween starts (read its start value); leftover delay time is carried
    // into the tween. Only takes effect before the tween's first step.
    TweenHandle SetDelay(float seconds);
    TweenHandle OnComplete(Action callback);
    TweenHandle OnUpdate(Action callback);

    bool operator==(const TweenHandle&) const = default;

private:
    friend class TweenSystem;
    TweenHandle(TweenSystem* system, uint32_t index, uint32_t generation)
        : system_(system), index_(index), generation_(generation) {}

    TweenSystem* system_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

class TweenSystem : private SceneObserver {
public:
    explicit TweenSystem(Scene& scene);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The tweens phase of the frame (Scene::RunFrame calls it).
    void Step();

    // --- positions (the other axes are left to whoever else moves the object) ---
    TweenHandle Move(Transform& t, Vec3 worldTarget, float duration);
    TweenHandle MoveX(Transform& t, float worldX, float duration);
    TweenHandle MoveY(Transform& t, float worldY, float duration);
    TweenHandle MoveLocal(Transform& t, Vec3 localTarget, float duration);
    TweenHandle MoveLocalX(Transform& t, float localX, float duration);
    TweenHandle MoveLocalY(Transform& t, float localY, float duration);

    // Local rotation about z, in degrees. The tween turns through the whole difference between the
    // present local angle and the end angle, unwrapped (0 -> 720 is two turns, 350 -> 0 turns back
    // 350 degrees); callers that want a number of turns from wherever the object stands wrap its
    // angle first. Default easing as for every tween; a spinning shine wants SetEase(Ease::Linear).
    TweenHandle LocalRotate(Transform& t, float zDegrees, float duration);

    // Shakes the local position around where it stands when the punch starts and ends exactly there.
    // With s = elapsed / duration in [0, 1] (eased, Linear unless SetEase says otherwise):
    //     offset(s) = amount * (1 - s) * w(sin(2 pi * vibrato * s)),  w(x) = x >= 0 ? x : elasticity * x
    // so the object swings vibrato times towards amount with an amplitude falling linearly to 0, and
    // elasticity (clamped to [0, 1]) scales the swings back beyond the start: 0 never crosses it, 1
    // swings as far back as forth. vibrato below 1 counts as 1. Loops and SetRelative do not apply.
    TweenHandle Punch(Transform& t, Vec3 amount, float duration, int vibrato = 10, float elasticity = 1);

    // A float driven through a setter: fades, material parameters, anything. The target is the object
    // whose kill, pause and destruction the tween follows.
    TweenHandle To(GameObject& target, float from, float to, float duration, FloatSetter setter);
    // As above, with the start read through the getter when the tween starts.
    TweenHandle To(GameObject& target, FloatGetter getter, FloatSetter setter, float to, float duration);

    // Return how many tweens they reached.
    int KillAll(GameObject& target, bool complete = false);
    int PauseAll(GameObject& target);
    int PlayAll(GameObject& target);

    int ActiveCount() const { return liveCount_; }  // running, paused or delayed
    int ActiveCount(const GameObject& target) const;

private:
    friend class TweenHandle;
    struct Slot;
    static constexpr uint32_t kChunkBits = 6;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;

    void OnObjectDestroyed(GameObject& object) override;

    Slot& At(uint32_t index) const;
    Slot* Resolve(uint32_t index, uint32_t generation) const;  // nullptr when not live
    Slot& Allocate(GameObject& target, Transform* transform, float duration, uint32_t& index);
    TweenHandle HandleOf(uint32_t index);
    TweenHandle Position(Transform& t, Vec3 to, uint8_t axes, bool world, float duration);
    void Grow();
    void Advance(Slot& s, float delta);
    void Begin(Slot& s);
    void Apply(Slot& s, float loopTime);
    void Finish(Slot& s, bool complete);
    void MarkDead(Slot& s);
    void Compact();

    Scene& scene_;
    std::vector<std::unique_ptr<Slot[]>> chunks_;  // chunked so slots never move while a callback runs
    std::vector<uint32_t> active_;                 // slot indices in start order; dead ones until Compact
    std::vector<uint32_t> free_;
    int liveCount_ = 0;
    int deadInActive_ = 0;
    int busy_ = 0;  // > 0 while stepping or running callbacks: slots are only reclaimed at 0
};

}  // namespace engine
