#include "meta/PlayAddButton.h"

#include "core/GameAssets.h"
#include "meta/AdsRewarded.h"
#include "meta/UIHandler.h"
#include "platform/Log.h"
#include "platform/Text.h"

void PlayAddButton::PlayAddButt() {
    AdsRewarded* ads = GameAssets::i ? GameAssets::i->ADrewarded : nullptr;
    const bool shown = ads && ads->ShowRewardedVideo();
    if (!ads)
        engine::Log::Warning("PlayAddButton: no rewarded-video adapter");
    if (shown || !ButtText)
        return;
    ButtText->text = UIHandler::instance && UIHandler::instance->curLang != 0 ? "Couldn't connect"
                                                                              : "Соединение невозможно";
}
