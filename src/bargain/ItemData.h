#pragma once
// An authored item definition of the catalogue. Definitions are shared scene assets: the game writes
// their count (and, during the tutorial, the price band); the catalogue index is the item's identity.
#include <string>

#include "platform/Sprite.h"

struct ItemData {
    std::string name;      // the English name
    std::string ItemName;  // the Russian name
    std::string sprite;    // icon sprite path under assets/
    float minPrice = 0;
    float maxPrice = 0;
    int count = 0;
    int index = -1;  // position in the catalogue, for convenience of views and logs
    // The picture views show. The scene builder makes it from `sprite` (path and native size); views
    // read it through MainSprite() and never change it.
    engine::Sprite mainSprite;

    const engine::Sprite& MainSprite() const { return mainSprite; }
};
