#pragma once
// Turns a scroll view whose content a layout group arranges into an endless loop: when an entry has
// gone past the top, the content's last child becomes its first; when one has gone below the bottom,
// the first child becomes the last. The layout group then places the children by their new order.
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace engine {
class RectTransform;
class ScrollView;
}  // namespace engine

class TestScroll : public engine::Component {
public:
    // Finds the scroll view on the same object, listens to its position and makes its ends free, and
    // takes the content's children as they are now. Run at start.
    void Init();
    // On every change of the scroll position (the position itself is not needed).
    void OnScroll(engine::Vec2 pos);

    // The entries taken at the start, held weakly: one destroyed since reads empty and is skipped.
    const std::vector<engine::Ref<engine::RectTransform>>& Items() const { return items; }
    int ItemCount() const { return _itemCount; }

    void OnStart() override { Init(); }

protected:
    engine::ScrollView* scrollView = nullptr;
    std::vector<engine::Ref<engine::RectTransform>> items;

private:
    void SetItems();
    int _itemCount = 0;
    float _threshold = 100;  // local y above which an entry counts as gone past the top
};
