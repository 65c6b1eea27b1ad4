#pragma once
// The cell of a RecycleInventoryController list; it can also follow the inventory by itself once
// spawned (OnSpawn), hiding when the item is no longer owned.
#include "bargain/ItemData.h"
#include "platform/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class InventoryItem : public engine::Component {
public:
    ItemData* data = nullptr;
    engine::Text* num = nullptr;
    engine::Image* image = nullptr;

    // Shows the picture only; the count label keeps whatever it showed.
    void ConfigureCell(ItemData* info, int cellIndex);
    void Init(ItemData* _data, int count);
    // rand is a catalogue index.
    void OnSpawn(int rand, int count);

    void OnDestroy() override;

private:
    void ModifyInventory();
};
