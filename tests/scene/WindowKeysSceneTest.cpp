// The game's screen and the keys a player reaches for: a pause shows (the street dims under "Paused"
// in the player's language), and Escape closes the open menu instead of pausing over it.
#include <string>

#include <gtest/gtest.h>

#include "bargain/BargainWindow.h"
#include "core/GameAssets.h"
#include "meta/PauseButton.h"
#include "meta/ZarbopPopUp.h"
#include "platform/Button.h"
#include "platform/Localization.h"
#include "platform/Pointer.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "scene/GameWorld.h"

namespace {

using gameworld::GameWorld;

using gameworld::AnyNamed;

float TimeScale(GameWorld& w) {
    return w.scene.clock().timeScale();
}

TEST(WindowKeysScene, APauseDimsTheStreetUnderPausedInThePlayersLanguage) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(2);
    engine::GameObject* overlay = AnyNamed(w, "PausedOverlay");
    ASSERT_NE(overlay, nullptr);
    const engine::Text* word = AnyNamed(w, "PausedText")->GetComponent<engine::Text>();
    EXPECT_FALSE(overlay->ActiveInHierarchy());

    w.scene.input().Key("escape");  // no window open: Escape pauses
    w.Frames(1);
    EXPECT_EQ(TimeScale(w), 0);
    EXPECT_TRUE(overlay->ActiveInHierarchy());
    EXPECT_EQ(word->text, "Пауза");
    w.scene.services().localization.SetLanguage("en");
    EXPECT_EQ(word->text, "Paused");

    // The keys' focus starts on the one control of the pause, the way back.
    EXPECT_EQ(w.scene.input().focus().Focused(), w.Find("PauseButton"));

    w.scene.input().Key("p");
    w.Frames(1);
    EXPECT_EQ(TimeScale(w), 1);
    EXPECT_FALSE(overlay->ActiveInHierarchy());

    // The pause control on the screen shows it the same way, and stays above the dimming to be
    // pressed again.
    engine::GameObject& control = *w.Find("PauseButton");
    const engine::Vec3 p = control.transform().Position();
    w.scene.input().Tap(p.x + 640, 360 - p.y);
    w.Frames(1);
    EXPECT_TRUE(overlay->ActiveInHierarchy());
    EXPECT_EQ(w.scene.input().Raycast(p.x + 640, 360 - p.y).gameObject, &control);
    w.scene.input().Tap(640, 600);  // the dimmed street: nothing
    w.Frames(1);
    EXPECT_TRUE(overlay->ActiveInHierarchy());
    w.scene.input().Tap(p.x + 640, 360 - p.y);
    w.Frames(1);
    EXPECT_FALSE(overlay->ActiveInHierarchy());
    EXPECT_EQ(TimeScale(w), 1);
}

// A pause that catches the bargain window sliding in: the window's controls wait for it to stand, the
// dimming lies over it, and the pause control over the dimming; a tap on it, Escape or Enter go on,
// and the window then finishes its slide.
TEST(WindowKeysScene, APauseDuringAWindowsSlideCanAlwaysBeLeft) {
    for (const char* how : {"tap", "escape", "enter"}) {
        GameWorld w;
        ASSERT_TRUE(w.built);
        w.Frames(2);
        w.hub().BargainStart();
        w.Frames(3);
        w.scene.input().Key("p");
        w.Frames(1);
        ASSERT_EQ(TimeScale(w), 0) << how;
        const engine::RaycastResult hit = w.scene.input().Raycast(44, 45);  // where the pause control is
        ASSERT_TRUE(hit.isValid());
        EXPECT_EQ(hit.gameObject->name, "PauseButton") << how;
        w.Seconds(1);
        if (std::string(how) == "tap")
            w.scene.input().Tap(44, 45);
        else
            w.scene.input().Key(how);
        w.Frames(1);
        EXPECT_EQ(TimeScale(w), 1) << how;
        w.Seconds(0.5);
        EXPECT_EQ(w.assets().bargWindow->transform().Position(), w.ui().target->Position()) << how;
        EXPECT_TRUE(w.hub().freeze) << how << ": the bargain is still open";
    }
}

