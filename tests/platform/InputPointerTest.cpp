#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Pointer.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace {

using engine::GameObject;
using engine::PointerEventData;
using engine::RectTransform;
using engine::Vec2;
using Lines = std::vector<std::string>;

struct Journal {
    Lines lines;
    void Note(const engine::Component& c, const char* what) {
        lines.push_back(c.gameObject().name + ":" + what);
    }
    Lines Take() {
        Lines l = lines;
        lines.clear();
        return l;
    }
};

// Carries an object as the drag helpers of the game do: it stops blocking the pointer while it is
// dragged, so the drop reaches what lies under it.
struct DragProbe : engine::Component,
                   engine::IInitializePotentialDragHandler,
                   engine::IBeginDragHandler,
                   engine::IDragHandler,
                   engine::IEndDragHandler {
    Journal* journal;
    engine::CanvasGroup* group = nullptr;
    Vec2 beginDelta{};
    explicit DragProbe(Journal* j) : journal(j) {}
    void OnInitializePotentialDrag(PointerEventData&) override { journal->Note(*this, "init"); }
    void OnBeginDrag(PointerEventData& d) override {
        journal->Note(*this, "begin");
        beginDelta = d.delta;
        if (group)
            group->blocksRaycasts = false;
    }
    void OnDrag(PointerEventData&) override { journal->Note(*this, "drag"); }
    void OnEndDrag(PointerEventData&) override {
        journal->Note(*this, "end");
        if (group)
            group->blocksRaycasts = true;
    }
};

struct DropProbe : engine::Component, engine::IDropHandler {
    Journal* journal;
    std::string dragged;
    explicit DropProbe(Journal* j) : journal(j) {}
    void OnDrop(PointerEventData& d) override {
        journal->Note(*this, "drop");
        dragged = d.pointerDrag ? d.pointerDrag->name : "<none>";
    }
};

struct PressProbe : engine::Component,
                    engine::IPointerDownHandler,
                    engine::IPointerUpHandler,
                    engine::IPointerClickHandler {
    Journal* journal;
    explicit PressProbe(Journal* j) : journal(j) {}
    void OnPointerDown(PointerEventData&) override { journal->Note(*this, "down"); }
    void OnPointerUp(PointerEventData&) override { journal->Note(*this, "up"); }
    void OnPointerClick(PointerEventData&) override { journal->Note(*this, "click"); }
};

// Reads the primary button in its update, as the digit wheels do.
struct ButtonStateProbe : engine::Component {
    Lines* seen;
    explicit ButtonStateProbe(Lines* s) : seen(s) {}
    void OnUpdate() override {
        const auto& in = scene().input();
        seen->push_back(std::string(in.IsPrimaryButtonHeld() ? "held" : "free") +
                        (in.WasPrimaryButtonPressedThisFrame() ? "+pressed" : "") +
                        (in.WasPrimaryButtonReleasedThisFrame() ? "+released" : ""));
    }
    void OnFocus(bool f) override { seen->push_back(f ? "focus" : "blur"); }
};

struct InputPointer : ::testing::Test {
    Journal journal;  // first: the scene's teardown may still call probes
    engine::Scene scene;
    engine::Canvas& canvas = engine::CreateCanvas(scene, "Canvas");
    engine::InputSystem& input = scene.input();

    InputPointer() { scene.clock().SetFixedDelta(1.0 / 60); }

    // An image of the given size centred on a canvas-space point.
    RectTransform& Target(const char* name, engine::Transform* parent, Vec2 at, Vec2 size = {100, 100}) {
        auto& rt = engine::CreateUiObject(scene, name, parent ? parent : &canvas.transform(), size);
        rt.transform().SetPosition({at.x, at.y, 0});
        rt.gameObject().AddComponent<engine::Image>();
        return rt;
    }
    // Canvas space (centre, y up) to queue coordinates (top left, y down).
    static Vec2 Q(Vec2 c) { return {c.x + 640, 360 - c.y}; }
    void Down(Vec2 c) { input.PointerDown(Q(c).x, Q(c).y); }
    void Move(Vec2 c) { input.PointerMove(Q(c).x, Q(c).y); }
    void Up(Vec2 c) { input.PointerUp(Q(c).x, Q(c).y); }
    void Frame() { scene.RunFrame(1.0 / 60); }
    std::string HitAt(Vec2 c) {
        const auto r = input.Raycast(Q(c).x, Q(c).y);
        return r.gameObject ? r.gameObject->name : "<none>";
    }
};

