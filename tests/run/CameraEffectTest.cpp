/*
 * Exercises the camera shake: how far it strays, how long it lasts and where it ends. The tests
 * read the camera's local position between frames and compare it with one fixed rest position, to
 * which a shake returns wherever the camera stood before.
 */
#include <gtest/gtest.h>

#include "run/CameraEffect.h"
#include "run/RunWorld.h"

namespace {

using runtest::RunWorld;

constexpr engine::Vec3 kRest{0, 0, -10};

class CameraEffectTest : public ::testing::Test {
protected:
    RunWorld w;
    void SetUp() override {
        w.AddCamera();
        w.Frames(1);
    }
    engine::Vec3 At() const { return w.camera->transform().LocalPosition(); }
};

TEST_F(CameraEffectTest, ZeroDurationPutsTheCameraBackAtOnceWithoutShaking) {
    w.camera->transform().SetLocalPosition({3, 4, 5});
    // A copy of the generator's state: had Shake drawn a number, the scene's generator would be
    // ahead and the next values would differ.
    engine::Random untouched = w.scene.random();
    w.camera->Shake(0, 2);
    EXPECT_EQ(At(), kRest);
    EXPECT_EQ(untouched.NextU32(), w.scene.random().NextU32()) << "no offset was drawn";
    w.Frames(1);
    EXPECT_EQ(At(), kRest);
}

TEST_F(CameraEffectTest, ShakeStaysWithinHalfTheMagnitudeAndEndsAtRest) {
    w.camera->transform().SetLocalPosition({5, 5, 5});
    w.camera->Shake(0.1f, 2);
    int shaken = 0;
    // The position is read before the first frame too, so Shake itself has to move the camera off
    // {5, 5, 5}, or the bound of 1 fails.
    for (int k = 0; k < 20; ++k) {
        const engine::Vec3 p = At();
        if (!(p == kRest)) {
            ++shaken;
            EXPECT_LE(std::abs(p.x), 1.0f);
            EXPECT_LE(std::abs(p.y), 1.0f);
            EXPECT_FLOAT_EQ(p.z, -10);
        }
        w.Frames(1);
    }
    EXPECT_EQ(shaken, 6) << "0.1 s of 1/60 s frames";
    EXPECT_EQ(At(), kRest);
}

TEST_F(CameraEffectTest, OverlappingShakesLeaveTheCameraAtRest) {
    w.camera->Shake(0.1f, 2);
    w.Frames(2);
    w.camera->Shake(0.3f, 1);
    // By now the first shake's 0.1 s are over and the second has 0.1 s left, so its magnitude of 1
    // limits x to 0.5.
    w.Seconds(0.2);
    EXPECT_FALSE(At() == kRest) << "the second shake still runs";
    EXPECT_LE(std::abs(At().x), 0.5f);
    w.Seconds(0.2);
    EXPECT_EQ(At(), kRest);
}

}  // namespace
