/*
 * Takes the resting place once, at creation, and derives the pressed place from it, so repeated
 * presses do not add up.
 */
#include "run/PMbutton.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

void PMbutton::OnCreate() {
    const engine::Vec3 p = transform().LocalPosition();
    normalPos = {p.x, p.y};
    clickedPos = {p.x + closeLightDis, p.y - closeLightDisY};
}

void PMbutton::MD() {
    engine::Log::Info("press");
    transform().SetLocalPosition({clickedPos.x, clickedPos.y, 0});
}

void PMbutton::MU() {
    transform().SetLocalPosition({normalPos.x, normalPos.y, 0});
}
