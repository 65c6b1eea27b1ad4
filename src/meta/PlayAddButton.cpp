/*
 * Ties a video request to its reward by a counter. PlayAddButt notes the adapter's reward count
 * and sets waiting; OnUpdate compares the count on each update, and a change ends the wait and
 * closes the notice.
 */
#include "meta/PlayAddButton.h"

#include "core/GameAssets.h"
#include "meta/AdsRewarded.h"
#include "meta/UIHandler.h"
#include "meta/ZarbopPopUp.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/Wired.h"

void PlayAddButton::PlayAddButt() {
    const bool wired = engine::Wired(GameAssets::i, "GameAssets.i", "scene/SceneBuilder.cpp") &&
                       engine::Wired(GameAssets::i->ADrewarded, "GameAssets.ADrewarded", "scene/Ads.cpp");
    // Read before the video is requested, so a reward that arrived during the call itself would
    // still show as a change.
    const int before = wired ? GameAssets::i->ADrewarded->Rewards() : 0;
    const bool shown = wired && GameAssets::i->ADrewarded->ShowRewardedVideo();
    if (shown) {
        rewardsBefore = before;
        waiting = true;
        return;
    }
    if (!ButtText)
        return;
    ButtText->text = UIHandler::instance && UIHandler::instance->curLang != 0 ? "Couldn't connect"
                                                                              : "Соединение невозможно";
}

void PlayAddButton::OnUpdate() {
    if (!waiting || !GameAssets::i || !GameAssets::i->ADrewarded)
        return;
    if (GameAssets::i->ADrewarded->Rewards() == rewardsBefore)
        return;  // still playing, or skipped: the notice stays for another try
    // Cleared first, so one reward closes the notice once.
    waiting = false;
    if (notice)
        notice->CloseCustom();
}
