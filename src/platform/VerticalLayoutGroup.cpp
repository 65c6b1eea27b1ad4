/*
 * Stacks child rects by carrying a top edge downwards and writing each child's local x and y;
 * skipped children take up no spacing.
 */
#include "platform/VerticalLayoutGroup.h"

#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Transform.h"

namespace engine {

void VerticalLayoutGroup::Layout() {
    const auto* own = gameObject().GetComponent<RectTransform>();
    if (!own)
        return;
    const Rect area = own->rect();
    float top = area.yMax() - padding;
    bool first = true;
    for (Transform* child : transform().Children()) {
        GameObject& o = child->gameObject();
        auto* rect = o.GetComponent<RectTransform>();
        if (!o.ActiveSelf() || !rect)
            continue;
        if (!first)
            top -= spacing;
        first = false;
        const Rect r = rect->rect();  // in the child's space, around its pivot
        const Vec3 scale = child->LocalScale();
        const float x = area.center().x - (r.x + r.width / 2) * scale.x;
        // With top 90, height 40, a centred pivot (r.y = -20) and scale 1, y is 70 and top drops
        // to 50.
        const float y = top - (r.y + r.height) * scale.y;
        child->SetLocalPosition({x, y, child->LocalPosition().z});
        top -= r.height * scale.y;
    }
}

}  // namespace engine
