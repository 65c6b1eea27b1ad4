#pragma once
// The main menu: rolls in on a left swipe while the hero stands, and back out to where it started.
// The level choice and the purchases live here as well.
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {
class Text;
}

class MenuWindowScript : public engine::Component {
public:
    engine::Text* ButtonPriceBuy = nullptr;     // price label of the fourth-attempt purchase
    engine::Text* ButtonPriceEnergy = nullptr;  // price label of the extra-second purchase
    engine::Text* AttempsCount = nullptr;       // the current maximum of bargaining attempts
    int attempsCurrent = 0;                     // the bargain window's MaxAttempts as the menu knows it
    int timeRemain = 0;                         // the energy timer's timeRemaining as the menu knows it
    engine::Vec3 startPos;                      // off screen, where the menu rolls back to

    static constexpr int kMaxAttempts = 4;
    static constexpr int kMaxSecondsPerUnit = 25;
    static constexpr float kRollOutTime = 0.5f;

    void Appear();
    void Disappear();

    void OnStart() override;
};
