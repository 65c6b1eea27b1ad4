#pragma once
// A vertical scroll list that reuses a few cell objects for any number of entries.
//
// The list's own RectTransform is the viewport. Initialize() makes a content rectangle under it (unless
// one was wired) and as many copies of cellTemplate as can be seen at once plus one; each cell is
// placed at the row it shows, and the data source fills it (SetCell) whenever a cell takes a new row,
// so only the rows in view ever exist as objects. Rows are laid out from the top: row i's top edge is
// topPadding + i * (cellHeight + spacing) below the top of the viewport, minus the scroll offset.
//
// Scrolling: a drag moves the content with the finger (up shows later rows). The list handles the drag
// messages itself, so a cell can hand it a drag with ExecuteDragMessage(list, "OnBeginDrag", data),
// "OnDrag" and "OnEndDrag". After the release the content coasts with the finger's last speed and slows
// down by decelerationRate per second; it never goes past either end (no elastic overshoot). The list
// runs on unscaled time, like the rest of the interface, so a paused game can still be scrolled.
//
// Cells that show no row (fewer entries than cells, or rows out of view) are deactivated, except the
// cell a drag started on while that drag lasts: it still has to pass the drag on, so it is only shrunk
// to nothing (no picture, no pointer target) until it shows a row again or the drag ends. A drag with
// no finger down any more is over even if its end never arrived.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Pointer.h"
#include "platform/Scene.h"

namespace engine {

class GameObject;
class RectTransform;

// What the list asks of the game: how many rows there are and how row `index` looks. The list only asks
// for indexes below the count it got last, and only for cells made from its own template.
class IRecyclingListDataSource {
public:
    virtual ~IRecyclingListDataSource() = default;
    virtual int GetItemCount() = 0;
    virtual void SetCell(GameObject& cell, int index) = 0;
};

class RecyclingList : public Component,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
public:
    // --- scene data ---
    IRecyclingListDataSource* dataSource = nullptr;  // data sources register themselves when created
    Template cellTemplate;                           // builds one cell; its RectTransform gives the width
    RectTransform* content = nullptr;                // made by Initialize() when not wired
    float cellHeight = 100;                          // canvas units per row
    float spacing = 0;                               // between rows
    float topPadding = 0;                            // above the first row (and below the last)
    float decelerationRate = 0.135f;                 // speed kept after one second of coasting
    float stopSpeed = 1;                             // canvas units per second below which coasting ends

    // Builds the cells (the first time) and fills them from the data source. Calling it again only
    // reloads the data.
    void Initialize();
    // Asks the data source again for the count and refills every cell in view (also the rows that did
    // not change, so counts written since show). Before Initialize() it initializes.
    void ReloadData();

    bool IsInitialized() const { return initialized_; }
    int ItemCount() const { return itemCount_; }
    // Canvas units scrolled from the top, 0 .. MaxScroll().
    float ScrollOffset() const { return offset_; }
    float MaxScroll() const;
    // Jumps to an offset (clamped) and stops any coasting.
    void SetScrollOffset(float offset);
    // Ends the coasting where the content is now (a cell that starts pulling an item out wants its
    // row to stay put under the finger).
    void StopMovement() { velocity_ = 0; }
    float Velocity() const { return velocity_; }  // canvas units per second, > 0 towards later rows
    bool IsDragging() const { return dragging_; }

    // The cell objects the list made, in the order made (not in row order).
    const std::vector<GameObject*>& Cells() const { return cells_; }
    // The row a cell shows, -1 when it shows none.
    int RowOf(const GameObject& cell) const;
    // The cell that shows a row, nullptr when the row is not in view.
    GameObject* CellForRow(int row) const;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    void OnUpdate() override;

private:
    float Pitch() const { return cellHeight + spacing; }
    float ViewportHeight() const;
    float PixelsPerUnit() const;
    void ApplyOffset(bool refillAll);
    void PlaceCell(size_t slot, int row, bool refill);
    void HideCell(size_t slot);
    void EndDrag();

    std::vector<GameObject*> cells_;
    std::vector<int> rows_;              // row shown by cells_[i], -1 for none
    std::vector<Vec3> cellScales_;       // each cell's own scale, put back when a shrunk cell shows a row
    std::vector<char> shrunk_;           // cells_[i] is the drag's carrier, kept active at scale 0
    GameObject* dragCarrier_ = nullptr;  // the cell the current drag started on, if one of ours
    RectTransform* viewport_ = nullptr;
    int itemCount_ = 0;
    float offset_ = 0;
    float velocity_ = 0;
    float frameDrag_ = 0;  // drag movement (canvas units) gathered since the last update
    bool frameDragPending_ = false;
    bool releasedThisFrame_ = false;  // coasting starts on the frame after the release
    bool dragging_ = false;
    bool initialized_ = false;
};

}  // namespace engine
