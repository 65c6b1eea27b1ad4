#include "platform/RecyclingList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace engine {

float RecyclingList::ViewportHeight() const {
    return viewport_ ? viewport_->rect().height : 0.0f;
}

float RecyclingList::MaxScroll() const {
    if (itemCount_ <= 0)
        return 0;
    const float contentHeight = 2 * topPadding + itemCount_ * Pitch() - spacing;
    return std::max(0.0f, contentHeight - ViewportHeight());
}

float RecyclingList::PixelsPerUnit() const {
    // Drag deltas come in window pixels: the outermost canvas knows how many make one canvas unit, and
    // the list's own scale turns canvas units into the content's units.
    float pixels = 1;
    for (const Transform* t = &transform(); t; t = t->Parent())
        if (const auto* c = t->gameObject().GetComponent<Canvas>())
            pixels = c->scaleFactor;
    const float scale = std::fabs(transform().LossyScale().y);
    if (scale > 0)
        pixels *= scale;
    return pixels > 0 ? pixels : 1.0f;
}

void RecyclingList::Initialize() {
    if (initialized_) {
        ReloadData();
        return;
    }
    viewport_ = gameObject().GetComponent<RectTransform>();
    if (!viewport_) {
        Log::Error("RecyclingList \"" + gameObject().name +
                   "\": no RectTransform on the list's object; add one, it is the viewport");
        return;
    }
    if (!cellTemplate) {
        Log::Error("RecyclingList \"" + gameObject().name + "\": no cell template; set cellTemplate");
        return;
    }
    if (cellHeight <= 0 || Pitch() <= 0) {
        Log::Error("RecyclingList \"" + gameObject().name + "\": cellHeight (" + std::to_string(cellHeight) +
                   ") and cellHeight + spacing must be above 0");
        return;
    }
    if (!dataSource)
        Log::Warning("RecyclingList \"" + gameObject().name + "\": no data source, the list stays empty");

    if (!content) {
        content = &CreateUiObject(scene(), "Content", &transform(), {viewport_->rect().width, 0});
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        content->SetAnchoredPosition({0, 0});
    }

    // Enough cells to cover the viewport however the rows fall across its edges.
    const int needed = std::max(1, static_cast<int>(std::ceil((ViewportHeight() + cellHeight) / Pitch())));
    cells_.reserve(static_cast<size_t>(needed));
    rows_.assign(static_cast<size_t>(needed), -1);
    shrunk_.assign(static_cast<size_t>(needed), 0);
    cellScales_.reserve(static_cast<size_t>(needed));
    for (int i = 0; i < needed; ++i) {
        GameObject& cell = scene().Instantiate(cellTemplate, &content->transform());
        if (auto* rect = cell.GetComponent<RectTransform>())
            rect->SetAnchors({0.5f, 1}, {0.5f, 1});
        cells_.push_back(&cell);
        cellScales_.push_back(cell.transform().LocalScale());
    }
    initialized_ = true;
    itemCount_ = dataSource ? std::max(0, dataSource->GetItemCount()) : 0;
    offset_ = std::clamp(offset_, 0.0f, MaxScroll());
    ApplyOffset(true);
}

void RecyclingList::ReloadData() {
    if (!initialized_) {
        Initialize();
        return;
    }
    itemCount_ = dataSource ? std::max(0, dataSource->GetItemCount()) : 0;
    offset_ = std::clamp(offset_, 0.0f, MaxScroll());
    ApplyOffset(true);
}

void RecyclingList::SetScrollOffset(float offset) {
    velocity_ = 0;
    offset_ = std::clamp(offset, 0.0f, MaxScroll());
    if (initialized_)
        ApplyOffset(false);
}

int RecyclingList::RowOf(const GameObject& cell) const {
    for (size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i] == &cell)
            return rows_[i];
    return -1;
}

GameObject* RecyclingList::CellForRow(int row) const {
    if (row < 0)
        return nullptr;
    for (size_t i = 0; i < cells_.size(); ++i)
        if (rows_[i] == row)
            return cells_[i];
    return nullptr;
}

void RecyclingList::PlaceCell(size_t slot, int row, bool refill) {
    GameObject& cell = *cells_[slot];
    const bool newRow = rows_[slot] != row;
    rows_[slot] = row;
    if (auto* rect = cell.GetComponent<RectTransform>()) {
        // The row's top edge sits topPadding + row * pitch below the content's top, whatever the
        // cell's own pivot.
        const float top = topPadding + row * Pitch();
        const float aboveTop = (1 - rect->Pivot().y) * rect->rect().height;
        rect->SetAnchoredPosition({0, -top - aboveTop});
    }
    if (shrunk_[slot]) {
        cell.transform().SetLocalScale(cellScales_[slot]);
        shrunk_[slot] = 0;
    }
    if (!cell.ActiveSelf())
        cell.SetActive(true);
    if ((newRow || refill) && dataSource)
        dataSource->SetCell(cell, row);
}

