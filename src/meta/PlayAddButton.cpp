/*
 * Chains the wiring checks and the video request with &&, so a missing link ends in the same label
 * message as a video that cannot be shown.
 */
#include "meta/PlayAddButton.h"

#include "core/GameAssets.h"
#include "meta/AdsRewarded.h"
#include "meta/UIHandler.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/Wired.h"

void PlayAddButton::PlayAddButt() {
    const bool wired = engine::Wired(GameAssets::i, "GameAssets.i", "scene/SceneBuilder.cpp") &&
                       engine::Wired(GameAssets::i->ADrewarded, "GameAssets.ADrewarded", "scene/Ads.cpp");
    const bool shown = wired && GameAssets::i->ADrewarded->ShowRewardedVideo();
    if (shown || !ButtText)
        return;
    // Language 0 gets the Russian text, and so does a scene without a UIHandler.
    ButtText->text = UIHandler::instance && UIHandler::instance->curLang != 0 ? "Couldn't connect"
                                                                              : "Соединение невозможно";
}
