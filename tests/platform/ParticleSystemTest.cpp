/*
 * Steps particle effects and trails through frames of fixed length and compares counts, positions
 * and fades with values worked out by hand. Play emits a burst at once, and later frames age, move
 * and remove the particles. A trail records its object's position as frames run and drops points
 * by age or when it is full. Equal ends in a range such as lifetime or speed remove the
 * randomness, so that exact values can be expected.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "platform/TrailRenderer.h"

namespace {

using engine::ParticleSystem;
using engine::Vec2;
using engine::Vec3;

struct ParticleFixture : ::testing::Test {
    engine::Scene scene;
    engine::GameObject* object = nullptr;
    ParticleSystem* ps = nullptr;

    explicit ParticleFixture(int capacity = 64) {
        scene.clock().SetFixedDelta(1.0 / 60);
        object = &scene.CreateObject("confetti");
        // Away from the origin, so that positions relative to the object would fail the checks.
        object->transform().SetPosition({10, 20});
        ps = &object->AddComponent<ParticleSystem>(capacity);
        ps->lifetime = {1, 1};
    }
    // The clock's fixed delta sets the step, not the 0 passed here: n frames last n/60 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.RunFrame(0);
    }
};

struct BurstCase {
    int capacity;
    int burst;
    int alive;
};

TEST(ParticleBurst, PlayEmitsTheBurstAtOnceUpToTheCapacity) {
    // The count is the smaller of capacity and burst, so 20 into 8 gives 8.
    const BurstCase cases[] = {{64, 20, 20}, {8, 20, 8}, {64, 0, 0}, {1, 1, 1}};
    for (const BurstCase& c : cases) {
        engine::Scene s;
        auto& p = s.CreateObject("o").AddComponent<ParticleSystem>(c.capacity);
        p.burstCount = c.burst;
        p.Play();
        EXPECT_EQ(p.ParticleCount(), c.alive) << c.capacity << "/" << c.burst;
        EXPECT_EQ(static_cast<int>(p.Particles().size()), c.alive);
        p.Play();  // a second play adds a burst to what is still alive
        // 20 alive in 64 places become 40. A full system of 8 stays at 8.
        EXPECT_EQ(p.ParticleCount(), std::min(c.capacity, 2 * c.alive));
    }
}

// The box is centred on the object plus the offset, at (11, 20), and reaches half its size each
// way. That gives x from 9 to 13 and y from 19 to 21.
TEST_F(ParticleFixture, ParticlesStartOnTheShapeAroundTheObject) {
    ps->burstCount = 50;
    ps->shape = ParticleSystem::Shape::Box;
    ps->shapeSize = {4, 2};
    ps->shapeOffset = {1, 0};
    ps->Play();
    float minX = 1e9f, maxX = -1e9f;
    for (const engine::Particle& p : ps->Particles()) {
        EXPECT_GE(p.position.x, 9.0f);
        EXPECT_LE(p.position.x, 13.0f);
        EXPECT_GE(p.position.y, 19.0f);
        EXPECT_LE(p.position.y, 21.0f);
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
    }
    EXPECT_GT(maxX - minX, 2.0f);  // spread over the box, not piled on one spot

    // Without this the box's particles would still be there and fail the check for a flat line.
    ps->Clear();
    ps->shape = ParticleSystem::Shape::Line;
    ps->Play();
    for (const engine::Particle& p : ps->Particles())
        EXPECT_FLOAT_EQ(p.position.y, 20.0f);
}

TEST_F(ParticleFixture, GravityPullsParticlesDown) {
    ps->burstCount = 10;
    ps->startSpeed = {5, 5};
    ps->startAngle = {90, 90};  // straight up
    ps->gravity = {0, -50};
    ps->Play();
    // The speed should be near 5 - 50 * 0.05 = 2.5.
    Frames(3);  // 0.05 s: still rising, slower
    const float rising = ps->Particles()[0].velocity.y;
    EXPECT_GT(rising, 0.0f);
    EXPECT_LT(rising, 5.0f);
    // 36 frames are 0.6 s, well past the return to the start height but within the 1 s lifetime,
    // so all ten are still alive.
    Frames(33);  // the top is at 0.1 s; back at the start height at 0.2 s
    ASSERT_EQ(ps->ParticleCount(), 10);
    for (const engine::Particle& p : ps->Particles()) {
        EXPECT_LT(p.velocity.y, 0.0f);
        EXPECT_LT(p.position.y, 20.0f);  // came back down past where it started
        EXPECT_FLOAT_EQ(p.position.x, 10.0f);
    }
}

TEST_F(ParticleFixture, ParticlesDieAfterTheirLifetimeAndFadeOutBefore) {
    ps->burstCount = 12;
    ps->lifetime = {0.5f, 0.5f};
    // A fraction of the lifetime, not seconds: half of 0.5 s means that the fade takes the last
    // 0.25 s.
    ps->fadeOut = 0.5f;
    ps->startColors = {{1, 0, 0, 0.8f}};
    ps->spin = {90, 90};
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    Frames(6);  // 0.1 s: not fading yet
    EXPECT_FLOAT_EQ(ps->Particles()[0].alpha, 0.8f);
    // 90 degrees a second for 0.1 s.
    EXPECT_NEAR(ps->Particles()[0].rotation, 9.0f, 1e-3);
    Frames(18);  // 0.4 s: 0.1 s left of 0.25 s fade
    // 0.1 of 0.25 is 0.4, and 0.8 * 0.4 = 0.32, which is also what the expression below gives.
    EXPECT_NEAR(ps->Particles()[0].alpha, 0.8f * 0.2f / 0.5f, 1e-3);
    EXPECT_EQ(ps->ParticleCount(), 12);
    // 31 frames make about 0.52 s, just past the lifetime.
    Frames(7);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleFixture, EmissionRateRunsForItsDurationOrUntilStopped) {
    ps->emissionRate = 30;
    ps->duration = 1;
    // Long enough that no particle dies during the test, so the count equals the number emitted.
    ps->lifetime = {10, 10};
    ps->Play();
    Frames(30);
    // 30 a second for 0.5 s. The tolerance of one allows for a particle falling on either side of
    // a frame boundary.
    EXPECT_NEAR(ps->ParticleCount(), 15, 1);
    Frames(60);
    // 1.5 s have passed, but emission ended after 1 s, at 30.
    EXPECT_NEAR(ps->ParticleCount(), 30, 1);
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying());  // the particles are still alive

    ps->duration = 0;  // until stopped
    ps->Clear();
    ps->Play();
    // 2 s at 30 a second give 60, which stays below the capacity of 64, so the limit doesn't hide
    // the result.
    Frames(120);
    EXPECT_NEAR(ps->ParticleCount(), 60, 1);
    ps->Stop();
    Frames(60);
    EXPECT_NEAR(ps->ParticleCount(), 60, 1);
}

TEST_F(ParticleFixture, TimeScaleZeroFreezesTheParticles) {
    ps->burstCount = 3;
    ps->startSpeed = {10, 10};
    ps->Play();
    Frames(2);
    const Vec2 at = ps->Particles()[0].position;
    scene.clock().SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(ps->Particles()[0].position, at);
    EXPECT_EQ(ps->ParticleCount(), 3);
}

// The effect is emptied by the switch itself, without a frame in between.
TEST_F(ParticleFixture, SwitchingTheObjectOffClearsTheEffect) {
    ps->burstCount = 5;
    ps->Play();
    object->SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST(ParticleRandom, TheSameSceneSeedGivesTheSameParticles) {
    auto run = [](uint64_t seed) {
        engine::Scene s;
        // Must come before Play, which draws the random values.
        s.random().Seed(seed);
        auto& p = s.CreateObject("o").AddComponent<ParticleSystem>(32);
        p.burstCount = 16;
        p.startSpeed = {1, 9};
        p.startAngle = {0, 360};
        p.startColors = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        p.sprites = {"confetti_a", "confetti_b"};
        p.Play();
        std::vector<float> out;
        for (const engine::Particle& q : p.Particles()) {
            out.push_back(q.velocity.x);
            out.push_back(q.velocity.y);
            // Folds the colour into one number that differs for each choice: red 1, green 2, blue
            // 0.
            out.push_back(q.color.r + 2 * q.color.g);
            out.push_back(static_cast<float>(q.sprite));
            EXPECT_NE(p.SpriteOf(q), nullptr);
        }
        return out;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

struct TrailFixture : ::testing::Test {
    engine::Scene scene;
    engine::GameObject* object = nullptr;
    engine::TrailRenderer* trail = nullptr;
    TrailFixture() {
        scene.clock().SetFixedDelta(0.1);
        object = &scene.CreateObject("cursor");
        trail = &object->AddComponent<engine::TrailRenderer>(8);
        // Lies between two multiples of the 0.1 s frame, so rounding can't decide whether a point
        // has expired.
        trail->time = 0.35f;
        trail->minVertexDistance = 1;
    }
    void Step(Vec3 to) {
        // The move comes first, so that the frame records the new position.
        object->transform().SetPosition(to);
        scene.RunFrame(0);
    }
};

TEST_F(TrailFixture, PointsAgeOutOnceEmittingStops) {
    for (int i = 0; i < 3; ++i)
        Step({static_cast<float>(i) * 2, 0});
    ASSERT_EQ(trail->PointCount(), 3);
    EXPECT_EQ(trail->Point(0).position, (Vec2{0, 0}));
    EXPECT_EQ(trail->Point(2).position, (Vec2{4, 0}));
    EXPECT_NEAR(trail->Point(0).age, 0.2f, 1e-5);
    EXPECT_FLOAT_EQ(trail->Point(2).age, 0);

    trail->emitting = false;
    Step({6, 0});
    EXPECT_EQ(trail->PointCount(), 3);  // nothing new; the oldest is 0.3 s old
    Step({8, 0});
    EXPECT_EQ(trail->PointCount(), 2);
    Step({10, 0});
    Step({12, 0});
    EXPECT_EQ(trail->PointCount(), 0);
}

// Distance is measured from the last recorded point, not from the last frame's position. The step
// from 0.9 to 1.2 is short, but 1.2 is more than 1 away from the point at 0.
TEST_F(TrailFixture, PointsCloserThanTheMinimumDistanceAreNotRecorded) {
    Step({0, 0});
    Step({0.5f, 0});
    Step({0.9f, 0});
    EXPECT_EQ(trail->PointCount(), 1);
    Step({1.2f, 0});
    EXPECT_EQ(trail->PointCount(), 2);
}

TEST_F(TrailFixture, AFullTrailDropsItsOldestPoints) {
    // Rules out ageing, so only the capacity can remove points.
    trail->time = 100;
    for (int i = 0; i < 12; ++i)
        Step({static_cast<float>(i) * 2, 0});
    ASSERT_EQ(trail->PointCount(), trail->Capacity());
    // Twelve points go into eight places. The first four are dropped, so the oldest left is number
    // 4 at x = 8.
    EXPECT_EQ(trail->Point(0).position, (Vec2{8, 0}));
    EXPECT_EQ(trail->Point(trail->PointCount() - 1).position, (Vec2{22, 0}));
    for (int i = 1; i < trail->PointCount(); ++i)
        EXPECT_LT(trail->Point(i).age, trail->Point(i - 1).age);
}

// Clear leaves the trail recording, so the next step adds a point. Switching the object off
// empties it at once.
TEST_F(TrailFixture, ClearAndSwitchingOffEmptyTheTrail) {
    Step({0, 0});
    Step({2, 0});
    trail->Clear();
    EXPECT_EQ(trail->PointCount(), 0);
    Step({4, 0});
    EXPECT_EQ(trail->PointCount(), 1);
    object->SetActive(false);
    EXPECT_EQ(trail->PointCount(), 0);
}

}  // namespace
