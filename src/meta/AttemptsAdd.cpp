#include "meta/AttemptsAdd.h"

#include "core/GameAssets.h"
#include "meta/AdsRewarded.h"
#include "platform/Log.h"

void AttemptsAdd::PlayAddButt() {
    if (AdsRewarded* ads = GameAssets::i ? GameAssets::i->ADrewarded : nullptr)
        ads->ShowRewardedVideo();
    else
        engine::Log::Warning("AttemptsAdd: no rewarded-video adapter");
}
