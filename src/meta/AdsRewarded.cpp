/*
 * Links the scene's rewarded-video service to the game's rewards. It listens from start to
 * destruction, shows a video on request if one is ready, and pays out when the service reports a
 * finished video for its own placement. The reward does not depend on who asked for the video:
 * GrantReward picks it from the hub's state at the moment the video ends.
 */
#include "meta/AdsRewarded.h"

#include <string>

#include "bargain/BargainWindow.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "meta/EnergyUI.h"
#include "meta/UIHandler.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "platform/Wired.h"

void AdsRewarded::OnStart() {
    engine::RewardedVideo& service = scene().services().rewardedVideo();
    // Registered before Initialize, so a callback raised during initialisation already finds this
    // listener.
    service.AddListener(this);
    listening = true;
    service.Initialize(_gameId, true);
}

void AdsRewarded::OnDestroy() {
    if (listening)
        scene().services().rewardedVideo().RemoveListener(this);
    listening = false;
}

// True means only that Show was called; how the video ended arrives later in OnVideoFinished.
bool AdsRewarded::ShowRewardedVideo() {
    engine::RewardedVideo& service = scene().services().rewardedVideo();
    if (!service.IsReady(rewardedVideo))
        return false;
    service.Show(rewardedVideo);
    return true;
}

void AdsRewarded::OnPlacementReady(std::string_view /*placementId*/) {}

void AdsRewarded::OnAdError(std::string_view message) {
    engine::Log::Info("Error " + std::string(message));
}

void AdsRewarded::OnVideoStarted(std::string_view /*placementId*/) {
    engine::Log::Info("Video started");
}

void AdsRewarded::OnVideoFinished(std::string_view placementId, engine::ShowResult result) {
    // `last` is set before the placement is compared, so it also records videos that earn nothing
    // here.
    switch (result) {
        case engine::ShowResult::Failed:
            last = LastResult::Failed;
            break;
        case engine::ShowResult::Skipped:
            last = LastResult::Skipped;
            break;
        case engine::ShowResult::Finished:
            last = LastResult::Finished;
            break;
    }
    if (result != engine::ShowResult::Finished)
        return;
    if (placementId != rewardedVideo) {
        engine::Log::Info("AdsRewarded: a finished video for the placement \"" + std::string(placementId) +
                          "\" earns nothing");
        return;
    }
    GrantReward();
}

void AdsRewarded::GrantReward() {
    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;
    // Short of energy, the player gets a full refill; otherwise one more bargaining attempt. This
    // branch returns even when the UI is not wired, so the second reward never stands in for the
    // first.
    if (hub->notEnougfEnerg) {
        UIHandler* ui = UIHandler::instance;
        if (engine::Wired(ui, "UIHandler.instance", "scene/Hud.cpp") &&
            engine::Wired(ui->energyUI, "UIHandler.energyUI", "scene/Hud.cpp")) {
            ui->energyUI->RefillFullEnrgy();
            ++rewards;
        }
        return;
    }
    if (!engine::Wired(GameAssets::i, "GameAssets.i", "scene/SceneBuilder.cpp") ||
        !engine::Wired(GameAssets::i->bargWindow, "GameAssets.bargWindow", "scene/Bargain.cpp"))
        return;
    BargainWindow* barg = GameAssets::i->bargWindow;
    // The attempt counts even without a label or button to update. With attempts at 1 and
    // MaxAttempts at 3, the label becomes "2/3".
    barg->attempts += 1;
    if (barg->attemptsText)
        barg->attemptsText->text = std::to_string(barg->attempts) + "/" + std::to_string(barg->MaxAttempts);
    if (barg->AddButton)
        barg->AddButton->SetActive(false);
    barg->adBeenShown = true;
    ++rewards;
}
