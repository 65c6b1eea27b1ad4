#pragma once
// The watch-video button of the not-enough-energy pop-up: asks the rewarded-video adapter for a video
// and, when none can be shown, says so on its own label. The button stays usable for another try.
// Once the video it asked for has refilled the gauge, the notice has said what it had to say: it
// closes as its own button closes it.
#include "platform/Component.h"

namespace engine {
class Text;
}

class ZarbopPopUp;

class PlayAddButton : public engine::Component {
public:
    engine::Text* ButtText = nullptr;
    ZarbopPopUp* notice = nullptr;  // the pop-up the button lies on; none: it stays open
    void PlayAddButt();             // bound to the button

    void OnUpdate() override;

private:
    int rewardsBefore = 0;
    bool waiting = false;  // a video is on its way and its reward not yet heard
};
