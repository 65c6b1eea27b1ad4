#include "platform/Input.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasTree.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiWindow.h"

namespace engine {

namespace {

constexpr Vec2 kCanvasSize = Canvas::kReferenceResolution;

ObjectRef RefOf(const GameObject* o) {
    return o ? o->Ref() : ObjectRef{};
}

// The point under the pointer in the world space of one root canvas.
Vec3 CanvasWorldPoint(const Canvas& canvas, Vec2 topLeft) {
    const RectTransform* rt = canvas.rectTransform();
    const Rect r = rt ? rt->rect() : Rect{kCanvasSize * -0.5f, kCanvasSize};
    const Vec3 local{r.xMin() + topLeft.x / kCanvasSize.x * r.width,
                     r.yMax() - topLeft.y / kCanvasSize.y * r.height, 0};
    return canvas.transform().TransformPoint(local);
}

}  // namespace

InputSystem::InputSystem(Scene& scene) : scene_(scene), focus_(scene, *this) {
    queue_.reserve(64);
    canvases_.reserve(8);
}

namespace {

struct KeyEntry {
    std::string_view name;
    InputSystem::KeyCode key;
};
using KC = InputSystem::KeyCode;
// In KeyCode order, so that a key's entry is at its own index.
constexpr KeyEntry kKeys[] = {
    {"left", KC::Left},
    {"right", KC::Right},
    {"up", KC::Up},
    {"down", KC::Down},
    {"w", KC::W},
    {"a", KC::A},
    {"s", KC::S},
    {"d", KC::D},
    {"escape", KC::Escape},
    {"p", KC::P},
    {"enter", KC::Enter},
    {"space", KC::Space},
    {"m", KC::M},
    {"n", KC::N},
    {"v", KC::V},
    {"tab", KC::Tab},
    {"shift+tab", KC::BackTab},
};
static_assert(std::size(kKeys) == InputSystem::kKeyCount, "every key has a name");

struct PadEntry {
    std::string_view name;
    InputSystem::PadButton button;
    InputSystem::KeyCode key;
};
using PB = InputSystem::PadButton;
// In PadButton order.
constexpr PadEntry kPadButtons[] = {
    {"a", PB::A, KC::Enter},
    {"b", PB::B, KC::Escape},
    {"x", PB::X, KC::M},
    {"y", PB::Y, KC::N},
    {"back", PB::Back, KC::V},
    {"start", PB::Start, KC::P},
    {"dpup", PB::DpadUp, KC::Up},
    {"dpdown", PB::DpadDown, KC::Down},
    {"dpleft", PB::DpadLeft, KC::Left},
    {"dpright", PB::DpadRight, KC::Right},
    {"leftshoulder", PB::LeftShoulder, KC::BackTab},
    {"rightshoulder", PB::RightShoulder, KC::Tab},
};
static_assert(std::size(kPadButtons) == InputSystem::kPadButtonCount, "every button has a name");

}  // namespace

std::optional<InputSystem::KeyCode> InputSystem::KeyFromName(std::string_view name) {
    for (const KeyEntry& e : kKeys)
        if (e.name == name)
            return e.key;
    return std::nullopt;
}

std::string_view InputSystem::KeyName(KeyCode key) {
    const auto i = static_cast<size_t>(key);
    return i < std::size(kKeys) ? kKeys[i].name : std::string_view{};
}

std::optional<InputSystem::PadButton> InputSystem::PadButtonFromName(std::string_view name) {
    for (const PadEntry& e : kPadButtons)
        if (e.name == name)
            return e.button;
    return std::nullopt;
}

std::string_view InputSystem::PadButtonName(PadButton button) {
    const auto i = static_cast<size_t>(button);
    return i < std::size(kPadButtons) ? kPadButtons[i].name : std::string_view{};
}

InputSystem::KeyCode InputSystem::KeyOf(PadButton button) {
    const auto i = static_cast<size_t>(button);
    return i < std::size(kPadButtons) ? kPadButtons[i].key : KeyCode::Escape;
}

std::optional<InputSystem::PadButton> InputSystem::PadOf(KeyCode key) {
    switch (key) {  // the second names of the directions and of Enter
        case KeyCode::W:
            return PadButton::DpadUp;
        case KeyCode::A:
            return PadButton::DpadLeft;
        case KeyCode::S:
            return PadButton::DpadDown;
        case KeyCode::D:
            return PadButton::DpadRight;
        case KeyCode::Space:
            return PadButton::A;
        default:
            break;
    }
    for (const PadEntry& e : kPadButtons)
        if (e.key == key)
            return e.button;
    return std::nullopt;
}

Vec2 InputSystem::ToCanvasSpace(Vec2 topLeft) {
    return {topLeft.x - kCanvasSize.x * 0.5f, kCanvasSize.y * 0.5f - topLeft.y};
}

Vec2 InputSystem::ToScreen(Vec2 topLeft) const {
    return Vec2{topLeft.x, kCanvasSize.y - topLeft.y} * screenScale_;
}

// --- the queue ---

void InputSystem::PointerDown(float x, float y, bool finger) {
    Queued e{Queued::Kind::Down, {x, y}};
    e.flag = finger;
    Enqueue(e);
}

void InputSystem::PointerMove(float x, float y) {
    Enqueue({Queued::Kind::Move, {x, y}});
}

void InputSystem::PointerUp(float x, float y, bool finger) {
    Queued e{Queued::Kind::Up, {x, y}};
    e.flag = finger;
    Enqueue(e);
}

void InputSystem::Tap(float x, float y) {
    PointerDown(x, y);
    PointerUp(x, y);
}

void InputSystem::Scroll(float x, float y, float steps) {
    Queued e{Queued::Kind::Scroll, {x, y}};
    e.amount = steps;
    Enqueue(e);
}

bool InputSystem::Key(std::string_view name) {
    const auto key = KeyFromName(name);
    if (!key) {
        Log::Warning(
            "Input: unknown key \"" + std::string(name) +
            "\" ignored; known keys are left, right, up, down, w, a, s, d, escape, p, enter, space, m, n, v, "
            "tab, shift+tab");
        return false;
    }
    Key(*key);
    return true;
}

void InputSystem::Key(KeyCode key) {
    Queued e{Queued::Kind::Key};
    e.key = key;
    Enqueue(e);
}

bool InputSystem::Pad(std::string_view name) {
    const auto button = PadButtonFromName(name);
    if (!button) {
        Log::Warning("Input: unknown controller button \"" + std::string(name) +
                     "\" ignored; known buttons are a, b, x, y, back, start, dpup, dpdown, dpleft, "
                     "dpright, leftshoulder, rightshoulder");
        return false;
    }
    Pad(*button);
    return true;
}

void InputSystem::Pad(PadButton button) {
    Queued e{Queued::Kind::Pad};
    e.pad = button;
    Enqueue(e);
}

void InputSystem::Swipe(float dx, float dyDown) {
    Enqueue({Queued::Kind::Swipe, {dx, -dyDown}});
}

void InputSystem::Focus(bool hasFocus) {
    Queued e{Queued::Kind::Focus};
    e.flag = hasFocus;
    Enqueue(e);
}

void InputSystem::SetScreenScale(float pixelsPerCanvasUnit) {
    if (!(pixelsPerCanvasUnit > 0)) {
        Log::Error("SetScreenScale: the scale must be positive (window pixels per canvas unit); got " +
                   std::to_string(pixelsPerCanvasUnit) + ", keeping " + std::to_string(screenScale_));
        return;
    }
    screenScale_ = pixelsPerCanvasUnit;
    scene_.ForEachObject([&](GameObject& o) {
        if (auto* c = o.GetComponent<Canvas>())
            c->scaleFactor = pixelsPerCanvasUnit;
    });
}

// --- the frame ---

void InputSystem::Step() {
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    // Index loop over copies: a handler may queue more events, which may grow the vector.
    for (size_t i = 0; i < queue_.size(); ++i) {
        const Queued e = queue_[i];
        Process(e);
    }
    queue_.clear();
}

void InputSystem::Process(const Queued& e) {
    switch (e.kind) {
        case Queued::Kind::Down:
            HandleDown(e.point, e.flag);
            break;
        case Queued::Kind::Move:
            HandleMove(e.point);
            break;
        case Queued::Kind::Up:
            HandleUp(e.point, e.flag);
            break;
        case Queued::Kind::Key:
            HandleKey(e.key);
            break;
        case Queued::Kind::Pad:
            HandleKey(KeyOf(e.pad), true);
            break;
        case Queued::Kind::Swipe:
            DeliverSwipe(e.point);
            break;
        case Queued::Kind::Focus:
            scene_.SendFocus(e.flag);
            break;
        case Queued::Kind::Scroll:
            HandleScroll(e.point, e.amount);
            break;
    }
}

void InputSystem::RefreshTargets() {
    data_.pointerPress = pressRef_.Get();
    data_.rawPointerPress = rawPressRef_.Get();
    data_.pointerDrag = dragRef_.Get();
    data_.pointerPressRaycast.gameObject = pressHitRef_.Get();
    if (!data_.pointerPressRaycast.gameObject)
        data_.pointerPressRaycast.graphic = nullptr;
}

void InputSystem::HandleDown(Vec2 p, bool finger) {
    // A second press without a release: the back end lost the release (focus loss mid-drag). Finish the
    // old press where the pointer was, so that no drag is left hanging.
    if (held_)
        HandleUp(pointer_, fingerHeld_);
    held_ = true;
    fingerHeld_ = finger;
    pressedThisFrame_ = true;
    pointer_ = p;
    focus_.Hide();

    const Vec2 screen = ToScreen(p);
    data_ = PointerEventData{};
    data_.position = screen;
    data_.pressPosition = screen;
    data_.eligibleForClick = true;
    data_.pointerCurrentRaycast = Raycast(p.x, p.y, finger ? fingerReach : 0);
    data_.pointerPressRaycast = data_.pointerCurrentRaycast;
    GameObject* hit = data_.pointerCurrentRaycast.gameObject;
    pressHitRef_ = RefOf(hit);

    if (hit)
        swipe_.Cancel();
    else
        swipe_.Press(ToCanvasSpace(p));

    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(hit, data_);
    if (!press)
        press = GetEventHandler<IPointerClickHandler>(hit);
    data_.pointerPress = press;
    data_.rawPointerPress = hit;
    pressRef_ = RefOf(press);
    rawPressRef_ = RefOf(hit);

    GameObject* drag = GetEventHandler<IDragHandler>(hit);
    data_.pointerDrag = drag;
    dragRef_ = RefOf(drag);
    if (drag) {
        data_.used = false;
        ExecuteEvent<IInitializePotentialDragHandler>(drag, data_);
    }
}

void InputSystem::HandleMove(Vec2 p) {
    const Vec2 screen = ToScreen(p);
    const Vec2 delta = screen - data_.position;
    pointer_ = p;
    data_.position = screen;
    if (!held_)
        return;  // hovering: nothing listens
    RefreshTargets();
    data_.delta = delta;
    data_.used = false;
    data_.pointerCurrentRaycast = Raycast(p.x, p.y);
    if (delta == Vec2{})
        return;

    GameObject* drag = data_.pointerDrag;
    if (drag && !data_.dragging) {
        const float threshold = dragThreshold * screenScale_;
        if ((screen - data_.pressPosition).SqrMagnitude() >= threshold * threshold) {
            ExecuteEvent<IBeginDragHandler>(drag, data_);
            data_.dragging = true;
        }
    }
    if (data_.dragging) {
        // The drag owns the gesture now: a press taken by another object (a button inside a list)
        // is let go without a click.
        if (data_.pointerPress != drag) {
            data_.used = false;
            ExecuteEvent<IPointerUpHandler>(data_.pointerPress, data_);
            data_.eligibleForClick = false;
            data_.pointerPress = nullptr;
            data_.rawPointerPress = nullptr;
            pressRef_.Reset();
            rawPressRef_.Reset();
        }
        if (drag) {
            data_.used = false;
            ExecuteEvent<IDragHandler>(drag, data_);
        }
    }
}

void InputSystem::HandleUp(Vec2 p, bool finger) {
    if (!held_) {
        pointer_ = p;
        data_.position = ToScreen(p);
        return;  // a release without a press (the press happened before the window had focus)
    }
    // The last stretch before the release counts as a move, so a drag ends where the finger lifts.
    if (!(ToScreen(p) == data_.position))
        HandleMove(p);
    else
        data_.delta = {};
    RefreshTargets();
    held_ = false;
    releasedThisFrame_ = true;

    data_.used = false;
    data_.pointerCurrentRaycast = Raycast(p.x, p.y, finger && fingerHeld_ ? fingerReach : 0);
    GameObject* hit = data_.pointerCurrentRaycast.gameObject;

    ExecuteEvent<IPointerUpHandler>(data_.pointerPress, data_);
    GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(hit);
    if (data_.pointerPress && data_.pointerPress == clickTarget && data_.eligibleForClick) {
        data_.used = false;
        ExecuteEvent<IPointerClickHandler>(data_.pointerPress, data_);
    }
    const bool endDrag = data_.pointerDrag && data_.dragging;
    if (endDrag) {
        data_.used = false;
        ExecuteHierarchy<IDropHandler>(hit, data_);
    }
    data_.eligibleForClick = false;
    data_.pointerPress = nullptr;
    data_.rawPointerPress = nullptr;
    pressRef_.Reset();
    rawPressRef_.Reset();
    if (endDrag) {
        data_.used = false;
        ExecuteEvent<IEndDragHandler>(data_.pointerDrag, data_);
    }
    data_.dragging = false;
    data_.pointerDrag = nullptr;
    dragRef_.Reset();
    pressHitRef_.Reset();

    if (const auto swipe = swipe_.Release(ToCanvasSpace(p)))
        DeliverSwipe(*swipe);
}

void InputSystem::HandleScroll(Vec2 p, float steps) {
    if (!held_)
        pointer_ = p;  // a wheel turned mid-drag must not move the drag
    PointerEventData data;
    data.position = ToScreen(p);
    data.pressPosition = data.position;
    data.pointerCurrentRaycast = Raycast(p.x, p.y);
    data.scrollDelta = {0, steps};
    ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.gameObject, data);
}

