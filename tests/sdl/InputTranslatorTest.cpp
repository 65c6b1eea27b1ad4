// SDL events reach the game as one pointer stream in canvas units, keys as the input queue's keys.
#include <optional>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "platform/sdl/InputTranslator.h"

namespace {

using engine::sdl::InputTranslator;
using engine::sdl::Letterbox;

// Checks that SDL mouse, touch, keyboard and controller events turn into the right clicks, swipes
// and pauses in a scene. SetUp builds a scene with one button and handlers that record what
// reaches the game. Each test makes raw SDL events and passes them through the translator into the
// scene's input queue. Queued input takes effect in RunFrame, so a test feeds first, runs a frame,
// then reads the recorded clicks and swipes. Pointer tests must set the letterbox before they feed
// anything, because positions are converted with it.
class InputTranslation : public ::testing::Test {
protected:
    void SetUp() override {
        scene.clock().SetFixedDelta(1.0 / 60);
        engine::Scene::BuildScope scope(scene);
        engine::Canvas& canvas = engine::CreateCanvas(scene, "HUD");
        // A button 100 x 60 with its centre at canvas (1000, 600) counted from the top left.
        engine::RectTransform& rt = engine::CreateUiObject(scene, "Button", &canvas.transform(), {100, 60});
        // Anchored positions count from the canvas centre with y up, so the top-left point (1000,
        // 600) becomes (360, -240) on the 1280 x 720 canvas.
        rt.SetAnchoredPosition({1000 - 640, 360 - 600});
        rt.gameObject().AddComponent<engine::Image>();
        button = &rt.gameObject().AddComponent<engine::Button>();
        // Return and the controller's A carry no position; they find this button through the flag.
        button->isMainButton = true;
        button->onClick.Add([this] { ++clicks; });
        scene.input().SetSwipeHandler([this](engine::Vec2 v) { swipes.push_back(v); });
    }

    // A window of 960 x 540 points on a 2x screen, letterboxed into 1920 x 1200 pixels... as a window
    // of 960 x 600 points: bars of 60 pixels above and below the picture.
    void UseTallHighDpiWindow() { translator.SetLetterbox(Letterbox::Fit(1920, 1200, 960, 600)); }
    // Where the canvas point lands in window points for that window.
    static SDL_Point WindowPoint(float cx, float cy) {
        // 960 points show 1280 canvas units, hence 0.75, and the 60-pixel top bar is 30 points on
        // the 2x screen. Adding 0.5 rounds to the nearest whole point: (1000, 600) gives (750,
        // 480).
        return {static_cast<int>(cx * 0.75f + 0.5f), static_cast<int>(cy * 0.75f + 30 + 0.5f)};
    }

    // The default `which` of 0 stands for a real mouse; pass SDL_TOUCH_MOUSEID for one that SDL
    // derives from a finger. Motion and button events are separate members of the SDL_Event union,
    // so the type decides which one is filled.
    SDL_Event Mouse(Uint32 type, SDL_Point p, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = p.x;
            e.motion.y = p.y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = p.x;
            e.button.y = p.y;
        }
        return e;
    }
    // nx and ny are fractions of the window, not points, as SDL reports touches.
    SDL_Event Finger(Uint32 type, float nx, float ny, SDL_TouchID touch = 1, SDL_FingerID finger = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        e.tfinger.x = nx;
        e.tfinger.y = ny;
        return e;
    }
    // Keycode and scancode are separate arguments so that a test can make them disagree, as they
    // do on a non-QWERTY layout.
    SDL_Event Key(SDL_Keycode sym, SDL_Scancode code, Uint16 mod = 0, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        return e;
    }
    // Drops the translator's result; a test that needs it calls Translate itself.
    void Feed(const SDL_Event& e) { translator.Translate(e, scene.input()); }

    engine::Scene scene;
    InputTranslator translator;
    engine::Button* button = nullptr;
    int clicks = 0;
    std::vector<engine::Vec2> swipes;
};

