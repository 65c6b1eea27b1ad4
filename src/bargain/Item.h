#pragma once
// An item view on the bargain window: the trader's offer, a copy pulled out of the player's list, or
// the item lying in the deal slot. Pooled under the tag "Item"; the view's image is what the pointer
// grabs, so switching its pointer-target flag is how dragging is blocked while a deal is on the bar.
#include "bargain/ItemData.h"
#include "platform/Component.h"

namespace engine {
class Image;
}

class Item : public engine::Component {
public:
    ItemData* data = nullptr;
    bool IsItemPlayers = false;  // true: the player's own item (selling); false: the trader's (buying)
    engine::Image* image = nullptr;

    // Shows the definition's picture at its native size.
    void Init(ItemData* _data, bool ownership);

    void OnStart() override;
    void OnDestroy() override;

private:
    void BlockDrag();
    void UnBlockDrag();
    bool subscribed = false;
};
