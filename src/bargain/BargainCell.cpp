#include "bargain/BargainCell.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Text.h"

void BargainCell::ConfigureCell(ItemData* contactInfo_, int cellIndex) {
    contactInfo = contactInfo_;
    _cellIndex = cellIndex;
    if (donut) {
        donut->sprite = contactInfo ? &contactInfo->MainSprite() : nullptr;
        // A pull of an item's last copy hides the picture until the drop is settled; a recycled
        // cell may still be hidden so, and whatever it shows now must be seen.
        donut->gameObject().SetActive(contactInfo != nullptr);
    }
    if (Count)
        Count->text = contactInfo ? std::to_string(contactInfo->count) : std::string();
}
