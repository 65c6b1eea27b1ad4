// Windows of the interface: their controls are inert while they move, and the keys go to the
// top-most open window (Enter and Space to its main button, Escape to its close control, the arrow
// keys to a window that takes them); Escape pauses only when no window is open.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Pointer.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/Ui.h"
#include "platform/UiWindow.h"

namespace {

using engine::Vec2;
using engine::Vec3;

struct Window {
    engine::GameObject* root = nullptr;
    engine::UiWindow* window = nullptr;
    engine::Button* main = nullptr;
    engine::Button* close = nullptr;
};

struct UiWindows : ::testing::Test {
    engine::Scene scene;
    engine::InputSystem& input = scene.input();
    engine::Canvas& canvas = engine::CreateCanvas(scene, "Canvas");
    std::vector<std::string> clicks;
    std::vector<std::string> names;  // of the buttons, by creation
    std::vector<Vec2> swipes;
    int pauses = 0;

    UiWindows() {
        scene.clock().SetFixedDelta(1.0 / 60);
        input.SetSwipeHandler([this](Vec2 v) { swipes.push_back(v); });
        input.SetPauseHandler([this] { ++pauses; });
    }
    void Frame() { scene.RunFrame(1.0 / 60); }

    engine::Button& MakeButton(const std::string& name, engine::Transform* parent, Vec2 at) {
        auto& rt = engine::CreateUiObject(scene, name, parent, {80, 40});
        rt.SetAnchoredPosition(at);
        rt.gameObject().AddComponent<engine::Image>();
        auto& b = rt.gameObject().AddComponent<engine::Button>();
        names.push_back(name);
        b.onClick.Add([this, i = names.size() - 1] { clicks.push_back(names[i]); });
        return b;
    }

    // A 400 x 300 window centred at `at` (canvas units from the centre) with a main button in its
    // middle and a close control at its top right, when asked for.
    Window MakeWindow(const std::string& name, Vec2 at, bool withMain = true, bool withClose = true) {
        Window w;
        auto& rt = engine::CreateUiObject(scene, name, &canvas.transform(), {400, 300});
        rt.SetAnchoredPosition(at);
        rt.gameObject().AddComponent<engine::Image>();
        w.root = &rt.gameObject();
        w.window = &w.root->AddComponent<engine::UiWindow>();
        if (withMain) {
            w.main = &MakeButton(name + ".main", &rt.transform(), {0, 0});
            w.main->isMainButton = true;
        }
        if (withClose) {
            w.close = &MakeButton(name + ".close", &rt.transform(), {160, 120});
            w.close->isCloseButton = true;
        }
        return w;
    }

