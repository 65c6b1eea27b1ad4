/*
 * Keeps track of which control has the key focus, moves it and presses it, and can play a whole
 * drag and drop without a pointer. Focused is the centre: it lets FollowWindow and FollowMain
 * react to a changed window or main button, then checks the remembered control and falls back to
 * MainControl. Cycle, Move and Press begin with it. These queries are const yet update focused_,
 * window_ and main_, so asking can shift the focus. Collect and MainControl share scratch_, so
 * Focused must run before a list is collected for use.
 */
#include "platform/Focus.h"

#include <algorithm>
#include <cmath>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasTree.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Pointer.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiWindow.h"

namespace engine {
namespace {

// Canvas space has its origin in the middle, so a point is on the canvas while each coordinate is
// smaller than this in size.
constexpr Vec2 kHalfCanvas = Canvas::kReferenceResolution * 0.5f;
// Controls whose centres lie this close in height read as one row.
constexpr float kRowTolerance = 24;

// Whether a is drawn after (over) b: later in its canvas's tree, or on a canvas sorted above b's.
bool DrawnAbove(const Transform& a, const Transform& b) {
    // Both paths sit in fixed arrays, the object first and its root last. A tree has to stay
    // within this depth for the last entry to be the root.
    constexpr int kDepth = 48;
    const Transform* pa[kDepth];
    const Transform* pb[kDepth];
    int na = 0, nb = 0;
    for (const Transform* t = &a; t && na < kDepth; t = t->Parent())
        pa[na++] = t;
    for (const Transform* t = &b; t && nb < kDepth; t = t->Parent())
        pb[nb++] = t;
    // Different roots: the canvases' sorting order decides, and equal orders or a root without a
    // Canvas give false.
    if (pa[na - 1] != pb[nb - 1]) {
        const auto* ca = pa[na - 1]->gameObject().GetComponent<Canvas>();
        const auto* cb = pb[nb - 1]->gameObject().GetComponent<Canvas>();
        return ca && cb && ca->sortingOrder > cb->sortingOrder;
    }
    // From the common root down to where the two paths part: the later sibling draws over.
    int i = na - 1, j = nb - 1;
    while (i > 0 && j > 0 && pa[i - 1] == pb[j - 1]) {
        --i;
        --j;
    }
    // i at 0 means a is b itself or one of its ancestors, so it is not above; otherwise j is 0 and
    // a lies inside b.
    if (i == 0 || j == 0)
        return i == 0 ? false : true;  // one lies inside the other: a child draws over its parent
    return pa[i - 1]->GetSiblingIndex() > pb[j - 1]->GetSiblingIndex();
}

// True when hit is the object or a descendant of it, such as a label on a button; a null hit gives
// false.
bool Within(const GameObject* hit, const GameObject& object) {
    for (const GameObject* o = hit; o;
         o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr)
        if (o == &object)
            return true;
    return false;
}

// The bounding box of a rectangle in canvas space.
void BoxOf(const RectTransform& rect, FocusModel::Control& out) {
    Vec3 c[4];
    rect.GetWorldCorners(c);
    // Starting from a real corner and widening over all four gives a proper box for a rotated or
    // mirrored rectangle too.
    out.min = out.max = {c[0].x, c[0].y};
    for (const Vec3& p : c) {
        out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y)};
        out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y)};
    }
}

// The first enabled component that takes submits wins, in component order; disabled ones are
// passed over.
ISubmitHandler* SubmitHandlerOf(const GameObject& o) {
    for (const auto& c : o.Components())
        if (c->IsActiveAndEnabled())
            if (auto* h = dynamic_cast<ISubmitHandler*>(c.get()))
                return h;
    return nullptr;
}

bool Pressable(const GameObject& o) {
    if (const auto* b = o.GetComponent<Button>(); b && b->IsActiveAndEnabled() && b->IsInteractable())
        return true;
    // A button that is missing, disabled or not interactable does not settle it: a submit handler
    // on the same object may still accept.
    const ISubmitHandler* h = SubmitHandlerOf(o);
    return h && h->CanSubmit();
}

