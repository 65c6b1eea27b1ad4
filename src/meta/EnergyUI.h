#pragma once
// The energy gauge: one icon per unit of the hub's energy, icon i shown exactly while energy > i.
// Everyone changes energy through these three operations so that the icons follow.
#include <vector>

#include "platform/Component.h"

namespace engine {
class GameObject;
}

class EnergyUI : public engine::Component {
public:
    static constexpr int kMaxEnergy = 4;

    std::vector<engine::GameObject*> energyIcons;  // at least four

    void AddOneEnergy();
    void RefillFullEnrgy();
    void RemoveOneEnergy();

    // Hides the icons above the energy the save restored; the save is applied earlier in the start
    // order (see StartOrder.h).
    void OnStart() override;

private:
    void ShowIcon(int index, bool shown);
};