void InputSystem::Arrow(int dx, int dy) {
    if (UiWindow* w = TopWindow()) {
        if (!(w->onArrow && w->onArrow(dx, dy)))
            focus_.Move(dx, dy);
        return;
    }
    const float k = keySwipeLength;
    DeliverSwipe({k * static_cast<float>(dx), k * static_cast<float>(dy)});
}

void InputSystem::HandleKey(KeyCode key, bool fromPad) {
    // A control focused before a pointer press hid the ring is not pressed unseen.
    const bool focusShown = focus_.visible();
    focus_.Show(fromPad);
    switch (key) {
        case KeyCode::Left:
        case KeyCode::A:
            Arrow(-1, 0);
            break;
        case KeyCode::Right:
        case KeyCode::D:
            Arrow(1, 0);
            break;
        case KeyCode::Up:
        case KeyCode::W:
            Arrow(0, 1);
            break;
        case KeyCode::Down:
        case KeyCode::S:
            Arrow(0, -1);
            break;
        case KeyCode::Tab:
            focus_.Cycle(1);
            break;
        case KeyCode::BackTab:
            focus_.Cycle(-1);
            break;
        case KeyCode::Escape:
            // An open window owns the key, also when it has no close control or its control is
            // inert while the window moves: a pause then would leave it standing half-way.
            if (Button* b = FindCloseButton())
                b->Click();
            else if (!TopWindow() && pauseHandler_)
                pauseHandler_();
            break;
        case KeyCode::P:
            if (pauseHandler_)
                pauseHandler_();
            break;
        case KeyCode::Enter:
        case KeyCode::Space:
            if (focusShown && focus_.Press())
                break;
            if (Button* b = FindMainButton())
                b->Click();
            break;
        case KeyCode::M:
        case KeyCode::N:
        case KeyCode::V:
            if (const Action& a = keyActions_[static_cast<size_t>(key)])
                a();
            break;
    }
}

