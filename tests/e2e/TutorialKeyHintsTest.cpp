// The tutorial's hints for players on the keys or a controller: once a key or a button was used,
// each gesture of the pointer shows beside the hand the key (or the controller's button) that does
// the same; a pointer press takes them away again. Played on a first launch through the real loop.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "e2e/support/E2eGame.h"
#include "meta/Tutorial.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/TempDir.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "run/Cursor.h"

namespace {

struct GestureKeys {
    const char* state;
    std::vector<std::string> keys;  // what the keyboard caps read, left to right
    std::vector<std::string> pad;   // what the controller's buttons read
};

const std::vector<GestureKeys> kGestures{
    {"Swipe", {"\u2192"}, {"\u2192"}}, {"Lanes", {"\u2191", "\u2193"}, {"\u2191", "\u2193"}},
    {"Drag", {"Enter"}, {"A"}},        {"Turn", {"\u2191"}, {"\u2191"}},
    {"Click", {"Enter"}, {"A"}},       {"First", {"\u2190"}, {"\u2190"}},
};

// The caps named "<prefix><state><k>" with their labels, in order.
struct Cap {
    const engine::Graphic* picture;
    const engine::Text* label;
};
std::vector<Cap> Caps(const e2e::Game& g, const std::string& prefix, const std::string& state) {
    std::vector<Cap> caps;
    for (int k = 0;; ++k) {
        const std::string name = prefix + state + std::to_string(k);
        engine::GameObject* cap = g.scene.Find(name);
        engine::GameObject* label = g.scene.Find(name + "Label");
        if (!cap || !label)
            return caps;
        caps.push_back({cap->GetComponent<engine::Graphic>(), label->GetComponent<engine::Text>()});
    }
}

bool Drawn(const Cap& c) {
    return c.picture && c.label && c.picture->DrawnAlpha() > 0.5f && c.label->DrawnAlpha() > 0.5f;
}

// Every cap of every gesture that is drawn now, as "<prefix><state>:<label>".
std::vector<std::string> Shown(const e2e::Game& g) {
    std::vector<std::string> shown;
    for (const GestureKeys& row : kGestures)
        for (const char* prefix : {"HintKey", "HintPad"})
            for (const Cap& c : Caps(g, prefix, row.state))
                if (Drawn(c))
                    shown.push_back(std::string(prefix) + row.state + ":" + c.label->text);
    return shown;
}

std::vector<std::string> Expected(const char* prefix, const char* state,
                                  const std::vector<std::string>& labels) {
    std::vector<std::string> out;
    for (const std::string& l : labels)
        out.push_back(std::string(prefix) + state + ":" + l);
    return out;
}

TEST(TutorialKeyHints, AKeyOrAButtonShowsTheCapsOfEachGestureAndAPointerPressHidesThem) {
    e2e::QuietLog quiet;
    testing_support::TempDir dir;
    e2e::Game g(dir / "data");
    ASSERT_TRUE(g.built);
    g.Seconds(1.5);
    Cursor* cursor = g.assets().cursorParent->gameObject().GetComponent<Cursor>();
    ASSERT_NE(cursor, nullptr);
    engine::InputSystem& input = g.scene.input();
    EXPECT_EQ(Shown(g), std::vector<std::string>{}) << "no key used yet: the hand alone";

    for (const GestureKeys& row : kGestures) {
        SCOPED_TRACE(row.state);
        cursor->PlayAnim(row.state);
        // The menu hint has a hand of its own, which the tutorial shows when it plays that hint.
        auto* tutorial = dynamic_cast<Tutorial*>(g.hub().tutorial);
        ASSERT_NE(tutorial, nullptr);
        tutorial->cursorChild->SetActive(std::string(row.state) == "First");
        g.Frames(2);
        EXPECT_EQ(Shown(g), std::vector<std::string>{}) << "the last input was the pointer";

        // Tab and the shoulder button only move the focus, so the hint stays where it is.
        input.Key(engine::InputSystem::KeyCode::Tab);
        g.Frames(2);
        EXPECT_EQ(Shown(g), Expected("HintKey", row.state, row.keys));

        input.Pad(engine::InputSystem::PadButton::RightShoulder);
        g.Frames(2);
        EXPECT_EQ(Shown(g), Expected("HintPad", row.state, row.pad));

        e2e::Deliver(input, {"tap", 1000, 700});
        g.Frames(2);
        EXPECT_EQ(Shown(g), std::vector<std::string>{}) << "a pointer press hides them";
    }

    // The tutorial hides the hand once a hint is done (the bargain's win window comes up where the
    // suggest button's hint pointed): the caps go with it.
    cursor->PlayAnim("Click");
    input.Key(engine::InputSystem::KeyCode::Tab);
    g.Frames(2);
    ASSERT_EQ(Shown(g), Expected("HintKey", "Click", {"Enter"}));
    g.assets().cursor->SetActive(false);
    g.Frames(2);
    EXPECT_EQ(Shown(g), std::vector<std::string>{}) << "no caps without the hand";
}

}  // namespace
