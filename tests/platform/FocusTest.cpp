// The keyboard and controller focus: found from what the pointer can press, moved by Tab and the
// arrows, pressed by Enter; shown after a key, hidden by a press; and the drag a key press stands for.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Button.h"
#include "platform/Focus.h"
#include "platform/FocusRing.h"
#include "platform/Input.h"
#include "platform/Pointer.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/Ui.h"
#include "platform/UiWindow.h"

namespace {

using engine::Vec2;

// Drives keyboard and controller focus through a real scene and compares which control is focused,
// clicked or dragged onto. The fixture owns the scene and one canvas, and its helpers build
// windows, panels and buttons whose handlers append to the shared records. A test builds its
// controls, runs a frame so that input sees them, then sends keys or pad buttons one frame at a
// time and compares the focused name and the records. Carried and Slot log the events of a key
// press that acts as a drag, and FocusRing is checked through its image.
struct Focus : ::testing::Test {
    engine::Scene scene;
    engine::InputSystem& input = scene.input();
    engine::Canvas& canvas = engine::CreateCanvas(scene, "Canvas");
    std::vector<std::string> clicks;
    std::vector<std::string> names;  // of the buttons, by creation
    std::vector<Vec2> swipes;
    int pauses = 0;

    // The fixed step makes each Frame advance the clock by the same 1/60 s, so tests can count
    // frames as time.
    Focus() {
        scene.clock().SetFixedDelta(1.0 / 60);
        input.SetSwipeHandler([this](Vec2 v) { swipes.push_back(v); });
        input.SetPauseHandler([this] { ++pauses; });
    }
    void Frame() { scene.RunFrame(1.0 / 60); }
    // Queues the key, then runs the frame that acts on it. A failed ASSERT returns from this
    // helper only: the frame is skipped, but the calling test goes on.
    void Key(const char* name) {
        ASSERT_TRUE(input.Key(name));
        Frame();
    }
    void Pad(const char* name) {
        ASSERT_TRUE(input.Pad(name));
        Frame();
    }

