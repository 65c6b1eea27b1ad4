/*
 * Empties a text label at each onBargainStart, subscribed from start to destruction; without a hub
 * or a label it does nothing.
 */
#include "bargain/DealLabelReset.h"

#include "core/GameEvents.h"
#include "platform/Text.h"

void DealLabelReset::OnStart() {
    if (GameEvents::instance)
        GameEvents::instance->onBargainStart.Subscribe<&DealLabelReset::Clear>(this);
}

void DealLabelReset::OnDestroy() {
    if (GameEvents::instance)
        GameEvents::instance->onBargainStart.Unsubscribe<&DealLabelReset::Clear>(this);
}

void DealLabelReset::Clear() {
    if (deal)
        deal->text.clear();
}