bool ReadsBefore(const FocusModel::Control& a, const FocusModel::Control& b) {
    const Vec2 ca = a.Center(), cb = b.Center();
    // Heights 100 and 80 differ by 20, so they share a row and x decides; 100 and 70 differ by 30,
    // so the higher comes first.
    if (std::fabs(ca.y - cb.y) > kRowTolerance)
        return ca.y > cb.y;  // higher on the screen first
    return ca.x < cb.x;
}

bool CenterOf(const GameObject& o, Vec2& center) {
    const auto* rect = o.GetComponent<RectTransform>();
    if (!rect)
        return false;
    Vec3 c[4];
    rect->GetWorldCorners(c);
    // Corners 0 and 2 lie opposite each other, so half their sum is the centre. It is written even
    // when the result is false for lying off the canvas.
    center = Vec2{c[0].x + c[2].x, c[0].y + c[2].y} * 0.5f;
    return std::fabs(center.x) < kHalfCanvas.x && std::fabs(center.y) < kHalfCanvas.y;
}

Vec2 QueuePoint(Vec2 canvasSpace) {
    // Moves the origin to the top left corner and turns y downwards, as Raycast expects: (-half.x,
    // half.y) becomes (0, 0) and the middle becomes (half.x, half.y).
    return {canvasSpace.x + kHalfCanvas.x, kHalfCanvas.y - canvasSpace.y};
}

}  // namespace

bool CanDropOnto(const GameObject& target) {
    Vec2 at;
    if (!target.ActiveInHierarchy() || target.IsDestroyPending() || !CenterOf(target, at))
        return false;
    const Vec2 q = QueuePoint(at);
    const RaycastResult hit = target.scene().input().Raycast(q.x, q.y);
    // The handler reached from whatever the ray hits must be the target itself, so a target with
    // something unrelated over its centre is refused.
    return GetEventHandler<IDropHandler>(hit.gameObject) == &target;
}

bool DragOnto(GameObject& source, GameObject& target) {
    Vec2 from, to;
    // Every check comes before the first event, so false means no handler was called.
    if (!GetEventHandler<IDragHandler>(&source) || !CanDropOnto(target) || !CenterOf(target, to))
        return false;
    // A source without a rectangle or with its centre off the canvas starts at the target, which
    // makes the drag's delta zero.
    if (!CenterOf(source, from))
        from = to;
    const InputSystem& input = source.scene().input();
    // Taken before any event goes out, since a handler may destroy the source and leave the plain
    // reference dangling.
    const ObjectRef sourceRef = source.Ref();
    PointerEventData data;
    data.position = data.pressPosition = input.ToScreen(QueuePoint(from));
    data.pointerDrag = &source;
    data.rawPointerPress = &source;
    ExecuteEvent<IInitializePotentialDragHandler>(&source, data);
    const Vec2 end = input.ToScreen(QueuePoint(to));
    data.delta = end - data.position;
    data.position = end;
    // Cleared before each further event, so that one handler's mark does not carry over to the
    // next.
    data.used = false;
    ExecuteEvent<IBeginDragHandler>(&source, data);
    data.dragging = true;
    data.used = false;
    ExecuteEvent<IDragHandler>(&source, data);
    const Vec2 q = QueuePoint(to);
    // Cast again after the drag events, as their handlers may have moved things; the drop goes to
    // what lies there now.
    data.pointerCurrentRaycast = input.Raycast(q.x, q.y);
    data.used = false;
    ExecuteHierarchy<IDropHandler>(data.pointerCurrentRaycast.gameObject, data);
    // A drop handler may have sent the source away; its end-drag is owed only to one still there.
    if (GameObject* still = sourceRef.Get()) {
        data.used = false;
        ExecuteEvent<IEndDragHandler>(still, data);
    }
    // True says the events were sent, not that a handler accepted the drop.
    return true;
}

FocusModel::FocusModel(Scene& scene, const InputSystem& input) : scene_(scene), input_(input) {
    // Room kept between calls, so collecting up to this many controls does not allocate.
    scratch_.reserve(64);
    canvases_.reserve(8);
}

