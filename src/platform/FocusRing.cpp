/*
 * Looks up the Image and RectTransform once, then on every late update asks the focus model for
 * the focused control's box and fits the ring to it.
 */
#include "platform/FocusRing.h"

#include <cmath>
#include <numbers>

#include "platform/Focus.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace engine {

void FocusRing::OnStart() {
    image_ = gameObject().GetComponent<Image>();
    rect_ = gameObject().GetComponent<RectTransform>();
    if (!image_ || !rect_)
        Log::Warning("FocusRing: \"" + gameObject().name +
                     "\" needs an Image and a RectTransform; the focus will not show");
    // The ring's rectangle covers the control, so as a raycast target it would take the clicks and
    // fail the hit test that makes the control focusable.
    if (image_)
        image_->raycastTarget = false;
}

void FocusRing::OnLateUpdate() {
    if (!image_ || !rect_)
        return;
    FocusModel& focus = scene().input().focus();
    FocusModel::Control c;
    showing_ = focus.visible() && focus.FocusedControl(c);
    if (!showing_) {
        image_->color.a = 0;
        return;
    }
    const double phase = scene().clock().unscaledTime() / static_cast<double>(pulseSeconds);
    // 0 at a whole phase, 1 halfway: at 1.4 s a breath, 0.7 s in gives pad 12 and alpha 1.
    const float breath =
        0.5f - 0.5f * static_cast<float>(std::cos(2 * std::numbers::pi * (phase - std::floor(phase))));
    const float pad = padding + pulseGrow * breath;
    // Root canvases share one space centred on the origin, so the control's box is our parent's too.
    rect_->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect_->SetAnchoredPosition(c.Center());
    // With the anchors on one point this is the full size, so pad is added once per side.
    rect_->SetSizeDelta(c.max - c.min + Vec2{2 * pad, 2 * pad});
    image_->color.a = minAlpha + (1 - minAlpha) * breath;
}

}  // namespace engine
