/*
 * Turns a missed price into a verdict (the nearer zone, the side, how close) and plays it as a
 * timed bubble. JudgeMissedPrice is plain arithmetic and needs no component; Show picks the words
 * and the face from its result and starts the tweens, a pop and a delayed fade. They are tied to
 * the bubble's game object, so Show and Hide can kill them together before setting a new state.
 */
#include "bargain/TraderReaction.h"

#include <cmath>

#include "meta/UIHandler.h"
#include "platform/Canvas.h"
#include "platform/Easing.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "platform/Tween.h"

namespace {
constexpr engine::Vec3 kSquash{1.25f, 0.75f, 1};
constexpr engine::Vec3 kRest{1, 1, 1};

// How far a price lies from a zone, and on which side: negative below it, positive above, 0 inside.
float Offset(float price, float start, float width) {
    if (price < start)
        return price - start;
    if (price > start + width)
        return price - (start + width);
    return 0;
}
}  // namespace

const char* PriceReaction::KindName(Kind kind) {
    switch (kind) {
        case Kind::TooHigh:
            return "tooHigh";
        case Kind::TooLow:
            return "tooLow";
        case Kind::None:
            break;
    }
    return "none";
}

// With zones [10, 14] and [20, 22], a price of 17 lies 3 above the first and 3 below the second:
// the tie goes to zone two, the offset is -3, so the kind is TooLow. With span 40 and closeShare
// 0.15 the limit is 6, so it is also close.
PriceReaction JudgeMissedPrice(float price, float oneStart, float oneWidth, float twoStart, float twoWidth,
                               float span, float closeShare) {
    const float one = Offset(price, oneStart, oneWidth);
    const float two = Offset(price, twoStart, twoWidth);
    const bool nearTwo = std::fabs(two) <= std::fabs(one);
    const float offset = nearTwo ? two : one;
    PriceReaction r;
    r.price = price;
    r.zone = nearTwo ? 2 : 1;
    r.kind = offset < 0 ? PriceReaction::Kind::TooLow : PriceReaction::Kind::TooHigh;
    r.close = std::fabs(offset) <= closeShare * span;
    return r;
}

bool TraderReaction::Enabled() const {
    const engine::SettingsStore& store = scene().services().settings;
    return !store.HasKey(kSettingKey) || store.GetInt(kSettingKey, 1) != 0;
}

std::string TraderReaction::Saying(const PriceReaction& reaction) const {
    const char* key = nullptr;
    if (reaction.kind == PriceReaction::Kind::TooHigh)
        key = reaction.close ? kBitHighKey : kTooHighKey;
    else if (reaction.kind == PriceReaction::Kind::TooLow)
        key = reaction.close ? kBitLowKey : kTooLowKey;
    if (!key)
        return {};
    return scene().services().localization.Get(key);
}

bool TraderReaction::Showing() const {
    return gameObject().ActiveSelf();
}

void TraderReaction::Hide() {
    // Killing the pop halfway leaves the bubble squashed, hence the scale reset that follows.
    scene().tweens().KillAll(gameObject());
    transform().SetLocalScale(kRest);
    gameObject().SetActive(false);
}

void TraderReaction::Show(const PriceReaction& reaction) {
    if (reaction.kind == PriceReaction::Kind::None || !Enabled())
        return;
    // The last bubble's pending fade would otherwise dim and deactivate this one.
    scene().tweens().KillAll(gameObject());
    gameObject().SetActive(true);
    if (words)
        words->text = Saying(reaction);
    const bool high = reaction.kind == PriceReaction::Kind::TooHigh;
    if (eager)
        eager->SetActive(reaction.close);
    if (frown)
        frown->SetActive(!reaction.close && high);
    if (puzzled)
        puzzled->SetActive(!reaction.close && !high);
    if (group)
        group->alpha = 1;

    engine::TweenSystem& tweens = scene().tweens();
    if (UIHandler::ReduceMotion()) {
        transform().SetLocalScale(kRest);
    } else {
        transform().SetLocalScale(kSquash);
        // OutBack carries s past 1 before it settles: at 1.1 the scale is (0.975, 1.025), a slight
        // stretch the other way.
        tweens
            .To(gameObject(), 0, 1, popSeconds,
                [t = &transform()](float s) { t->SetLocalScale(kSquash + (kRest - kSquash) * s); })
            .SetEase(engine::Ease::OutBack);
    }
    // With the default times the fade starts after 0.25 + 1.5 = 1.75 s and ends at 2.1 s. It runs
    // even without a group, because its completion is what deactivates the bubble.
    tweens
        .To(gameObject(), 1, 0, fadeSeconds,
            [g = group](float a) {
                if (g)
                    g->alpha = a;
            })
        .SetDelay(popSeconds + showSeconds)
        .OnComplete([self = engine::Ref<TraderReaction>(this)] {
            if (TraderReaction* r = self.Get())
                r->gameObject().SetActive(false);
        });
}
