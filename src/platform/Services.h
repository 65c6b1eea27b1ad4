#pragma once
// The services a scene's components reach through scene().services(): the data directory, the
// settings store, the wall clock, the string tables, vibration and the rewarded-video service.
//
// A default-constructed Services is complete and touches nothing outside the process: no data
// directory (nothing is read or written), settings in memory, a wall clock that follows the system
// until a test fixes it, the system's language, vibration and videos that only log. The app points it
// at the real data directory and swaps in the back end's devices before it builds the scene;
// replacing the clock, vibration or video service later is allowed, but listeners registered with the
// old video service are not carried over.
#include <memory>
#include <string_view>

#include "platform/DataDirectory.h"
#include "platform/DateTime.h"
#include "platform/Localization.h"
#include "platform/RewardedVideo.h"
#include "platform/SettingsStore.h"
#include "platform/Vibration.h"

namespace engine {

class AudioDevice;

struct Services {
    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    DataDirectory dataDirectory;
    SettingsStore settings;
    Localization localization;
    // The sound device (see Audio.h); null plays nothing. The back end or a test installs one.
    std::unique_ptr<AudioDevice> audio;

    WallClock& clock() { return *clock_; }
    Vibration& vibration() { return *vibration_; }
    RewardedVideo& rewardedVideo() { return *rewardedVideo_; }

    // Ownership passes here; null brings the default back.
    void SetClock(std::unique_ptr<WallClock> clock);
    void SetVibration(std::unique_ptr<Vibration> vibration);
    void SetRewardedVideo(std::unique_ptr<RewardedVideo> service);

    // The defaults, for tests and headless runs to drive and inspect (they stay alive when replaced).
    SettableWallClock& settableClock() { return settableClock_; }
    LoggingVibration& loggingVibration() { return loggingVibration_; }
    HeadlessRewardedVideo& headlessRewardedVideo() { return headlessRewardedVideo_; }

    // Takes the directory and opens its settings.txt (written back only when the directory is
    // writable and no other copy of the game holds it). The log file is the app's to open
    // (DataDirectory::OpenLogFile).
    void UseDataDirectory(DataDirectory directory);
    // Sets the language by the precedence of Localization::ChooseLanguage (command line, the stored
    // setting, the system locale).
    void ApplyLanguage(std::string_view commandLine, const EnvLookup& env = SystemEnvironment);

private:
    SettableWallClock settableClock_;
    LoggingVibration loggingVibration_;
    HeadlessRewardedVideo headlessRewardedVideo_;
    std::unique_ptr<WallClock> ownedClock_;
    std::unique_ptr<Vibration> ownedVibration_;
    std::unique_ptr<RewardedVideo> ownedRewardedVideo_;
    WallClock* clock_ = &settableClock_;
    Vibration* vibration_ = &loggingVibration_;
    RewardedVideo* rewardedVideo_ = &headlessRewardedVideo_;
};

}  // namespace engine
