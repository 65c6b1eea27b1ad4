#pragma once
// Sprite animation driven by a small state machine, authored in code by the scene builder:
//
//   auto& anim = hero.AddComponent<engine::Animator>();
//   anim.AddBool("isRun").AddBool("Fall")
//       .AddState("Idle", {{"hero_idle_0", "hero_idle_1"}, 6})
//       .AddState("Run", {{"hero_run_0", "hero_run_1", "hero_run_2"}, 12})
//       .AddState("Fall", {{"hero_fall_0", "hero_fall_1"}, 10, /*loop=*/false})
//       .AddState("GetUp", getUpClip)  // a clip with AddEvent(AnimationClip::kEnd, ...)
//       .AddTransition("Idle", "Run", {engine::AnimatorCondition::If("isRun")})
//       .AddTransition("Run", "Fall", {engine::AnimatorCondition::If("Fall")})
//       .AddTransition("Fall", "GetUp", {}, /*hasExitTime=*/true)
//       .AddTransition("GetUp", "Idle", {engine::AnimatorCondition::IfNot("Fall")}, true)
//       .SetDefault("Idle");
//   anim.SetFrameListener([r = &renderer](const std::string& sprite) { r->SetSprite(sprite); });
//
// The animator knows nothing of renderers: the shown frame is the sprite name behind CurrentSprite()
// and the frame listener hears every change of it, so the builder connects it to whatever draws.
//
// Each OnUpdate (game time, so a time scale of 0 stands it still; useUnscaledTime for menus):
//   1. the current state's playhead advances by delta * speed * state speed; clip events whose time it
//      crosses fire once per pass, in clip order (a pass starts inclusive, so an event at 0 fires when
//      the state is entered or loops; an event at the clip's end fires as a non-looping clip finishes);
//   2. at most one transition is taken: Any State transitions first, then the current state's, each
//      in the order they were added; all conditions must hold and, with an exit time, the clip must
//      have just finished a pass (looping) or be finished (non-looping). The new state starts at 0;
//   3. the frame for the playhead is shown.
// A frame of zero delta changes nothing, transitions included: a paused game looks frozen.
// Enabling the component enters the default state (unless keepStateOnDisable keeps the current one).
// Parameters keep their values across disabling: pooled objects set them in their own OnEnable, and
// the order of components on the object must not matter.
// An Any State transition fires from every other state while its conditions hold: "Any State -> Fall
// if Fall" would pull GetUp back into Fall, so guard such a state's way out or use plain transitions.
// The machine is fixed once built: do not add states, transitions or events from a clip event.
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/InlineFunction.h"

namespace engine {

struct AnimationClip {
    // Event time meaning "the end of the clip, whatever its length".
    static constexpr float kEnd = std::numeric_limits<float>::infinity();

    struct Event {
        float time = 0;  // seconds of clip time; clamped to [0, length]
        Action callback;
    };

    std::vector<std::string> frames;  // engine sprite names
    float frameRate = 12;             // frames per second
    bool loop = true;
    std::vector<Event> events;

    AnimationClip() = default;
    AnimationClip(std::vector<std::string> frames_, float frameRate_ = 12, bool loop_ = true)
        : frames(std::move(frames_)), frameRate(frameRate_), loop(loop_) {}

    AnimationClip& AddEvent(float time, Action callback) {
        events.push_back({time, std::move(callback)});
        return *this;
    }
    float Length() const { return frameRate > 0 ? static_cast<float>(frames.size()) / frameRate : 0.0f; }
};

struct AnimatorCondition {
    // SetSinceEntry holds when the bool was set to true (again or for the first time) after the
    // current state was entered: a way out of a state that a script plays directly while bools it
    // only ever switches on are already true from before.
    enum class Kind { BoolEquals, FloatGreater, FloatLess, SetSinceEntry };
    std::string parameter;
    Kind kind = Kind::BoolEquals;
    bool flag = true;
    float threshold = 0;

