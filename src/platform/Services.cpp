/*
 * Switches each replaceable service between an installed device and its built-in default, and ties
 * the settings store to the data directory. The raw pointers behind the accessors are never null:
 * they point at the owned device or the default member.
 */
#include "platform/Services.h"

#include "platform/Audio.h"

namespace engine {

// Out of line so that users of this header need not see AudioDevice.
Services::Services() = default;
Services::~Services() = default;

void Services::SetClock(std::unique_ptr<WallClock> clock) {
    // The assignment deletes the previously installed clock, so a reference taken from clock()
    // earlier must not be kept across this call.
    ownedClock_ = std::move(clock);
    clock_ = ownedClock_ ? ownedClock_.get() : &settableClock_;
}

void Services::SetVibration(std::unique_ptr<Vibration> vibration) {
    ownedVibration_ = std::move(vibration);
    vibration_ = ownedVibration_ ? ownedVibration_.get() : &loggingVibration_;
}

void Services::SetRewardedVideo(std::unique_ptr<RewardedVideo> service) {
    ownedRewardedVideo_ = std::move(service);
    rewardedVideo_ = ownedRewardedVideo_ ? ownedRewardedVideo_.get() : &headlessRewardedVideo_;
}

void Services::UseDataDirectory(DataDirectory directory) {
    dataDirectory = std::move(directory);
    if (dataDirectory.hasPath())
        settings.Open(dataDirectory.Join(DataDirectory::kSettingsFile), dataDirectory.savesAllowed());
    else
        settings.Detach();
}

void Services::ApplyLanguage(std::string_view commandLine, const EnvLookup& env) {
    // The stored choice counts only if UseDataDirectory has loaded the settings before.
    localization.SetLanguage(Localization::ChooseLanguage(commandLine, &settings, env));
}

}  // namespace engine