    void Key(const char* name) {
        input.Key(name);
        Frame();
    }
    // Taps the centre of a button (queue coordinates: top left, y down).
    void TapOn(const engine::Button& b) {
        const Vec3 p = b.transform().Position();
        input.Tap(p.x + 640, 360 - p.y);
        Frame();
    }
    std::vector<std::string> TakeClicks() {
        std::vector<std::string> c = clicks;
        clicks.clear();
        return c;
    }
};

TEST_F(UiWindows, ControlsAreInertWhileTheWindowMovesAndAliveOnceItStands) {
    Window w = MakeWindow("bargain", {0, 760});  // parked above the screen
    Frame();
    scene.tweens().Move(w.root->transform(), {0, 0, 0}, 0.3f);
    for (int i = 0; i < 12; ++i)
        Frame();
    ASSERT_TRUE(w.window->IsMoving());
    ASSERT_TRUE(w.window->IsOpen()) << "on the screen already, still sliding";
    EXPECT_FALSE(w.close->IsInteractable());

    // A tap, Enter and Escape in the slide: nothing is pressed, and Escape does not pause either.
    TapOn(*w.close);
    Key("enter");
    Key("escape");
    EXPECT_TRUE(TakeClicks().empty());
    EXPECT_EQ(pauses, 0);

    for (int i = 0; i < 10; ++i)
        Frame();
    ASSERT_FALSE(w.window->IsMoving());
    TapOn(*w.close);
    Key("enter");
    Key("escape");
    EXPECT_EQ(TakeClicks(), (std::vector<std::string>{"bargain.close", "bargain.main", "bargain.close"}));

    // Sliding out again: inert again, also while the game stands paused half-way.
    engine::TweenHandle out = scene.tweens().Move(w.root->transform(), {0, 760, 0}, 0.5f);
    Frame();
    out.Pause();
    Frame();
    Key("escape");
    TapOn(*w.close);
    EXPECT_TRUE(TakeClicks().empty());
}

TEST_F(UiWindows, KeysGoToTheTopMostOpenWindowOnly) {
    Window menu = MakeWindow("menu", {0, 0});
    Window result = MakeWindow("result", {0, -800}, true, false);  // parked below the screen
    engine::Button& hud = MakeButton("hud", &canvas.transform(), {-560, 300});
    hud.isMainButton = true;
    Frame();

    ASSERT_EQ(input.TopWindow(), menu.window) << "a parked window is closed";
    Key("enter");
    Key("space");
    Key("escape");
    EXPECT_EQ(TakeClicks(), (std::vector<std::string>{"menu.main", "menu.main", "menu.close"}));

    // The result window over it, with no close control: Escape does nothing at all (the menu under
    // it is not closed, the game is not paused), Enter presses the result's button.
    result.root->transform().SetPosition({0, 0, 0});
    ASSERT_EQ(input.TopWindow(), result.window);
    Key("escape");
    Key("enter");
    EXPECT_EQ(TakeClicks(), (std::vector<std::string>{"result.main"}));
    EXPECT_EQ(pauses, 0);

    // A window's inert main button gives none, even though one lies outside every window.
    result.main->interactable = false;
    Key("enter");
    EXPECT_TRUE(TakeClicks().empty());

    // No window open: Escape pauses, Enter presses the main button outside the windows, P pauses
    // whatever is open.
    result.root->SetActive(false);
    menu.root->transform().SetPosition({-1300, 0, 0});
    ASSERT_EQ(input.TopWindow(), nullptr);
    Key("escape");
    Key("enter");
    EXPECT_EQ(TakeClicks(), (std::vector<std::string>{"hud"}));
    EXPECT_EQ(pauses, 1);
    menu.root->transform().SetPosition({0, 0, 0});
    Key("p");
    EXPECT_EQ(pauses, 2);
    EXPECT_TRUE(TakeClicks().empty());
}

TEST_F(UiWindows, AWindowGrownFromNothingIsOpenAtOnce) {
    Window popup = MakeWindow("popup", {0, 0});
    popup.root->transform().SetLocalScale({0, 0, 0});
    Frame();
    EXPECT_TRUE(popup.window->IsOpen());
    Window edge = MakeWindow("edge", {840, 0});  // its left edge on the canvas's right edge
    Frame();
    EXPECT_FALSE(edge.window->IsOpen());
}

TEST_F(UiWindows, ArrowKeysGoToAWindowThatTakesThemAndAreSwipesOnlyWithNoWindowOpen) {
    Window bargain = MakeWindow("bargain", {0, 0});
    std::vector<Vec2> arrows;
    bool taking = true;
    bargain.window->onArrow = [&arrows, &taking](int dx, int dy) {
        arrows.push_back({static_cast<float>(dx), static_cast<float>(dy)});
        return taking;
    };
    Frame();
    for (const char* k : {"up", "w", "down", "s", "left", "a", "right", "d"})
        Key(k);
    EXPECT_EQ(arrows,
              (std::vector<Vec2>{{0, 1}, {0, 1}, {0, -1}, {0, -1}, {-1, 0}, {-1, 0}, {1, 0}, {1, 0}}));
    EXPECT_TRUE(swipes.empty());

    // A key the window lets go moves the focus between its controls; it never becomes a swipe under
    // an open window.
    taking = false;
    Key("up");
    EXPECT_TRUE(swipes.empty());
    EXPECT_EQ(arrows.size(), 9u);

    bargain.root->transform().SetPosition({0, 760, 0});
    Key("up");
    Key("left");
    EXPECT_EQ(swipes, (std::vector<Vec2>{{0, input.keySwipeLength}, {-input.keySwipeLength, 0}}));
    EXPECT_EQ(arrows.size(), 9u);
}

TEST_F(UiWindows, AButtonForTapsOnlyLetsASwipeGoByWithoutAClick) {
    auto& cover = engine::CreateUiObject(scene, "cover", &canvas.transform(), {1280, 720});
    cover.gameObject().AddComponent<engine::Image>();
    auto& b = cover.gameObject().AddComponent<engine::Button>();
    b.tapsOnly = true;
    int clicked = 0;
    b.onClick.Add([&clicked] { ++clicked; });
    Frame();
    input.PointerDown(400, 500);
    input.PointerMove(402, 501);  // within the drag threshold
    input.PointerUp(403, 502);
    Frame();
    EXPECT_EQ(clicked, 1);
    input.PointerDown(400, 500);
    input.PointerMove(550, 500);
    input.PointerUp(700, 500);
    Frame();
    EXPECT_EQ(clicked, 1) << "a swipe is no tap";
    EXPECT_TRUE(swipes.empty()) << "and it lay on the button, not on the street";
}

struct ScrollProbe : engine::Component, engine::IScrollHandler {
    std::vector<float> steps;
    void OnScroll(engine::PointerEventData& e) override { steps.push_back(e.scrollDelta.y); }
};

TEST_F(UiWindows, TheMouseWheelReachesTheScrollHandlerUpTheChainOfWhatIsUnderThePointer) {
    auto& drum = engine::CreateUiObject(scene, "drum", &canvas.transform(), {100, 200});
    drum.gameObject().AddComponent<engine::Image>();
    auto& probe = drum.gameObject().AddComponent<ScrollProbe>();
    auto& label = engine::CreateUiObject(scene, "label", &drum.transform(), {100, 40});
    label.gameObject().AddComponent<engine::Image>();  // a child target: the event goes up to the drum
    Frame();
    input.Scroll(640, 360, 2);
    input.Scroll(640, 440, -1);  // on the drum, below its label
    input.Scroll(100, 100, 3);   // on nothing
    Frame();
    EXPECT_EQ(probe.steps, (std::vector<float>{2, -1}));
}

}  // namespace
