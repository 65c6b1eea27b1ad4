/*
 * Rewrites the label from the energy timer on enabling and on each update, but does the string
 * work only when the whole second or the language has changed.
 */
#include "meta/NextEnergyLabel.h"

#include <cstdio>

#include "core/GameEvents.h"
#include "meta/SimpleTimer.h"
#include "platform/Localization.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Text.h"

// Seconds are padded to two digits: 125 gives "2:05" and 42 gives "0:42".
std::string NextEnergyLabel::Clock(int seconds) {
    if (seconds < 0)
        seconds = 0;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 60, seconds % 60);
    return buf;
}

void NextEnergyLabel::OnEnable() {
    // -2 differs from the -1 that stands for no timer, so even the empty line is written afresh on
    // enabling.
    shownSeconds = -2;
    Show();
}

void NextEnergyLabel::OnUpdate() {
    Show();
}

void NextEnergyLabel::Show() {
    if (!label)
        return;
    const GameEvents* hub = GameEvents::instance;
    const SimpleTimer* timer = hub ? hub->timer : nullptr;
    const int seconds = timer ? timer->SecondsToNextUnit() : -1;
    const engine::Localization& strings = scene().services().localization;
    if (seconds == shownSeconds && strings.language() == shownLanguage)
        return;  // once a second, not every frame
    shownSeconds = seconds;
    shownLanguage = strings.language();
    if (seconds < 0) {
        label->text.clear();
        return;
    }
    std::string text = strings.Get(patternKey);
    const size_t at = text.find("{0}");
    if (at == std::string::npos)
        text += " " + Clock(seconds);
    else
        text.replace(at, 3, Clock(seconds));
    label->text = text;
}
