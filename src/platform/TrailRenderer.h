#pragma once
// Records where its object has been, for a fading line behind the tutorial's pointer.
//
// Each late update (after routines and tweens have moved the object) the points age by the frame's
// delta, points older than `time` fall off the tail, and, while `emitting`, the object's world
// position is added when it lies at least `minVertexDistance` from the newest point. The points live
// in a ring buffer of fixed capacity: when it is full the oldest point gives way. Switching the object
// off clears the trail, so a pointer shown at a new place does not draw a streak from the old one.
#include <span>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

struct TrailPoint {
    Vec2 position;  // world units
    float age = 0;  // seconds since it was recorded
};

class TrailRenderer : public Component {
public:
    explicit TrailRenderer(int capacity = 64);

    float time = 0.5f;               // seconds a point lasts
    float minVertexDistance = 0.1f;  // world units between recorded points
    bool emitting = true;
    float width = 1;  // for the back end: width at the head, tapering to 0 at the tail
    Color color = Color::White();
    bool useUnscaledTime = false;

    void Clear() { head_ = count_ = 0; }

    int PointCount() const { return count_; }
    int Capacity() const { return static_cast<int>(points_.size()); }
    // 0 is the oldest point, PointCount() - 1 the newest.
    const TrailPoint& Point(int i) const { return points_[(head_ + i) % points_.size()]; }

    // Ages the points and records the object's position; OnLateUpdate calls it with the frame's delta.
    void Record(float delta);

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    std::vector<TrailPoint> points_;  // ring buffer, sized once
    int head_ = 0;                    // index of the oldest point
    int count_ = 0;
};

}  // namespace engine