TEST_F(InputPointer, HitTestPicksTheTopMostTarget) {
    auto& a = Target("a", nullptr, {0, 0});
    auto& b = Target("b", nullptr, {30, 0});  // later sibling: drawn over a
    EXPECT_EQ(HitAt({-40, 0}), "a");
    EXPECT_EQ(HitAt({0, 0}), "b");  // both hold the point; b is drawn last
    EXPECT_EQ(HitAt({300, 0}), "<none>");

    // Queue coordinates have the origin at the top left with y down.
    auto& high = Target("high", nullptr, {0, 200}, {20, 20});
    EXPECT_EQ(input.Raycast(640, 160).gameObject, &high.gameObject());

    // A canvas with a higher sortingOrder is on top even though it comes earlier in the scene.
    auto& popups = engine::CreateCanvas(scene, "Popups", 10);
    popups.transform().SetSiblingIndex(0);
    auto& cover = Target("cover", &popups.transform(), {0, 0}, {20, 20});
    EXPECT_EQ(HitAt({0, 0}), "cover");
    const auto r = input.Raycast(Q({5, -3}).x, Q({5, -3}).y);
    EXPECT_EQ(r.sortingOrder, 10);
    EXPECT_NEAR(r.worldPosition.x, 5, 1e-4f);
    EXPECT_NEAR(r.worldPosition.y, -3, 1e-4f);

    cover.gameObject().GetComponent<engine::Image>()->raycastTarget = false;
    EXPECT_EQ(HitAt({0, 0}), "b");
    b.gameObject().GetComponent<engine::Image>()->SetEnabled(false);
    EXPECT_EQ(HitAt({40, 0}), "a");
    a.gameObject().SetActive(false);
    EXPECT_EQ(HitAt({0, 0}), "<none>");

    // A fully transparent graphic still catches the pointer (a fading pop-up background does).
    auto& label = engine::CreateUiObject(scene, "label", &canvas.transform(), {50, 20});
    label.gameObject().AddComponent<engine::Text>("Sell").color.a = 0;
    EXPECT_EQ(HitAt({0, 0}), "label");
}

// A finger covers more than a mouse's point: it reaches a small control beside it, the nearer of two,
// and one lying on a panel; it never reaches under what a higher canvas puts over the control.
TEST_F(InputPointer, AFingerReachesTheNearestControlBesideIt) {
    input.fingerReach = 80;  // canvas units: 56-unit controls take a finger 12 units past their edge
    for (const char* name : {"pause", "toggle"}) {
        auto& rt = Target(name, nullptr, {name[0] == 'p' ? 0.0f : 64.0f, 0}, {56, 56});
        rt.gameObject().AddComponent<PressProbe>(&journal);
    }
    auto& panel = Target("panel", nullptr, {0, -200}, {300, 100});  // takes no press itself
    Target("ok", &panel.transform(), {0, -200}, {40, 40}).gameObject().AddComponent<PressProbe>(&journal);
    auto& popups = engine::CreateCanvas(scene, "Popups", 10);
    Target("cover", &popups.transform(), {0, 150}, {400, 40});
    Target("high", nullptr, {0, 150}, {56, 56}).gameObject().AddComponent<PressProbe>(&journal);

    struct Case {
        const char* what;
        Vec2 at;
        bool finger;
        const char* clicked;  // nullptr: nothing
    };
    const Case cases[] = {
        {"a finger on the control", {0, 0}, true, "pause"},
        {"a finger just past its edge", {-39, 0}, true, "pause"},
        {"a finger beyond the reach", {-41, 0}, true, nullptr},
        {"a mouse just past its edge", {-39, 0}, false, nullptr},
        {"a finger between two controls, nearer the first", {30, 0}, true, "pause"},
        {"a finger between two controls, nearer the second", {35, 0}, true, "toggle"},
        {"a finger on a panel beside a control on it", {0, -228}, true, "ok"},
        {"a mouse on that panel", {0, -228}, false, nullptr},
        {"a finger on a higher canvas's cover, over a control", {0, 165}, true, nullptr},
    };
    for (const Case& c : cases) {
        input.PointerDown(Q(c.at).x, Q(c.at).y, c.finger);
        input.PointerUp(Q(c.at).x, Q(c.at).y, c.finger);
        Frame();
        Lines clicks;
        for (const std::string& l : journal.Take())
            if (l.ends_with(":click"))
                clicks.push_back(l.substr(0, l.size() - 6));
        EXPECT_EQ(clicks, c.clicked ? Lines{c.clicked} : Lines{}) << c.what;
    }
}

