#pragma once
// The deal slot of the bargain window. Dropping an item view here starts a deal: the label says
// "Sell" or "Buy", the price bar gets its span and zones, the suggest button shows, the view becomes
// the item on the bargain and all further dragging is blocked until the bargain ends.
#include "platform/Component.h"
#include "platform/Pointer.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class BargainWindow;

class BargainSlot : public engine::Component, public engine::IDropHandler {
public:
    engine::GameObject* suggestButt = nullptr;
    engine::GameObject* gam = nullptr;  // the view dropped last
    BargainWindow* bargWin = nullptr;   // its object carries the drop sound's audio source
    engine::Text* deal = nullptr;

    void OnDrop(engine::PointerEventData& eventData) override;
};
