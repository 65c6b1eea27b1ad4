#pragma once
// The input system: a queue of input events that the back end or a replay fills, drained in the input
// phase of the frame (InputSystem::Step, after the clock and the start of new components; Scene.h). Enqueuing
// never delivers anything by itself, so every handler runs at the same point of the frame in a window, a
// replay and a test.
//
// Coordinates given to the queue are canvas units of the 1280 x 720 canvas with the origin at the top
// left and y pointing down, as replays and the window give them (the back end converts window pixels
// first). Internally they become canvas space (origin at the centre, y up; see Canvas.h) for hit
// testing, swipes and the pointer's world position, and window pixels (origin bottom left, y up) for
// PointerEventData, as the game code expects from the common engine.
//
// Pointer events go through real hit testing (Raycast): the top-most pointer target under the pointer
// is the last active, enabled, raycast-target graphic in drawing order (root canvases by sortingOrder,
// then depth first in sibling order) whose rectangle holds the point; graphics below a canvas group
// that does not block raycasts are skipped. Rotation and scale of the chain are honoured; a rectangle
// scaled to zero catches nothing.
//
// Delivery follows the common engine: a press sends pointer-down up the hit's parent chain and picks
// the drag target (first object of the chain with a drag handler); once the pointer has moved
// dragThreshold canvas units from the press, begin-drag and then drag on every move go to the drag
// target (and a press taken by another object gets its pointer-up then, without a click); a release
// sends pointer-up, then click when it ends on the object that took the press, then drop on the object
// under the pointer (first of its chain with a drop handler) and only then end-drag on the dragged
// object.
//
// A finger is no mouse pointer. A control (a graphic with a click, press or drag handler up its
// chain) takes a finger's press (and its release) on it, as a mouse's. A finger that hits no
// control, or only a graphic that takes no press (a panel, a label), reaches the nearest control
// whose target holds the point: its rectangle grown, centred, to fingerReach canvas units along each
// side where it is smaller. Between two targets that overlap the nearer rectangle wins, so no target
// takes a press that lands on or nearer another control; equally near, the one drawn on top (the
// later one in drawing order, the higher canvas). Controls drawn under the hit graphic are covered;
// a higher canvas's target does not cover a control that a lower canvas shows at the point. The
// back end sets fingerReach to a comfortable touch target (44 points) in canvas units; a mouse
// press is taken exactly.
//
// A press that hits no pointer target (the street) and is released at least swipeThreshold canvas
// units away becomes a swipe. A turn of the mouse wheel goes to the first scroll handler up the chain
// of what is under the pointer.
//
// Every key and controller button is handled here, in HandleKey (the controller's buttons are keys
// by another name: HandlePad):
//   - With no window open the arrow keys and W, A, S, D are the four swipes (the street's lanes, the
//     run, the menu). With a window open they go to the window when it takes them (UiWindow::onArrow
//     returns true) and otherwise move the focus (Focus.h) to the nearest control that way.
//   - Tab and Shift+Tab move the focus to the next and the previous control.
//   - Enter and Space press the focused control while the focus shows, otherwise the top-most open
//     window's main button (UiWindow.h).
//   - Escape closes the top-most open window through its close control and calls the pause action
//     only when no window is open; P always calls the pause action; M, N and V run their key actions.
// Any key or button shows the focus; a pointer press hides it.
//
// The controller: the d-pad is the arrows, A is Enter, B is Escape, Start is P, X, Y and Back are M,
// N and V, and the right and left shoulder buttons are Tab and Shift+Tab. The back end turns the left
// stick into d-pad presses.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Focus.h"
#include "platform/InlineFunction.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"
#include "platform/Pointer.h"
#include "platform/SwipeDetector.h"

namespace engine {

class Button;
class Canvas;
class UiWindow;
class Scene;

class InputSystem {
public:
    enum class KeyCode : unsigned char {
        Left,
        Right,
        Up,
        Down,
        W,
        A,
        S,
        D,
        Escape,
        P,
        Enter,
        Space,
        M,
        N,
        V,
        Tab,
        BackTab  // Shift+Tab
    };
    static constexpr int kKeyCount = static_cast<int>(KeyCode::BackTab) + 1;
    // "left", "right", "up", "down", "w", "a", "s", "d", "escape", "p", "enter", "space", "m", "n", "v",
    // "tab", "shift+tab" (lower case).
    static std::optional<KeyCode> KeyFromName(std::string_view name);
    // The name KeyFromName reads for the key.
    static std::string_view KeyName(KeyCode key);

    // A game controller's buttons, by the names SDL's controller mapping gives them.
    enum class PadButton : unsigned char {
        A,
        B,
        X,
        Y,
        Back,
        Start,
        DpadUp,
        DpadDown,
        DpadLeft,
        DpadRight,
        LeftShoulder,
        RightShoulder
    };
    static constexpr int kPadButtonCount = static_cast<int>(PadButton::RightShoulder) + 1;
    // "a", "b", "x", "y", "back", "start", "dpup", "dpdown", "dpleft", "dpright", "leftshoulder",
    // "rightshoulder".
    static std::optional<PadButton> PadButtonFromName(std::string_view name);
    static std::string_view PadButtonName(PadButton button);
    // The key a button stands for (see above), and the button for a key (W, A, S, D are the d-pad,
    // Space is A; none for a key without a button).
    static KeyCode KeyOf(PadButton button);
    static std::optional<PadButton> PadOf(KeyCode key);

    using SwipeHandler = InlineFunction<void(Vec2)>;

    static constexpr float kDefaultDragThreshold = 5;     // canvas units
    static constexpr float kDefaultKeySwipeLength = 100;  // canvas units

