#pragma once
// The watch-video button of the not-enough-energy pop-up: asks the rewarded-video adapter for a video
// and, when none can be shown, says so on its own label. The button stays usable for another try.
#include "platform/Component.h"

namespace engine {
class Text;
}

class PlayAddButton : public engine::Component {
public:
    engine::Text* ButtText = nullptr;
    void PlayAddButt();  // bound to the button
};
