/*
 * Checks tweens, which change a value over time, by running a scene in frames of fixed length. A
 * test starts a tween, sets its options through the returned handle, runs some frames and compares
 * the value with one worked out by hand. The sections cover end values, easing, delays, loops,
 * punches, time scale, control by handle or by target, callbacks and the life of handles. Most
 * frames last 0.25 s, so a one-second tween ends on its fourth step.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Transform;
using engine::TweenHandle;
using engine::TweenSystem;
using engine::Vec3;

// Both arguments are copied once, so a call passed in is not repeated for each axis. The do-while
// shell makes the macro act as one statement.
#define EXPECT_VEC_NEAR(actual, expected, tol)     \
    do {                                           \
        const Vec3 a_ = (actual), e_ = (expected); \
        EXPECT_NEAR(a_.x, e_.x, tol) << "x";       \
        EXPECT_NEAR(a_.y, e_.y, tol) << "y";       \
        EXPECT_NEAR(a_.z, e_.z, tol) << "z";       \
    } while (0)

// Landing on the end value means the very same floats, not a close neighbour.
#define EXPECT_VEC_EXACT(actual, expected)         \
    do {                                           \
        const Vec3 a_ = (actual), e_ = (expected); \
        EXPECT_EQ(a_.x, e_.x) << "x";              \
        EXPECT_EQ(a_.y, e_.y) << "y";              \
        EXPECT_EQ(a_.z, e_.z) << "z";              \
    } while (0)

struct TweenFixture : ::testing::Test {
    engine::Scene scene;
    // Refers into the scene, so it must stay declared after it.
    TweenSystem& tweens = scene.tweens();

    // 0.25 has an exact binary form, so four frames add up to exactly 1 s. Several tests below
    // rely on this when they compare floats for equality.
    TweenFixture() { scene.clock().SetFixedDelta(0.25); }

    // The fixed delta sets how far time moves in each frame, which is why passing 0 here does not
    // stop the tweens.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.RunFrame(0);
    }
    GameObject& Make(const char* name, Vec3 local = {}, Transform* parent = nullptr) {
        GameObject& o = scene.CreateObject(name, parent);
        o.transform().SetLocalPosition(local);
        return o;
    }
};

// ------------------------------------------------------------------ moves

struct MoveCase {
    const char* name;
    // Starts the tween under test and returns its handle, so that one test can add the same easing
    // and callback to every kind of move.
    std::function<TweenHandle(TweenSystem&, Transform&)> start;
    Vec3 worldEnd;
};

// The object sits at local (1, 2, 3) under a parent at world (100, 0, 0), so world and local differ.
const MoveCase kMoves[] = {
    {"Move",
     [](TweenSystem& t, Transform& x) {
         // A world target ignores the parent, so the expected end is the target itself.
         return t.Move(x, {10, 20, 0}, 1);
     },
     {10, 20, 0}},
    {"MoveX", [](TweenSystem& t, Transform& x) { return t.MoveX(x, 0, 1); }, {0, 2, 3}},
    {"MoveY", [](TweenSystem& t, Transform& x) { return t.MoveY(x, 12, 1); }, {101, 12, 3}},
    {"MoveLocal",
     [](TweenSystem& t, Transform& x) {
         // A local target is offset by the parent: 5 + 100 gives a world x of 105.
         return t.MoveLocal(x, {5, 6, 7}, 1);
     },
     {105, 6, 7}},
    {"MoveLocalX", [](TweenSystem& t, Transform& x) { return t.MoveLocalX(x, 7, 1); }, {107, 2, 3}},
    {"MoveLocalY", [](TweenSystem& t, Transform& x) { return t.MoveLocalY(x, -4, 1); }, {101, -4, 3}},
    {"relative Move",
     [](TweenSystem& t, Transform& x) {
         // A relative target is added to the start: world (101, 2, 3) plus (1, 1, 0) gives (102,
         // 3, 3).
         return t.Move(x, {1, 1, 0}, 1).SetRelative();
     },
     {102, 3, 3}},
    {"relative MoveY",
     [](TweenSystem& t, Transform& x) { return t.MoveY(x, 10, 1).SetRelative(); },
     {101, 12, 3}},
    {"relative MoveLocalX",
     [](TweenSystem& t, Transform& x) { return t.MoveLocalX(x, -3, 1).SetRelative(); },
     {98, 2, 3}},
};

TEST_F(TweenFixture, MovesReachTheirTargetExactlyAtTheDurationAndCompleteOnce) {
    for (const MoveCase& c : kMoves) {
        SCOPED_TRACE(c.name);
        GameObject& parent = Make("parent", {100, 0, 0});
        GameObject& o = Make("mover", {1, 2, 3}, &parent.transform());
        const Vec3 start = o.transform().Position();
        int completed = 0;
        TweenHandle h =
            c.start(tweens, o.transform()).SetEase(Ease::Linear).OnComplete([&completed] { ++completed; });
        Frames(2);
        // A linear tween is halfway after 0.5 s. MoveX, for example, goes from world x 101 to 0
        // and must be at 50.5 here.
        EXPECT_VEC_NEAR(o.transform().Position(), start + (c.worldEnd - start) * 0.5f, 1e-4f);
        Frames(1);
        EXPECT_EQ(completed, 0);
        EXPECT_TRUE(h.IsActive());
        Frames(1);  // 1.0 s
        EXPECT_VEC_NEAR(o.transform().Position(), c.worldEnd, 1e-5f);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(h.IsActive());
        Frames(2);
        EXPECT_EQ(completed, 1);
        EXPECT_VEC_NEAR(o.transform().Position(), c.worldEnd, 1e-5f);
        // Destruction takes effect during a frame, so one more is run to clear the parent and its
        // child before the next case.
        scene.Destroy(parent);
        Frames(1);
    }
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenFixture, LocalEndValuesAreSetExactly) {
    GameObject& o = Make("o", {0.1f, 0.3f, 0});
    // These end values have no exact binary form, and start plus difference could miss them by a
    // rounding step. The last step must therefore store the given end value itself.
    tweens.MoveLocal(o.transform(), {0.7f, -0.9f, 0.2f}, 1).SetEase(Ease::InOutQuart);
    Frames(4);
    EXPECT_VEC_EXACT(o.transform().LocalPosition(), Vec3(0.7f, -0.9f, 0.2f));
}

// ------------------------------------------------------------------ easing selection

struct EaseSelection {
    const char* name;
    std::function<void(TweenHandle)> configure;
    float atQuarter;
    float atHalf;
};

TEST_F(TweenFixture, EasingIsOutQuadUnlessSetAndMayComeFromACurve) {
    // The curves are static so that the lambdas below can use them without capturing them.
    static const engine::AnimationCurve smooth = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    static const engine::AnimationCurve slowLinear = engine::AnimationCurve::Linear(0, 0, 2, 1);
    // At a quarter of the time, OutQuad gives 1 - 0.75 * 0.75 = 0.4375, InOutQuart gives 8 *
    // 0.25^4 = 0.03125, and the smooth curve gives 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    const EaseSelection cases[] = {
        {"default", [](TweenHandle) {}, 0.4375f, 0.75f},
        {"Linear", [](TweenHandle h) { h.SetEase(Ease::Linear); }, 0.25f, 0.5f},
        {"InOutQuart", [](TweenHandle h) { h.SetEase(Ease::InOutQuart); }, 0.03125f, 0.5f},
        {"curve", [](TweenHandle h) { h.SetEase(smooth); }, 0.15625f, 0.5f},
        // The curve's own time span is stretched over the tween's duration.
        {"curve over two seconds", [](TweenHandle h) { h.SetEase(slowLinear); }, 0.25f, 0.5f},
        {"enum after curve wins", [](TweenHandle h) { h.SetEase(smooth).SetEase(Ease::Linear); }, 0.25f,
         0.5f},
    };
    for (const EaseSelection& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = Make("o");
        float value = -1;
        // The setter refers to a local of this loop round, so the tween has to finish within the
        // round. The four frames below see to that.
        c.configure(tweens.To(o, 0, 1, 1, [&value](float v) { value = v; }));
        Frames(1);
        EXPECT_NEAR(value, c.atQuarter, 1e-5f);
        Frames(1);
        EXPECT_NEAR(value, c.atHalf, 1e-5f);
        Frames(2);
        EXPECT_EQ(value, 1.0f);
    }
}

// ------------------------------------------------------------------ start values, delay

TEST_F(TweenFixture, StartValuesAreReadAtTheFirstStepNotAtCreation) {
    GameObject& o = Make("o", {0, 0, 0});
    tweens.MoveY(o.transform(), 10, 1).SetRelative().SetEase(Ease::Linear);
    // This tween reads its start through a getter, so changing the variable before the first step
    // must change where it begins.
    float stored = 2;
    float seen = 0;
    tweens
        .To(
            o, [&stored] { return stored; }, [&seen](float v) { seen = v; }, 10, 1)
        .SetEase(Ease::Linear);
    o.transform().SetPosition({0, 5, 0});  // before the first step
    stored = 6;
    // A quarter of the way, the relative move is at 5 + 10 / 4 = 7.5. The getter tween runs from 6
    // to the absolute end 10 and is at 7.
    Frames(1);
    EXPECT_NEAR(o.transform().Position().y, 7.5f, 1e-5f);
    EXPECT_NEAR(seen, 7, 1e-5f);
    Frames(3);
    EXPECT_EQ(o.transform().Position().y, 15.0f);
    EXPECT_EQ(seen, 10.0f);
}

TEST_F(TweenFixture, ADelayPostponesTheStartAndCarriesItsLeftover) {
    GameObject& o = Make("o");
    int completed = 0;
    tweens.MoveLocalX(o.transform(), 4, 1)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetDelay(0.3f)
        .OnComplete([&completed] { ++completed; });
    Frames(1);  // 0.25 of the 0.3 s delay
    EXPECT_EQ(o.transform().LocalPosition().x, 0.0f);
    o.transform().SetLocalPosition({10, 0, 0});  // the start is read after the delay
    Frames(1);                                   // 0.05 s of delay, then 0.2 s of tween
    // Two frames make 0.5 s, of which 0.3 s is delay. The remaining 0.2 s moves x from 10 to 10 +
    // 4 * 0.2 = 10.8.
    EXPECT_NEAR(o.transform().LocalPosition().x, 10.8f, 1e-4f);
    Frames(3);  // 0.95 s into the tween
    EXPECT_EQ(completed, 0);
    // Delay and tween end together at 1.3 s, between the fifth frame at 1.25 s and this one at 1.5
    // s.
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(o.transform().LocalPosition().x, 14.0f);
}

TEST_F(TweenFixture, FloatTweensRunFromTheGivenStartAndMayBeRelative) {
    GameObject& o = Make("o");
    std::vector<float> seen;
    // Relative makes 3 a distance, so the end is 2 + 3 = 5 and each frame adds 0.75. The setter
    // first hears 2.75; the start value itself is not reported.
    tweens.To(o, 2, 3, 1, [&seen](float v) { seen.push_back(v); }).SetRelative().SetEase(Ease::Linear);
    Frames(4);
    EXPECT_EQ(seen, (std::vector<float>{2.75f, 3.5f, 4.25f, 5.0f}));
}

TEST_F(TweenFixture, AZeroLengthTweenJumpsToItsEndAtItsFirstStep) {
    GameObject& o = Make("o");
    int completed = 0;
    // Creating the tween moves nothing, even with no duration, so options can still be set on the
    // handle. The first step then applies the end value and completes it.
    TweenHandle h = tweens.MoveLocal(o.transform(), {3, 4, 0}, 0).OnComplete([&completed] { ++completed; });
    EXPECT_TRUE(h.IsActive());
    Frames(1);
    EXPECT_VEC_EXACT(o.transform().LocalPosition(), Vec3(3, 4, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.IsActive());
}

// ------------------------------------------------------------------ loops

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    std::vector<float> anglesPerFrame;  // after each 0.25 s frame of a 1 s, 0 -> 180 linear rotation
    int completesAtFrame;               // 0: never
};

// Where a round ends inside an endless restart, the frame already shows the start of the next one,
// so frame 4 reads 0. The last round of a finite tween stays on its end instead. Two yoyo rounds
// end back at 0, and three incremental ones add up to 3 * 180 = 540.
const LoopCase kLoops[] = {
    {"endless restart wraps to the start", -1, LoopType::Restart, {45, 90, 135, 0, 45, 90, 135, 0, 45}, 0},
    {"two restarts end on the end", 2, LoopType::Restart, {45, 90, 135, 0, 45, 90, 135, 180, 180}, 8},
    {"yoyo comes back", 2, LoopType::Yoyo, {45, 90, 135, 180, 135, 90, 45, 0, 0}, 8},
    {"endless yoyo", -1, LoopType::Yoyo, {45, 90, 135, 180, 135, 90, 45, 0, 45}, 0},
    {"incremental continues",
     3,
     LoopType::Incremental,
     {45, 90, 135, 180, 225, 270, 315, 360, 405, 450, 495, 540, 540},
     12},
    {"zero loops run once", 0, LoopType::Restart, {45, 90, 135, 180, 180}, 4},
};

TEST_F(TweenFixture, RotationLoopsRestartYoyoOrContinue) {
    for (const LoopCase& c : kLoops) {
        SCOPED_TRACE(c.name);
        GameObject& o = Make("shine");
        int completed = 0;
        int completedAt = 0;
        TweenHandle h = tweens.LocalRotate(o.transform(), 180, 1)
                            .SetEase(Ease::Linear)
                            .SetLoops(c.loops, c.type)
                            .OnComplete([&completed] { ++completed; });
        for (size_t f = 0; f < c.anglesPerFrame.size(); ++f) {
            Frames(1);
            EXPECT_NEAR(o.transform().LocalRotationZ(), c.anglesPerFrame[f], 1e-3f) << "frame " << f + 1;
            // Keeps the first frame at which the callback had run, counted from 1 so that 0 can
            // stand for never.
            if (completed && !completedAt)
                completedAt = static_cast<int>(f + 1);
        }
        EXPECT_EQ(completedAt, c.completesAtFrame);
        EXPECT_EQ(completed, c.completesAtFrame ? 1 : 0);
        EXPECT_EQ(h.IsActive(), c.completesAtFrame == 0);
        // The endless cases are still running here and have to be stopped before the next case.
        h.Kill();
        scene.Destroy(o);
        Frames(1);
    }
}

TEST_F(TweenFixture, LeftoverTimeOfAStepIsCarriedIntoTheNextLoop) {
    scene.clock().SetFixedDelta(0.2);
    GameObject& o = Make("o");
    tweens.LocalRotate(o.transform(), 180, 0.5f).SetEase(Ease::Linear).SetLoops(-1);
    int completed = 0;
    tweens.MoveLocalX(o.transform(), 10, 0.5f).SetEase(Ease::Linear).OnComplete([&completed] {
        ++completed;
    });
    Frames(2);  // 0.4 s
    // A turn of 180 degrees in 0.5 s is 360 degrees per second, so 0.4 s gives 144. At 0.6 s one
    // round is over and the leftover 0.1 s gives 36.
    EXPECT_NEAR(o.transform().LocalRotationZ(), 144, 1e-3f);
    EXPECT_EQ(completed, 0);
    Frames(1);  // 0.6 s: 0.1 s into the second loop
    EXPECT_NEAR(o.transform().LocalRotationZ(), 36, 1e-3f);
    EXPECT_EQ(completed, 1);  // the step that crossed 0.5 s completed it on its end value
    EXPECT_EQ(o.transform().LocalPosition().x, 10.0f);
    Frames(2);  // 1.0 s: the third loop just begins
    EXPECT_NEAR(o.transform().LocalRotationZ(), 0, 1e-3f);
}

TEST_F(TweenFixture, ATurnIsTheWholeUnwrappedDifference) {
    GameObject& o = Make("wheel");
    o.transform().SetLocalRotationZ(20);
    // From 20 to -700 is -720 degrees, two full turns that must not be shortened to none. Halfway
    // the angle is 20 - 360 = -340.
    tweens.LocalRotate(o.transform(), -700, 1).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(o.transform().LocalRotationZ(), -340, 1e-3f);
    Frames(2);
    EXPECT_EQ(o.transform().LocalRotationZ(), -700.0f);
}

// ------------------------------------------------------------------ punch

struct PunchCase {
    // Scales the swing backwards. At s = 0.075 the full offset is 10 * 0.925 = 9.25, so 0.5 gives
    // 4.625. A value of 10 gives the same trough as 1, which shows the upper limit.
    float elasticity;
    float trough;  // offset at the first swing back, s = 3 / (4 vibrato)
};

TEST_F(TweenFixture, PunchSwingsWithDecayAndEndsWhereItStarted) {
    // 1 s, vibrato 10, frames of 1/80 s: the first peak is at frame 2 (s = 0.025) and the first swing
    // back at frame 6 (s = 0.075), where offset = amount * (1 - s) * (+1, or -elasticity).
    const PunchCase cases[] = {{0, 0}, {0.5f, -4.625f}, {1, -9.25f}, {10, -9.25f}};
    scene.clock().SetFixedDelta(1.0 / 80);
    for (const PunchCase& c : cases) {
        SCOPED_TRACE("elasticity " + std::to_string(c.elasticity));
        GameObject& o = Make("label", {3, 4, 0});
        int completed = 0;
        tweens.Punch(o.transform(), {10, 0, 0}, 1, 10, c.elasticity).OnComplete([&completed] {
            ++completed;
        });
        float lowest = 0;
        // Stops one frame short of the full 80, so the completion can be checked as still open and
        // then seen in the next frame.
        for (int f = 1; f <= 79; ++f) {
            Frames(1);
            const Vec3 p = o.transform().LocalPosition();
            // The punch vector has no y part, so y must stay exactly as it was.
            EXPECT_EQ(p.y, 4.0f);
            lowest = std::min(lowest, p.x - 3);
            // The first peak is 10 * (1 - 0.025) = 9.75 from the start; elasticity has no part in
            // a forward swing.
            if (f == 2) {
                EXPECT_NEAR(p.x - 3, 9.75f, 1e-3f);
            }
            if (f == 6) {
                EXPECT_NEAR(p.x - 3, c.trough, 1e-3f);
            }
        }
        EXPECT_NEAR(lowest, c.trough, 1e-3f);  // never further back than the first swing
        EXPECT_EQ(completed, 0);
        Frames(1);
        EXPECT_VEC_EXACT(o.transform().LocalPosition(), Vec3(3, 4, 0));
        EXPECT_EQ(completed, 1);
        scene.Destroy(o);
        Frames(1);
    }
}

// ------------------------------------------------------------------ time

TEST_F(TweenFixture, TimeScaleZeroStandsScaledTweensStillButNotUnscaledOnes) {
    GameObject& a = Make("scaled");
    GameObject& b = Make("unscaled");
    tweens.MoveLocalX(a.transform(), 8, 1).SetEase(Ease::Linear);
    int unscaledDone = 0;
    tweens.MoveLocalX(b.transform(), 8, 1).SetEase(Ease::Linear).SetUpdate(true).OnComplete([&unscaledDone] {
        ++unscaledDone;
    });
    Frames(1);
    scene.clock().SetTimeScale(0);
    Frames(3);
    // The scaled tween made a quarter of its way, 2 of 8, and then stood still for three frames.
    // The unscaled one used those frames to finish.
    EXPECT_EQ(a.transform().LocalPosition().x, 2.0f);
    EXPECT_EQ(b.transform().LocalPosition().x, 8.0f);
    EXPECT_EQ(unscaledDone, 1);
    scene.clock().SetTimeScale(1);
    // The tween goes on from 2 to 4; the time that passed at scale zero is not caught up.
    Frames(1);
    EXPECT_EQ(a.transform().LocalPosition().x, 4.0f);
}

struct Starter : engine::Component {
    TweenHandle handle;
    void OnUpdate() override {
        // The frame check limits this to one start, since the handle turns inactive again once its
        // tween is over.
        if (!handle.IsActive() && Time().frameCount() == 1)
            handle = scene().tweens().MoveLocalX(transform(), 4, 1).SetEase(Ease::Linear);
    }
};

TEST_F(TweenFixture, ATweenStartedInAnUpdateAdvancesInTheSameFrame) {
    GameObject& o = Make("o");
    o.AddComponent<Starter>();
    // One frame is a quarter of the duration, so x = 1 shows that tweens are stepped after the
    // components have been updated.
    Frames(1);
    EXPECT_EQ(o.transform().LocalPosition().x, 1.0f);
}

// ------------------------------------------------------------------ kill, pause, play

TEST_F(TweenFixture, KillLeavesTheValueOrCompletesOnRequest) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "no complete");
        GameObject& o = Make("o");
        int completed = 0;
        TweenHandle h = tweens.MoveLocalX(o.transform(), 8, 1).SetEase(Ease::Linear).OnComplete([&completed] {
            ++completed;
        });
        Frames(2);
        // The tween is halfway, at 4. A plain kill leaves it there without the callback, while a
        // completing kill sets 8 and runs the callback once.
        h.Kill(complete);
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(o.transform().LocalPosition().x, complete ? 8.0f : 4.0f);
        EXPECT_EQ(completed, complete ? 1 : 0);
        h.Kill(true);  // a dead handle does nothing
        Frames(3);
        EXPECT_EQ(o.transform().LocalPosition().x, complete ? 8.0f : 4.0f);
        EXPECT_EQ(completed, complete ? 1 : 0);
    }
}

TEST_F(TweenFixture, KillAllReachesOnlyTheTargetsTweens) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "no complete");
        GameObject& o = Make("o");
        GameObject& other = Make("other");
        int completed = 0;
        auto count = [&completed] {
            ++completed;
        };
        tweens.MoveLocalX(o.transform(), 8, 1).SetEase(Ease::Linear).OnComplete(count);
        tweens.LocalRotate(o.transform(), 90, 1).SetEase(Ease::Linear).SetLoops(-1).OnComplete(count);
        // Not yet started: completing still lands on the end value, relative to the present start.
        tweens.MoveLocalY(o.transform(), 3, 1).SetRelative().SetDelay(5).OnComplete(count);
        TweenHandle survivor = tweens.MoveLocalX(other.transform(), 8, 1).SetEase(Ease::Linear);
        Frames(1);
        // The result counts the tweens that were ended, including the delayed one that had not
        // started.
        EXPECT_EQ(tweens.KillAll(o, complete), 3);
        EXPECT_EQ(tweens.ActiveCount(o), 0);
        EXPECT_EQ(completed, complete ? 3 : 0);
        EXPECT_EQ(o.transform().LocalPosition().x, complete ? 8.0f : 2.0f);
        EXPECT_EQ(o.transform().LocalPosition().y, complete ? 3.0f : 0.0f);
        // An endless loop has no last round, so completing it lands on the end of a round, 90.
        // Left alone it stays at a quarter, 22.5.
        EXPECT_EQ(o.transform().LocalRotationZ(), complete ? 90.0f : 22.5f);
        EXPECT_TRUE(survivor.IsPlaying());
        // Three more frames bring the other object's tween to its full second, which shows that it
        // lost no time to the kill.
        Frames(3);
        EXPECT_EQ(other.transform().LocalPosition().x, 8.0f);
        EXPECT_EQ(tweens.KillAll(o, complete), 0);
    }
}

TEST_F(TweenFixture, PauseAndPlayByTargetAndByHandle) {
    GameObject& a = Make("a");
    GameObject& b = Make("b");
    TweenHandle ax = tweens.MoveLocalX(a.transform(), 4, 1).SetEase(Ease::Linear);
    TweenHandle ay = tweens.MoveLocalY(a.transform(), 4, 1).SetEase(Ease::Linear);
    tweens.MoveLocalX(b.transform(), 4, 1).SetEase(Ease::Linear);
    // Created paused, as a shine waits for its window: the start is read when it first plays.
    TweenHandle spin = tweens.LocalRotate(b.transform(), 180, 1).SetEase(Ease::Linear);
    spin.Pause();
    Frames(1);
    EXPECT_EQ(tweens.PauseAll(a), 2);
    Frames(2);
    // The tweens ran for one frame before the pause, so x and y stay at 1 while b, which was not
    // paused, goes on to 3.
    EXPECT_VEC_EXACT(a.transform().LocalPosition(), Vec3(1, 1, 0));
    EXPECT_EQ(b.transform().LocalPosition().x, 3.0f);
    EXPECT_TRUE(ax.IsActive());
    EXPECT_FALSE(ax.IsPlaying());
    EXPECT_FALSE(spin.IsPlaying());
    EXPECT_EQ(b.transform().LocalRotationZ(), 0.0f);

    EXPECT_EQ(tweens.PlayAll(a), 2);
    // The turn has not taken its first step yet, so it must pick up this angle: a quarter of the
    // way from 40 to 180 is 40 + 35 = 75.
    b.transform().SetLocalRotationZ(40);
    spin.Play();
    Frames(1);
    // The paused tweens resume where they stood and go from 1 to 2, without jumping ahead by the
    // two frames they missed.
    EXPECT_VEC_EXACT(a.transform().LocalPosition(), Vec3(2, 2, 0));
    EXPECT_NEAR(b.transform().LocalRotationZ(), 75, 1e-4f);
    Frames(1);
    EXPECT_TRUE(ay.IsPlaying());
    Frames(1);
    EXPECT_VEC_EXACT(a.transform().LocalPosition(), Vec3(4, 4, 0));
    EXPECT_FALSE(ay.IsActive());
}

// ------------------------------------------------------------------ callbacks

TEST_F(TweenFixture, ACompletionCallbackMayChainAnotherTweenOnTheSameTarget) {
    GameObject& o = Make("o");
    int links = 0;
    // The callback refers to hop instead of copying it, so hop must outlive the tweens it starts.
    std::function<void()> hop = [&] {
        // The direct call below makes links 1 and each finished tween adds one. Two moves of 10
        // are started, and the third call just returns.
        if (++links > 2)
            return;
        tweens.MoveY(o.transform(), 10, 1).SetRelative().SetEase(Ease::Linear).OnComplete([&hop] { hop(); });
    };
    hop();
    Frames(4);
    EXPECT_EQ(links, 2);
    EXPECT_EQ(o.transform().Position().y, 10.0f);
    Frames(1);  // the chained tween starts in the next frame's step, from where the first one ended
    EXPECT_NEAR(o.transform().Position().y, 12.5f, 1e-5f);
    Frames(3);
    EXPECT_EQ(links, 3);
    EXPECT_EQ(o.transform().Position().y, 20.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenFixture, ACompletionCallbackMayKillItsOwnTargetsTweens) {
    GameObject& o = Make("o");
    int longDone = 0, nextDone = 0;
    TweenHandle next;
    TweenHandle longer = tweens.MoveLocalY(o.transform(), 9, 2).OnComplete([&longDone] { ++longDone; });
    // The callback kills the longer tween and then starts a new one on the same target. The new
    // tween must survive the rest of this step and finish in the next two frames.
    tweens.MoveLocalX(o.transform(), 1, 0.5f).OnComplete([&] {
        EXPECT_EQ(tweens.KillAll(o), 1);  // itself is already over
        next = tweens.MoveLocalX(o.transform(), 5, 0.5f).OnComplete([&nextDone] { ++nextDone; });
    });
    Frames(2);
    EXPECT_FALSE(longer.IsActive());
    EXPECT_TRUE(next.IsActive());
    Frames(2);
    EXPECT_EQ(longDone, 0);
    EXPECT_EQ(nextDone, 1);
    EXPECT_EQ(o.transform().LocalPosition().x, 5.0f);
}

TEST_F(TweenFixture, UpdateCallbacksSeeTheNewValueEveryStepAndMayKill) {
    GameObject& o = Make("o");
    std::vector<float> seen;
    int completed = 0;
    // Declared ahead of the tween because the update callback captures it by reference. It is
    // assigned before any frame runs, so the callback finds a live handle.
    TweenHandle h;
    h = tweens.MoveLocalX(o.transform(), 4, 1)
            .SetEase(Ease::Linear)
            .OnUpdate([&] {
                seen.push_back(o.transform().LocalPosition().x);
                if (seen.size() == 3)
                    h.Kill();
            })
            .OnComplete([&completed] { ++completed; });
    Frames(5);
    // The third update kills its own tween: the value 3 stays, and neither further updates nor the
    // completion follow in the remaining frames.
    EXPECT_EQ(seen, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(o.transform().LocalPosition().x, 3.0f);

    seen.clear();
    tweens.MoveLocalX(o.transform(), 0, 0.5f).SetEase(Ease::Linear).OnUpdate([&] {
        seen.push_back(o.transform().LocalPosition().x);
    });
    // From 3 to 0 in two steps gives 1.5 and 0. The third frame adds nothing, since the tween is
    // over.
    Frames(3);
    EXPECT_EQ(seen, (std::vector<float>{1.5f, 0}));  // the completing step included, once
}

// ------------------------------------------------------------------ lifetime and pooling

TEST_F(TweenFixture, DestroyingTheTargetKillsItsTweensAndOldHandlesStayDead) {
    GameObject& parent = Make("popup");
    GameObject& child = Make("button", {}, &parent.transform());
    int completed = 0;
    TweenHandle own = tweens.MoveLocalX(parent.transform(), 4, 1).OnComplete([&completed] { ++completed; });
    // This tween's target is the child, so it must end when the child is destroyed along with its
    // parent.
    TweenHandle childs = tweens.LocalRotate(child.transform(), 90, 1).SetLoops(-1);
    Frames(1);
    scene.Destroy(parent);
    EXPECT_TRUE(own.IsActive());  // destruction waits for the end of the frame
    Frames(1);
    EXPECT_FALSE(own.IsActive());
    EXPECT_FALSE(childs.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
    EXPECT_EQ(completed, 0);

    // The freed slots are reused; the stale handles must not reach the new tweens.
    GameObject& o = Make("o");
    TweenHandle fresh = tweens.MoveLocalX(o.transform(), 4, 1).SetEase(Ease::Linear);
    TweenHandle fresh2 = tweens.MoveLocalY(o.transform(), 4, 1).SetEase(Ease::Linear);
    // The handle is dead, so even a completing kill must do nothing. Had it reached a new tween, x
    // or y would be 4 at the end instead of 1.
    own.Kill(true);
    childs.Pause();
    EXPECT_FALSE(own.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_TRUE(fresh2.IsPlaying());
    // A handle that was never tied to a tween can be asked too and counts as inactive.
    EXPECT_FALSE(TweenHandle().IsActive());
    Frames(1);
    EXPECT_VEC_EXACT(o.transform().LocalPosition(), Vec3(1, 1, 0));
}

TEST_F(TweenFixture, DeactivatingTheTargetLeavesItsTweensRunning) {
    GameObject& o = Make("o");
    int completed = 0;
    tweens.MoveLocalX(o.transform(), 4, 1).SetEase(Ease::Linear).OnComplete([&completed] { ++completed; });
    Frames(1);
    // Tweens are stepped whether or not their target is active, so this one still moves x to 4 and
    // completes on time.
    o.SetActive(false);
    Frames(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(o.transform().LocalPosition().x, 4.0f);
}

TEST_F(TweenFixture, ThePoolGrowsWhileCallbacksRun) {
    // More tweens than the pool starts with, each spawning two more from its completion callback.
    GameObject& o = Make("o");
    int done = 0;
    for (int i = 0; i < 150; ++i) {
        // Starting tweens from inside a completion callback makes the pool grow while a step is
        // still going through it.
        tweens.To(o, 0, 1, 0.25f, [](float) {}).OnComplete([this, &o, &done] {
            ++done;
            for (int k = 0; k < 2; ++k)
                tweens.To(o, 0, 1, 0.25f, [](float) {}).OnComplete([&done] { ++done; });
        });
    }
    EXPECT_EQ(tweens.ActiveCount(), 150);
    // The first frame ends the 150 tweens and leaves the 300 they started, which must not be
    // stepped until the next frame. That frame ends them as well: 150 + 300 = 450.
    Frames(1);
    EXPECT_EQ(done, 150);
    EXPECT_EQ(tweens.ActiveCount(), 300);
    Frames(1);
    EXPECT_EQ(done, 450);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