TEST_F(InputTranslation, MouseClickHitsTheButtonThroughTheLetterbox) {
    UseTallHighDpiWindow();
    const SDL_Point at = WindowPoint(1000, 600);
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, at));
    Feed(Mouse(SDL_MOUSEBUTTONUP, at));
    scene.RunFrame(0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTranslation, ClickBesideTheButtonMisses) {
    UseTallHighDpiWindow();
    // Lands on window point (750, 446), which maps back to about y = 554.7, while the button
    // starts at y = 570.
    const SDL_Point at = WindowPoint(1000, 600 - 45);  // 15 units above its top edge
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, at));
    Feed(Mouse(SDL_MOUSEBUTTONUP, at));
    scene.RunFrame(0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(InputTranslation, TouchTapHitsTheButtonAndItsMouseEmulationIsIgnored) {
    UseTallHighDpiWindow();
    const SDL_Point at = WindowPoint(1000, 600);
    const float nx = at.x / 960.0f, ny = at.y / 600.0f;
    Feed(Finger(SDL_FINGERDOWN, nx, ny));
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, at, SDL_TOUCH_MOUSEID));  // what SDL fakes from the finger
    Feed(Mouse(SDL_MOUSEBUTTONUP, at, SDL_TOUCH_MOUSEID));
    Feed(Finger(SDL_FINGERUP, nx, ny));
    // Both the finger and the emulated mouse pressed and released over the button, so a count of 2
    // would mean the emulation got through.
    scene.RunFrame(0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTranslation, TouchFakedFromTheMouseIsIgnored) {
    UseTallHighDpiWindow();
    const SDL_Point at = WindowPoint(1000, 600);
    Feed(Finger(SDL_FINGERDOWN, at.x / 960.0f, at.y / 600.0f, SDL_MOUSE_TOUCHID));
    Feed(Finger(SDL_FINGERUP, at.x / 960.0f, at.y / 600.0f, SDL_MOUSE_TOUCHID));
    // Looks at the queue without running a frame: the events must be dropped on translation, not
    // merely fail to click.
    EXPECT_EQ(scene.input().PendingEvents(), 0u);
}

TEST_F(InputTranslation, DragOnTheStreetIsASwipeInCanvasUnits) {
    UseTallHighDpiWindow();
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, WindowPoint(300, 400)));
    Feed(Mouse(SDL_MOUSEMOTION, WindowPoint(400, 400)));
    Feed(Mouse(SDL_MOUSEBUTTONUP, WindowPoint(500, 400)));
    scene.RunFrame(0);
    ASSERT_EQ(swipes.size(), 1u);
    // The drag covers 150 window points, and 150 / 0.75 = 200 canvas units. The tolerance of 2
    // leaves room for WindowPoint's rounding, as one point is 1.33 units.
    EXPECT_NEAR(swipes[0].x, 200, 2);
    EXPECT_NEAR(swipes[0].y, 0, 2);
}

