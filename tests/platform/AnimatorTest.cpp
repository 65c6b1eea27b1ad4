/*
 * Exercises a sprite animator made of states with clips, typed parameters and conditional
 * transitions. Each test authors a small state machine, sets parameters or calls Play, runs frames
 * at a fixed step and reads back the state, the sprite and the clip events that fired. Setting a
 * parameter only stores it; the next update picks the transition, whereas Play switches at once.
 * Transitions with an exit time also wait for the end of the clip. Frame counts are chosen to land
 * clearly on one side of a clip or sprite boundary.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorCondition;
using Lines = std::vector<std::string>;

// Holds one animator in its own scene. object and anim stay null until Build has run, so a test on
// the bare fixture must call Build first.
struct AnimatorFixture : ::testing::Test {
    engine::Scene scene;
    engine::GameObject* object = nullptr;
    Animator* anim = nullptr;
    Lines shown;  // every sprite the frame listener heard

    // With the step fixed, a frame counts as 1/60 s although RunFrame is given 0, so results do
    // not depend on the machine's speed.
    AnimatorFixture() { scene.clock().SetFixedDelta(1.0 / 60); }

    // Builds the animator the way the scene builder does: inside a build scope, listener wired.
    template <class Fn>
    Animator& Build(Fn&& author) {
        // The scope closes when Build returns, after the states are authored and the listener is
        // set. The first sprite of the default state is expected to reach that listener.
        engine::Scene::BuildScope build(scene);
        object = &scene.CreateObject("hero");
        // anim is assigned before author runs, so callbacks written there may capture the fixture
        // and use anim later.
        anim = &object->AddComponent<Animator>();
        author(*anim);
        anim->SetFrameListener([this](const std::string& s) { shown.push_back(s); });
        return *anim;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.RunFrame(0);
    }
    // CurrentSprite may be null; the placeholder lets a comparison fail with a readable message
    // instead of crashing.
    std::string Sprite() const {
        const std::string* s = anim->CurrentSprite();
        return s ? *s : "<none>";
    }
};

// Idle and Run switch on "isRun"; a fall plays Fall, then GetUp, whose end event stands the hero up.
struct AnimatorHero : AnimatorFixture {
    int gotUp = 0;
    AnimatorHero() {
        Build([this](Animator& a) {
            AnimationClip getUp({"up0", "up1", "up2"}, 10, false);
            // GetUp leaves for Idle only when its clip has ended and Fall is off. This end event
            // switches Fall off, so without it the hero would stay on the last get-up sprite.
            getUp.AddEvent(AnimationClip::kEnd, [this] {
                ++gotUp;
                anim->SetBool("Fall", false);  // what the get-up relay does through StopFall
            });
            // Fall goes to GetUp without a condition, on exit time alone: two sprites at 10 per
            // second, so after 0.2 s. Idle and Run each have their own way into Fall.
            a.AddBool("isRun")
                .AddBool("Fall")
                .AddState("Idle", {{"idle0", "idle1"}, 4})
                .AddState("Run", {{"run0", "run1", "run2"}, 12})
                .AddState("Fall", {{"fall0", "fall1"}, 10, false})
                .AddState("GetUp", getUp)
                .AddTransition("Idle", "Run", {AnimatorCondition::If("isRun")})
                .AddTransition("Run", "Idle", {AnimatorCondition::IfNot("isRun")})
                .AddTransition("Idle", "Fall", {AnimatorCondition::If("Fall")})
                .AddTransition("Run", "Fall", {AnimatorCondition::If("Fall")})
                .AddTransition("Fall", "GetUp", {}, true)
                .AddTransition("GetUp", "Idle", {AnimatorCondition::IfNot("Fall")}, true)
                .SetDefault("Idle");
        });
    }
};

TEST_F(AnimatorHero, StartsInTheDefaultStateShowingItsFirstFrame) {
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_EQ(shown, Lines{"idle0"});
}

TEST_F(AnimatorHero, ABoolParameterSwitchesStatesOnTheNextUpdate) {
    Frames(1);
    anim->SetBool("isRun", true);
    EXPECT_TRUE(anim->IsInState("Idle"));  // parameters are read by the update
    Frames(1);
    EXPECT_TRUE(anim->IsInState("Run"));
    EXPECT_EQ(Sprite(), "run0");
    // The second sprite starts at 1/12 s, which is exactly five frames. The sixth keeps the check
    // clear of rounding at that boundary.
    Frames(6);  // 0.1 s at 12 frames per second: the second frame
    EXPECT_EQ(Sprite(), "run1");
    anim->SetBool("isRun", false);
    Frames(1);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_EQ(shown, (Lines{"idle0", "run0", "run1", "idle0"}));
}

// Follows a whole fall. The first frame enters Fall; ten more reach 0.167 s, inside its second
// sprite; three more make 0.217 s, past the 0.2 s clip, and GetUp begins.
TEST_F(AnimatorHero, ExitTimeWaitsForTheEndOfTheClipAndTheEndEventFiresOnce) {
    anim->SetBool("Fall", true);
    Frames(1);
    ASSERT_TRUE(anim->IsInState("Fall"));
    Frames(10);  // 10/60 s of a 0.2 s clip
    EXPECT_TRUE(anim->IsInState("Fall"));
    EXPECT_EQ(Sprite(), "fall1");
    Frames(3);
    ASSERT_TRUE(anim->IsInState("GetUp"));
    EXPECT_EQ(gotUp, 0);
    Frames(20);  // past the end of the 0.3 s clip: the event stands him up, then exit time to Idle
    EXPECT_EQ(gotUp, 1);
    EXPECT_TRUE(anim->IsInState("Idle"));
    // Idle shows a sprite for 0.25 s, so idle1 has not come up yet when the list is compared.
    EXPECT_EQ(shown, (Lines{"idle0", "fall0", "fall1", "up0", "up1", "up2", "idle0"}));
    // Two more seconds in Idle: the end event belongs to the pass through GetUp and must not fire
    // again after that state was left.
    Frames(120);
    EXPECT_EQ(gotUp, 1);
}

TEST_F(AnimatorFixture, AFinishedClipWithAnExitTimeWaitsForItsCondition) {
    Build([](Animator& a) {
        a.AddBool("go")
            .AddState("Once", {{"o0", "o1"}, 20, false})  // 0.1 s
            .AddState("Next", {{"n0"}, 1})
            .AddTransition("Once", "Next", {AnimatorCondition::If("go")}, true);
    });
    Frames(30);
    EXPECT_TRUE(anim->IsInState("Once"));
    // Half a second has passed in a 0.1 s clip, yet the normalized time of a clip that does not
    // loop stops at exactly 1.
    EXPECT_EQ(anim->NormalizedTime(), 1.0f);
    EXPECT_EQ(Sprite(), "o1");  // a finished clip holds its last frame
    anim->SetBool("go", true);
    Frames(1);
    EXPECT_TRUE(anim->IsInState("Next"));

    // Exit time applies again on a new entry: 3 frames are 0.05 s, short of the end, and 7 frames
    // are 0.117 s, past it.
    anim->Play("Once");  // the condition already holds: it still plays to the end first
    Frames(3);
    EXPECT_TRUE(anim->IsInState("Once"));
    Frames(4);
    EXPECT_TRUE(anim->IsInState("Next"));
}

TEST_F(AnimatorHero, PlayJumpsAtOnceAndUnknownStatesAreLoggedOnce) {
    anim->Play("Run");
    EXPECT_TRUE(anim->IsInState("Run"));
    EXPECT_EQ(Sprite(), "run0");
    // The second argument is the starting point as a fraction of the clip: 0.5 of three sprites is
    // 1.5, which falls in the sprite with index 1.
    anim->Play("Run", 0.5f);
    EXPECT_EQ(Sprite(), "run1");

    engine::LogCapture log;
    anim->Play("Dance");
    anim->Play("Dance");
    EXPECT_TRUE(anim->IsInState("Run"));
    EXPECT_FALSE(anim->IsInState("Dance"));
    // Two calls with the same unknown name give one line, so a mistake repeated each frame would
    // not flood the log.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.AnyContains("\"Dance\""));
}

// A name has to match in type as well as in spelling. The five bad accesses below give two lines,
// one for isJump as a bool and one for isRun as a float, whether they read or write.
TEST_F(AnimatorHero, UnknownParametersAreLoggedOnceAndIgnored) {
    engine::LogCapture log;
    anim->SetBool("isJump", true);
    anim->SetBool("isJump", true);
    EXPECT_FALSE(anim->GetBool("isJump"));
    EXPECT_EQ(anim->GetFloat("isRun"), 0.0f);  // a bool is not a float
    anim->SetFloat("isRun", 3);
    EXPECT_FALSE(anim->GetBool("isRun"));
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.AnyContains("bool parameter \"isJump\""));
    EXPECT_TRUE(log.AnyContains("float parameter \"isRun\""));
    Frames(1);
    // The rejected SetFloat left isRun false, so no transition to Run was triggered.
    EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST_F(AnimatorHero, TimeScaleZeroStandsItStill) {
    // Set before Play, so that the transition from Run back to Idle does not take the state away
    // in the next frames.
    anim->SetBool("isRun", true);
    anim->Play("Run");
    Frames(2);
    const float before = anim->NormalizedTime();
    const std::string sprite = Sprite();
    scene.clock().SetTimeScale(0);
    const size_t changes = shown.size();
    // The new value is stored during the pause and acted on in the first frame after it.
    anim->SetBool("isRun", false);
    Frames(60);
    EXPECT_TRUE(anim->IsInState("Run"));  // the transition waits for time to run again
    EXPECT_EQ(anim->NormalizedTime(), before);
    EXPECT_EQ(Sprite(), sprite);
    EXPECT_EQ(shown.size(), changes);
    scene.clock().SetTimeScale(1);
    Frames(1);
    EXPECT_TRUE(anim->IsInState("Idle"));
}

// Parameters outlive a deactivation but the current state does not, unless keepStateOnDisable is
// set. Because isRun is still true, one update leads from Idle to Run again.
TEST_F(AnimatorHero, SwitchingTheObjectOnAgainStartsFromTheDefaultStateKeepingParameters) {
    anim->SetBool("isRun", true);
    Frames(1);
    ASSERT_TRUE(anim->IsInState("Run"));
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_TRUE(anim->GetBool("isRun"));
    Frames(1);
    EXPECT_TRUE(anim->IsInState("Run"));

    // Set while the object is active, before the deactivation it should affect.
    anim->keepStateOnDisable = true;
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(anim->IsInState("Run"));
}

// One event time on a looping or single-pass clip, with the number of updates to run and the
// firings expected.
struct EventCase {
    const char* name;
    float eventTime;
    bool loop;
    int frames;  // updates after the state was entered
    int fires;
};

class AnimatorEvents : public AnimatorFixture, public ::testing::WithParamInterface<EventCase> {};

// A 0.25 s clip (3 frames at 12 per second), entered with Play before the first update.
TEST_P(AnimatorEvents, AnEventFiresOncePerPassWhenThePlayheadCrossesIt) {
    const EventCase& c = GetParam();
    // Declared before Build because the event captures it by reference; it must live as long as
    // frames are run.
    int fired = 0;
    Build([&](Animator& a) {
        AnimationClip clip({"a", "b", "c"}, 12, c.loop);
        clip.AddEvent(c.eventTime, [&fired] { ++fired; });
        a.AddState("Clip", clip);
    });
    Frames(c.frames);
    EXPECT_EQ(fired, c.fires) << c.name;
}

// Counts follow from updates / 60. For loop_late_middle, 50 updates are 0.833 s and cross 0.2,
// 0.45 and 0.7, giving 3. For loop_not_yet, 11 updates are 0.183 s, short of 0.2. For
// once_end_not_reached, 14 updates are 0.233 s, short of 0.25. An event time of 5 is moved to the
// clip's end and so still fires.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorEvents,
    ::testing::Values(
        // 55 updates = 0.917 s: passes begin at 0, 0.25, 0.5 and 0.75.
        EventCase{"loop_start", 0.0f, true, 55, 4}, EventCase{"loop_middle", 0.1f, true, 55, 4},
        EventCase{"loop_late_middle", 0.2f, true, 50, 3},
        EventCase{"loop_end", AnimationClip::kEnd, true, 55, 3}, EventCase{"loop_not_yet", 0.2f, true, 11, 0},
        EventCase{"loop_first_update", 0.0f, true, 1, 1}, EventCase{"once_start", 0.0f, false, 120, 1},
        EventCase{"once_middle", 0.1f, false, 120, 1}, EventCase{"once_exact_end", 0.25f, false, 120, 1},
        EventCase{"once_end", AnimationClip::kEnd, false, 120, 1},
        EventCase{"once_end_not_reached", AnimationClip::kEnd, false, 14, 0},
        EventCase{"past_the_end_clamps", 5.0f, false, 120, 1}));

TEST_F(AnimatorFixture, AnyStateTransitionsWinAndDoNotRestartTheirOwnTarget) {
    int hitStarts = 0;
    Build([&](Animator& a) {
        AnimationClip hit({"hit0", "hit1"}, 10);
        // An event at time 0 fires once per entry or pass, so the counter reveals a restart that
        // the state name alone would hide.
        hit.AddEvent(0, [&hitStarts] { ++hitStarts; });
        a.AddBool("isRun")
            .AddFloat("damage")
            .AddState("Idle", {{"idle"}, 1})
            .AddState("Run", {{"run"}, 1})
            .AddState("Hit", hit)
            .AddTransition("Idle", "Run", {AnimatorCondition::If("isRun")})
            .AddTransition(Animator::kAnyState, "Hit", {AnimatorCondition::Greater("damage", 0.5f)});
    });
    anim->SetBool("isRun", true);
    // damage stays at 1, so the Any State condition holds on each following update; it must not
    // enter Hit again while Hit is current.
    anim->SetFloat("damage", 1);
    Frames(1);
    EXPECT_TRUE(anim->IsInState("Hit"));  // Any State is looked at first
    Frames(8);                            // 0.13 s into a 0.2 s loop: no restart meanwhile
    EXPECT_TRUE(anim->IsInState("Hit"));
    EXPECT_EQ(hitStarts, 1);
    EXPECT_EQ(Sprite(), "hit1");
}

// One condition, the value it is tested against, and whether the state should change.
struct FloatCase {
    AnimatorCondition condition;
    float value;
    bool switches;
};

// A value equal to the threshold satisfies neither Greater nor Less.
TEST(AnimatorConditions, FloatConditionsCompareStrictly) {
    const FloatCase cases[] = {
        {AnimatorCondition::Greater("speed", 0.5f), 0.6f, true},
        {AnimatorCondition::Greater("speed", 0.5f), 0.5f, false},
        {AnimatorCondition::Greater("speed", 0.5f), -1.0f, false},
        {AnimatorCondition::Less("speed", 0.5f), 0.4f, true},
        {AnimatorCondition::Less("speed", 0.5f), 0.5f, false},
        {AnimatorCondition::Less("speed", 0.5f), 2.0f, false},
    };
    int i = 0;
    for (const FloatCase& c : cases) {
        // A new scene for each case keeps a switch made in one from affecting the next.
        engine::Scene s;
        s.clock().SetFixedDelta(1.0 / 60);
        auto& a = s.CreateObject("o").AddComponent<Animator>();
        a.AddFloat("speed").AddState("A", {{"a"}, 1}).AddState("B", {{"b"}, 1});
        a.AddTransition("A", "B", {c.condition});
        a.SetFloat("speed", c.value);
        s.RunFrame(0);
        EXPECT_EQ(a.IsInState("B"), c.switches) << "case " << i;
        ++i;
    }
}

// A state played directly leaves only on a bool set after it was entered, even when that bool was
// already true from before; a plain condition on the same bool would leave at once.
TEST_F(AnimatorFixture, SetSinceEntryWaitsForASetAfterTheStateWasEntered) {
    // Hint and Menu lead to Drag on the same bool, one through If and one through SetSinceEntry,
    // so the two kinds of condition can be compared.
    Build([](Animator& a) {
        a.AddBool("Drag")
            .AddBool("Other")
            .AddState("Hint", {{"hint"}, 1})
            .AddState("Menu", {{"menu"}, 1})
            .AddState("Drag", {{"drag"}, 1})
            .AddTransition("Hint", "Drag", {AnimatorCondition::If("Drag")})
            .AddTransition("Menu", "Drag", {AnimatorCondition::SetSinceEntry("Drag")});
    });
    Frames(1);
    anim->SetBool("Drag", true);
    Frames(1);
    EXPECT_TRUE(anim->IsInState("Drag"));

    // Drag is still true from before, which would satisfy If at once; SetSinceEntry needs a new
    // set.
    anim->Play("Menu");
    Frames(3);
    EXPECT_TRUE(anim->IsInState("Menu")) << "set before the entry: it stays";
    anim->SetBool("Other", true);
    // Switching Drag off readies the next step and also shows that a SetBool to false does not
    // count.
    anim->SetBool("Drag", false);
    Frames(1);
    EXPECT_TRUE(anim->IsInState("Menu")) << "another bool, or switching it off, is no set";
    anim->SetBool("Drag", true);
    Frames(1);
    EXPECT_TRUE(anim->IsInState("Drag"));

    // Setting it again while it is true counts as well.
    anim->Play("Menu");
    Frames(1);
    anim->SetBool("Drag", true);
    Frames(1);
    EXPECT_TRUE(anim->IsInState("Drag"));
}

TEST_F(AnimatorFixture, TheCycleOffsetParameterShiftsTheWalkAndIsReadLive) {
    Build([](Animator& a) {
        a.AddFloat("Offset")
            .AddState("Walk", {{"w0", "w1", "w2", "w3"}, 4})  // one second, four frames
            .SetCycleOffsetParameter("Walk", "Offset");
    });
    EXPECT_EQ(Sprite(), "w0");
    anim->SetFloat("Offset", 0.5f);  // as a pedestrian does in its own OnEnable, after the animator's
    // The offset is a fraction of the clip: 0.5 + 1/60 is 0.517, times four sprites is 2.07, so
    // w2. It takes effect in a state that was already playing.
    Frames(1);
    EXPECT_EQ(Sprite(), "w2");
    Frames(30);
    EXPECT_EQ(Sprite(), "w0");  // 0.5 + 31/60 wraps round

    object->SetActive(false);
    // Set while the object is off. Switching it on starts the clip at 0 plus the offset, and 0.75
    // * 4 = 3 gives w3 without a frame being run.
    anim->SetFloat("Offset", 0.75f);
    object->SetActive(true);
    EXPECT_EQ(Sprite(), "w3");
}

struct SpeedCase {
    float animatorSpeed;
    float stateSpeed;
    int frames;
    float normalized;
};

// The playhead moves by frames / 60 times both speeds. At 2 by 2, 60 frames give 4.0: on a loop
// the normalized time goes on counting passes and does not wrap at 1.
TEST(AnimatorSpeed, SpeedsScaleThePlayhead) {
    const SpeedCase cases[] = {
        {1, 1, 30, 0.5f},    {2, 1, 30, 1.0f}, {1, 2, 30, 1.0f},
        {0.5f, 1, 60, 0.5f}, {2, 2, 60, 4.0f}, {0, 1, 30, 0.0f},
    };
    for (const SpeedCase& c : cases) {
        engine::Scene s;
        s.clock().SetFixedDelta(1.0 / 60);
        auto& a = s.CreateObject("o").AddComponent<Animator>();
        a.AddState("Loop", {{"a", "b"}, 2}, c.stateSpeed);  // one second
        a.speed = c.animatorSpeed;
        for (int i = 0; i < c.frames; ++i)
            s.RunFrame(0);
        // The tolerance absorbs the rounding of up to 60 added steps.
        EXPECT_NEAR(a.NormalizedTime(), c.normalized, 1e-3) << c.animatorSpeed << " x " << c.stateSpeed;
    }
}

// Once an event has called Play, the rest of the old clip's events no longer belong to the current
// state and are skipped.
TEST_F(AnimatorFixture, AnEventThatPlaysAnotherStateEndsThePass) {
    int lateEvents = 0;
    Build([&](Animator& a) {
        AnimationClip intro({"i0", "i1"}, 10, false);
        intro.AddEvent(0.05f, [&a] { a.Play("Loop"); });
        intro.AddEvent(0.06f, [&lateEvents] { ++lateEvents; });  // crossed in the same update
        a.AddState("Intro", intro).AddState("Loop", {{"l0"}, 1});
    });
    // A step of 0.1 s crosses 0.05 and 0.06 together. At 1/60 s the frame boundaries would decide
    // whether the two events share an update.
    scene.clock().SetFixedDelta(0.1);
    Frames(1);
    EXPECT_TRUE(anim->IsInState("Loop"));
    EXPECT_EQ(lateEvents, 0);
    EXPECT_EQ(Sprite(), "l0");
}

TEST_F(AnimatorFixture, BuildingMistakesAreLoggedAndDropped) {
    engine::LogCapture log;
    Build([](Animator& a) {
        a.AddBool("x").AddBool("x");
        a.AddState("A", {{"a"}, 1}).AddState("A", {{"b"}, 1}).AddState("B", {{"b"}, 1});
        a.AddTransition("A", "Nowhere", {AnimatorCondition::If("x")});
        a.AddTransition("A", "B", {AnimatorCondition::If("missing")});
        a.AddTransition("A", "B", {AnimatorCondition::Greater("x", 1)});  // x is a bool
        a.AddTransition("B", "A", {});  // no condition: waits for the clip's end
    });
    // One line each for the second x, the second A, the unknown target, the unknown parameter, the
    // float test on a bool, and the transition without a condition. The last is logged as well,
    // yet it stays and is taken at the end of the clip.
    EXPECT_EQ(log.Lines().size(), 6u);
    anim->SetBool("x", true);
    Frames(1);
    EXPECT_TRUE(anim->IsInState("A"));  // none of the dropped transitions fires
    anim->Play("B");
    // 30 frames are half of B's one-second pass, too early for the transition.
    Frames(30);
    EXPECT_TRUE(anim->IsInState("B"));
    Frames(31);  // B is a one-second loop: its first pass ends here
    EXPECT_TRUE(anim->IsInState("A"));
}

}  // namespace
