#pragma once
// Sits on the hero's feet collider and passes what it touches on to the hero (coins lie at his feet).
#include "platform/Component.h"

class ZarboController;

class ColisionReportBott : public engine::Component {
public:
    ZarboController* zarbop = nullptr;

    void OnContact(engine::Collider2D& own, engine::Collider2D& other) override;
};
