/*
 * Plays sprite-frame clips through a state machine whose states, parameters and transitions are
 * added by name and then referred to by index. Parameters must be added before the transitions and
 * cycle offsets that name them, and states before the transitions between them. Each update moves
 * the playhead and fires the clip events it crosses, then tests the transitions, then tells the
 * listener if the frame changed. Events run callbacks that may switch state in the middle of an
 * update, so entries_ counts entries to detect it. The counter stamp_ puts bool sets and state
 * entries in one order.
 */
#include "platform/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/FrameClock.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace engine {

namespace {
// A very short looping clip under the longest frame (1/3 s) wraps a few times per update; past this
// many passes in one update the rest is skipped without events rather than looping on and on.
constexpr int kMaxPassesPerUpdate = 64;

// Brings t into [0, length), negative values too: with length 2, t = -0.5 has floor -1 and gives
// 1.5. Rounding can land on length itself or just under 0, and both become 0. The length must be
// above 0.
float Wrap(float t, float length) {
    float w = t - std::floor(t / length) * length;
    return (w >= length || w < 0) ? 0.0f : w;
}

const char* KindName(bool isBool) {
    return isBool ? "bool parameter" : "float parameter";
}
}  // namespace

// --- building ---

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Name and kind must both match, so a bool's name asked for as a float is not found and the call
// is reported instead of touching the wrong field.
int Animator::FindParam(std::string_view name, ParamKind kind) const {
    for (size_t i = 0; i < params_.size(); ++i)
        if (params_[i].kind == kind && params_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// The key joins the kind and the name, so a wrong call repeated on each frame logs one warning.
void Animator::ReportOnce(std::string_view what, std::string_view name) const {
    std::string key(what);
    key += ':';
    key += name;
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end())
        return;
    reported_.push_back(key);
    Log::Warning("Animator on \"" + gameObject().name + "\": no " + std::string(what) + " \"" +
                 std::string(name) + "\"; the call is ignored");
}

Animator& Animator::AddBool(std::string name, bool initial) {
    if (FindParam(name, ParamKind::Bool) >= 0 || FindParam(name, ParamKind::Float) >= 0) {
        Log::Warning("Animator on \"" + gameObject().name + "\": the parameter \"" + name +
                     "\" exists already; declare each parameter once");
        return *this;
    }
    params_.push_back({std::move(name), ParamKind::Bool, initial, 0});
    return *this;
}

Animator& Animator::AddFloat(std::string name, float initial) {
    if (FindParam(name, ParamKind::Bool) >= 0 || FindParam(name, ParamKind::Float) >= 0) {
        Log::Warning("Animator on \"" + gameObject().name + "\": the parameter \"" + name +
                     "\" exists already; declare each parameter once");
        return *this;
    }
    params_.push_back({std::move(name), ParamKind::Float, false, initial});
    return *this;
}

Animator& Animator::AddState(std::string name, AnimationClip clip, float stateSpeed) {
    if (name.empty() || name == kAnyState || FindState(name) >= 0) {
        Log::Warning("Animator on \"" + gameObject().name + "\": cannot add the state \"" + name +
                     "\"; state names must be unique, not empty and not \"Any State\"");
        return *this;
    }
    if (!clip.frames.empty() && clip.frameRate <= 0)
        Log::Warning("Animator on \"" + gameObject().name + "\": the clip of \"" + name +
                     "\" has no positive frame rate; it shows its first frame and ends at once");
    // The -1 stands for no cycle offset parameter; CycleOffset then gives 0.
    states_.push_back({std::move(name), std::move(clip), stateSpeed, -1, {}});
    // The first state added is the default until SetDefault names another.
    if (default_ < 0)
        default_ = static_cast<int>(states_.size()) - 1;
    return *this;
}

Animator& Animator::SetCycleOffsetParameter(std::string_view state, std::string_view floatParameter) {
    const int s = FindState(state);
    const int p = FindParam(floatParameter, ParamKind::Float);
    if (s < 0 || p < 0) {
        Log::Warning("Animator on \"" + gameObject().name + "\": cycle offset \"" +
                     std::string(floatParameter) + "\" for \"" + std::string(state) +
                     "\" needs an added state and float parameter");
        return *this;
    }
    states_[s].cycleOffsetParam = p;
    return *this;
}

Animator& Animator::AddTransition(std::string_view from, std::string_view to,
                                  std::initializer_list<AnimatorCondition> conditions, bool hasExitTime) {
    const bool fromAny = from == kAnyState;
    const int source = fromAny ? -1 : FindState(from);
    const int target = FindState(to);
    const std::string label = std::string(from) + " -> " + std::string(to);
    if ((!fromAny && source < 0) || target < 0) {
        Log::Warning("Animator on \"" + gameObject().name + "\": the transition " + label +
                     " names a state that was not added; it is dropped");
        return *this;
    }
    Transition t{target, {}, hasExitTime};
    t.conditions.reserve(conditions.size());
    // Names become indices here. One unknown parameter drops the whole transition: leaving out
    // just that condition would let it fire more readily than its author asked.
    for (const AnimatorCondition& c : conditions) {
        const bool isBool =
            c.kind == AnimatorCondition::Kind::BoolEquals || c.kind == AnimatorCondition::Kind::SetSinceEntry;
        const int p = FindParam(c.parameter, isBool ? ParamKind::Bool : ParamKind::Float);
        if (p < 0) {
            Log::Warning("Animator on \"" + gameObject().name + "\": the transition " + label +
                         " tests the " + KindName(isBool) + " \"" + c.parameter +
                         "\", which was not added; it is dropped");
            return *this;
        }
        t.conditions.push_back({p, c.kind, c.flag, c.threshold});
    }
    if (t.conditions.empty() && !t.hasExitTime) {
        // Without either it would fire on every update.
        Log::Warning("Animator on \"" + gameObject().name + "\": the transition " + label +
                     " has no condition; it waits for the end of the clip");
        t.hasExitTime = true;
    }
    if (fromAny)
        anyState_.push_back(std::move(t));
    else
        states_[source].transitions.push_back(std::move(t));
    return *this;
}

// Changes only where playback starts at a later entry to the default; a state already playing goes
// on.
Animator& Animator::SetDefault(std::string_view state) {
    const int s = FindState(state);
    if (s < 0) {
        ReportOnce("state", state);
        return *this;
    }
    default_ = s;
    return *this;
}

void Animator::SetFrameListener(FrameListener listener) {
    listener_ = std::move(listener);
    // ShowFrame reports changes only, so a new listener is told the current frame at once rather
    // than at the next change.
    if (listener_)
        if (const std::string* sprite = CurrentSprite())
            listener_(*sprite);
}

// --- parameters ---

void Animator::SetBool(std::string_view name, bool value) {
    const int p = FindParam(name, ParamKind::Bool);
    if (p < 0)
        return ReportOnce(KindName(true), name);
    params_[p].b = value;
    // Only setting true takes a stamp, and setting it again renews it. If a state was entered at
    // stamp 5, SetBool gives 6 and SetSinceEntry holds; the transition then enters at 7, so the
    // flag, though still true, does not count again until it is set anew.
    if (value)
        params_[p].setStamp = ++stamp_;
}

bool Animator::GetBool(std::string_view name) const {
    const int p = FindParam(name, ParamKind::Bool);
    if (p < 0) {
        ReportOnce(KindName(true), name);
        return false;
    }
    return params_[p].b;
}

void Animator::SetFloat(std::string_view name, float value) {
    const int p = FindParam(name, ParamKind::Float);
    if (p < 0)
        return ReportOnce(KindName(false), name);
    params_[p].f = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int p = FindParam(name, ParamKind::Float);
    if (p < 0) {
        ReportOnce(KindName(false), name);
        return 0;
    }
    return params_[p].f;
}

// --- playback ---

void Animator::Play(std::string_view state, float normalizedTime) {
    const int s = FindState(state);
    if (s < 0)
        return ReportOnce("state", state);
    // Takes effect at once and restarts the state even if it is already playing. Events at the
    // starting point wait for the next Advance.
    Enter(s, normalizedTime);
}

bool Animator::IsInState(std::string_view state) const {
    return current_ >= 0 && states_[current_].name == state;
}

const std::string& Animator::CurrentStateName() const {
    static const std::string kNone;
    return current_ >= 0 ? states_[current_].name : kNone;
}

// A looping clip counts whole passes: two passes and a quarter of the third give 2.25. Other clips
// stop at 1, and a clip without length jumps from 0 to 1 when it finishes.
float Animator::NormalizedTime() const {
    if (current_ < 0)
        return 0;
    const State& s = states_[current_];
    const float length = s.clip.Length();
    if (length <= 0)
        return finished_ ? 1.0f : 0.0f;
    return (s.clip.loop ? static_cast<float>(passes_) : 0.0f) + local_ / length;
}

void Animator::CollectFrames(std::vector<std::string>& out) const {
    for (const State& s : states_)
        out.insert(out.end(), s.clip.frames.begin(), s.clip.frames.end());
}

// Null before the first entry and while the current clip has no frames.
const std::string* Animator::CurrentSprite() const {
    if (current_ < 0 || shownFrame_ < 0)
        return nullptr;
    return &states_[current_].clip.frames[shownFrame_];
}

float Animator::CycleOffset(const State& s) const {
    return s.cycleOffsetParam >= 0 ? params_[s.cycleOffsetParam].f : 0.0f;
}

void Animator::Enter(int state, float normalizedTime) {
    current_ = state;
    ++entries_;
    // Taken after every earlier SetBool, so flags set before this entry do not satisfy
    // SetSinceEntry in the new state.
    enteredStamp_ = ++stamp_;
    const State& s = states_[state];
    const float length = s.clip.Length();
    appliedOffset_ = CycleOffset(s);
    passes_ = 0;
    finished_ = false;
    passEnded_ = false;
    atPassStart_ = true;
    // Both parts are fractions of the clip. For a looping clip of 2 s, a start of 0.75 and an
    // offset of 0.5 make 1.25, or 2.5 s, which wraps to 0.5 s; a clip that does not loop would
    // start at its end.
    const float start = normalizedTime + appliedOffset_;
    if (length <= 0)
        local_ = 0;
    else if (s.clip.loop)
        local_ = Wrap(start * length, length);
    else
        local_ = Clamp01(start) * length;
    // Forces a report to the listener even when the new clip starts on the same frame index as the
    // old one.
    shownFrame_ = -1;
    ShowFrame();
}

// Covers the times after from up to and including to, so an event at 0.5 fires on the step 0.4 to
// 0.5 and not again on 0.5 to 0.6. At the start of a pass, from counts too, or events at 0 would
// be missed. On false the caller must stop at once, since the playhead may already belong to
// another state.
bool Animator::FireEvents(int state, float from, float to, bool inclusiveFrom) {
    const unsigned entry = entries_;
    const float length = states_[state].clip.Length();
    for (size_t i = 0; i < states_[state].clip.events.size(); ++i) {
        const AnimationClip::Event& e = states_[state].clip.events[i];
        // An event placed past the end is pulled back to the end, so it still fires.
        const float t = Clamp(e.time, 0, length);
        const bool crossed = (inclusiveFrom ? t >= from : t > from) && t <= to;
        if (!crossed || !e.callback)
            continue;
        e.callback();
        // The callback may have played another state or switched the object off.
        if (entries_ != entry || !IsActiveAndEnabled())
            return false;
    }
    return true;
}

void Animator::Advance(float delta) {
    passEnded_ = false;
    const int state = current_;
    const State& s = states_[state];
    const float length = s.clip.Length();

    // A changed offset moves the playhead by the difference, without firing the events it jumps
    // over: from 0.1 to 0.3 on a 2 s clip is 0.4 s. This comes before the finished_ test, so the
    // parameter can still choose the frame of a finished clip.
    const float offset = CycleOffset(s);
    if (offset != appliedOffset_) {
        if (length > 0) {
            const float shifted = local_ + (offset - appliedOffset_) * length;
            local_ = s.clip.loop ? Wrap(shifted, length) : Clamp(shifted, 0, length);
        }
        appliedOffset_ = offset;
    }
    if (finished_)
        return;
    if (length <= 0) {  // nothing to play through: it is over as soon as it is played
        // All event times clamp to 0 here, and the inclusive range takes them.
        if (!FireEvents(state, 0, 0, true))
            return;
        finished_ = true;
        passEnded_ = true;
        return;
    }

    // Zero or negative speed holds the playhead; nothing plays backwards. The negated test also
    // stops on NaN.
    float remaining = delta * speed * s.speed;
    if (!(remaining > 0))
        return;
    // Each round plays to the end of the clip or uses up the remaining time. With length 0.25,
    // local_ 0.2 and 0.6 remaining, the leftovers are 0.55, 0.30 and 0.05, so three passes end and
    // local_ becomes 0.05.
    for (int pass = 0;; ++pass) {
        const float end = local_ + remaining;
        const bool inclusive = atPassStart_;
        atPassStart_ = false;
        if (!FireEvents(state, local_, std::min(end, length), inclusive))
            return;
        if (end < length) {
            local_ = end;
            return;
        }
        passEnded_ = true;
        if (!s.clip.loop) {
            local_ = length;
            finished_ = true;
            return;
        }
        remaining = end - length;
        local_ = 0;
        ++passes_;
        atPassStart_ = true;
        if (pass >= kMaxPassesPerUpdate) {
            local_ = Wrap(remaining, length);
            // The skipped stretch has no pass start, so the next update must not count the landing
            // point as one.
            atPassStart_ = false;
            return;
        }
    }
}

// All conditions must hold; an empty list holds, which leaves the decision to the exit time alone.
bool Animator::ConditionsHold(const Transition& t) const {
    for (const Condition& c : t.conditions) {
        const Param& p = params_[c.param];
        switch (c.kind) {
            case AnimatorCondition::Kind::BoolEquals:
                if (p.b != c.flag)
                    return false;
                break;
            case AnimatorCondition::Kind::SetSinceEntry:
                if (!p.b || p.setStamp <= enteredStamp_)
                    return false;
                break;
            case AnimatorCondition::Kind::FloatGreater:
                // Both float tests are strict: a value equal to the threshold fails either one.
                if (!(p.f > c.threshold))
                    return false;
                break;
            case AnimatorCondition::Kind::FloatLess:
                if (!(p.f < c.threshold))
                    return false;
                break;
        }
    }
    return true;
}

// For a looping clip this is true only in the update where a pass ended, so a condition met
// halfway waits for the end of the pass. For other clips it stays true once the end is reached.
bool Animator::ExitReached() const {
    return states_[current_].clip.loop ? passEnded_ : finished_;
}

// Takes at most one transition per update. Those from Any State go first, and within a list the
// one added earlier wins. A state's own transition, unlike one from Any State, may lead back to
// itself.
bool Animator::TryTransitions() {
    // Any State never re-enters the state it is already in: a held condition would restart it forever.
    for (const Transition& t : anyState_) {
        if (t.target != current_ && ConditionsHold(t) && (!t.hasExitTime || ExitReached())) {
            Enter(t.target, 0);
            return true;
        }
    }
    for (const Transition& t : states_[current_].transitions) {
        if (ConditionsHold(t) && (!t.hasExitTime || ExitReached())) {
            Enter(t.target, 0);
            return true;
        }
    }
    return false;
}

void Animator::ShowFrame() {
    if (current_ < 0)
        return;
    const AnimationClip& clip = states_[current_].clip;
    if (clip.frames.empty()) {
        shownFrame_ = -1;
        return;
    }
    // In a clip of 4 frames at 10 per second, a playhead at 0.4 gives index 4, which is held to
    // the last frame, 3.
    const int last = static_cast<int>(clip.frames.size()) - 1;
    // The small bias keeps a playhead that sits on a frame boundary from showing the frame before.
    const int frame = clip.frameRate > 0
                          ? std::clamp(static_cast<int>(std::floor(local_ * clip.frameRate + 1e-4f)), 0, last)
                          : 0;
    if (frame == shownFrame_)
        return;
    shownFrame_ = frame;
    if (listener_)
        listener_(clip.frames[frame]);
}

void Animator::OnEnable() {
    // With keepStateOnDisable set, a state already entered resumes where it stood; otherwise each
    // enable starts the default afresh.
    if ((!keepStateOnDisable || current_ < 0) && default_ >= 0)
        Enter(default_, 0);
}

void Animator::OnUpdate() {
    if (current_ < 0) {
        if (default_ < 0)
            return;
        Enter(default_, 0);  // states were added after the component was enabled
    }
    const FrameClock& clock = Time();
    const float delta = useUnscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime();
    // While time stands still, transitions are not tested either: a parameter set during a pause
    // acts once time moves again, unless the animator runs on unscaled time.
    if (!(delta > 0))
        return;
    Advance(delta);
    // An event callback may have switched the object off, and then no transition may start on it.
    if (!IsActiveAndEnabled())
        return;
    TryTransitions();
    // After a transition this does nothing more, because Enter has already shown the first frame.
    ShowFrame();
}

}  // namespace engine
