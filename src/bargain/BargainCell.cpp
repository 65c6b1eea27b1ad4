#include "bargain/BargainCell.h"

#include <string>

#include "platform/Image.h"
#include "platform/Text.h"

void BargainCell::ConfigureCell(ItemData* contactInfo_, int cellIndex) {
    contactInfo = contactInfo_;
    _cellIndex = cellIndex;
    if (donut)
        donut->sprite = contactInfo ? &contactInfo->MainSprite() : nullptr;
    if (Count)
        Count->text = contactInfo ? std::to_string(contactInfo->count) : std::string();
}