    // The position is relative to the parent, so a child at {0, 0} sits in its parent's middle.
    // The Image is what makes the panel catch the pointer, and with it cover whatever is drawn
    // beneath.
    engine::RectTransform& Panel(const std::string& name, engine::Transform* parent, Vec2 at, Vec2 size) {
        auto& rt = engine::CreateUiObject(scene, name, parent, size);
        rt.SetAnchoredPosition(at);
        rt.gameObject().AddComponent<engine::Image>();
        return rt;
    }
    // The name is stored before the handler is made, and the handler keeps its index, not a
    // reference, because names may reallocate as it grows. The third button captures 2 and logs
    // names[2].
    engine::Button& MakeButton(const std::string& name, engine::Transform* parent, Vec2 at) {
        auto& b = Panel(name, parent, at, {80, 40}).gameObject().AddComponent<engine::Button>();
        names.push_back(name);
        b.onClick.Add([this, i = names.size() - 1] { clicks.push_back(names[i]); });
        return b;
    }
    // A later window is a later sibling on the canvas, so it is drawn over the earlier ones and
    // becomes the top window unless its sibling index is changed.
    engine::GameObject& Window(const std::string& name, Vec2 at = {0, 0}) {
        engine::GameObject& w = Panel(name, &canvas.transform(), at, {600, 400}).gameObject();
        w.AddComponent<engine::UiWindow>();
        return w;
    }
    // Gives an empty string when nothing is focused, so a comparison with "" below means no focus.
    std::string FocusedName() {
        engine::GameObject* f = input.focus().Focused();
        return f ? f->name : "";
    }
};

// A window with a 3 x 2 grid of buttons (a b c on top, d e f below) and its main button e.
struct FocusGrid : Focus {
    engine::GameObject& w = Window("grid");
    FocusGrid() {
        const char* names[] = {"a", "b", "c", "d", "e", "f"};
        // The column comes from i % 3 and the row from i < 3: for e, i is 4, so x is -200 + 200 *
        // 1 = 0 and y is -100.
        for (int i = 0; i < 6; ++i)
            MakeButton(names[i], &w.transform(),
                       {-200.0f + 200.0f * static_cast<float>(i % 3), i < 3 ? 100.0f : -100.0f});
        // MakeButton's result was dropped in the loop, so e is looked up by name. The flag has to
        // be set before the first frame, when the window's starting focus is checked.
        for (engine::Transform* c : w.transform().Children())
            if (c->gameObject().name == "e")
                c->gameObject().GetComponent<engine::Button>()->isMainButton = true;
        Frame();
    }
};

// Six Tabs from e give f, wrap to a, and end on e again. Three steps back from there give d, c, b,
// so the second half depends on the first having come full circle.
TEST_F(FocusGrid, StartsOnTheMainButtonAndTabGoesInReadingOrderRoundTheEnd) {
    EXPECT_EQ(FocusedName(), "e");
    std::string seen;
    for (int i = 0; i < 6; ++i) {
        Key("tab");
        seen += FocusedName();
    }
    EXPECT_EQ(seen, "fabcde");
    seen.clear();
    for (int i = 0; i < 3; ++i) {
        Key("shift+tab");
        seen += FocusedName();
    }
    EXPECT_EQ(seen, "dcb");
    // Moving the focus must not press what it passes.
    EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusGrid, AnArrowGoesToTheNearestControlThatWayAndStaysAtTheEdge) {
    struct Case {
        const char* from;
        const char* key;
        const char* to;
    };
    // The letters w, a, s, d act as arrows here, so {"a", "s", "d"} means that key s moves from
    // button a down to button d. A row whose from and to are equal is an edge, where the focus
    // neither wraps nor is lost.
    const Case cases[] = {
        {"e", "left", "d"}, {"e", "right", "f"}, {"e", "up", "b"}, {"e", "down", "e"}, {"a", "d", "b"},
        {"a", "s", "d"},    {"f", "w", "c"},     {"f", "a", "e"},  {"a", "left", "a"}, {"c", "right", "c"},
    };
    // The focus carries over from row to row. Row one ends on d, so row two needs one Tab to get
    // back to e; six Tabs pass all six buttons, which bounds the search.
    for (const Case& c : cases) {
        // Tab to the start.
        for (int i = 0; i < 6 && FocusedName() != c.from; ++i)
            Key("tab");
        ASSERT_EQ(FocusedName(), c.from);
        Key(c.key);
        EXPECT_EQ(FocusedName(), c.to) << c.from << " " << c.key;
    }
    EXPECT_TRUE(swipes.empty()) << "no arrow under an open window is a swipe";
}

// Left goes from e to d, so the first click proves that Enter follows the focus and not the main
// button e.
TEST_F(FocusGrid, EnterPressesTheFocusedControlWhileTheFocusShowsAndThePointerHidesIt) {
    Key("left");
    Key("enter");
    EXPECT_EQ(clicks, (std::vector<std::string>{"d"}));
    EXPECT_TRUE(input.focus().visible());
    // A press anywhere hides the ring; Enter then presses the main button as it always did, not the
    // control the player cannot see.
    input.Tap(5, 5);
    // The tap at the canvas corner lies outside the 600 x 400 window, so it hides the focus
    // without clicking a button.
    Frame();
    EXPECT_FALSE(input.focus().visible());
    Key("space");
    EXPECT_EQ(clicks, (std::vector<std::string>{"d", "e"}));
    EXPECT_TRUE(input.focus().visible()) << "the key showed it again";
}

// The steps chain from e: left to d, up to a, on to b and back to a, where the pad's A presses
// button a. A wrong step would spoil the ones after it.
TEST_F(FocusGrid, TheControllerButtonsAreTheKeys) {
    using B = engine::InputSystem::PadButton;
    Pad("dpleft");
    EXPECT_EQ(FocusedName(), "d");
    Pad("dpup");
    EXPECT_EQ(FocusedName(), "a");
    Pad("rightshoulder");
    EXPECT_EQ(FocusedName(), "b");
    Pad("leftshoulder");
    EXPECT_EQ(FocusedName(), "a");
    Pad("a");
    EXPECT_EQ(clicks, (std::vector<std::string>{"a"}));
    Pad("start");
    EXPECT_EQ(pauses, 1);
    EXPECT_FALSE(input.Pad("z"));
    // Both round trips must give the button back, so no two pad buttons may share a name or a key.
    for (int b = 0; b < engine::InputSystem::kPadButtonCount; ++b) {
        const auto button = static_cast<engine::InputSystem::PadButton>(b);
        EXPECT_EQ(engine::InputSystem::PadButtonFromName(engine::InputSystem::PadButtonName(button)), button);
        EXPECT_EQ(engine::InputSystem::PadOf(engine::InputSystem::KeyOf(button)), button);
    }
    using K = engine::InputSystem::KeyCode;
    EXPECT_EQ(engine::InputSystem::PadOf(K::W), B::DpadUp);
    EXPECT_EQ(engine::InputSystem::PadOf(K::Space), B::A);
}

// Only what the pointer could press now is focusable, and with a window open only what lies in it.
TEST_F(Focus, SkipsWhatThePointerCannotPress) {
    // Each button but two breaks one condition for being focusable. The cover, 100 x 60, hides the
    // whole 80 x 40 button under it, and ghost is lost through its parent's group, not through a
    // setting of its own.
    engine::GameObject& w = Window("w");
    MakeButton("ok", &w.transform(), {-200, 0});
    MakeButton("off", &w.transform(), {-100, 0}).interactable = false;
    engine::Button& hidden = MakeButton("hidden", &w.transform(), {0, 0});
    Panel("cover", &w.transform(), {0, 0}, {100, 60});  // drawn over it: catches its taps
    MakeButton("away", &w.transform(), {0, 500});       // off the canvas
    auto& faded = Panel("faded", &w.transform(), {200, 0}, {100, 100});
    faded.gameObject().AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
    MakeButton("ghost", &faded.transform(), {0, 0});
    engine::GameObject& lower = Window("lower", {0, 0});
    lower.transform().SetSiblingIndex(0);  // under w: its controls are no one's
    MakeButton("under", &lower.transform(), {250, -150});
    // Outside every window: one drawn under w (the HUD seen through a window's dim), one over it
    // (the pause control over the paused shade).
    MakeButton("hud", &canvas.transform(), {560, 300}).transform().SetSiblingIndex(0);
    // Created after the window and so drawn over it, which keeps it focusable although it is not
    // in the window. The hud button is just as far from the window's rectangle and differs by its
    // draw order.
    MakeButton("over", &canvas.transform(), {-560, 300});
    Frame();
    std::vector<engine::FocusModel::Control> found;
    input.focus().Collect(found);
    std::vector<std::string> names;
    for (const auto& c : found)
        names.push_back(c.object->name);
    // Collect returns reading order, not creation order: over lies at y 300, above ok at y 0, and
    // so comes first.
    EXPECT_EQ(names, (std::vector<std::string>{"over", "ok"}));
    EXPECT_FALSE(input.focus().IsFocusable(hidden.gameObject(), input.TopWindow()));
}

// With no window open, an arrow becomes a swipe of keySwipeLength with y pointing up, and leaves
// the focus empty.
TEST_F(Focus, WithNoWindowOpenTheArrowsStaySwipesAndTabReachesTheControlsOutsideWindows) {
    MakeButton("pause", &canvas.transform(), {560, 300});
    Frame();
    EXPECT_EQ(FocusedName(), "") << "nothing is focused on the street until Tab";
    Key("right");
    Key("up");
    EXPECT_EQ(swipes, (std::vector<Vec2>{{input.keySwipeLength, 0}, {0, input.keySwipeLength}}));
    EXPECT_EQ(FocusedName(), "");
    Key("tab");
    EXPECT_EQ(FocusedName(), "pause");
    Key("enter");
    EXPECT_EQ(clicks, (std::vector<std::string>{"pause"}));
}

TEST_F(Focus, AControlThatGoesAwayHandsTheFocusToTheMainButtonAndANewWindowStartsOnItsOwn) {
    engine::GameObject& w = Window("w");
    engine::Button& item = MakeButton("item", &w.transform(), {-200, 0});
    MakeButton("suggest", &w.transform(), {200, 0}).isMainButton = true;
    Frame();
    Key("left");
    ASSERT_EQ(FocusedName(), "item");
    // No frame runs between this and the next check, so Focused itself has to notice that its
    // control is gone.
    item.gameObject().SetActive(false);
    EXPECT_EQ(FocusedName(), "suggest");

    engine::GameObject& popup = Window("popup", {0, 0});
    MakeButton("popup.ok", &popup.transform(), {0, 100}).isMainButton = true;
    MakeButton("popup.other", &popup.transform(), {0, -100});
    Frame();
    EXPECT_EQ(FocusedName(), "popup.ok");
    // The popup was the top window. Once it is inactive the next frame finds w on top again, and
    // the focus starts over on its main button.
    popup.SetActive(false);
    Frame();
    EXPECT_EQ(FocusedName(), "suggest") << "back in the window below, on its main button";
}

// Without a main button a window starts on the first control at its focusStart, or on nothing, and
// Enter then presses nothing (a sponsor break's Skip is not pressed by a stray Enter).
TEST_F(Focus, AWindowWithoutAMainButtonStartsAtItsFocusStartOrOnNothing) {
    // The close button comes before the offer in reading order, so landing on the offer shows that
    // focusStart was used.
    engine::GameObject& w = Window("bargain");
    MakeButton("close", &w.transform(), {250, 150});
    engine::RectTransform& trader = Panel("trader", &w.transform(), {200, 0}, {120, 120});
    MakeButton("offer", &trader.transform(), {0, 0});
    w.GetComponent<engine::UiWindow>()->focusStart = &trader.gameObject();
    Frame();
    Key("down");  // nothing below the offer: the focus stays, now shown
    EXPECT_EQ(FocusedName(), "offer");
    Key("enter");
    EXPECT_EQ(clicks, (std::vector<std::string>{"offer"}));

    // Drawn over the bargain window, this one takes the focus but has neither a main button nor a
    // focusStart. Enter must not fall through to the offer below, so clicks stays as it was.
    engine::GameObject& sponsor = Window("sponsor");
    MakeButton("skip", &sponsor.transform(), {250, -150});
    Frame();
    EXPECT_EQ(FocusedName(), "");
    Key("enter");
    EXPECT_EQ(clicks, (std::vector<std::string>{"offer"}));
    Key("tab");
    EXPECT_EQ(FocusedName(), "skip");
}

// The move lasts 0.3 s, or 18 frames. After 10 frames the window is open but still moving, and
// after 30 it has come to rest.
TEST_F(Focus, AControlInAWindowThatSlidesInKeepsTheFocusForWhenItRests) {
    engine::GameObject& w = Window("w", {0, 700});
    MakeButton("ok", &w.transform(), {0, 0}).isMainButton = true;
    Frame();
    scene.tweens().Move(w.transform(), {0, 0, 0}, 0.3f);
    for (int i = 0; i < 10; ++i)
        Frame();
    ASSERT_TRUE(w.GetComponent<engine::UiWindow>()->IsOpen());
    ASSERT_TRUE(w.GetComponent<engine::UiWindow>()->IsMoving());
    EXPECT_EQ(FocusedName(), "") << "inert while it slides";
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(FocusedName(), "ok");
}

// A component whose key press stands for a drag onto a slot.
struct Carried : engine::Component,
                 engine::IInitializePotentialDragHandler,
                 engine::IBeginDragHandler,
                 engine::IDragHandler,
                 engine::IEndDragHandler,
                 engine::ISubmitHandler {
    std::vector<std::string>* log = nullptr;
    engine::GameObject* target = nullptr;
    // Returned by CanSubmit, and read when controls are collected: false takes the object out of
    // the focusable ones.
    bool can = true;
    void OnInitializePotentialDrag(engine::PointerEventData&) override { log->push_back("init"); }
    // Logs the direction, so the test sees that the begin event already carries a movement towards
    // the slot.
    void OnBeginDrag(engine::PointerEventData& e) override {
        log->push_back(e.delta.x > 0 ? "begin rightwards" : "begin");
    }
    void OnDrag(engine::PointerEventData&) override { log->push_back("drag"); }
    void OnEndDrag(engine::PointerEventData&) override { log->push_back("end"); }
    bool CanSubmit() const override { return can; }
    // The target is dereferenced unchecked, so a test must set it before a key can reach this
    // object.
    void OnSubmit() override { engine::DragOnto(gameObject(), *target); }
};
// Logs the name of the object the event says is being dragged, or "nothing" if it carries none.
struct Slot : engine::Component, engine::IDropHandler {
    std::vector<std::string>* log = nullptr;
    void OnDrop(engine::PointerEventData& e) override {
        log->push_back("drop of " + (e.pointerDrag ? e.pointerDrag->name : std::string("nothing")));
    }
};

// The item has no Button; being a submit handler is enough to make it focusable. The slot lies 300
// units to its right, which gives the rightward begin, and the drop comes before the end, as in a
// pointer drag.
TEST_F(Focus, AKeyPressOnADraggableCarriesItOntoItsSlotAsAPointerDragWould) {
    std::vector<std::string> log;
    engine::GameObject& w = Window("w");
    auto& item = Panel("item", &w.transform(), {-200, 0}, {80, 80}).gameObject().AddComponent<Carried>();
    auto& slotRect = Panel("slot", &w.transform(), {100, 0}, {100, 100});
    slotRect.gameObject().AddComponent<Slot>().log = &log;
    item.log = &log;
    item.target = &slotRect.gameObject();
    Frame();
    Key("tab");
    ASSERT_EQ(FocusedName(), "item");
    Key("enter");
    EXPECT_EQ(log, (std::vector<std::string>{"init", "begin rightwards", "drag", "drop of item", "end"}));

    // Blocked: not focusable. Covered slot: the drop would not land, so nothing moves.
    item.can = false;
    std::vector<engine::FocusModel::Control> found;
    input.focus().Collect(found);
    EXPECT_TRUE(found.empty());
    item.can = true;
    log.clear();
    // At 120 x 120 the lid covers the whole 100 x 100 slot. DragOnto must then refuse before it
    // sends any event, which the empty log proves.
    Panel("lid", &w.transform(), {100, 0}, {120, 120});
    Frame();
    EXPECT_FALSE(engine::CanDropOnto(slotRect.gameObject()));
    EXPECT_FALSE(engine::DragOnto(item.gameObject(), slotRect.gameObject()));
    EXPECT_TRUE(log.empty());
}

TEST_F(Focus, TheRingLiesOverTheFocusedControlOnlyWhileTheFocusShows) {
    engine::GameObject& w = Window("w");
    MakeButton("ok", &w.transform(), {100, 50}).isMainButton = true;
    engine::Canvas& top = engine::CreateCanvas(scene, "FocusCanvas", 1000);
    auto& ringRect = engine::CreateUiObject(scene, "ring", &top.transform(), {10, 10});
    auto& image = ringRect.gameObject().AddComponent<engine::Image>();
    auto& ring = ringRect.gameObject().AddComponent<engine::FocusRing>();
    Frame();
    EXPECT_FALSE(ring.Showing()) << "no key used yet";
    EXPECT_EQ(image.color.a, 0);
    // The ring lies on a canvas above the control. If its image caught the pointer, it would cover
    // the very control it marks.
    EXPECT_FALSE(image.raycastTarget);
    Key("down");  // nothing below: the focus stays on the main button, and shows
    ASSERT_TRUE(ring.Showing());
    EXPECT_GT(image.color.a, 0);
    const engine::Vec2 c = ringRect.AnchoredPosition();
    EXPECT_NEAR(c.x, 100, 1e-3);
    EXPECT_NEAR(c.y, 50, 1e-3);
    // The width is the button's 80 plus the padding on both sides, and up to pulseGrow more on
    // each side as it pulses. The exact size depends on the moment, so only the bounds are
    // checked.
    EXPECT_GE(ringRect.SizeDelta().x, 80 + 2 * ring.padding - 1e-3);
    EXPECT_LE(ringRect.SizeDelta().x, 80 + 2 * (ring.padding + ring.pulseGrow) + 1e-3);
    // It breathes: over one pulse the alpha takes more than one value.
    float lo = 1, hi = 0;
    // 90 frames are 1.5 s. Starting lo at 1 and hi at 0 lets the first frames replace both.
    for (int i = 0; i < 90; ++i) {
        Frame();
        lo = std::min(lo, image.color.a);
        hi = std::max(hi, image.color.a);
    }
    EXPECT_LT(lo, 0.7f);
    EXPECT_GT(hi, 0.95f);
    // The press alone hides the ring; no release is sent.
    input.PointerDown(5, 5);
    Frame();
    EXPECT_FALSE(ring.Showing());
    EXPECT_EQ(image.color.a, 0);
}

}  // namespace
