#pragma once
// The bargain window's extra-attempt button: asks the rewarded-video adapter for a video. It gives no
// sign when none can be shown; the reward comes with the service's notification (AdsRewarded).
#include "platform/Component.h"

class AttemptsAdd : public engine::Component {
public:
    void PlayAddButt();  // bound to the button
};
