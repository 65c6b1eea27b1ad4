#pragma once
// Device vibration. The game asks for a number of milliseconds (a run start, a hit); whether the
// player wants vibration at all is the game's setting ("vibrate_on"), checked before calling.
#include <string>

namespace engine {

class Vibration {
public:
    virtual ~Vibration() = default;
    // Non-positive durations do nothing.
    virtual void Vibrate(int milliseconds) = 0;
};

// The desktop and headless stand-in: one log line per request ("Vibrate 100 ms"), and a record of the
// requests for tests. The SDL back end replaces it with a controller rumble.
class LoggingVibration final : public Vibration {
public:
    void Vibrate(int milliseconds) override;

    int count() const { return count_; }
    int lastMilliseconds() const { return lastMilliseconds_; }
    void Reset() { count_ = lastMilliseconds_ = 0; }

private:
    int count_ = 0;
    int lastMilliseconds_ = 0;
};

}  // namespace engine