// The finger's rule as a query: which control a finger at each place reaches, with a reach of 80
// canvas units (the target every control gets, centred on it, where it is smaller).
TEST_F(InputPointer, AFingerReachesWhatItsTargetHoldsAndNoTargetStealsAPress) {
    const float reach = 80;
    auto control = [&](const char* name, engine::Transform* parent, Vec2 at, Vec2 size) -> RectTransform& {
        RectTransform& rt = Target(name, parent, at, size);
        rt.gameObject().AddComponent<PressProbe>(&journal);
        return rt;
    };
    control("small", nullptr, {300, 0}, {20, 20});     // its target: 80 x 80 around it
    control("wide", nullptr, {300, -150}, {200, 20});  // only its height grows
    // A digit wheel takes drags and no press; a button lies beside it.
    Target("wheel", nullptr, {-200, 0}, {100, 200}).gameObject().AddComponent<DragProbe>(&journal);
    control("beside", nullptr, {-130, 0}, {30, 30});
    // Two controls the same distance from a point between them.
    control("under", nullptr, {0, -200}, {20, 20});
    control("over", nullptr, {40, -200}, {20, 20});
    // A pop-up's button on a higher canvas, over a panel and beside a control of the canvas below.
    Target("sheet", nullptr, {0, 240}, {400, 40});
    control("below", nullptr, {-50, 190}, {40, 40});
    auto& popups = engine::CreateCanvas(scene, "Popups", 10);
    control("ok", &popups.transform(), {0, 190}, {40, 40});

    struct Case {
        const char* what;
        Vec2 at;
        const char* reached;  // nullptr: nothing
    };
    const Case cases[] = {
        {"inside its target's corner", {339, 39}, "small"},
        {"inside the opposite corner", {261, -39}, "small"},
        {"past its target's side", {341, 0}, nullptr},
        {"past its target's top", {300, 41}, nullptr},
        {"beside a wide control, within its height's growth", {399, -189}, "wide"},
        {"past a wide control's end, which does not grow", {401, -150}, nullptr},
        {"on the wheel, within the button's target", {-160, 0}, "wheel"},
        {"between the wheel and the button", {-147, 0}, "beside"},
        {"equally near two controls", {20, -200}, "over"},
        {"on the panel, within the pop-up button's target", {0, 225}, "ok"},
        {"on the control below, within the pop-up button's target", {-35, 190}, "below"},
        {"off both, nearer the pop-up's button", {-22, 160}, "ok"},
        {"off both, nearer the control below", {-29, 160}, "below"},
    };
    for (const Case& c : cases) {
        const auto r = input.Raycast(Q(c.at).x, Q(c.at).y, reach);
        const std::string got = r.gameObject ? r.gameObject->name : "<none>";
        const bool control = r.gameObject && r.gameObject->name != "sheet";
        EXPECT_EQ(control ? got : "<none>", c.reached ? c.reached : "<none>") << c.what;
    }
}

TEST_F(InputPointer, CanvasGroupsThatDoNotBlockAreSkipped) {
    Target("street", nullptr, {0, 0}, {400, 400});
    auto& window = engine::CreateUiObject(scene, "window", &canvas.transform(), {200, 200});
    auto& group = window.gameObject().AddComponent<engine::CanvasGroup>();
    Target("button", &window.transform(), {0, 0});
    EXPECT_EQ(HitAt({0, 0}), "button");
    group.blocksRaycasts = false;
    EXPECT_EQ(HitAt({0, 0}), "street");
    group.alpha = 0;  // alpha alone never decides
    group.blocksRaycasts = true;
    EXPECT_EQ(HitAt({0, 0}), "button");
    canvas.SetEnabled(false);
    EXPECT_EQ(HitAt({0, 0}), "<none>");
}

struct InputDrag : InputPointer {
    RectTransform& slot = Target("slot", nullptr, {0, 0}, {200, 200});
    RectTransform& item = Target("item", nullptr, {-300, 0});
    DropProbe& drop = slot.gameObject().AddComponent<DropProbe>(&journal);
    DragProbe& drag = item.gameObject().AddComponent<DragProbe>(&journal);
    InputDrag() {
        drag.group = &item.gameObject().AddComponent<engine::CanvasGroup>();
        // The item follows the finger, as a dragged view does.
        item.transform().SetPosition({-300, 0, 0});
    }
};