bool FocusModel::IsFocusable(const GameObject& o, const UiWindow* top, Control* out) const {
    if (!o.ActiveInHierarchy() || o.IsDestroyPending() || !Pressable(o))
        return false;
    // An open window owns the keys as it owns the screen: a control outside it counts only when it is
    // drawn over it (the pause control over the paused shade), never the HUD seen through a window's dim.
    const UiWindow* owner = UiWindow::Of(o);
    // A control inside a window is judged by its owner alone. Drawing order matters just for one
    // outside every window, and while a window is open.
    if (owner ? owner != top : top && !DrawnAbove(o.transform(), top->gameObject().transform()))
        return false;
    const auto* rect = o.GetComponent<RectTransform>();
    if (!rect)
        return false;
    Control control{const_cast<GameObject*>(&o)};
    BoxOf(*rect, control);
    const Vec2 mid = control.Center();
    if (std::fabs(mid.x) >= kHalfCanvas.x || std::fabs(mid.y) >= kHalfCanvas.y)
        return false;
    // The ray at the centre must meet the control or something inside it, so a covered control
    // drops out.
    const RaycastResult hit = input_.Raycast(mid.x + kHalfCanvas.x, kHalfCanvas.y - mid.y);
    if (!Within(hit.gameObject, o))
        return false;
    // Without out the caller wants a yes or no. With it, a focus frame replaces the box, so the
    // centre that Collect sorts by and Move measures from is the frame's.
    if (!out)
        return true;
    // The press is still taken on the control; only its outline is the frame's.
    if (const ISubmitHandler* h = SubmitHandlerOf(o))
        if (const GameObject* frame = h->FocusFrame())
            if (const auto* box = frame->GetComponent<RectTransform>())
                BoxOf(*box, control);
    *out = control;
    return true;
}

void FocusModel::Collect(std::vector<Control>& out) const {
    out.clear();
    const UiWindow* top = input_.TopWindow();
    CollectRootCanvases(scene_, canvases_);
    for (Canvas* canvas : canvases_) {
        auto visit = [&](GameObject& o, bool blocked) {
            Control c;
            if (!blocked && IsFocusable(o, top, &c))
                out.push_back(c);
        };
        WalkCanvasTree(canvas->gameObject(), false, visit);
    }
    // Stable, so controls that compare equal stay in the order the tree walk met them.
    std::stable_sort(out.begin(), out.end(), ReadsBefore);
}

GameObject* FocusModel::MainControl(const UiWindow* top) const {
    if (Button* main = input_.FindMainButton(); main && IsFocusable(main->gameObject(), top))
        return &main->gameObject();
    if (!top || !top->focusStart)
        return nullptr;
    // Overwrites scratch_, so a caller must not hold pointers into it across this call. The first
    // control in reading order inside focusStart is taken.
    Collect(scratch_);
    for (const Control& c : scratch_)
        if (Within(c.object, *top->focusStart))
            return c.object;
    return nullptr;
}

void FocusModel::FollowWindow(UiWindow* top) const {
    const ObjectRef ref = top ? top->gameObject().Ref() : ObjectRef{};
    // windowSeen_ tells the first call from "still no window": both have an empty reference, and
    // without the flag a start with no window open would skip choosing a control.
    if (windowSeen_ && ref == window_)
        return;
    windowSeen_ = true;
    window_ = ref;
    GameObject* main = MainControl(top);
    focused_ = main ? main->Ref() : ObjectRef{};
    // A window that opens moving has no pressable main button yet: remember it, it rests soon.
    if (!main && top)
        if (Button* b = input_.FindMainButton(); b)
            focused_ = b->gameObject().Ref();
}

void FocusModel::FollowMain(const UiWindow* top) const {
    const Button* main = input_.FindMainButton();
    if (!main) {
        // Forgotten while there is none, so the same button takes the focus again when it comes
        // back.
        main_ = {};
        return;
    }
    const ObjectRef ref = main->gameObject().Ref();
    // A main button takes the focus once, when it is new, and the player can then move away. One
    // that is not focusable yet is not recorded in main_, so the next call tries it again.
    if (ref == main_ || !IsFocusable(main->gameObject(), top))
        return;
    main_ = ref;
    focused_ = ref;
}

