#pragma once
// Dims the screen when a window opens and clears it when the window closes.
#include "platform/Component.h"

namespace engine {
class CanvasGroup;
}

class FadeIn : public engine::Component {
public:
    engine::CanvasGroup* CanvAlpha = nullptr;

    void TransitionFadeIn();
    void TransitionFade();

    void OnStart() override;
    void OnDestroy() override;

private:
    void FadeTo(float alpha);
};