void RecyclingList::ApplyOffset(bool refillAll) {
    if (!content)
        return;
    const float contentHeight = itemCount_ > 0 ? 2 * topPadding + itemCount_ * Pitch() - spacing : 0;
    content->SetSizeDelta({0, contentHeight});
    content->SetAnchoredPosition({0, offset_});

    // Rows whose band [top, top + cellHeight) overlaps the viewport's [offset, offset + height).
    const float pitch = Pitch();
    int first = static_cast<int>(std::floor((offset_ - topPadding - cellHeight) / pitch)) + 1;
    int last = static_cast<int>(std::ceil((offset_ + ViewportHeight() - topPadding) / pitch)) - 1;
    first = std::max(first, 0);
    last = std::min(last, itemCount_ - 1);

    // Cells keep their rows while those stay in view (no refill needed); the others are freed first so
    // that rows scrolling in take them.
    for (int& row : rows_)
        if (row < first || row > last)
            row = -1;
    for (int row = first; row <= last; ++row) {
        size_t slot = rows_.size();
        for (size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i] == row)
                slot = i;
        if (slot == rows_.size()) {
            // Any free cell but the one carrying a drag, unless it is the only one left.
            for (size_t i = 0; i < rows_.size(); ++i)
                if (rows_[i] < 0 && (slot == rows_.size() || cells_[slot] == dragCarrier_))
                    slot = i;
        }
        if (slot == rows_.size())
            break;  // more rows in view than cells: the cell count covers every real layout
        // A freed slot reads -1, so PlaceCell sees a new row and fills it.
        PlaceCell(slot, row, refillAll);
    }
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i] < 0)
            HideCell(i);
}

void RecyclingList::HideCell(size_t slot) {
    GameObject& cell = *cells_[slot];
    if (dragging_ && &cell == dragCarrier_) {
        if (!shrunk_[slot] && cell.ActiveSelf()) {
            cell.transform().SetLocalScale({0, 0, cellScales_[slot].z});
            shrunk_[slot] = 1;
        }
        return;
    }
    if (shrunk_[slot]) {
        cell.transform().SetLocalScale(cellScales_[slot]);
        shrunk_[slot] = 0;
    }
    if (cell.ActiveSelf())
        cell.SetActive(false);
}

void RecyclingList::EndDrag() {
    dragging_ = false;
    releasedThisFrame_ = true;
    // The carrier may stand in no row now: it can go like any other free cell.
    for (size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i] == dragCarrier_ && rows_[i] < 0)
            HideCell(i);
    dragCarrier_ = nullptr;
}

void RecyclingList::OnBeginDrag(PointerEventData& eventData) {
    if (!initialized_)
        return;
    dragCarrier_ = nullptr;
    if (GameObject* origin = eventData.pointerDrag)
        for (GameObject* cell : cells_)
            if (origin == cell || origin->transform().IsChildOf(cell->transform()))
                dragCarrier_ = cell;
    dragging_ = true;
    velocity_ = 0;
    frameDrag_ = 0;
    frameDragPending_ = true;
    releasedThisFrame_ = false;
}

void RecyclingList::OnDrag(PointerEventData& eventData) {
    if (!initialized_ || !dragging_)
        return;
    // Finger up (y grows) pushes the content up, towards the later rows.
    const float units = eventData.delta.y / PixelsPerUnit();
    frameDrag_ += units;
    frameDragPending_ = true;
    const float next = std::clamp(offset_ + units, 0.0f, MaxScroll());
    if (next != offset_) {
        offset_ = next;
        ApplyOffset(false);
    }
}

void RecyclingList::OnEndDrag(PointerEventData& /*eventData*/) {
    if (!dragging_)
        return;
    EndDrag();
}

void RecyclingList::OnUpdate() {
    if (!initialized_)
        return;
    // The cell that carried the drag may have been recycled out of view mid-gesture and so never
    // passed the end on: a drag with no finger down is over.
    if (dragging_ && !scene().input().IsPrimaryButtonHeld())
        EndDrag();
    const float dt = Time().unscaledDeltaTime();
    if (dt <= 0)
        return;
    if (dragging_ || frameDragPending_) {
        // The finger's speed, smoothed over a few frames so that one jittery event does not decide
        // the fling.
        const float frameVelocity = frameDrag_ / dt;
        velocity_ = Lerp(velocity_, frameVelocity, Clamp01(dt * 10));
        frameDrag_ = 0;
        frameDragPending_ = false;
    }
    if (dragging_)
        return;
    if (releasedThisFrame_) {
        releasedThisFrame_ = false;
        return;
    }
    if (velocity_ == 0)
        return;
    float next = offset_ + velocity_ * dt;
    velocity_ *= std::pow(decelerationRate, dt);
    if (std::fabs(velocity_) < stopSpeed)
        velocity_ = 0;
    const float max = MaxScroll();
    if (next <= 0 || next >= max) {
        next = std::clamp(next, 0.0f, max);
        velocity_ = 0;
    }
    if (next != offset_) {
        offset_ = next;
        ApplyOffset(false);
    }
}

}  // namespace engine
