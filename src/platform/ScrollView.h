#pragma once
// A scroll view: its own RectTransform is the viewport, `content` the rectangle that a finger drags
// inside it. Every move of the content it makes (a drag, ScrollBy, the spring back of an elastic end)
// is reported to the position listeners with the normalized position: 0 to 1 along each axis, 0 at
// the left and at the bottom, as far as the content reaches past the viewport (0 on an axis where it
// does not).
//
// Movement types at the ends:
//   Unrestricted  the content goes wherever the finger takes it;
//   Clamped       it stops where its edge meets the viewport's;
//   Elastic       it may be pulled past the edge at half the finger's speed and springs back once
//                 let go, settling in about `elasticity` seconds (unscaled time, like the interface).
// The content keeps its size; its children are placed by whatever lays them out (a layout group).
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Pointer.h"

namespace engine {

class RectTransform;

class ScrollView : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    using PositionListener = std::function<void(Vec2)>;

    RectTransform* content = nullptr;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;

    // Listeners hear every change in the order they were added; one added during a report hears the
    // next one.
    void AddPositionListener(PositionListener listener);
    int PositionListenerCount() const { return static_cast<int>(listeners_.size() + pending_.size()); }

    Vec2 NormalizedPosition() const;
    // Moves the content by canvas units (y up), as a drag of that length would, and reports it.
    void ScrollBy(Vec2 units);
    bool IsDragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnLateUpdate() override;

private:
    float PixelsPerUnit() const;
    // How far the content lies past where its ends allow, in the viewport's units (0 when inside).
    Vec2 Overshoot() const;
    void MoveContent(Vec2 units);
    void Report();

    std::vector<PositionListener> listeners_;
    std::vector<PositionListener> pending_;
    bool reporting_ = false;
    bool dragging_ = false;
};

}  // namespace engine