GameObject* FocusModel::Focused() const {
    UiWindow* top = input_.TopWindow();
    // The window goes first: it resets the focus for a new top window, and a new main button may
    // then claim it.
    FollowWindow(top);
    FollowMain(top);
    GameObject* f = focused_.Get();
    if (f && IsFocusable(*f, top))
        return f;
    // Inert only while its window slides: it keeps the focus for when it rests.
    if (f && f->ActiveInHierarchy() && !f->IsDestroyPending() && !UiWindow::ChainAtRest(*f) &&
        (!UiWindow::Of(*f) || UiWindow::Of(*f) == top))
        return nullptr;
    // The remembered control is gone, hidden, covered or no longer pressable, so the focus starts
    // afresh and may end up empty.
    GameObject* main = MainControl(top);
    focused_ = main ? main->Ref() : ObjectRef{};
    return main;
}

bool FocusModel::FocusedControl(Control& out) const {
    GameObject* f = Focused();
    // Checked a second time to fill in the box; out is left untouched when the result is false.
    return f && IsFocusable(*f, input_.TopWindow(), &out);
}

void FocusModel::Cycle(int step) {
    GameObject* current = Focused();
    Collect(scratch_);
    if (scratch_.empty())
        return;
    const int n = static_cast<int>(scratch_.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (scratch_[static_cast<size_t>(i)].object == current)
            at = i;
    // Adding n before the second remainder wraps steps backwards: with n = 5, at = 0 and step = -1
    // it gives 4. With nothing focused, forward begins at the first control and backward at the
    // last.
    const int next = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
    focused_ = scratch_[static_cast<size_t>(next)].object->Ref();
}

void FocusModel::Move(int dx, int dy) {
    GameObject* current = Focused();
    Collect(scratch_);
    if (scratch_.empty())
        return;
    // Points into scratch_, as best does later, so the list must not be refilled before the end of
    // this method.
    const Control* from = nullptr;
    for (const Control& c : scratch_)
        if (c.object == current)
            from = &c;
    // With no focused control in the list there is no place to measure from, so the first in
    // reading order is taken.
    if (!from) {
        focused_ = scratch_.front().object->Ref();
        return;
    }
    const Vec2 dir{static_cast<float>(dx), static_cast<float>(dy)};
    const Vec2 origin = from->Center();
    const Control* best = nullptr;
    float bestScore = 0;
    for (const Control& c : scratch_) {
        if (&c == from)
            continue;
        const Vec2 d = c.Center() - origin;
        // The part of the offset in the wanted direction. Canvas y grows upwards, so dy = 1 means
        // up.
        const float along = d.x * dir.x + d.y * dir.y;
        if (along < 1)
            continue;  // not that way
        // The sideways part. Going right, an offset of (100, 0) scores 100 and (40, 50) scores 40
        // + 2 * 50 = 140, so the farther control straight ahead wins.
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Straight ahead beats nearer but far to the side.
        const float score = along + 2 * across;
        // On equal scores the earlier in reading order is kept.
        if (!best || score < bestScore) {
            best = &c;
            bestScore = score;
        }
    }
    // Nothing in that direction leaves the focus where it is; unlike Cycle, this does not wrap
    // round.
    if (best)
        focused_ = best->object->Ref();
}

bool FocusModel::Press() {
    GameObject* f = Focused();
    // Also the case while the focused control's window is sliding, so a press then does nothing.
    if (!f)
        return false;
    // The button goes before a submit handler on the same object, so one press does not trigger
    // both.
    if (auto* b = f->GetComponent<Button>(); b && b->IsActiveAndEnabled()) {
        b->Click();
        return true;
    }
    if (ISubmitHandler* h = SubmitHandlerOf(*f)) {
        h->OnSubmit();
        return true;
    }
    return false;
}

}  // namespace engine
