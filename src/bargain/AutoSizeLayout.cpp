/*
 * Places the children of a rectangle along one axis by carrying a running offset from the near
 * edge, then fits the rectangle to the sum. UpdateLayout makes one pass at once and can start a
 * routine that repeats it at the end of later frames; OnUpdate makes a non-recursive pass each
 * frame while isLoopUpdate is set.
 */
#include "bargain/AutoSizeLayout.h"

#include "platform/GameObject.h"
#include "platform/RectTransform.h"

void AutoSizeLayout::UpdateLayout(bool isRepeat, bool isRecursive) {
    UpdateAllRect(isRecursive);
    if (!isRepeat)
        return;
    // Stopping the previous routine first keeps a single repeat running however often this is
    // called. An inactive object gets just the immediate pass.
    StopRoutine(unpateRoutine);
    if (gameObject().ActiveInHierarchy())
        unpateRoutine = StartRoutine(UpdateRepeate(isRecursive));
}

void AutoSizeLayout::OnUpdate() {
    if (isLoopUpdate)
        UpdateAllRect(false);
}

void AutoSizeLayout::UpdateAllRect(bool isRecursive) {
    auto* self = gameObject().GetComponent<engine::RectTransform>();
    if (!self)
        return;
    float offset = isVertical ? topPad : leftPad;
    for (engine::Transform* childTransform : transform().Children()) {
        engine::GameObject& child = childTransform->gameObject();
        // A child destroyed this frame is still listed until the end of the frame; it takes no room.
        if (child.CompareTag(kNotInLayoutTag) || !child.ActiveSelf() || child.IsDestroyPending())
            continue;
        auto* rect = child.GetComponent<engine::RectTransform>();
        if (!rect)
            continue;
        // The nested layout must run before this child's rect is read, because it may resize the
        // child.
        if (isRecursive)
            if (auto* nested = child.GetComponent<AutoSizeLayout>())
                nested->UpdateLayout(true, true);
        const engine::Rect r = rect->rect();
        const engine::Vec2 pivot = rect->Pivot();
        // The child's near edge (top, or left) sits at the running offset whatever its pivot.
        if (isVertical) {
            // With topPad 10, a height of 40 and a pivot y of 0.5, the child goes to y = -30, and
            // with spacing 5 the next one starts at offset 55.
            rect->SetAnchoredPosition({leftPad - rightPad, -offset - r.height * (1 - pivot.y)});
            offset += r.height + spacing;
        } else {
            rect->SetAnchoredPosition({offset + r.width * pivot.x, topPad - bottomPad});
            offset += r.width + spacing;
        }
    }
    if (!isResizeSelf)
        return;
    // The offset ends with one spacing too many, after the last child, so it is taken off again.
    if (isVertical)
        self->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, offset - spacing + bottomPad);
    else
        self->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, offset - spacing + rightPad);
}

engine::Routine AutoSizeLayout::UpdateRepeate(bool isRecursive) {
    for (int i = 0; i < repeatFrames; ++i) {
        co_await engine::EndOfFrame();
        UpdateAllRect(isRecursive);
    }
}
