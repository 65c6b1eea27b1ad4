#pragma once
// The game's one adapter to the rewarded-video service (the engine's RewardedVideo, whatever serves it
// on this build: the local sponsor break on a desktop, an ad network's SDK on a phone). Nothing else in
// the game talks to the service: the video buttons ask ShowRewardedVideo, and the reward is granted
// here when the service reports a finished video for our placement.
//
// The reward follows the situation at the moment the notification arrives: while the
// not-enough-energy pop-up is open (notEnougfEnerg) the energy gauge fills up; otherwise the bargain
// window gets one more attempt and its extra-attempt button goes away for the rest of that bargain.
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/RewardedVideo.h"

class AdsRewarded : public engine::Component, public engine::RewardedVideoListener {
public:
    static constexpr const char* kPlacement = "Rewarded_Android";

private:
    std::string _gameId;
    std::string rewardedVideo = kPlacement;

public:
    // The game identifier the ad service issued (a setting of the build); set before the scene starts.
    void SetGameId(std::string id) { _gameId = std::move(id); }
    const std::string& GameId() const { return _gameId; }

    bool ShowRewardedVideo();

    // Read-only views for the state dump and the tests: the last video outcome heard (none before).
    enum class LastResult { None, Failed, Skipped, Finished };
    LastResult Last() const { return last; }
    int Rewards() const { return rewards; }  // rewards granted since the scene started

    void OnPlacementReady(std::string_view placementId) override;
    void OnAdError(std::string_view message) override;
    void OnVideoStarted(std::string_view placementId) override;
    void OnVideoFinished(std::string_view placementId, engine::ShowResult result) override;

    void OnStart() override;
    void OnDestroy() override;

private:
    void GrantReward();

    bool listening = false;
    LastResult last = LastResult::None;
    int rewards = 0;
};
