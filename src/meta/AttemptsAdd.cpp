/*
 * Passes a button press on as a video request, testing the registry before the adapter pointer
 * that is read through it.
 */
#include "meta/AttemptsAdd.h"

#include "core/GameAssets.h"
#include "meta/AdsRewarded.h"
#include "platform/Log.h"
#include "platform/Wired.h"

void AttemptsAdd::PlayAddButt() {
    if (engine::Wired(GameAssets::i, "GameAssets.i", "scene/SceneBuilder.cpp") &&
        engine::Wired(GameAssets::i->ADrewarded, "GameAssets.ADrewarded", "scene/Ads.cpp"))
        GameAssets::i->ADrewarded->ShowRewardedVideo();
}
