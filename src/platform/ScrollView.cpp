#include "platform/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/Canvas.h"
#include "platform/FrameClock.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Transform.h"

namespace engine {
namespace {

// The content's rectangle in the viewport's local space (its own rect, moved and scaled by its
// local transform; scroll contents are not rotated).
Rect ContentBounds(const RectTransform& content) {
    const Rect r = content.rect();
    const Vec3 p = content.transform().LocalPosition();
    const Vec3 s = content.transform().LocalScale();
    return {{p.x + r.x * s.x, p.y + r.y * s.y}, {r.width * s.x, r.height * s.y}};
}

// Along one axis: how far [cMin, cMin + cSize] lies past what keeps [vMin, vMin + vSize] covered.
// A content smaller than the viewport keeps to the viewport's top (or left) edge.
float Past(float vMin, float vSize, float cMin, float cSize, bool topAligned) {
    if (cSize <= vSize) {
        const float want = topAligned ? vMin + vSize - cSize : vMin;
        return cMin - want;
    }
    if (cMin > vMin)
        return cMin - vMin;
    if (cMin + cSize < vMin + vSize)
        return cMin + cSize - (vMin + vSize);
    return 0;
}

float Normalized(float vMin, float vSize, float cMin, float cSize) {
    const float hidden = cSize - vSize;
    if (hidden <= 0)
        return 0;
    return (vMin - cMin) / hidden;
}

}  // namespace

void ScrollView::AddPositionListener(PositionListener listener) {
    if (!listener)
        return;
    (reporting_ ? pending_ : listeners_).push_back(std::move(listener));
}

Vec2 ScrollView::NormalizedPosition() const {
    const auto* view = gameObject().GetComponent<RectTransform>();
    if (!view || !content)
        return {};
    const Rect v = view->rect();
    const Rect c = ContentBounds(*content);
    return {Normalized(v.x, v.width, c.x, c.width), Normalized(v.y, v.height, c.y, c.height)};
}

Vec2 ScrollView::Overshoot() const {
    const auto* view = gameObject().GetComponent<RectTransform>();
    if (!view || !content)
        return {};
    const Rect v = view->rect();
    const Rect c = ContentBounds(*content);
    return {horizontal ? Past(v.x, v.width, c.x, c.width, false) : 0.0f,
            vertical ? Past(v.y, v.height, c.y, c.height, true) : 0.0f};
}

float ScrollView::PixelsPerUnit() const {
    // Drag deltas come in window pixels: the outermost canvas knows how many make one canvas unit.
    float pixels = 1;
    for (const Transform* t = &transform(); t; t = t->Parent())
        if (const auto* c = t->gameObject().GetComponent<Canvas>())
            pixels = c->scaleFactor;
    const float scale = std::fabs(transform().LossyScale().y);
    return pixels * (scale > 0 ? scale : 1.0f);
}

void ScrollView::MoveContent(Vec2 units) {
    if (!content)
        return;
    if (!horizontal)
        units.x = 0;
    if (!vertical)
        units.y = 0;
    if (units == Vec2{})
        return;
    Transform& t = content->transform();
    if (movementType != MovementType::Unrestricted) {
        const Vec2 before = Overshoot();
        Vec3 p = t.LocalPosition();
        p.x += units.x;
        p.y += units.y;
        t.SetLocalPosition(p);
        const Vec2 after = Overshoot();
        Vec3 q = t.LocalPosition();
        if (movementType == MovementType::Clamped) {
            q.x -= after.x;
            q.y -= after.y;
        } else {
            // Past the end the content follows at half the finger's speed.
            auto damp = [](float was, float now) {
                if (std::fabs(now) <= std::fabs(was) || now * was < 0)
                    return 0.0f;
                return (now - was) * 0.5f;
            };
            q.x -= damp(before.x, after.x);
            q.y -= damp(before.y, after.y);
        }
        t.SetLocalPosition(q);
    } else {
        Vec3 p = t.LocalPosition();
        p.x += units.x;
        p.y += units.y;
        t.SetLocalPosition(p);
    }
    Report();
}

void ScrollView::Report() {
    const Vec2 pos = NormalizedPosition();
    reporting_ = true;
    for (size_t i = 0; i < listeners_.size(); ++i)
        listeners_[i](pos);
    reporting_ = false;
    for (PositionListener& l : pending_)
        listeners_.push_back(std::move(l));
    pending_.clear();
}

void ScrollView::ScrollBy(Vec2 units) {
    MoveContent(units);
}

void ScrollView::OnBeginDrag(PointerEventData& /*eventData*/) {
    dragging_ = true;
}

void ScrollView::OnDrag(PointerEventData& eventData) {
    if (!dragging_)
        return;
    MoveContent(eventData.delta / PixelsPerUnit());
}

void ScrollView::OnEndDrag(PointerEventData& /*eventData*/) {
    dragging_ = false;
}

void ScrollView::OnLateUpdate() {
    if (dragging_ || movementType != MovementType::Elastic || !content)
        return;
    const Vec2 past = Overshoot();
    if (past == Vec2{})
        return;
    const float dt = Time().unscaledDeltaTime();
    // Settles in about `elasticity` seconds; the last tenth of a unit is closed at once.
    const float keep = elasticity > 0 ? std::exp(-dt * 4.0f / elasticity) : 0.0f;
    Vec2 back = past * (1 - keep);
    if ((past - back).SqrMagnitude() < 0.01f)
        back = past;
    Transform& t = content->transform();
    Vec3 p = t.LocalPosition();
    p.x -= back.x;
    p.y -= back.y;
    t.SetLocalPosition(p);
    Report();
}

}  // namespace engine
