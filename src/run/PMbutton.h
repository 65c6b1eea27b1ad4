#pragma once
// Pushes a button's picture down and to the side while the button is pressed.
#include "platform/Component.h"
#include "platform/Math.h"

class PMbutton : public engine::Component {
public:
    float closeLightDis = 0;   // added to x while pressed
    float closeLightDisY = 0;  // subtracted from y while pressed

    void MD();  // pointer down
    void MU();  // pointer up

    void OnCreate() override;

private:
    engine::Vec2 normalPos;
    engine::Vec2 clickedPos;
};
