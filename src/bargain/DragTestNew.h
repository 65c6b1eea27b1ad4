#pragma once
// On every cell of the player's list in the bargain window. One finger serves two gestures: a drag
// that starts mostly vertically is handed to the list (it scrolls), any other pulls a copy of the
// cell's item out of the list, to be dropped into the deal slot. The choice is made once, when the
// drag begins. While a deal is on the slot (onBlockDrag .. onUnBlockDrag) the cell ignores drags.
// A key press on the focused cell (Enter, Space, the controller's A) pulls the copy straight into the
// deal slot, through the same pull and drop a finger makes.
#include "bargain/ItemData.h"
#include "platform/Component.h"
#include "platform/Focus.h"
#include "platform/ObjectRef.h"
#include "platform/Pointer.h"

namespace engine {
class Canvas;
class CanvasGroup;
class GameObject;
class RecyclingList;
class RectTransform;
class Transform;
}  // namespace engine

class BargainCell;

class DragTestNew : public engine::Component,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler,
                    public engine::ISubmitHandler {
private:
    engine::Transform* slot = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* rectTransform = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;

public:
    engine::GameObject* donut = nullptr;
    // The pulled copy while a pull is in progress. A handle, not a pointer: when the game closes in
    // the middle of a pull the scene tears the copy down before the cell (it floats on the top
    // canvas), and the cell's OnDisable must find it gone rather than touch freed memory.
    engine::ObjectRef ItemToSpawn;
    ItemData* itemDat = nullptr;
    BargainCell* cell = nullptr;

    bool IsScrolling() const { return isScrolling; }
    bool IsPulling() const { return isPulling; }
    bool IsBlocked() const { return blocked; }

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    bool CanSubmit() const override;
    void OnSubmit() override;

    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void BlockDrag();
    void UnBlockDrag();
    void ShowOwnedCount();
    float ScaleFactor() const;

    engine::RecyclingList* scrollRect = nullptr;
    bool isScrolling = false;
    bool isPulling = false;
    bool blocked = false;
    bool subscribed = false;
};
