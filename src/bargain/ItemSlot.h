#pragma once
// A plain drop slot that takes free item views (tag "Item").
#include "platform/Component.h"
#include "platform/Pointer.h"

class ItemSlot : public engine::Component, public engine::IDropHandler {
public:
    void OnDrop(engine::PointerEventData& eventData) override;
};
