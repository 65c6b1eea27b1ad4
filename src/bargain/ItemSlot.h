#pragma once
// A plain drop slot that takes free item views (tag "Item").
#include "platform/Component.h"
#include "platform/Pointer.h"

namespace engine {
class GameObject;
}

class ItemSlot : public engine::Component, public engine::IDropHandler {
public:
    // A caption about what lies in the slot ("Drag to buy" under the trader's offer): shown only
    // while an item view lies here, so that an emptied slot does not ask for a drag of nothing.
    engine::GameObject* hint = nullptr;

    void OnDrop(engine::PointerEventData& eventData) override;
    bool Holds() const;
    void OnLateUpdate() override;
};
