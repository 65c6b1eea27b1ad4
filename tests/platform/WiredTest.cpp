/*
 * Checks the guard that tells whether a field was set. For a set pointer or a reference to a live
 * object it returns true and stays silent; otherwise it returns false and logs one line built from
 * the field's name and the place to set it. A LogCapture is opened before the guarded calls, so
 * their lines can be compared as a whole.
 */
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ObjectRef.h"
#include "platform/Scene.h"
#include "platform/Wired.h"

using engine::LogCapture;

TEST(Wired, AnEmptyFieldLogsWhereItIsWiredAndFails) {
    LogCapture log;
    const int* missing = nullptr;
    EXPECT_FALSE(engine::Wired(missing, "BargainWindow.dollars", "scene/Bargain.cpp"));
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"BargainWindow.dollars is not wired; set it in scene/Bargain.cpp"});
}

TEST(Wired, ASetFieldPassesAndLogsNothing) {
    LogCapture log;
    const int value = 3;
    EXPECT_TRUE(engine::Wired(&value, "BargainWindow.dollars", "scene/Bargain.cpp"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(Wired, AnObjectReferenceIsWiredWhileItsObjectLives) {
    engine::Scene scene;
    engine::GameObject& target = scene.CreateObject("Target");
    engine::ObjectRef ref = target.Ref();
    LogCapture log;
    EXPECT_TRUE(engine::Wired(ref, "UIHandler.target", "scene/Hud.cpp"));
    EXPECT_TRUE(log.Lines().empty());

    scene.Destroy(target);
    // A frame with a zero delta is enough for the destruction to show. The reference itself is
    // never reassigned, so the failure comes from the object's end alone.
    scene.RunFrame(0);
    EXPECT_FALSE(engine::Wired(ref, "UIHandler.target", "scene/Hud.cpp"));
    EXPECT_TRUE(log.Contains("UIHandler.target is not wired; set it in scene/Hud.cpp"));
}

TEST(Wired, ChainedGuardsNameOnlyTheFirstFieldMissing) {
    LogCapture log;
    const int a = 1;
    const int* b = nullptr;
    const int* c = nullptr;
    // The && stops at the first false: a passes, b logs, and c is never examined. Evaluating all
    // three would log a second line and fail the comparison below.
    const bool ok = engine::Wired(&a, "WheelKeys.dollars", "scene/Bargain.cpp") &&
                    engine::Wired(b, "WheelKeys.cents", "scene/Bargain.cpp") &&
                    engine::Wired(c, "WheelKeys.window", "scene/Bargain.cpp");
    EXPECT_FALSE(ok);
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"WheelKeys.cents is not wired; set it in scene/Bargain.cpp"});
}
