#pragma once
// On every free item view (the pooled item template): carries the view with the finger and puts it
// back where it came from when no slot took it. There is no block flag: while dragging is blocked the
// view's image is no pointer target, so it cannot be grabbed at all. A key press on the focused view
// (the trader's offer) carries it into the deal slot (GameEvents::slot) the same way.
#include "platform/Component.h"
#include "platform/Focus.h"
#include "platform/Pointer.h"

namespace engine {
class Canvas;
class CanvasGroup;
class RectTransform;
class Transform;
}  // namespace engine

class DragTest : public engine::Component,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::ISubmitHandler {
public:
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    bool CanSubmit() const override;
    void OnSubmit() override;
    // The slot the view lies in: its orange frame would hide a ring drawn just outside the view.
    const engine::GameObject* FocusFrame() const override;

    void OnStart() override;
    void OnDisable() override;

private:
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* rectTransform = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Transform* lastParent = nullptr;
    bool carrying = false;  // this drag lifted the view onto the canvas
};
