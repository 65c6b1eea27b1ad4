#pragma once
// The shop stand's pop-up: a full energy refill and a badge, at prices drawn anew for every copy (each
// visit to a shop opens a fresh one). A purchase needs more money than the price; a refusal shakes the
// HUD's money display. Closing lets the frozen street go on and the hero run again.
#include "platform/Component.h"

namespace engine {
class Text;
}

class ShopWindow : public engine::Component {
public:
    float EnergyPrice = 0;
    float BadgePrice = 0;
    engine::Text* EnergyPriceTxt = nullptr;
    engine::Text* BadgePriceTxt = nullptr;

    float EnergyPriceF() const { return EnergyPrice; }
    void SetEnergyPriceF(float value);  // also writes "$" and the price on its label
    float BadgePriceF() const { return BadgePrice; }
    void SetBadgePriceF(float value);

    void TryToRefillEnergy();
    void TryToToBuyBadge();
    // Bound to the close control before the pop-up's own closing; a second press does nothing.
    void Close();
    bool IsClosed() const { return closed; }

    static constexpr int kLowestPrice = 1;
    static constexpr int kPriceBound = 6;  // excluded

    void OnStart() override;

private:
    void Refuse();
    bool closed = false;
};
