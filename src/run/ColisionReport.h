#pragma once
// Sits on the hero's body collider and passes what it touches on to the hero.
#include "platform/Component.h"

class ZarboController;

class ColisionReport : public engine::Component {
public:
    ZarboController* zarbop = nullptr;

    void OnContact(engine::Collider2D& own, engine::Collider2D& other) override;
};