    static AnimatorCondition If(std::string p) { return {std::move(p), Kind::BoolEquals, true, 0}; }
    static AnimatorCondition IfNot(std::string p) { return {std::move(p), Kind::BoolEquals, false, 0}; }
    static AnimatorCondition SetSinceEntry(std::string p) {
        return {std::move(p), Kind::SetSinceEntry, true, 0};
    }
    static AnimatorCondition Greater(std::string p, float v) {
        return {std::move(p), Kind::FloatGreater, true, v};
    }
    static AnimatorCondition Less(std::string p, float v) { return {std::move(p), Kind::FloatLess, true, v}; }
};

class Animator : public Component {
public:
    static constexpr std::string_view kAnyState = "Any State";
    using FrameListener = InlineFunction<void(const std::string&)>;

    // --- building (returns *this for chaining; mistakes are logged and the call is dropped) ---
    Animator& AddBool(std::string name, bool initial = false);
    Animator& AddFloat(std::string name, float initial = 0);
    // The first state added is the default until SetDefault names another.
    Animator& AddState(std::string name, AnimationClip clip, float stateSpeed = 1);
    // The float parameter's value shifts the state's normalized time (a walk cycle that starts at a
    // random phase); read every frame, so it may be set before or after the state is entered.
    Animator& SetCycleOffsetParameter(std::string_view state, std::string_view floatParameter);
    // from may be kAnyState. A transition without conditions needs an exit time and gets one.
    Animator& AddTransition(std::string_view from, std::string_view to,
                            std::initializer_list<AnimatorCondition> conditions, bool hasExitTime = false);
    Animator& SetDefault(std::string_view state);

    // Hears the sprite name each time the shown frame changes; called at once when one is shown.
    void SetFrameListener(FrameListener listener);

    // --- parameters (an unknown name is logged once and ignored; reads give false / 0) ---
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // --- playback ---
    // Jumps to the state now, at the given normalized time (plus its cycle offset).
    void Play(std::string_view state, float normalizedTime = 0);
    bool IsInState(std::string_view state) const;
    const std::string& CurrentStateName() const;  // empty before any state was entered
    // Completed passes plus the fraction of the current one; a non-looping clip stops at 1.
    float NormalizedTime() const;
    const std::string* CurrentSprite() const;  // nullptr when no frame is shown
    // Appends the sprite name of every frame of every state (a window loads them all up front).
    void CollectFrames(std::vector<std::string>& out) const;

    float speed = 1;
    bool useUnscaledTime = false;
    bool keepStateOnDisable = false;

    void OnEnable() override;
    void OnUpdate() override;

private:
    enum class ParamKind { Bool, Float };
    struct Param {
        std::string name;
        ParamKind kind;
        bool b = false;
        float f = 0;
        unsigned setStamp = 0;  // stamp_ when last set to true
    };
    struct Condition {
        int param;
        AnimatorCondition::Kind kind;
        bool flag;
        float threshold;
    };
    struct Transition {
        int target;
        std::vector<Condition> conditions;
        bool hasExitTime;
    };
    struct State {
        std::string name;
        AnimationClip clip;
        float speed = 1;
        int cycleOffsetParam = -1;
        std::vector<Transition> transitions;
    };

    int FindState(std::string_view name) const;
    int FindParam(std::string_view name, ParamKind kind) const;
    void ReportOnce(std::string_view what, std::string_view name) const;
    float CycleOffset(const State& s) const;
    void Enter(int state, float normalizedTime);
    void Advance(float delta);
    bool FireEvents(int state, float from, float to, bool inclusiveFrom);  // false: stop advancing
    bool ConditionsHold(const Transition& t) const;
    bool ExitReached() const;
    bool TryTransitions();
    void ShowFrame();

    std::vector<Param> params_;
    std::vector<State> states_;
    std::vector<Transition> anyState_;
    int default_ = -1;
    FrameListener listener_;
    mutable std::vector<std::string> reported_;  // names already logged as unknown

    int current_ = -1;
    float local_ = 0;          // clip time within the current pass, [0, length]
    int passes_ = 0;           // completed passes of a looping clip
    float appliedOffset_ = 0;  // cycle offset already folded into local_
    bool atPassStart_ = false;
    bool finished_ = false;   // a non-looping clip reached its end
    bool passEnded_ = false;  // this update ended a pass
    int shownFrame_ = -1;
    unsigned entries_ = 0;       // counts state entries, so an event that jumps stops the advance
    unsigned stamp_ = 0;         // orders bool sets against state entries
    unsigned enteredStamp_ = 0;  // stamp_ when the current state was entered
};

}  // namespace engine
