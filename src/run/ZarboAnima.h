#pragma once
// Sits on the hero's animated figure; the get-up animation's end event calls IGotUp.
#include "platform/Component.h"

class ZarboController;

class ZarboAnima : public engine::Component {
public:
    ZarboController* controller = nullptr;

    void IGotUp();
};