void InputSystem::DeliverSwipe(Vec2 v) {
    if (swipeHandler_)
        swipeHandler_(v);
}

// --- queries ---

namespace {

// A control: something a press starts, a click or a drag (a wheel, an item to carry, a list).
bool IsControl(GameObject& o) {
    return GetEventHandler<IPointerClickHandler>(&o) || GetEventHandler<IPointerDownHandler>(&o) ||
           GetEventHandler<IBeginDragHandler>(&o);
}

// How far (world units) `world` lies outside the rectangle, if it lies within the rectangle grown
// to `reach` world units along each side where it is smaller: a target of at least reach x reach
// centred on the control.
std::optional<float> WithinReach(const RectTransform& rt, Vec2 world, float reach) {
    const Vec3 scale = rt.transform().LossyScale();
    const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
    if (sx == 0 || sy == 0)
        return std::nullopt;
    const Vec2 local = rt.transform().InverseTransformPoint({world.x, world.y, 0}).xy();
    const Rect r = rt.rect();
    const float dx = std::max({0.0f, r.xMin() - local.x, local.x - r.xMax()}) * sx;
    const float dy = std::max({0.0f, r.yMin() - local.y, local.y - r.yMax()}) * sy;
    if (dx > std::max(0.0f, (reach - r.width * sx) / 2) || dy > std::max(0.0f, (reach - r.height * sy) / 2))
        return std::nullopt;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

RaycastResult InputSystem::Raycast(float x, float y, float reach) const {
    CollectRootCanvases(scene_, canvases_);
    // The nearest control within reach so far, from the canvases above (distance in canvas units).
    Graphic* reached = nullptr;
    const Canvas* reachedCanvas = nullptr;
    float reachedDistance = 0;
    Vec3 reachedWorld{};
    auto result = [&](Graphic* g, const Canvas& canvas, Vec3 world) {
        RaycastResult r;
        r.gameObject = &g->gameObject();
        r.graphic = g;
        r.worldPosition = world;
        r.screenPosition = ToScreen({x, y});
        r.sortingOrder = canvas.sortingOrder;
        return r;
    };
    // Top canvas first; inside a canvas the last hit in drawing order is the top-most.
    for (size_t i = canvases_.size(); i-- > 0;) {
        Canvas& canvas = *canvases_[i];
        const Vec3 world = CanvasWorldPoint(canvas, {x, y});
        Graphic* hit = nullptr;
        Graphic* near = nullptr;
        float nearDistance = 0;
        // Canvas units to the canvas's world units.
        const float unit =
            reach > 0 ? (CanvasWorldPoint(canvas, {1, 0}) - CanvasWorldPoint(canvas, {0, 0})).Magnitude() : 0;
        const float worldReach = reach * unit;
        auto visit = [&](GameObject& o, bool blocked) {
            if (blocked)
                return;
            auto* g = o.GetComponent<Graphic>();
            if (!g || !g->raycastTarget || !g->IsActiveAndEnabled())
                return;
            const RectTransform* rt = g->rectTransform();
            if (!rt)
                return;
            if (rt->ContainsWorldPoint(world.xy())) {
                hit = g;
                near = nullptr;  // what lies under the hit is covered
            }
            if (worldReach > 0 && IsControl(o)) {
                // Equally near: the later one, drawn on top, as for a hit.
                const std::optional<float> d = WithinReach(*rt, world.xy(), worldReach);
                if (d && (!near || *d / unit <= nearDistance)) {
                    near = g;
                    nearDistance = *d / unit;
                }
            }
        };
        WalkCanvasTree(canvas.gameObject(), false, visit);
        // A press on a control takes it, whatever lies near.
        if (hit && IsControl(hit->gameObject()))
            return result(hit, canvas, world);
        // Off one, the nearest control within reach; equally near, the one of the higher canvas.
        if (near && (!reached || nearDistance < reachedDistance)) {
            reached = near;
            reachedCanvas = &canvas;
            reachedDistance = nearDistance;
            reachedWorld = world;
        }
        // A graphic that takes no press covers the canvases below it.
        if (hit)
            return reached ? result(reached, *reachedCanvas, reachedWorld) : result(hit, canvas, world);
    }
    return reached ? result(reached, *reachedCanvas, reachedWorld) : RaycastResult{};
}

UiWindow* InputSystem::TopWindow() const {
    CollectRootCanvases(scene_, canvases_);
    for (size_t i = canvases_.size(); i-- > 0;) {
        UiWindow* top = nullptr;
        auto visit = [&](GameObject& o, bool /*blocked*/) {
            if (auto* w = o.GetComponent<UiWindow>(); w && w->enabled() && w->IsOpen())
                top = w;
        };
        WalkCanvasTree(canvases_[i]->gameObject(), false, visit);
        if (top)
            return top;
    }
    return nullptr;
}

// The top-most active, interactable button of its kind in the top-most open window; with no window
// open, the top-most such one outside every window. A window whose button is inert (it is moving)
// gives none: the key never reaches a button underneath.
Button* InputSystem::FindWindowButton(bool main) const {
    UiWindow* window = TopWindow();
    CollectRootCanvases(scene_, canvases_);
    for (size_t i = canvases_.size(); i-- > 0;) {
        Button* best = nullptr;
        auto visit = [&](GameObject& o, bool blocked) {
            if (blocked)
                return;
            auto* b = o.GetComponent<Button>();
            if (!b || !(main ? b->isMainButton : b->isCloseButton) || !b->IsActiveAndEnabled() ||
                !b->IsInteractable())
                return;
            if (UiWindow::Of(o) == window)
                best = b;
        };
        WalkCanvasTree(canvases_[i]->gameObject(), false, visit);
        if (best)
            return best;
    }
    return nullptr;
}

Button* InputSystem::FindMainButton() const {
    return FindWindowButton(true);
}

Button* InputSystem::FindCloseButton() const {
    return FindWindowButton(false);
}

}  // namespace engine
