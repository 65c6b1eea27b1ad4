/*
 * Keeps the trail in a ring where the oldest point sits at head_ and the newest at head_ + count_
 * - 1, modulo the capacity; ageing, expiry and recording run in that order on each late update.
 */
#include "platform/TrailRenderer.h"

#include <algorithm>

#include "platform/FrameClock.h"
#include "platform/GameObject.h"

namespace engine {

// At least two slots, so the modulo never divides by zero.
TrailRenderer::TrailRenderer(int capacity) : points_(static_cast<size_t>(std::max(capacity, 2))) {}

void TrailRenderer::OnEnable() {
    Clear();
}

void TrailRenderer::OnDisable() {
    Clear();
}

void TrailRenderer::Record(float delta) {
    const int capacity = Capacity();
    if (delta > 0) {
        for (int i = 0; i < count_; ++i)
            points_[(head_ + i) % capacity].age += delta;
        // Points are stored oldest first, so expiry can stop at the first one young enough.
        while (count_ > 0 && points_[head_].age > time) {
            head_ = (head_ + 1) % capacity;
            --count_;
        }
    }
    if (!emitting)
        return;
    const Vec3 p3 = transform().Position();
    const Vec2 here{p3.x, p3.y};
    if (count_ > 0) {
        const Vec2 newest = Point(count_ - 1).position;
        if ((here - newest).SqrMagnitude() < minVertexDistance * minVertexDistance)
            return;
    }
    if (count_ == capacity) {  // full: the oldest point gives way
        head_ = (head_ + 1) % capacity;
        --count_;
    }
    points_[(head_ + count_) % capacity] = {here, 0};
    ++count_;
}

void TrailRenderer::OnLateUpdate() {
    const FrameClock& clock = Time();
    Record(useUnscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime());
}

}  // namespace engine