TEST(WindowKeysScene, EscapeOverTheMenuClosesItAndPausesNothing) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(2);
    engine::GameObject& menu = *w.Find("Menu");
    const float parkedX = menu.transform().Position().x;
    w.SwipeLeft();
    w.Seconds(1);
    ASSERT_NEAR(menu.transform().Position().x, w.ui().target->Position().x, 0.01) << "the menu is in";
    ASSERT_TRUE(w.hub().blockInput);

    w.scene.input().Key("escape");
    w.Seconds(1.5);
    EXPECT_EQ(TimeScale(w), 1) << "no pause over the menu";
    EXPECT_FALSE(PauseButton::gameIsPaused);
    EXPECT_NEAR(menu.transform().Position().x, parkedX, 0.01) << "rolled back out";
    EXPECT_FALSE(w.hub().blockInput);

    w.scene.input().Key("escape");  // nothing is open any more
    w.Frames(1);
    EXPECT_EQ(TimeScale(w), 0);
}

// The shop stand's pop-up: Enter and Escape both move on (the offers are the player's own choice),
// and only once it has grown in: the world stays frozen while it grows.
TEST(WindowKeysScene, EnterOrEscapeMovesOnFromTheShopOnceItHasGrownIn) {
    for (const char* key : {"enter", "escape"}) {
        SCOPED_TRACE(key);
        GameWorld w;
        ASSERT_TRUE(w.built);
        w.Frames(2);
        w.hub().freeze = true;
        w.hub().blockInput = true;
        ASSERT_NE(ZarbopPopUp::CreateFromTemplate(w.scene, w.assets().shopWind, w.hub().canv), nullptr);
        w.Frames(1);
        w.scene.input().Key(key);  // while it grows
        w.Frames(1);
        EXPECT_TRUE(w.hub().freeze) << "a key moved on from a pop-up still growing";
        ASSERT_NE(AnyNamed(w, "ShopPopup"), nullptr);
        w.Seconds(1);
        w.scene.input().Key(key);
        w.Seconds(1);
        EXPECT_FALSE(w.hub().freeze);
        EXPECT_FALSE(w.hub().blockInput);
        EXPECT_EQ(AnyNamed(w, "ShopPopup"), nullptr) << "the pop-up stayed";
        EXPECT_EQ(TimeScale(w), 1) << "the key paused the game as well";
    }
}

// A press shifts a button's picture, never what catches the pointer: a tap on a button's top edge
// would otherwise leave it as it goes down. Every button the scene makes with a pressed look, the
// pop-up's included (the pause overlay, a whole-screen button, has none).
TEST(WindowKeysScene, NoButtonMovesItsHitAreaWhenPressed) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(2);
    ASSERT_NE(ZarbopPopUp::CreateFromTemplate(w.scene, w.assets().settings, w.hub().canv), nullptr);
    ASSERT_NE(ZarbopPopUp::CreateFromTemplate(w.scene, w.assets().shopWind, w.hub().canv), nullptr);
    w.Frames(1);
    int buttons = 0;
    w.scene.ForEachObject([&](engine::GameObject& o) {
        auto* button = o.GetComponent<engine::Button>();
        const auto* rect = o.GetComponent<engine::RectTransform>();
        if (!button || !rect || o.name == "PausedOverlay")
            return;
        ++buttons;
        engine::Vec3 before[4], pressed[4];
        rect->GetWorldCorners(before);
        const int presses = w.log.Count("press");
        button->onPointerDown.Invoke();
        rect->GetWorldCorners(pressed);
        button->onPointerUp.Invoke();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pressed[i], before[i]) << o.name << " corner " << i;
        EXPECT_EQ(w.log.Count("press"), presses + 1) << o.name << " shows no press";
    });
    EXPECT_GE(buttons, 12) << "pause, suggest, extra attempt, bargain close, take, inventory icon and "
                              "close, menu close, the pop-up's button, the shop's two offers and its leave";
}

}  // namespace
