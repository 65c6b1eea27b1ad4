#include "bargain/DemoCell.h"

#include <string>

#include "platform/Image.h"
#include "platform/Localization.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Text.h"

void DemoCell::OnCreate() {
    languageListener = scene().services().localization.AddChangeListener([this] { ShowName(); });
}

void DemoCell::OnDestroy() {
    if (languageListener)
        scene().services().localization.RemoveChangeListener(languageListener);
    languageListener = 0;
}

void DemoCell::ShowName() {
    if (!nameLabel || !shown)
        return;
    // The English name is `name`, the Russian one `ItemName`; an entry without an English name keeps
    // the Russian one rather than showing nothing.
    const bool english = scene().services().localization.IsEnglish();
    nameLabel->text = english && !shown->name.empty() ? shown->name : shown->ItemName;
}

void DemoCell::ConfigureCell(ItemData* contactInfo, int cellIndex) {
    _cellIndex = cellIndex;
    if (!contactInfo)
        return;
    shown = contactInfo;
    if (donut)
        donut->sprite = &contactInfo->MainSprite();
    ShowName();
    if (Count)
        Count->text = std::to_string(contactInfo->count);
}
