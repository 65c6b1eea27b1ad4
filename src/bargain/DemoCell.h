#pragma once
// A cell of the inventory window's list: the item's picture, its name in the player's language and
// the owned count. The name follows a change of language while the cell lives.
#include <cstdint>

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

    void OnCreate() override;
    void OnDestroy() override;

    int CellIndex() const { return _cellIndex; }

private:
    void ShowName();

    int _cellIndex = -1;
    ItemData* shown = nullptr;
    uint64_t languageListener = 0;
};
