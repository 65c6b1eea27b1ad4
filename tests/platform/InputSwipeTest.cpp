/*
 * Queues pointer and key events on a scene's input system, runs a frame so that they are handled,
 * and compares the vectors that reach the swipe handler. Pointer events are given with y down and
 * swipes arrive with y up, so the sign of y flips on the way. The same queue also feeds the pause
 * handler and the clicks on main buttons. The last test drives the swipe detector directly,
 * without a scene.
 */
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace {

using engine::Vec2;

// The input reference is bound from the scene, so the scene must stay declared before it. The
// handler appends to the swipes vector, and tests read that vector after a frame has run.
struct InputSwipe : ::testing::Test {
    engine::Scene scene;
    engine::InputSystem& input = scene.input();
    std::vector<Vec2> swipes;
    InputSwipe() {
        scene.clock().SetFixedDelta(1.0 / 60);
        input.SetSwipeHandler([this](Vec2 v) { swipes.push_back(v); });
    }
    void Frame() { scene.RunFrame(1.0 / 60); }
};

// The expected vector is release minus press with y negated. For "left" that is 540 - 640 = -100
// and 360 - 380 = -20. An empty optional means that no swipe may be delivered.
struct Gesture {
    const char* name;
    Vec2 press, release;           // queue coordinates: top left, y down
    std::optional<Vec2> expected;  // canvas units, y up
};

// The rows bracket the threshold: a distance of 30 counts, while the tap moves (20, 10), about
// 22.4, and does not.
const Gesture kGestures[] = {
    {"right", {640, 360}, {760, 360}, Vec2{120, 0}},
    {"left", {640, 360}, {540, 380}, Vec2{-100, -20}},
    {"up", {640, 360}, {650, 250}, Vec2{10, 110}},
    {"down", {640, 360}, {640, 460}, Vec2{0, -100}},
    {"just past the threshold", {100, 100}, {130, 100}, Vec2{30, 0}},
    {"tap", {640, 360}, {660, 370}, std::nullopt},
    {"no movement", {640, 360}, {640, 360}, std::nullopt},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Gesture's namespace.
// Failures then show the row's name.
void PrintTo(const Gesture& g, std::ostream* os) {
    *os << g.name;
}

class InputSwipeGesture : public InputSwipe, public ::testing::WithParamInterface<Gesture> {};

TEST_P(InputSwipeGesture, PressMoveReleaseOnTheStreetBecomesAVector) {
    const Gesture& g = GetParam();
    input.PointerDown(g.press.x, g.press.y);
    Frame();
    // The move goes to the midpoint. For "right" that is (700, 360), already 60 away from the
    // press, so the check below shows that distance alone delivers nothing.
    input.PointerMove((g.press.x + g.release.x) / 2, (g.press.y + g.release.y) / 2);
    Frame();
    EXPECT_TRUE(swipes.empty());  // delivered on release only
    input.PointerUp(g.release.x, g.release.y);
    Frame();
    if (g.expected) {
        // ASSERT leaves the test here on a wrong count, so swipes[0] is not read from an empty
        // vector.
        ASSERT_EQ(swipes.size(), 1u);
        EXPECT_EQ(swipes[0], *g.expected);
    } else {
        EXPECT_TRUE(swipes.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, InputSwipeGesture, ::testing::ValuesIn(kGestures), [](const auto& info) {
    // Parameterised test names may not contain spaces, so "no movement" becomes "no_movement". The
    // results must also stay unique within the table.
    std::string n = info.param.name;
    for (char& ch : n)
        if (ch == ' ')
            ch = '_';
    return n;
});

// The press decides, not the release. The first gesture is 160 long but starts on the image and is
// dropped. The second starts beside it and gives 640 - 900 = -260, although it ends on the image.
TEST_F(InputSwipe, APressThatStartsOnAPointerTargetIsNoSwipe) {
    auto& canvas = engine::CreateCanvas(scene, "Canvas");
    auto& menuButton = engine::CreateUiObject(scene, "menu", &canvas.transform(), {100, 100});
    // An Image without a Button component is already enough to keep a press from becoming a swipe.
    menuButton.gameObject().AddComponent<engine::Image>();
    input.PointerDown(640, 360);  // on the button
    input.PointerUp(800, 360);
    input.PointerDown(900, 360);  // on the street, ending on the button
    input.PointerUp(640, 360);
    Frame();
    EXPECT_EQ(swipes, (std::vector<Vec2>{{-260, 0}}));
}

TEST_F(InputSwipe, KeysAndReplayedSwipesGiveTheFourDirections) {
    const std::pair<const char*, Vec2> kKeys[] = {
        {"right", {100, 0}}, {"d", {100, 0}}, {"left", {-100, 0}}, {"a", {-100, 0}},
        {"up", {0, 100}},    {"w", {0, 100}}, {"down", {0, -100}}, {"s", {0, -100}},
    };
    for (const auto& [name, v] : kKeys) {
        // Cleared for each key so that the size check counts this key's swipe alone.
        swipes.clear();
        EXPECT_TRUE(input.Key(name));
        Frame();
        ASSERT_EQ(swipes.size(), 1u) << name;
        EXPECT_EQ(swipes[0], v) << name;
    }

    swipes.clear();
    input.Swipe(120, 0);
    input.Swipe(0, -120);  // y down, like the replay's coordinates: upwards
    Frame();
    // Both swipes were queued before one frame, and they come out in the order they went in.
    EXPECT_EQ(swipes, (std::vector<Vec2>{{120, 0}, {0, 120}}));

    engine::LogCapture log;
    EXPECT_FALSE(input.Key("f13"));
    EXPECT_TRUE(log.AnyContains("unknown key \"f13\""));
    // A refused key returns false and logs, but leaves nothing in the queue.
    EXPECT_EQ(input.PendingEvents(), 0u);
}

TEST_F(InputSwipe, EscapeAndPCallThePauseAction) {
    int pauses = 0;
    input.SetPauseHandler([&] { ++pauses; });
    input.Key("escape");
    input.Key("p");
    Frame();
    EXPECT_EQ(pauses, 2);
    EXPECT_TRUE(swipes.empty());
}

// The later sibling lies on top, so "suggest" inside the window wins over "result" while the
// window's group takes input. Clearing either group flag sends the key to "result". With "suggest"
// inactive and "result" not interactable, the last key clicks nothing, so four keys give three
// clicks.
TEST_F(InputSwipe, EnterAndSpaceClickTheTopMostActiveMainButton) {
    auto& canvas = engine::CreateCanvas(scene, "Canvas");
    std::vector<std::string> clicks;
    auto makeButton = [&](const char* name, engine::Transform* parent) -> engine::Button& {
        auto& rt = engine::CreateUiObject(scene, name, parent ? parent : &canvas.transform());
        rt.gameObject().AddComponent<engine::Image>();
        auto& b = rt.gameObject().AddComponent<engine::Button>();
        b.isMainButton = true;
        // The name is captured as a pointer. That holds because the callers pass string literals,
        // which outlive the callback.
        b.onClick.Add([&clicks, name] { clicks.push_back(name); });
        return b;
    };
    auto& result = makeButton("result", nullptr);
    auto& window = engine::CreateUiObject(scene, "bargain", &canvas.transform());
    auto& group = window.gameObject().AddComponent<engine::CanvasGroup>();
    // Parented to the window, so the group's flags apply to this button without being set on it.
    auto& suggest = makeButton("suggest", &window.transform());
    auto& other = engine::CreateUiObject(scene, "other", &canvas.transform());
    other.gameObject().AddComponent<engine::Button>();  // not a main button: never chosen by keys

    input.Key("enter");
    Frame();
    group.interactable = false;
    input.Key("space");
    Frame();
    group.interactable = true;
    group.blocksRaycasts = false;  // a window sliding out no longer takes input
    input.Key("enter");
    Frame();
    group.blocksRaycasts = true;
    suggest.gameObject().SetActive(false);
    result.interactable = false;
    input.Key("enter");  // nothing left to click
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"suggest", "result", "result"}));
    EXPECT_EQ(input.FindMainButton(), nullptr);
}

// A release yields a value only after a press that was not cancelled. The offset (6, 8) has length
// 10, exactly the threshold, so a distance equal to it counts. The release also ends the tracking.
TEST(InputSwipeDetector, ReleaseWithoutPressGivesNothing) {
    engine::SwipeDetector d;
    EXPECT_FALSE(d.Release({100, 0}).has_value());
    d.Press({0, 0});
    d.Cancel();
    EXPECT_FALSE(d.Release({100, 0}).has_value());
    d.threshold = 10;
    d.Press({0, 0});
    ASSERT_TRUE(d.IsTracking());
    EXPECT_EQ(d.Release({6, 8}), (std::optional<Vec2>{Vec2{6, 8}}));
    EXPECT_FALSE(d.IsTracking());
}

}  // namespace
