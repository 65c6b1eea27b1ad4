#pragma once
// The ring around the focused control (Focus.h): on an object with an Image and a RectTransform
// directly under a root canvas drawn above every other, so that it shows over pop-ups and the
// sponsor break's own canvas alike. Each late update (after the windows' tweens moved them) it lays
// itself over the focused control's rectangle, `padding` canvas units outside it, and breathes: its
// alpha and padding swing gently on unscaled time, so it pulses while the game is paused too. While
// the focus is hidden or nothing is focused its image draws nothing.
#include "platform/Component.h"

namespace engine {

class Image;
class RectTransform;

class FocusRing : public Component {
public:
    float padding = 10;         // canvas units outside the control
    float pulseSeconds = 1.4f;  // one breath
    float pulseGrow = 2;        // canvas units the ring widens at the top of a breath
    float minAlpha = 0.6f;      // at the bottom of a breath; 1 at the top

    void OnStart() override;
    void OnLateUpdate() override;
    bool Showing() const { return showing_; }

private:
    Image* image_ = nullptr;
    RectTransform* rect_ = nullptr;
    bool showing_ = false;
};

}  // namespace engine
