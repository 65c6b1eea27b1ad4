#pragma once
// A cell of the player's list in the bargain window. The recycling list makes and reuses the cells;
// the cell template also carries a DragTestNew and the tag "BargainSlot".
#include "bargain/ItemData.h"
#include "platform/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class BargainCell : public engine::Component {
public:
    engine::Text* Count = nullptr;
    engine::Image* donut = nullptr;
    ItemData* contactInfo = nullptr;

    void ConfigureCell(ItemData* contactInfo, int cellIndex);

    int CellIndex() const { return _cellIndex; }

private:
    int _cellIndex = -1;
};
