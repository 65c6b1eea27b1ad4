// The first launch's tutorial and its pointer. The pointer lies on top of the main canvas, over the
// bargain window, and catches no touch. It is a parent that the tutorial places ("TutorialPointer",
// GameAssets::cursorParent), carrying the animator that knows which hint shows, the white hand that
// draws the hints with a soft trail ("PointerHand", GameAssets::cursor) and the menu hint ("MenuHint",
// the tutorial's cursorChild): an arrow pointing left with a hand of its own, since the main hand is
// already hidden when a run ends after the bargain.
//
// The hints, as gestures around the parent:
//   entry state "Swipe"   a swipe to the right on the street (start a run)
//   "Lanes" (bool Second) a swipe up, then one down (change lanes)
//   "Drag" (bool Third)   a drag from the trader's offer to the deal slot
//   "Turn" (bool Fourth)  a stroke one entry up the cents wheel: from $0.00 to $0.01, the price of
//                         the pen that the player's cent pays
//   "Click" (bool Click)  taps on the suggest button, with a ring under the finger
//   "First" (played)      a swipe to the left along the arrow (open the menu)
// The bools are only ever switched on, so each hint state leads to every later one; the menu hint,
// which the tutorial plays directly, leaves only for a hint switched on after it showed.
#include "meta/Tutorial.h"

#include <cctype>
#include <string>
#include <vector>

#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "meta/MenuWindowScript.h"
#include "platform/Animator.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/TrailRenderer.h"
#include "run/Cursor.h"
#include "scene/HintMotion.h"
#include "scene/SceneBuilder.h"

