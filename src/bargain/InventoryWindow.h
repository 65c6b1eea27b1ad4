#pragma once
// The inventory panel: slides in over the street from the inventory icon, freezing the world and
// dimming the screen, and lists the player's items with their counts.
#include "platform/Component.h"
#include "platform/Easing.h"
#include "platform/Math.h"

namespace engine {
class RecyclingList;
class Transform;
}  // namespace engine

class InventoryListSource;

class InventoryWindow : public engine::Component {
public:
    engine::Vec3 startPos{};                  // the closed place, recorded when the window starts
    engine::Transform* target = nullptr;      // the open place
    engine::Transform* InventIcon = nullptr;  // the icon that opens the window

private:
    bool firstTime = true;

public:
    engine::RecyclingList* rectScr = nullptr;
    InventoryListSource* recycle = nullptr;
    engine::Ease curveAnim = engine::kDefaultEase;

    void MoveIt();
    void MoveOut();

    void OnStart() override;
};
