#include "meta/EnergyUI.h"

#include <string>

#include "core/GameEvents.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Wired.h"

void EnergyUI::ShowIcon(int index, bool shown) {
    // Indices below 0 happen when energy passes through -1; they have no icon.
    if (index < 0 || index >= static_cast<int>(energyIcons.size()))
        return;
    if (engine::GameObject* icon = energyIcons[static_cast<size_t>(index)])
        icon->SetActive(shown);
}

void EnergyUI::AddOneEnergy() {
    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;
    if (hub->energy != kMaxEnergy) {
        ++hub->energy;
        ShowIcon(hub->energy - 1, true);
    }
    engine::Log::Info("energy " + std::to_string(hub->energy));
}

void EnergyUI::RefillFullEnrgy() {
    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;
    while (hub->energy < kMaxEnergy) {
        ++hub->energy;
        ShowIcon(hub->energy - 1, true);
    }
}

void EnergyUI::RemoveOneEnergy() {
    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;
    // -1 is the floor: the unit taken at 0 is waiting for ResetTimer to end the run.
    if (hub->energy == -1)
        return;
    --hub->energy;
    ShowIcon(hub->energy, false);
}

void EnergyUI::OnStart() {
    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;  // the icons keep their scene state
    for (int i = kMaxEnergy - 1; i >= 0; --i)
        if (hub->energy <= i)
            ShowIcon(i, false);
}
