/*
 * Copies the current state of the prize wheel window and the rewarded video into the JSON dump.
 * Everything is reached through the GameAssets registry, and without it the dump is left
 * untouched. The wheel section is written only when its window is registered, while the video
 * section is written whenever the registry exists. Each section also sets its flag in the
 * "windows" object that the dump shares.
 */
#include "scene/WheelState.h"

#include "core/GameAssets.h"
#include "meta/AdsRewarded.h"
#include "meta/PickerWheel.h"
#include "meta/RoulleteWindow.h"
#include "meta/UIHandler.h"
#include "platform/GameObject.h"
#include "platform/LocalRewardedVideo.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Transform.h"
#include "scene/DumpValues.h"
#include "scene/SponsorBreak.h"

namespace authored {
namespace {

const char* ResultName(AdsRewarded::LastResult r) {
    switch (r) {
        case AdsRewarded::LastResult::Failed:
            return "failed";
        case AdsRewarded::LastResult::Skipped:
            return "skipped";
        case AdsRewarded::LastResult::Finished:
            return "finished";
        // None leaves the switch for the shared return, which also answers for a value outside the
        // enum. With no default case, a compiler can warn when a new result is not handled.
        case AdsRewarded::LastResult::None:
            break;
    }
    return "none";
}

}  // namespace

void WriteWheelState(nlohmann::json& dump) {
    GameAssets* assets = GameAssets::i;
    if (!assets)
        return;
    // Creates the object if the dump has none yet. The reference survives the later inserts of
    // "wheel" and "video" because nlohmann::json keeps object members in a std::map by default.
    nlohmann::json& windows = dump["windows"];

    if (RoulleteWindow* w = assets->rouletteWind) {
        nlohmann::json j;
        const bool inView = InView(w->transform());
        j["shown"] = w->Shown();
        j["inView"] = inView;
        j["sliding"] = w->Sliding();
        j["controls"] = w->ControlsLive();
        // Without a picker wheel the fields from "spinning" to "slots" are absent, not null, so a
        // reader of the dump must allow for that.
        if (const PickerWheel* wheel = w->pickerWheel) {
            j["spinning"] = wheel->IsSpinning();
            j["angle"] = Readable(wheel->Angle());
            j["pieceAngle"] = Readable(wheel->PieceAngle());
            j["chosen"] = wheel->ChosenIndex();
            j["ticks"] = wheel->Ticks();
            nlohmann::json slots = nlohmann::json::array();
            for (const WheelPiece& p : wheel->wheelPieces)
                slots.push_back({{"index", p.Index},
                                 {"info", p.info},
                                 {"Amount", p.Amount},
                                 {"Chance", Readable(p.Chance)},
                                 {"Label", p.Label}});
            j["slots"] = std::move(slots);
        }
        dump["wheel"] = std::move(j);
        windows["wheel"] = inView;
    }

    nlohmann::json v;
    engine::RewardedVideo& service = assets->scene().services().rewardedVideo();
    bool shown = false;
    // The service's concrete type decides which fields appear: "mode" only for the local one, and
    // no "state" for a type that is neither of the two.
    if (auto* local = dynamic_cast<engine::LocalRewardedVideo*>(&service)) {
        v["service"] = "local";
        v["state"] = local->State();
        v["mode"] = engine::LocalRewardedVideo::ModeName(local->mode());
    } else if (auto* fake = dynamic_cast<engine::HeadlessRewardedVideo*>(&service)) {
        v["service"] = "headless";
        // The order matters: a service that is showing reports "showing" whatever IsReady would
        // answer.
        v["state"] = !fake->initialized()                     ? "uninitialised"
                     : fake->showing()                        ? "showing"
                     : fake->IsReady(AdsRewarded::kPlacement) ? "ready"
                                                              : "unavailable";
    } else {
        v["service"] = "other";
    }
    if (AdsRewarded* ads = assets->ADrewarded) {
        v["last"] = ResultName(ads->Last());
        v["rewards"] = ads->Rewards();
    }
    // With no SponsorBreak in the scene, "shown" stays false and "secondsLeft" is absent. If there
    // were several, the last one visited would win.
    assets->scene().ForEachObject([&](engine::GameObject& o) {
        if (auto* view = o.GetComponent<SponsorBreak>()) {
            shown = view->Shown();
            v["secondsLeft"] = view->SecondsLeft();
        }
    });
    v["shown"] = shown;
    dump["video"] = std::move(v);
    windows["video"] = shown;
}

}  // namespace authored
