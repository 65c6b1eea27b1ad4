/*
 * Keeps a list looping by reordering the content's children as their entries leave a band of local
 * height. Init has to set the scroll view before SetItems reads its content; after that each
 * scroll change makes OnScroll test the entries taken then.
 */
#include "meta/TestScroll.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/ScrollView.h"
#include "platform/Transform.h"

void TestScroll::Init() {
    engine::ScrollView* found = gameObject().GetComponent<engine::ScrollView>();
    if (!found) {
        engine::Log::Error("TestScroll on \"" + gameObject().name +
                           "\": no scroll view component found; the list does not loop");
        return;
    }
    scrollView = found;
    scrollView->AddPositionListener([this](engine::Vec2 pos) { OnScroll(pos); });
    scrollView->movementType = engine::ScrollView::MovementType::Unrestricted;
    SetItems();
}

void TestScroll::SetItems() {
    if (!scrollView->content) {
        engine::Log::Warning("TestScroll on \"" + gameObject().name + "\": the scroll view has no content");
        return;
    }
    engine::Transform& content = scrollView->content->transform();
    for (engine::Transform* child : content.Children())
        if (auto* rect = child->gameObject().GetComponent<engine::RectTransform>())
            items.push_back(rect);
    // Counts every child, also those without a RectTransform that `items` leaves out, because it
    // serves as an index into the children.
    _itemCount = content.ChildCount();
}

void TestScroll::OnScroll(engine::Vec2 /*pos*/) {
    if (!scrollView || !scrollView->content)
        return;
    engine::Transform& content = scrollView->content->transform();
    // Walks the stored list, whose order never changes, so moving children about does not disturb
    // the loop.
    for (const engine::Ref<engine::RectTransform>& entry : items) {
        const engine::RectTransform* item = entry.Get();
        if (!item)
            continue;  // destroyed since the start
        // Measured in this object's own space, so the limits hold wherever the view sits on the
        // screen.
        const float y = transform().InverseTransformPoint(item->transform().Position()).y;
        // A y of 120 brings the last child to the front and a y of -5 sends the first to the back;
        // from 0 to 100 nothing moves. The child moved need not be the entry tested.
        if (y > _threshold) {
            if (engine::Transform* last = content.GetChild(_itemCount - 1))
                last->SetAsFirstSibling();
        } else if (y < 0) {
            if (engine::Transform* first = content.GetChild(0))
                first->SetAsLastSibling();
        }
    }
}
