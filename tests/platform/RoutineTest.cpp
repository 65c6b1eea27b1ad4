/*
 * Checks when coroutines started on a component resume, and what ends them. Runner writes a tagged
 * line at its steps, mostly with the frame number, so comparing the log proves both order and
 * timing. The fixture fixes the clock at 0.25 s per frame and spends frame 1 on setup, so a
 * routine started by a test resumes in frame 2 at the earliest. The usual path is to start a
 * routine, step the scene and read the log.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/RoutineScheduler.h"
#include "platform/Scene.h"

namespace {

struct Runner : engine::Component {
    std::vector<std::string> log;
    // The tag is taken by value because the coroutine outlives the expression that created it; a
    // reference to a temporary would dangle after the first suspension.
    engine::Routine Waits(double seconds, std::string tag) {
        log.push_back(tag + ":begin");
        co_await engine::Wait(seconds);
        log.push_back(tag + ":end@" + std::to_string(Time().frameCount()));
    }
    engine::Routine Frames() {
        log.push_back("f0");
        co_await engine::NextFrame();
        log.push_back("f1@" + std::to_string(Time().frameCount()));
        co_await engine::EndOfFrame();
        log.push_back("eof@" + std::to_string(Time().frameCount()));
        co_await engine::EndOfFrame();
        log.push_back("eof2@" + std::to_string(Time().frameCount()));
    }
    engine::Routine Forever() {
        for (;;) {
            co_await engine::Wait(1);
            log.push_back("tick");
        }
    }
};

struct RoutineFixture : ::testing::Test {
    engine::Scene scene;
    Runner* runner;
    RoutineFixture() {
        // 0.25 is exact in binary, so sums of frames hit waits such as 0.5 and 1.0 without
        // rounding error.
        scene.clock().SetFixedDelta(0.25);
        runner = &scene.CreateObject("runner").AddComponent<Runner>();
        scene.RunFrame(0);  // frame 1
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.RunFrame(0);
    }
};

TEST_F(RoutineFixture, RunsToTheFirstWaitAtOnceAndResumesWhenGameTimeRunsOut) {
    runner->StartRoutine(runner->Waits(1.0, "w"));
    EXPECT_EQ(runner->log, (std::vector<std::string>{"w:begin"}));
    Frames(3);  // 0.75 s
    EXPECT_EQ(runner->log.size(), 1u);
    Frames(1);  // 1.0 s: exactly four frames of 0.25
    EXPECT_EQ(runner->log.back(), "w:end@5");
}

TEST_F(RoutineFixture, WaitsStandStillWhileTheTimeScaleIsZero) {
    runner->StartRoutine(runner->Waits(0.5, "w"));
    scene.clock().SetTimeScale(0);
    Frames(20);
    EXPECT_EQ(runner->log.size(), 1u);
    scene.clock().SetTimeScale(1);
    // Frames keep counting at scale 0: 1 from setup, 20 frozen and 2 of 0.25 s make 23.
    Frames(2);
    EXPECT_EQ(runner->log.back(), "w:end@23");
}

TEST_F(RoutineFixture, NextFrameAndEndOfFrame) {
    runner->StartRoutine(runner->Frames());
    Frames(1);  // frame 2: resumes after updates, then again at the end of the same frame
    EXPECT_EQ(runner->log, (std::vector<std::string>{"f0", "f1@2", "eof@2"}));
    Frames(1);
    // Awaiting the end of frame from within that phase waits for the next one, hence frame 3 and
    // not 2.
    EXPECT_EQ(runner->log.back(), "eof2@3");
}

TEST_F(RoutineFixture, AHandleStopsOneRoutineEarly) {
    auto a = runner->StartRoutine(runner->Waits(0.5, "a"));
    runner->StartRoutine(runner->Waits(0.5, "b"));
    EXPECT_TRUE(scene.routines().IsRunning(a));
    runner->StopRoutine(a);
    EXPECT_TRUE(a.IsNone());
    Frames(2);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"a:begin", "b:begin", "b:end@3"}));
}

TEST_F(RoutineFixture, DeactivationAndDestructionEndTheObjectsRoutines) {
    runner->StartRoutine(runner->Forever());
    // Four frames make 1.0 s, which is one tick. The eight frames after reactivation would add two
    // more if the routine had survived.
    Frames(4);
    EXPECT_EQ(runner->log.size(), 1u);
    runner->gameObject().SetActive(false);
    runner->gameObject().SetActive(true);
    Frames(8);
    EXPECT_EQ(runner->log.size(), 1u);  // not restarted by reactivation
    runner->StartRoutine(runner->Forever());
    scene.Destroy(runner->gameObject());
    Frames(1);
    EXPECT_EQ(scene.routines().Count(), 0u);
}

TEST_F(RoutineFixture, StartingOnAnInactiveObjectDoesNothingAndLogs) {
    runner->gameObject().SetActive(false);
    engine::LogCapture log;
    auto h = runner->StartRoutine(runner->Waits(0.1, "x"));
    EXPECT_TRUE(h.IsNone());
    EXPECT_TRUE(runner->log.empty());
    EXPECT_TRUE(log.AnyContains("not active"));
}

TEST_F(RoutineFixture, RoutinesStartedFromRoutinesWaitForTheNextFrame) {
    struct Chain : engine::Component {
        std::vector<std::string> log;
        engine::Routine Inner() {
            log.push_back("inner@" + std::to_string(Time().frameCount()));
            co_await engine::NextFrame();
            log.push_back("inner-next@" + std::to_string(Time().frameCount()));
        }
        engine::Routine Outer() {
            co_await engine::NextFrame();
            // Inner runs up to its first await inside this call, so its line precedes outer-done.
            // Its NextFrame, requested during frame 2, resumes in frame 3.
            StartRoutine(Inner());
            log.push_back("outer-done@" + std::to_string(Time().frameCount()));
        }
    };
    auto& chain = scene.CreateObject("chain").AddComponent<Chain>();
    chain.StartRoutine(chain.Outer());
    Frames(2);
    EXPECT_EQ(chain.log, (std::vector<std::string>{"inner@2", "outer-done@2", "inner-next@3"}));
}

}  // namespace
