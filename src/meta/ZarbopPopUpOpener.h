#pragma once
// A button that opens a pop-up window from a template onto the main canvas.
#include "platform/Component.h"
#include "platform/Scene.h"

namespace engine {
class Canvas;
}

class ZarbopPopUpOpener : public engine::Component {
public:
    engine::Template popupTemplate;

    // Bound to the control.
    virtual void OpenPopup();

    void OnStart() override;

protected:
    engine::Canvas* m_canvas = nullptr;
};
