/*
 * Runs tweens in pooled slots that handles address by index and generation. A creating call
 * allocates a slot and stores the request, and the handle's setters adjust it. Begin fixes the
 * start and end values once the delay is over, or when the tween is completed early. Step calls
 * Advance for each playing tween to find its loop and time, and Apply writes the value. An ended
 * tween is marked dead at once but stays in active_ until Compact frees its slot, which busy_
 * holds back while callbacks may be running.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"

namespace engine {

namespace {

enum class Kind : uint8_t { Position, RotationZ, Punch, Float };

constexpr uint8_t kAxisX = 1;
constexpr uint8_t kAxisY = 2;
constexpr uint8_t kAxisZ = 4;
constexpr uint8_t kAxesAll = kAxisX | kAxisY | kAxisZ;

// Enough for the street, the windows and their effects at once; more slots are added in chunks.
constexpr uint32_t kInitialChunks = 2;

constexpr float kTwoPi = 2 * kPi;

}  // namespace

// One pooled tween. Floats (rotation, value tweens) use the x component of the vectors.
struct TweenSystem::Slot {
    uint32_t generation = 1;  // bumped when the tween dies, so old handles stop resolving
    bool alive = false;
    bool playing = false;
    bool started = false;  // start values read
    bool relative = false;
    bool unscaled = false;
    bool world = false;  // position tweens: world or local space
    bool hasGetter = false;
    Kind kind = Kind::Float;
    uint8_t axes = kAxesAll;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    // Borrowed, not copied, so the curve must outlive the tween; when set it takes the place of
    // `ease`.
    const AnimationCurve* curve = nullptr;
    int loops = 1;  // -1: endless
    int vibrato = 10;
    float elasticity = 1;
    float duration = 0;
    float delayLeft = 0;
    int64_t loop = 0;    // index of the loop under way
    double elapsed = 0;  // within the loop under way
    GameObject* target = nullptr;
    Transform* transform = nullptr;
    Vec3 start{}, end{}, change{};  // before Begin, `end` holds the requested end value or amount
    FloatSetter setter;
    FloatGetter getter;
    Action onComplete;
    Action onUpdate;
};

// ---------------------------------------------------------------- handle

bool TweenHandle::IsActive() const {
    return system_ && system_->Resolve(index_, generation_);
}

bool TweenHandle::IsPlaying() const {
    auto* s = system_ ? system_->Resolve(index_, generation_) : nullptr;
    return s && s->playing;
}

void TweenHandle::Kill(bool complete) {
    if (auto* s = system_ ? system_->Resolve(index_, generation_) : nullptr) {
        system_->Finish(*s, complete);
        // Inside a callback busy_ is above zero, so this does nothing and the outer call compacts
        // when it ends.
        system_->Compact();
    }
}

// Step skips a paused tween entirely, so its delay and elapsed time stand still too.
void TweenHandle::Pause() {
    if (auto* s = system_ ? system_->Resolve(index_, generation_) : nullptr)
        s->playing = false;
}

void TweenHandle::Play() {
    if (auto* s = system_ ? system_->Resolve(index_, generation_) : nullptr)
        s->playing = true;
}

TweenHandle TweenHandle::SetEase(Ease ease) {
    if (auto* s = system_ ? system_->Resolve(index_, generation_) : nullptr) {
        s->ease = ease;
        // Apply prefers a curve, so it must go for the named ease to take effect.
        s->curve = nullptr;
    }
    return *this;
}

TweenHandle TweenHandle::SetEase(const AnimationCurve& curve) {
    if (auto* s = system_ ? system_->Resolve(index_, generation_) : nullptr)
        s->curve = &curve;
    return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) {
    if (auto* s = system_ ? system_->Resolve(index_, generation_) : nullptr) {
        // A punch keeps its single loop; the call is ignored without a log line.
        if (s->kind == Kind::Punch)
            return *this;
        if (count < -1) {
            Log::Warning("Tween SetLoops: a count of " + std::to_string(count) +
                         " is not valid; use -1 for endless loops. Looping endlessly.");
            count = -1;
        }
        if (count == -1 && !(s->duration > 0)) {
            Log::Warning(
                "Tween SetLoops: endless loops of a zero-length tween would never end; "
                "it runs once instead. Give it a duration.");
            count = 1;
        }
        // Zero is taken as one, so loops is either -1 or at least 1, and loops - 1 is a valid last
        // loop index.
        s->loops = count == 0 ? 1 : count;
        s->loopType = type;
    }
    return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) {
    if (auto* s = system_ ? system_->Resolve(index_, generation_) : nullptr) {
        if (s->started)
            Log::Warning(
                "Tween SetRelative: the tween has already started, so its end value is fixed; "
                "chain SetRelative right after creating the tween.");
        else
            s->relative = relative;
    }
    return *this;
}

TweenHandle TweenHandle::SetUpdate(bool unscaledTime) {
    if (auto* s = system_ ? system_->Resolve(index_, generation_) : nullptr)
        s->unscaled = unscaledTime;
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) {
    if (auto* s = system_ ? system_->Resolve(index_, generation_) : nullptr) {
        // A delay still running can be replaced, since `started` is set only after it.
        if (s->started)
            Log::Warning(
                "Tween SetDelay: the tween has already started; chain SetDelay right after "
                "creating the tween.");
        else
            s->delayLeft = seconds > 0 ? seconds : 0;
    }
    return *this;
}

TweenHandle TweenHandle::OnComplete(Action callback) {
    // Replaces an earlier callback; there is one per tween.
    if (auto* s = system_ ? system_->Resolve(index_, generation_) : nullptr)
        s->onComplete = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::OnUpdate(Action callback) {
    if (auto* s = system_ ? system_->Resolve(index_, generation_) : nullptr)
        s->onUpdate = std::move(callback);
    return *this;
}

// ---------------------------------------------------------------- system

TweenSystem::TweenSystem(Scene& scene) : scene_(scene) {
    for (uint32_t i = 0; i < kInitialChunks; ++i)
        Grow();
    scene_.AddObserver(this);
}

// Defined here because destroying the chunks needs the complete Slot type, which only this file
// has.
TweenSystem::~TweenSystem() = default;

TweenSystem::Slot& TweenSystem::At(uint32_t index) const {
    // The high bits choose the chunk and the low bits the slot in it, so kChunkSize must equal 1
    // << kChunkBits.
    return chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
}

TweenSystem::Slot* TweenSystem::Resolve(uint32_t index, uint32_t generation) const {
    if (index >= chunks_.size() * kChunkSize)
        return nullptr;
    Slot& s = At(index);
    // A handle to an earlier tween in a reused slot fails on the generation.
    return (s.alive && s.generation == generation) ? &s : nullptr;
}

// Adds a chunk without moving existing slots. Callers hold Slot references across callbacks that
// may start tweens, and rely on this.
void TweenSystem::Grow() {
    const auto first = static_cast<uint32_t>(chunks_.size() * kChunkSize);
    chunks_.push_back(std::make_unique<Slot[]>(kChunkSize));
    const size_t total = chunks_.size() * kChunkSize;
    // Every slot is either in active_ or in free_, so this capacity keeps both from reallocating.
    active_.reserve(total);
    free_.reserve(total);
    // Handed out lowest index first.
    for (uint32_t i = kChunkSize; i-- > 0;)
        free_.push_back(first + i);
}

TweenSystem::Slot& TweenSystem::Allocate(GameObject& target, Transform* transform, float duration,
                                         uint32_t& index) {
    if (free_.empty())
        Grow();
    index = free_.back();
    free_.pop_back();
    Slot& s = At(index);
    // Carried over the reset: starting again at 1 could let handles of the slot's earlier tweens
    // resolve to the new one.
    const uint32_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.alive = true;
    s.playing = true;
    s.target = &target;
    s.transform = transform;
    // Negative and NaN lengths become 0, which Advance finishes on its first pass.
    s.duration = duration > 0 ? duration : 0;
    active_.push_back(index);
    ++liveCount_;
    return s;
}

TweenHandle TweenSystem::HandleOf(uint32_t index) {
    return TweenHandle(this, index, At(index).generation);
}

// Only stores the request. The object's position is read in Begin, so a delayed tween starts from
// wherever the object is by then.
TweenHandle TweenSystem::Position(Transform& t, Vec3 to, uint8_t axes, bool world, float duration) {
    uint32_t index;
    Slot& s = Allocate(t.gameObject(), &t, duration, index);
    s.kind = Kind::Position;
    s.axes = axes;
    s.world = world;
    s.end = to;
    return HandleOf(index);
}

TweenHandle TweenSystem::Move(Transform& t, Vec3 worldTarget, float duration) {
    return Position(t, worldTarget, kAxesAll, true, duration);
}
TweenHandle TweenSystem::MoveX(Transform& t, float worldX, float duration) {
    // The zeros are never used, because the axis mask hides them; a MoveX and a MoveY can
    // therefore run on one object together.
    return Position(t, {worldX, 0, 0}, kAxisX, true, duration);
}
TweenHandle TweenSystem::MoveY(Transform& t, float worldY, float duration) {
    return Position(t, {0, worldY, 0}, kAxisY, true, duration);
}
TweenHandle TweenSystem::MoveLocal(Transform& t, Vec3 localTarget, float duration) {
    return Position(t, localTarget, kAxesAll, false, duration);
}
TweenHandle TweenSystem::MoveLocalX(Transform& t, float localX, float duration) {
    return Position(t, {localX, 0, 0}, kAxisX, false, duration);
}
TweenHandle TweenSystem::MoveLocalY(Transform& t, float localY, float duration) {
    return Position(t, {0, localY, 0}, kAxisY, false, duration);
}

// Degrees are interpolated as plain numbers: from 350 to 10 the object turns back by 340, not
// forward by 20.
TweenHandle TweenSystem::LocalRotate(Transform& t, float zDegrees, float duration) {
    uint32_t index;
    Slot& s = Allocate(t.gameObject(), &t, duration, index);
    s.kind = Kind::RotationZ;
    s.end = {zDegrees, 0, 0};
    return HandleOf(index);
}

TweenHandle TweenSystem::Punch(Transform& t, Vec3 amount, float duration, int vibrato, float elasticity) {
    uint32_t index;
    Slot& s = Allocate(t.gameObject(), &t, duration, index);
    s.kind = Kind::Punch;
    // Replaces the default ease, so the swings are evenly spaced in time unless SetEase changes
    // it.
    s.ease = Ease::Linear;
    s.end = amount;
    s.vibrato = vibrato < 1 ? 1 : vibrato;
    s.elasticity = Clamp01(elasticity);
    return HandleOf(index);
}

// The start is known now, so Begin leaves it alone; if relative, from 5 with `to` 3 ends at 8.
TweenHandle TweenSystem::To(GameObject& target, float from, float to, float duration, FloatSetter setter) {
    uint32_t index;
    Slot& s = Allocate(target, nullptr, duration, index);
    s.kind = Kind::Float;
    s.start = {from, 0, 0};
    s.end = {to, 0, 0};
    s.setter = std::move(setter);
    return HandleOf(index);
}

// The getter runs in Begin, not here, so changes to the value during a delay are picked up.
TweenHandle TweenSystem::To(GameObject& target, FloatGetter getter, FloatSetter setter, float to,
                            float duration) {
    uint32_t index;
    Slot& s = Allocate(target, nullptr, duration, index);
    s.kind = Kind::Float;
    s.hasGetter = true;
    s.end = {to, 0, 0};
    s.getter = std::move(getter);
    s.setter = std::move(setter);
    return HandleOf(index);
}

// Reads the start value and fixes the end value.
void TweenSystem::Begin(Slot& s) {
    // Set before the getter runs: a getter that completes this tween reaches Finish, which would
    // otherwise call Begin again.
    s.started = true;
    switch (s.kind) {
        case Kind::Position: {
            const Vec3 now = s.world ? s.transform->Position() : s.transform->LocalPosition();
            s.start = now;
            // Axes outside the mask end where they start. For the others, x 2 with a requested 3
            // goes to 3, or to 5 when relative.
            Vec3 end = now;
            if (s.axes & kAxisX)
                end.x = s.relative ? now.x + s.end.x : s.end.x;
            if (s.axes & kAxisY)
                end.y = s.relative ? now.y + s.end.y : s.end.y;
            if (s.axes & kAxisZ)
                end.z = s.relative ? now.z + s.end.z : s.end.z;
            s.end = end;
            break;
        }
        case Kind::RotationZ:
            s.start = {s.transform->LocalRotationZ(), 0, 0};
            if (s.relative)
                s.end.x += s.start.x;
            break;
        case Kind::Punch:
            s.start = s.transform->LocalPosition();
            return;  // `end` stays the punch amount
        case Kind::Float:
            if (s.hasGetter && s.getter)
                s.start = {s.getter(), 0, 0};
            if (s.relative)
                s.end.x += s.start.x;
            break;
    }
    s.change = s.end - s.start;
}

// Writes the value for a time within the loop under way, as a fraction of the duration in [0, 1].
void TweenSystem::Apply(Slot& s, float loopTime) {
    // Odd yoyo loops run from end to start, so a loop time of 0.25 gives 0.75. Mirroring the time
    // before easing makes the way back retrace the way out.
    const bool backwards = s.loopType == LoopType::Yoyo && (s.loop & 1);
    const float t = backwards ? 1 - loopTime : loopTime;
    const float p = s.curve ? s.curve->EvaluateNormalized(t) : ApplyEase(s.ease, t);

    Vec3 v;
    if (s.kind == Kind::Punch) {
        // vibrato is the number of full waves over the duration: with 10, the first peak comes at
        // p = 0.025, at 0.975 of the amount.
        const float wave = std::sin(kTwoPi * static_cast<float>(s.vibrato) * p);
        // Only the swing to the opposite side is scaled; an elasticity of 0 removes it.
        const float swing = wave >= 0 ? wave : s.elasticity * wave;
        // The end is pinned on time, not on the eased value, so a punch eased by a curve that does
        // not end on 1 still comes to rest where it started.
        v = t >= 1 ? s.start : s.start + s.end * ((1 - p) * swing);
    } else {
        Vec3 from = s.start, to = s.end;
        if (s.loopType == LoopType::Incremental && s.loop > 0) {
            // Each loop starts where the one before ended: with start 0 and change 10, loop 2 runs
            // from 20 to 30.
            const auto k = static_cast<float>(s.loop);
            from = s.start + s.change * k;
            to = s.start + s.change * (k + 1);
        }
        // Landing on the end value exactly, not on start + change, which may be off by a rounding.
        v = p == 1 ? to : (p == 0 ? from : from + s.change * p);
    }

    switch (s.kind) {
        case Kind::Position: {
            Vec3 now = v;
            if (s.axes != kAxesAll) {
                // Read afresh each time rather than taken from the start, so whatever else moves
                // the other axes is not overwritten.
                now = s.world ? s.transform->Position() : s.transform->LocalPosition();
                if (s.axes & kAxisX)
                    now.x = v.x;
                if (s.axes & kAxisY)
                    now.y = v.y;
                if (s.axes & kAxisZ)
                    now.z = v.z;
            }
            if (s.world)
                s.transform->SetPosition(now);
            else
                s.transform->SetLocalPosition(now);
            break;
        }
        case Kind::RotationZ:
            s.transform->SetLocalRotationZ(v.x);
            break;
        case Kind::Punch:
            s.transform->SetLocalPosition(v);
            break;
        case Kind::Float:
            // The setter may kill this very tween, which is why the callers compare the generation
            // after Apply.
            if (s.setter)
                s.setter(v.x);
            break;
    }
}

// Retires the tween without freeing its slot. The index stays in active_, so loops walking the
// list keep their place, while the raised generation makes existing handles stale at once.
void TweenSystem::MarkDead(Slot& s) {
    s.alive = false;
    ++s.generation;
    --liveCount_;
    ++deadInActive_;
}

// Ends a live tween: with complete, jumps to where its last loop ends and runs OnComplete.
void TweenSystem::Finish(Slot& s, bool complete) {
    // A plain kill leaves the value where it is and runs no callback.
    if (!complete) {
        MarkDead(s);
        return;
    }
    // Keeps Compact from resetting this slot, and destroying its callbacks, while one of them is
    // running.
    ++busy_;
    const uint32_t generation = s.generation;
    if (!s.started)
        Begin(s);  // a getter may have killed it
    if (s.generation == generation) {
        // The last loop decides the final value: a yoyo of 2 loops ends with loop 1, which runs
        // backwards. An endless tween completes the loop under way.
        if (s.loops > 0)
            s.loop = s.loops - 1;
        Apply(s, 1);  // a setter may have killed it
    }
    if (s.generation == generation) {
        // Dead before the callback runs, so a Kill from inside it cannot complete the tween a
        // second time.
        MarkDead(s);
        if (s.onComplete)
            s.onComplete();
    }
    --busy_;
}

void TweenSystem::Advance(Slot& s, float delta) {
    const uint32_t generation = s.generation;
    double dt = delta;
    if (s.delayLeft > 0) {
        if (dt < s.delayLeft) {
            s.delayLeft -= static_cast<float>(dt);
            return;
        }
        // The rest of the step goes into the tween: a delay of 0.1 in a step of 0.25 leaves 0.15
        // to play.
        dt -= s.delayLeft;
        s.delayLeft = 0;
    }
    if (!s.started) {
        Begin(s);
        if (s.generation != generation)
            return;
    }

    s.elapsed += dt;
    bool finished = false;
    // A zero-length tween finishes here, in its last loop, which also keeps the divisions below
    // from dividing by zero.
    if (!(s.duration > 0)) {
        finished = true;
        if (s.loops > 0)
            s.loop = s.loops - 1;
    } else if (s.elapsed >= s.duration) {
        // One long step can cross several loops: with duration 0.5 and elapsed 1.2, two have
        // passed and 0.2 remains.
        const auto passed = static_cast<int64_t>(std::floor(s.elapsed / s.duration));
        // The sum is the number of loops completed: in loop 1 of 3 with 2 passed, 3 >= 3 ends the
        // tween.
        if (s.loops > 0 && s.loop + passed >= s.loops) {
            s.loop = s.loops - 1;
            finished = true;
        } else {
            s.loop += passed;
            s.elapsed -= static_cast<double>(passed) * s.duration;
            // Rounding in the subtraction must not give Apply a time below 0.
            if (s.elapsed < 0)
                s.elapsed = 0;
        }
    }

    // Exactly 1 when finished, whatever the overshoot, so the tween can land on its end value.
    Apply(s, finished ? 1.0f : static_cast<float>(s.elapsed / s.duration));
    if (s.generation != generation)
        return;
    if (s.onUpdate) {
        s.onUpdate();
        if (s.generation != generation)
            return;  // the update callback ended it
    }
    if (finished) {
        // After onUpdate, which still sees a live tween on its last step, and before onComplete,
        // which does not.
        MarkDead(s);
        if (s.onComplete)
            s.onComplete();
    }
}

void TweenSystem::Step() {
    const FrameClock& clock = scene_.clock();
    const float scaled = clock.deltaTime();
    const float unscaled = clock.unscaledDeltaTime();
    ++busy_;
    // Tweens started by callbacks during this step are appended beyond `n` and wait for the next one.
    const size_t n = active_.size();
    // Walked by index because callbacks may append to active_, which can invalidate iterators.
    // Nothing is removed while busy_ is raised, so the first n entries stay in place.
    for (size_t i = 0; i < n; ++i) {
        Slot& s = At(active_[i]);
        // Checked at each turn, since an earlier callback in this step may have killed or paused
        // this tween.
        if (s.alive && s.playing)
            Advance(s, s.unscaled ? unscaled : scaled);
    }
    // Lowered first, because Compact does nothing while busy_ is above zero.
    --busy_;
    Compact();
}

void TweenSystem::Compact() {
    if (busy_ > 0 || deadInActive_ == 0)
        return;
    // Live entries slide forward in order, so tweens keep advancing in the order they were
    // created.
    auto keep = active_.begin();
    for (auto it = active_.begin(); it != active_.end(); ++it) {
        Slot& s = At(*it);
        if (s.alive) {
            *keep++ = *it;
            continue;
        }
        // Captured state goes now, not when the slot is reused.
        s.setter.Reset();
        s.getter.Reset();
        s.onComplete.Reset();
        s.onUpdate.Reset();
        s.target = nullptr;
        s.transform = nullptr;
        s.curve = nullptr;
        free_.push_back(*it);
    }
    active_.erase(keep, active_.end());
    deadInActive_ = 0;
}

// Returns how many tweens it ended itself; one that a callback kills first is skipped and not
// counted.
int TweenSystem::KillAll(GameObject& target, bool complete) {
    int count = 0;
    ++busy_;
    // Only the tweens that exist now: a completion callback that starts a new tween on the target
    // keeps it.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        Slot& s = At(active_[i]);
        if (s.alive && s.target == &target) {
            Finish(s, complete);
            ++count;
        }
    }
    --busy_;
    Compact();
    return count;
}

// Counts the target's live tweens, including those already paused, not the ones that changed.
int TweenSystem::PauseAll(GameObject& target) {
    int count = 0;
    for (uint32_t index : active_) {
        Slot& s = At(index);
        if (s.alive && s.target == &target) {
            s.playing = false;
            ++count;
        }
    }
    return count;
}

int TweenSystem::PlayAll(GameObject& target) {
    int count = 0;
    // No callback runs in this loop, so active_ cannot change while it is walked.
    for (uint32_t index : active_) {
        Slot& s = At(index);
        if (s.alive && s.target == &target) {
            s.playing = true;
            ++count;
        }
    }
    return count;
}

int TweenSystem::ActiveCount(const GameObject& target) const {
    int count = 0;
    for (uint32_t index : active_) {
        const Slot& s = At(index);
        // Dead tweens may still be listed until Compact runs, so they are filtered out here;
        // paused ones count.
        if (s.alive && s.target == &target)
            ++count;
    }
    return count;
}

void TweenSystem::OnObjectDestroyed(GameObject& object) {
    // Slots hold plain pointers to the object and its transform, so its tweens must end with it.
    // Without completing, no last value is written and no OnComplete runs.
    KillAll(object, false);
}

}  // namespace engine