namespace authored {
namespace {

using Key = HintMotion::Key;

constexpr const char* kHand = "hud/hand_pointer.svg";
// Where the first two hints are drawn: on the street, right of the hero, a little larger than the
// bargain hints (the tutorial sets the scale back to 1 when the bargain opens).
constexpr engine::Vec3 kStreetHint{60, -170, 0};
constexpr float kStreetScale = 1.2f;
// The deal slot seen from the trader's offer, where the drag hint ends.
constexpr engine::Vec2 kOfferToSlot{-51 - 465, 192 - 18};
constexpr float kCentsWheel = 80;  // the cents drum, right of the wheels' middle
constexpr float kWheelEntry = 56;  // one entry of a drum: the stroke that turns it by one
// The note that says why a price was refused, right of the wheels and clear of the bar, the suggest
// button and the trader's side.
constexpr engine::Vec2 kNote{270, 0};
constexpr engine::Vec2 kNoteSize{250, 84};
constexpr float kUp = 1.15f;   // the hand hovering
constexpr float kDown = 0.9f;  // the hand pressed on the glass

using KeyCode = engine::InputSystem::KeyCode;
using PadButton = engine::InputSystem::PadButton;

struct Hint {
    const char* state;
    float seconds;
    int hand;                  // 0 the main hand, 1 the menu hint's hand
    std::vector<Key> keys;     // see HintMotion::Key
    std::vector<float> trail;  // start, stop, start, stop... (fractions of the loop)
};

// The keys that do what each gesture asks, as the input system binds them (Input.h): the arrows are
// the street's swipes and turn the focused wheel, Enter presses the focused control (an item a drag
// would carry, a button). The controller's buttons are the same keys' (InputSystem::PadOf). Drawn in
// a row at `at` from the pointer's parent, clear of the hand's stroke.
struct HintKeys {
    const char* state;
    std::vector<KeyCode> keys;
    engine::Vec2 at;
};

const std::vector<HintKeys>& KeysOfHints() {
    static const std::vector<HintKeys> table{
        {"Swipe", {KeyCode::Right}, {0, 90}},  {"Lanes", {KeyCode::Up, KeyCode::Down}, {-110, 0}},
        {"Drag", {KeyCode::Enter}, {0, 100}},  {"Turn", {KeyCode::Up}, {kCentsWheel + 115, 0}},
        {"Click", {KeyCode::Enter}, {195, 0}}, {"First", {KeyCode::Left}, {0, -110}},
    };
    return table;
}

const char* Arrow(int dx, int dy) {
    if (dx < 0)
        return "\u2190";
    if (dx > 0)
        return "\u2192";
    return dy > 0 ? "\u2191" : "\u2193";
}

// What a key's cap reads: an arrow for the arrow keys, its name for the others.
std::string KeyCapLabel(KeyCode key) {
    switch (key) {
        case KeyCode::Left:
            return Arrow(-1, 0);
        case KeyCode::Right:
            return Arrow(1, 0);
        case KeyCode::Up:
            return Arrow(0, 1);
        case KeyCode::Down:
            return Arrow(0, -1);
        case KeyCode::Enter:
            return "Enter";
        default: {
            std::string name(engine::InputSystem::KeyName(key));
            for (char& c : name)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return name;
        }
    }
}

// A controller button's look and label: the d-pad with the arm's arrow, or a round face button.
struct PadCap {
    const char* sprite;
    std::string label;
};

PadCap PadCapOf(PadButton button) {
    switch (button) {
        case PadButton::DpadLeft:
            return {"hud/pad_dpad.svg", Arrow(-1, 0)};
        case PadButton::DpadRight:
            return {"hud/pad_dpad.svg", Arrow(1, 0)};
        case PadButton::DpadUp:
            return {"hud/pad_dpad.svg", Arrow(0, 1)};
        case PadButton::DpadDown:
            return {"hud/pad_dpad.svg", Arrow(0, -1)};
        default: {
            std::string name(engine::InputSystem::PadButtonName(button));
            for (char& c : name)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return {"hud/pad_button.svg", name};
        }
    }
}

constexpr float kCapGap = 8;

// One cap: its picture and its label, named "<name>" and "<name>Label", both see-through until the
// hint motion shows them.
void AddCap(SceneBuild& b, const std::string& name, const char* sprite, const std::string& label,
            engine::Vec2 at, engine::Vec2 size, engine::Transform* parent,
            std::vector<engine::Graphic*>& out) {
    engine::GameObject& cap = UiImage(b, name, sprite, at, parent, size);
    auto* image = cap.GetComponent<engine::Image>();
    image->raycastTarget = false;
    auto& text = *UiLabel(b.scene, name + "Label", "", label, {0, 3}, size, label.size() > 3 ? 20 : 28,
                          &cap.transform())
                      .GetComponent<engine::Text>();
    text.bold = true;
    text.raycastTarget = false;
    const bool dark = std::string(sprite) != "hud/key_cap.svg";
    text.color =
        dark ? engine::Color{1, 1, 1, 1} : engine::Color{0x2b / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 1};
    image->SetAlpha(0);
    text.SetAlpha(0);
    out.push_back(image);
    out.push_back(&text);
}

// The row of keyboard caps and the row of controller buttons for one hint, both centred on keys.at.
void AddHintKeys(SceneBuild& b, const HintKeys& keys, engine::Transform* parent, HintMotion::Gesture& g) {
    float width = 0;
    std::vector<engine::Vec2> sizes;
    for (KeyCode key : keys.keys) {
        const engine::Vec2 size{KeyCapLabel(key).size() > 3 ? 96.0f : 60.0f, 56};
        sizes.push_back(size);
        width += size.x + kCapGap;
    }
    float x = keys.at.x - (width - kCapGap) / 2;
    for (size_t k = 0; k < keys.keys.size(); ++k) {
        const KeyCode key = keys.keys[k];
        const engine::Vec2 at{x + sizes[k].x / 2, keys.at.y};
        const std::string name = std::string("HintKey") + keys.state + std::to_string(k);
        AddCap(b, name, "hud/key_cap.svg", KeyCapLabel(key), at, sizes[k], parent, g.keyCaps);
        if (const auto button = engine::InputSystem::PadOf(key)) {
            const PadCap pad = PadCapOf(*button);
            AddCap(b, std::string("HintPad") + keys.state + std::to_string(k), pad.sprite, pad.label, at,
                   {56, 56}, parent, g.padCaps);
        }
        x += sizes[k].x + kCapGap;
    }
}

// A press at `from`, a stroke to `to` with the trail on, a lift and a fade: the shape of every swipe
// and drag hint.
Hint Stroke(const char* state, float seconds, int hand, engine::Vec2 from, engine::Vec2 to) {
    return {state,
            seconds,
            hand,
            {{0.0f, from, kUp, 0},
             {0.1f, from, kUp, 1},
             {0.2f, from, kDown, 1},
             {0.62f, to, kDown, 1},
             {0.72f, to, kUp, 1},
             {0.86f, to, kUp, 0},
             {1.0f, from, kUp, 0}},
            {0.2f, 0.64f}};
}

std::vector<Hint> Hints() {
    std::vector<Hint> hints;
    hints.push_back(Stroke("Swipe", 2.0f, 0, {-130, 0}, {130, 0}));
    hints.push_back({"Lanes",
                     2.6f,
                     0,
                     {{0.0f, {0, -70}, kUp, 0},
                      {0.06f, {0, -70}, kUp, 1},
                      {0.12f, {0, -70}, kDown, 1},
                      {0.38f, {0, 70}, kDown, 1},
                      {0.46f, {0, 70}, kUp, 1},
                      {0.54f, {0, 70}, kDown, 1},
                      {0.8f, {0, -70}, kDown, 1},
                      {0.88f, {0, -70}, kUp, 1},
                      {0.96f, {0, -70}, kUp, 0},
                      {1.0f, {0, -70}, kUp, 0}},
                     {0.12f, 0.4f, 0.54f, 0.82f}});
    hints.push_back(Stroke("Drag", 2.6f, 0, {0, 0}, kOfferToSlot));
    hints.push_back(
        Stroke("Turn", 1.8f, 0, {kCentsWheel, -kWheelEntry * 0.5f}, {kCentsWheel, kWheelEntry * 0.5f}));
    hints.push_back({"Click",
                     1.2f,
                     0,
                     {{0.0f, {0, 0}, kUp, 1},
                      {0.3f, {0, 0}, kUp, 1},
                      {0.45f, {0, 0}, 0.8f, 1},
                      {0.6f, {0, 0}, kUp, 1},
                      {1.0f, {0, 0}, kUp, 1}},
                     {}});
    hints.push_back(Stroke("First", 2.2f, 1, {130, -20}, {-130, -20}));
    return hints;
}

// A hand picture whose position is its fingertip, with the trail it leaves.
HintMotion::Hand MakeHand(SceneBuild& b, std::string name, engine::Transform* parent) {
    engine::GameObject& o = UiImage(b, std::move(name), kHand, {0, 0}, parent);
    auto* image = o.GetComponent<engine::Image>();
    image->raycastTarget = false;
    o.GetComponent<engine::RectTransform>()->SetPivot({27.0f / 64, 1 - 4.0f / 64});
    auto& trail = o.AddComponent<engine::TrailRenderer>(64);
    trail.time = 0.45f;
    trail.width = 14;
    trail.minVertexDistance = 2;
    trail.color = engine::Color{1, 1, 1, 0.75f};
    trail.emitting = false;
    return {&o.transform(), {image}, &trail};
}

}  // namespace

void BuildTutorial(SceneBuild& b) {
    if (!b.canvas || !b.spawner || !b.coinSpawner) {
        b.Fail("the tutorial needs the canvas, the spawner and the coin spawner built first");
        return;
    }
    if (b.hub->AllStaticItems.empty() || !b.hub->AllStaticItems[0]) {
        b.Fail("the tutorial needs the catalogue's first item, the pen");
        return;
    }
    b.Sprite("hud/hint_arrow.svg");
    b.Sprite("hud/tap_ring.svg");
    b.Sprite("hud/key_cap.svg");
    b.Sprite("hud/pad_button.svg");
    b.Sprite("hud/pad_dpad.svg");

    engine::RectTransform& rootRect =
        engine::CreateUiObject(b.scene, "TutorialPointer", &b.canvas->transform(), {0, 0});
    engine::GameObject& root = rootRect.gameObject();
    root.transform().SetLocalPosition(kStreetHint);
    root.transform().SetLocalScale({kStreetScale, kStreetScale, 1});

    HintMotion::Hand hand = MakeHand(b, "PointerHand", &root.transform());
    // The ring lies on the hand's fingertip, so it goes with the figure when the tutorial hides it.
    engine::GameObject& ring = UiImage(b, "TapRing", "hud/tap_ring.svg", {0, 0}, hand.transform);
    ring.transform().SetLocalPosition({0, 0, 0});
    auto* ringImage = ring.GetComponent<engine::Image>();
    ringImage->raycastTarget = false;
    ringImage->SetAlpha(0);
    engine::GameObject& menu =
        engine::CreateUiObject(b.scene, "MenuHint", &root.transform(), {0, 0}).gameObject();
    engine::GameObject& arrow = UiImage(b, "MenuArrow", "hud/hint_arrow.svg", {0, 40}, &menu.transform());
    auto* arrowImage = arrow.GetComponent<engine::Image>();
    arrowImage->raycastTarget = false;
    arrowImage->SetAlpha(0);
    HintMotion::Hand menuHand = MakeHand(b, "MenuHand", &menu.transform());

    auto& anim = root.AddComponent<engine::Animator>();
    auto& cursor = root.AddComponent<Cursor>();
    cursor.anim = &anim;
    cursor.trailR = hand.trail;
    auto& motion = root.AddComponent<HintMotion>();
    motion.anim = &anim;
    motion.parent = &root.transform();
    motion.hands = {hand, menuHand};
    // The street's hints (the swipes and the menu hint) hide while a window owns the screen or the
    // world stands still: the bargain's own hints, the wheel, a pop-up, the pause. The menu counts
    // for as long as it is on the screen, rolling out included.
    MenuWindowScript* menuWindow = b.menu;
    motion.covered = [menuWindow, a = &anim] {
        const bool menuOn = menuWindow && menuWindow->HasStarted() &&
                            (menuWindow->transform().Position() - menuWindow->startPos).SqrMagnitude() > 1;
        if (menuOn)
            return true;
        const GameEvents* hub = GameEvents::instance;
        const bool streetHint = a->IsInState("Swipe") || a->IsInState("Lanes") || a->IsInState("First");
        return streetHint && hub && (hub->freeze || hub->blockInput);
    };

    anim.AddBool("Second").AddBool("Third").AddBool("Fourth").AddBool("Click");
    for (const Hint& h : Hints()) {
        engine::AnimationClip clip({kHand}, 1.0f / h.seconds, true);
        engine::TrailRenderer* trail = h.hand == 0 ? hand.trail : menuHand.trail;
        clip.AddEvent(0, [trail] { trail->emitting = false; });
        for (size_t k = 0; k < h.trail.size(); ++k) {
            const bool on = k % 2 == 0;
            if (h.hand == 0)
                clip.AddEvent(h.trail[k] * h.seconds, [c = &cursor, on] {
                    if (on)
                        c->StartEmitting();
                    else
                        c->StopEmitting();
                });
            else
                clip.AddEvent(h.trail[k] * h.seconds, [trail, on] { trail->emitting = on; });
        }
        anim.AddState(h.state, std::move(clip));
        HintMotion::Gesture g{h.state, h.hand, h.keys, {}};
        if (std::string(h.state) == "Click")
            g.marks.push_back(ringImage);
        if (std::string(h.state) == "First")
            g.marks.push_back(arrowImage);
        for (const HintKeys& keys : KeysOfHints())
            if (std::string(keys.state) == h.state)
                AddHintKeys(b, keys, &root.transform(), g);
        motion.gestures.push_back(std::move(g));
    }
    using engine::AnimatorCondition;
    anim.AddTransition("Swipe", "Click", {AnimatorCondition::If("Click")})
        .AddTransition("Swipe", "Turn", {AnimatorCondition::If("Fourth")})
        .AddTransition("Swipe", "Drag", {AnimatorCondition::If("Third")})
        .AddTransition("Swipe", "Lanes", {AnimatorCondition::If("Second")})
        .AddTransition("Lanes", "Click", {AnimatorCondition::If("Click")})
        .AddTransition("Lanes", "Turn", {AnimatorCondition::If("Fourth")})
        .AddTransition("Lanes", "Drag", {AnimatorCondition::If("Third")})
        .AddTransition("Drag", "Click", {AnimatorCondition::If("Click")})
        .AddTransition("Drag", "Turn", {AnimatorCondition::If("Fourth")})
        .AddTransition("Turn", "Click", {AnimatorCondition::If("Click")})
        .AddTransition("First", "Click", {AnimatorCondition::SetSinceEntry("Click")})
        .AddTransition("First", "Turn", {AnimatorCondition::SetSinceEntry("Fourth")})
        .AddTransition("First", "Drag", {AnimatorCondition::SetSinceEntry("Third")})
        .AddTransition("First", "Lanes", {AnimatorCondition::SetSinceEntry("Second")})
        .SetDefault("Swipe");

    auto& note = *UiLabel(b.scene, "TutorialNote", "", "", kNote, kNoteSize, 20, &root.transform())
                      .GetComponent<engine::Text>();
    note.bold = true;
    note.outline = true;
    note.outlineColor = engine::Color{0x2b / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 1};
    note.color = engine::Color{1, 0.78f, 0.18f, 1};
    note.raycastTarget = false;
    note.gameObject().SetActive(false);

    menu.SetActive(false);
    root.SetActive(false);  // the tutorial shows it a second after it starts

    auto& tutorial = b.scene.CreateObject("Tutorial").AddComponent<Tutorial>();
    tutorial.pen = b.hub->AllStaticItems[0];
    tutorial.peoplesSpawn = b.spawner;
    tutorial.coinSpawn = b.coinSpawner;
    tutorial.cursor = &cursor;
    tutorial.cursorChild = &menu;
    tutorial.note = &note;
    tutorial.SetEnabled(false);  // the hub enables it on the first launch
    b.hub->tutorial = &tutorial;
    b.assets->cursor = &hand.transform->gameObject();
    b.assets->cursorParent = &root.transform();
}

}  // namespace authored
