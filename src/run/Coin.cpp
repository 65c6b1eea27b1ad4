/*
 * Slides a coin left while the front street layer moves, and deactivates it past the left bound so
 * the pooler can hand it out again.
 */
#include "run/Coin.h"

#include "core/GameEvents.h"
#include "platform/FrameClock.h"
#include "platform/GameObject.h"
#include "run/ParalaxFrontCity.h"

void Coin::OnUpdate() {
    const GameEvents* hub = GameEvents::instance;
    if (!hub || hub->freeze || !hub->paralaxGround || !hub->paralaxGround->movement)
        return;
    transform().Translate({-MOVE_SPEED * Time().deltaTime(), 0, 0});
    if (transform().Position().x < CamBound)
        gameObject().SetActive(false);  // back to the pool
}