TEST_F(InputDrag, DragBeginsPastTheThresholdAndDropComesBeforeEndDrag) {
    Down({-300, 0});
    Frame();
    EXPECT_EQ(journal.Take(), (Lines{"item:init"}));
    Move({-297, 0});  // 3 units: still a press
    Frame();
    EXPECT_EQ(journal.Take(), Lines{});
    Move({-294, 1});  // past 5 units from the press
    Frame();
    EXPECT_EQ(journal.Take(), (Lines{"item:begin", "item:drag"}));
    EXPECT_FLOAT_EQ(drag.beginDelta.x, 3);  // the movement of the event that began the drag
    EXPECT_FLOAT_EQ(drag.beginDelta.y, 1);

    item.transform().SetPosition({0, 0, 0});  // dragged over the slot, drawn on top of it
    Move({0, 0});
    Up({0, 0});
    Frame();
    EXPECT_EQ(journal.Take(), (Lines{"item:drag", "slot:drop", "item:end"}));
    EXPECT_EQ(drop.dragged, "item");
    EXPECT_FALSE(input.IsPrimaryButtonHeld());
}

TEST_F(InputDrag, ReleaseAwayFromADropTargetEndsTheDragWithoutADrop) {
    Down({-300, 0});
    Move({-250, 0});
    Up({-250, 200});  // the last stretch is a move too
    Frame();
    EXPECT_EQ(journal.Take(), (Lines{"item:init", "item:begin", "item:drag", "item:drag", "item:end"}));
}

TEST_F(InputDrag, HandlersAreFoundUpTheParentChain) {
    auto& picture = Target("picture", &item.transform(), {-300, 0}, {40, 40});  // the hit is a child
    auto& socket = Target("socket", &slot.transform(), {0, 0}, {40, 40});
    (void)picture;
    (void)socket;
    Down({-300, 0});
    Move({0, 0});
    Up({0, 0});
    Frame();
    EXPECT_EQ(journal.Take(), (Lines{"item:init", "item:begin", "item:drag", "slot:drop", "item:end"}));
}

TEST_F(InputDrag, ADraggedObjectDestroyedMidDragGetsNoMoreEvents) {
    Down({-300, 0});
    Move({-280, 0});
    Frame();
    journal.Take();
    scene.Destroy(item.gameObject());
    Frame();  // gone at the end of this frame
    Move({0, 0});
    Up({0, 0});
    Frame();
    EXPECT_EQ(journal.Take(), Lines{});
    Down({0, 0});  // the next gesture starts clean
    Up({0, 0});
    Frame();
    EXPECT_EQ(journal.Take(), Lines{});
}

// A list cell that hands vertical drags to its list by message name.
struct ForwardingCell : engine::Component,
                        engine::IBeginDragHandler,
                        engine::IDragHandler,
                        engine::IEndDragHandler {
    GameObject* list = nullptr;
    std::vector<bool> delivered;
    void Forward(const char* message, PointerEventData& d) {
        delivered.push_back(engine::ExecuteDragMessage(*list, message, d));
    }
    void OnBeginDrag(PointerEventData& d) override { Forward("OnBeginDrag", d); }
    void OnDrag(PointerEventData& d) override { Forward("OnDrag", d); }
    void OnEndDrag(PointerEventData& d) override { Forward("OnEndDrag", d); }
};

TEST_F(InputPointer, ADragIsForwardedByMessageNameUpTheTargetsParents) {
    auto& list = Target("list", nullptr, {0, 0}, {300, 300});
    list.gameObject().AddComponent<DragProbe>(&journal);
    auto& viewport = engine::CreateUiObject(scene, "viewport", &list.transform(), {300, 300});
    auto& cell = Target("cell", &viewport.transform(), {0, 0});
    auto& forward = cell.gameObject().AddComponent<ForwardingCell>();
    forward.list = &viewport.gameObject();  // no handler here: its parent takes it

    Down({0, 0});
    Move({0, 40});
    Up({0, 40});
    Frame();
    EXPECT_EQ(journal.Take(), (Lines{"list:begin", "list:drag", "list:end"}));
    EXPECT_EQ(forward.delivered, (std::vector<bool>{true, true, true}));

    engine::LogCapture log;
    PointerEventData data;
    EXPECT_FALSE(engine::ExecuteDragMessage(viewport.gameObject(), "OnScroll", data));
    EXPECT_TRUE(log.AnyContains("unknown message \"OnScroll\""));
    EXPECT_FALSE(engine::ExecuteDragMessage(cell.gameObject(), "OnDrop", data));  // nobody handles drops
    EXPECT_EQ(journal.Take(), Lines{});
}

