/*
 * Sizes an image to its sprite by collapsing the anchors, then setting sizeDelta.
 */
#include "platform/Image.h"

#include "platform/RectTransform.h"

namespace engine {

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt)
        return;
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(sprite->size);
}

}  // namespace engine
