#pragma once
// Lays the active children of its RectTransform out from the top down, in sibling order: each child's
// top edge sits `padding` below the rect's top for the first, and `spacing` below the previous child's
// bottom for the others; each is centred across. Children keep their own sizes. The layout runs in
// the late update (after whatever reordered the children during the frame) and on Layout().
#include "platform/Component.h"

namespace engine {

class VerticalLayoutGroup : public Component {
public:
    float padding = 0;
    float spacing = 0;

    void Layout();
    void OnStart() override { Layout(); }
    void OnLateUpdate() override { Layout(); }
};

}  // namespace engine
