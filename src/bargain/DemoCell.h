#pragma once
// A cell of the inventory window's list: the item's picture, Russian name and owned count.
#include "bargain/ItemData.h"
#include "platform/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class DemoCell : public engine::Component {
public:
    engine::Text* nameLabel = nullptr;
    engine::Text* Count = nullptr;
    engine::Image* donut = nullptr;

    void ConfigureCell(ItemData* contactInfo, int cellIndex);

    int CellIndex() const { return _cellIndex; }

private:
    int _cellIndex = -1;
};
