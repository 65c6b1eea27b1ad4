#pragma once
// What the benchmarks that hold the game on one of its screens ask the scene.
#include "meta/ShopWindow.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace bench {

// True while the shop stand's pop-up is on screen and not closing.
inline bool ShopOpen(engine::Scene& scene) {
    bool open = false;
    scene.ForEachObject([&](engine::GameObject& o) {
        if (auto* s = o.GetComponent<ShopWindow>())
            open = open || (o.ActiveInHierarchy() && !s->IsClosed());
    });
    return open;
}

}  // namespace bench