    explicit InputSystem(Scene& scene);
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Delivers everything queued since the last step, in order. Events queued by a handler during the
    // step are delivered in the same step.
    void Step();

    // --- the queue (canvas units, origin top left, y down) ---
    // `finger`: from a touch screen (see fingerReach).
    void PointerDown(float x, float y, bool finger = false);
    void PointerMove(float x, float y);
    void PointerUp(float x, float y, bool finger = false);
    void Tap(float x, float y);  // a press and a release at one place
    // Mouse wheel steps over a place (steps > 0: away from the user).
    void Scroll(float x, float y, float steps);
    // Returns false, with a log line, for a name KeyFromName does not know; nothing is queued then.
    bool Key(std::string_view name);
    void Key(KeyCode key);
    // A controller button pressed. The name form returns false, with a log line, for an unknown name.
    bool Pad(std::string_view name);
    void Pad(PadButton button);
    // A swipe vector given directly (a replay's "swipe" line), y down like every queued coordinate:
    // Swipe(0, -120) is a swipe upwards. The subscriber receives it with y up, (0, 120).
    void Swipe(float dx, float dyDown);
    void Focus(bool hasFocus);
    size_t PendingEvents() const { return queue_.size(); }

    // --- subscribers ---
    // Receives every swipe in canvas units with y up (an up-swipe has dy > 0). One subscriber.
    void SetSwipeHandler(SwipeHandler handler) { swipeHandler_ = std::move(handler); }
    void SetPauseHandler(Action handler) { pauseHandler_ = std::move(handler); }
    // What a key without a meaning of its own does (M, N and V); an empty action clears it.
    void SetKeyAction(KeyCode key, Action action) {
        keyActions_[static_cast<size_t>(key)] = std::move(action);
    }

    // The keyboard and controller focus.
    FocusModel& focus() { return focus_; }
    const FocusModel& focus() const { return focus_; }

    // --- pointer state, as the input phase of this frame left it ---
    bool IsPrimaryButtonHeld() const { return held_; }
    bool WasPrimaryButtonPressedThisFrame() const { return pressedThisFrame_; }
    bool WasPrimaryButtonReleasedThisFrame() const { return releasedThisFrame_; }
    Vec2 PointerPosition() const { return ToScreen(pointer_); }  // window pixels, bottom left, y up
    Vec2 PointerCanvasPosition() const { return ToCanvasSpace(pointer_); }
    // What took the press in progress (the object a release on it clicks), nullptr when none did.
    GameObject* PressTarget() const { return held_ ? pressRef_.Get() : nullptr; }

    // --- the window ---
    // Window pixels per canvas unit. Also written to every canvas's scaleFactor (and read by canvases
    // created later), so PointerEventData positions divided by it give canvas units.
    void SetScreenScale(float pixelsPerCanvasUnit);
    float ScreenScale() const { return screenScale_; }

    // --- tuning ---
    float dragThreshold = kDefaultDragThreshold;
    float fingerReach = 0;  // canvas units; 0: fingers are taken as exactly as the mouse
    float keySwipeLength = kDefaultKeySwipeLength;
    SwipeDetector& swipeDetector() { return swipe_; }  // its threshold is the tap / swipe boundary

    // --- queries (canvas units, origin top left, y down) ---
    RaycastResult Raycast(float x, float y) const { return Raycast(x, y, 0); }
    // With a reach, as a finger's press is hit tested (see fingerReach).
    RaycastResult Raycast(float x, float y, float reach) const;
    // The button Enter and Space click now, nullptr when there is none.
    Button* FindMainButton() const;
    // The button Escape clicks now, nullptr when there is none (Escape then pauses only if no window
    // is open: see TopWindow).
    Button* FindCloseButton() const;
    // The top-most open window, nullptr when none is open.
    UiWindow* TopWindow() const;

    // Coordinate conversions from queue coordinates.
    static Vec2 ToCanvasSpace(Vec2 topLeft);
    Vec2 ToScreen(Vec2 topLeft) const;

private:
    struct Queued {
        enum class Kind : unsigned char { Down, Move, Up, Key, Pad, Swipe, Focus, Scroll } kind;
        Vec2 point{};
        KeyCode key = KeyCode::Left;
        PadButton pad = PadButton::A;
        bool flag = false;
        float amount = 0;
    };
    void Enqueue(const Queued& e) { queue_.push_back(e); }
    void Process(const Queued& e);
    void HandleDown(Vec2 p, bool finger);
    void HandleMove(Vec2 p);
    void HandleUp(Vec2 p, bool finger);
    void HandleKey(KeyCode key, bool fromPad = false);
    void HandleScroll(Vec2 p, float steps);
    void Arrow(int dx, int dy);
    Button* FindWindowButton(bool main) const;
    void DeliverSwipe(Vec2 v);
    void RefreshTargets();

    Scene& scene_;
    std::vector<Queued> queue_;
    mutable std::vector<Canvas*> canvases_;  // scratch for hit testing, kept to stay allocation-free

    float screenScale_ = 1;
    Vec2 pointer_{};  // last known pointer place, queue coordinates
    bool held_ = false;
    bool fingerHeld_ = false;  // the press in progress is a finger's
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;

    // The press in progress. Objects are held weakly across frames: a pop-up may go away mid-press.
    PointerEventData data_;
    ObjectRef pressRef_, rawPressRef_, dragRef_, pressHitRef_;

    SwipeDetector swipe_;
    SwipeHandler swipeHandler_;
    Action pauseHandler_;
    Action keyActions_[kKeyCount];
    FocusModel focus_;
};

}  // namespace engine