TEST_F(InputTranslation, KeysBecomeSwipesAndTheMainButton) {
    Feed(Key(SDLK_UP, SDL_SCANCODE_UP));
    Feed(Key(SDLK_z, SDL_SCANCODE_W));  // W by position: the key left of E on any layout
    Feed(Key(SDLK_RETURN, SDL_SCANCODE_RETURN));
    scene.RunFrame(0);
    ASSERT_EQ(swipes.size(), 2u);
    EXPECT_GT(swipes[0].y, 0);
    EXPECT_GT(swipes[1].y, 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTranslation, RepeatsAndWindowKeysDoNotReachTheGame) {
    EXPECT_EQ(translator.Translate(Key(SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, 1), scene.input()),
              InputTranslator::Result::Ignored);
    // Return alone would click the main button, so Alt has to be recognised before the key is
    // queued.
    EXPECT_EQ(translator.Translate(Key(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT), scene.input()),
              InputTranslator::Result::ToggleFullscreen);
    EXPECT_EQ(translator.Translate(Key(SDLK_F11, SDL_SCANCODE_F11), scene.input()),
              InputTranslator::Result::ToggleFullscreen);
    EXPECT_EQ(scene.input().PendingEvents(), 0u);
    scene.RunFrame(0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(InputTranslation, ControllerDpadSwipesAndAClicks) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    Feed(e);
    // The same event is sent again with only the button changed; swipe order in the vector follows
    // feeding order.
    e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    Feed(e);
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    Feed(e);
    scene.RunFrame(0);
    ASSERT_EQ(swipes.size(), 2u);
    EXPECT_GT(swipes[0].x, 0);
    EXPECT_LT(swipes[1].y, 0);
    EXPECT_EQ(clicks, 1);
}

// B is the controller's Escape: it presses the top window's close control, and pauses when no window
// has one.
TEST_F(InputTranslation, ControllerBClosesTheWindowOrPauses) {
    // The pause handler refers to this local, so no frame may run once the test body has ended.
    int pauses = 0;
    scene.input().SetPauseHandler([&] { ++pauses; });
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    Feed(e);
    scene.RunFrame(0);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(clicks, 0);

    // With the main role taken away, the click counted below can only come from the close role.
    // The pause count staying at 1 shows that one press does not do both.
    button->isMainButton = false;
    button->isCloseButton = true;
    Feed(e);
    scene.RunFrame(0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(pauses, 1);
}

// Every controller button the game uses reaches the queue under its engine name (the replay's `pad`
// names), and the ones it does not use stay out.
TEST_F(InputTranslation, ControllerButtonsArriveByTheirEngineNames) {
    using B = engine::InputSystem::PadButton;
    struct Case {
        Uint8 sdl;
        std::optional<B> button;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, B::A},
        {SDL_CONTROLLER_BUTTON_B, B::B},
        {SDL_CONTROLLER_BUTTON_X, B::X},
        {SDL_CONTROLLER_BUTTON_Y, B::Y},
        {SDL_CONTROLLER_BUTTON_BACK, B::Back},
        {SDL_CONTROLLER_BUTTON_START, B::Start},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, B::DpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, B::DpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, B::DpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, B::DpadRight},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, B::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, B::RightShoulder},
        {SDL_CONTROLLER_BUTTON_GUIDE, std::nullopt},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InputTranslator::PadButtonOf(c.sdl), c.button) << int(c.sdl);
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = c.sdl;
        EXPECT_EQ(translator.Translate(e, scene.input()),
                  c.button ? InputTranslator::Result::Queued : InputTranslator::Result::Ignored);
    }
}

// The left stick is a d-pad: one press per push, none while it is held or wobbles near the edge, the
// next once it came back to the middle.
TEST_F(InputTranslation, TheLeftStickPressesTheDpadOncePerPush) {
    const auto axis = [&](Uint8 which, int value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = which;
        e.caxis.value = static_cast<Sint16>(value);
        Feed(e);
    };
    for (int v : {5000, 21000, 32767, 15000, 25000, 2000, 22000})  // pushed twice, wobbling between
        axis(SDL_CONTROLLER_AXIS_LEFTX, v);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);  // up
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);  // not the left stick
    scene.RunFrame(0);
    const float k = scene.input().keySwipeLength;
    EXPECT_EQ(swipes, (std::vector<engine::Vec2>{{k, 0}, {k, 0}, {0, k}}));
}

// Tab and Shift+Tab reach the focus.
TEST_F(InputTranslation, TabAndShiftTabMoveTheFocus) {
    Feed(Key(SDLK_TAB, SDL_SCANCODE_TAB));
    scene.RunFrame(0);
    EXPECT_EQ(scene.input().focus().Focused(), &button->gameObject());
    EXPECT_TRUE(scene.input().focus().visible());
    Feed(Key(SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT));
    EXPECT_EQ(scene.input().PendingEvents(), 1u);
    scene.RunFrame(0);
    EXPECT_EQ(scene.input().focus().Focused(), &button->gameObject()) << "the only control, round the end";
}

}  // namespace
