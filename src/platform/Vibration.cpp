/*
 * Counts and logs positive vibration requests; zero or negative ones leave the record unchanged.
 */
#include "platform/Vibration.h"

#include "platform/Log.h"

namespace engine {

void LoggingVibration::Vibrate(int milliseconds) {
    if (milliseconds <= 0)
        return;
    ++count_;
    lastMilliseconds_ = milliseconds;
    Log::Info("Vibrate " + std::to_string(milliseconds) + " ms");
}

}  // namespace engine
