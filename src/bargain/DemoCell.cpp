#include "bargain/DemoCell.h"

#include <string>

#include "platform/Image.h"
#include "platform/Text.h"

void DemoCell::ConfigureCell(ItemData* contactInfo, int cellIndex) {
    _cellIndex = cellIndex;
    if (!contactInfo)
        return;
    if (donut)
        donut->sprite = &contactInfo->MainSprite();
    // The Russian name whatever the language: the inventory lists were only ever written in Russian.
    if (nameLabel)
        nameLabel->text = contactInfo->ItemName;
    if (Count)
        Count->text = std::to_string(contactInfo->count);
}