TEST_F(InputPointer, APressAndReleaseOnAButtonClicksIt) {
    auto& rt = Target("suggest", nullptr, {0, 0});
    auto& button = rt.gameObject().AddComponent<engine::Button>();
    Target("label", &rt.transform(), {0, 0}, {60, 20});  // the hit is the label on the button
    Lines calls;
    button.onClick.Add([&] { calls.push_back("click"); });
    button.onPointerDown.Add([&] { calls.push_back("down"); });
    button.onPointerUp.Add([&] { calls.push_back("up"); });

    Down({0, 0});
    Frame();
    EXPECT_TRUE(button.IsPressed());
    Up({10, 10});
    Frame();
    EXPECT_EQ(calls, (Lines{"down", "up", "click"}));

    calls.clear();
    Down({0, 0});
    Up({0, 300});  // released elsewhere
    Frame();
    EXPECT_EQ(calls, (Lines{"down", "up"}));

    calls.clear();
    auto& group = rt.gameObject().AddComponent<engine::CanvasGroup>();
    group.interactable = false;  // the picture still moves, but nothing is bought
    Down({0, 0});
    Up({0, 0});
    Frame();
    EXPECT_EQ(calls, (Lines{"down", "up"}));
}

TEST_F(InputPointer, ADragOverAButtonInAListHandsThePressToTheList) {
    auto& list = Target("list", nullptr, {0, 0}, {300, 300});
    list.gameObject().AddComponent<DragProbe>(&journal);
    auto& cell = Target("cell", &list.transform(), {0, 0});
    cell.gameObject().AddComponent<PressProbe>(&journal);
    Down({0, 0});
    Move({0, 20});
    Up({0, 0});  // back on the cell: still no click
    Frame();
    EXPECT_EQ(journal.Take(), (Lines{"cell:down", "list:init", "list:begin", "cell:up", "list:drag",
                                     "list:drag", "list:end"}));
}

TEST_F(InputPointer, PrimaryButtonStateIsReadInTheSameFrame) {
    Lines seen;
    scene.CreateObject("wheel").AddComponent<ButtonStateProbe>(&seen);
    input.SetScreenScale(2);
    Down({100, 50});
    Frame();
    EXPECT_EQ(input.PointerPosition(), (Vec2{1480, 820}));  // window pixels, bottom-left origin
    EXPECT_EQ(input.PointerCanvasPosition(), (Vec2{100, 50}));
    Frame();
    Up({100, 50});
    Frame();
    Frame();
    Down({0, 0});
    Up({0, 0});
    input.Focus(false);
    Frame();
    EXPECT_EQ(seen,
              (Lines{"held+pressed", "held", "free+released", "free", "blur", "free+pressed+released"}));
}

TEST_F(InputPointer, NothingIsDeliveredBeforeTheInputPhase) {
    auto& rt = Target("b", nullptr, {0, 0});
    rt.gameObject().AddComponent<PressProbe>(&journal);
    Down({0, 0});
    Up({0, 0});
    EXPECT_EQ(journal.lines, Lines{});
    EXPECT_EQ(input.PendingEvents(), 2u);
    Frame();
    EXPECT_EQ(journal.Take(), (Lines{"b:down", "b:up", "b:click"}));
    EXPECT_EQ(input.PendingEvents(), 0u);
}

TEST_F(InputPointer, APressWithoutReleaseIsFinishedByTheNextPress) {
    auto& item = Target("item", nullptr, {0, 0});
    item.gameObject().AddComponent<DragProbe>(&journal);
    Down({0, 0});
    Move({50, 0});
    Down({200, 200});  // the release was lost
    Frame();
    EXPECT_EQ(journal.Take(), (Lines{"item:init", "item:begin", "item:drag", "item:end"}));
    EXPECT_TRUE(input.IsPrimaryButtonHeld());
}

}  // namespace
