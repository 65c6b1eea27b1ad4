/*
 * Keeps a sponsor card in step with a rewarded-video service, both by listening to it and by
 * polling it each update. A start notice or an update that finds a break showing leads to Open,
 * and a finish notice or an update that finds none leads to Close. The open flag joins the two
 * routes, so one break opens the card once and uses up one sponsor's turn. While a break shows,
 * each update advances the service's clock first and then draws the time left.
 */
#include "scene/SponsorBreak.h"

#include <cmath>
#include <string>

#include "platform/FrameClock.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/LocalRewardedVideo.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "platform/Transform.h"

namespace {
constexpr float kOpeningShare = 0.45f;  // of the clip, with the "brought to you by" caption
constexpr float kBounceSeconds = 0.45f;
constexpr float kBounceHeight = 36;
constexpr float kShineTurnSeconds = 6;
}  // namespace

// The cast is on a pointer, so another kind of service gives null, not an exception; callers test
// for it.
engine::LocalRewardedVideo* SponsorBreak::Service() const {
    return dynamic_cast<engine::LocalRewardedVideo*>(&scene().services().rewardedVideo());
}

bool SponsorBreak::Shown() const {
    return open && window && window->ActiveSelf();
}

void SponsorBreak::Skip() {
    if (engine::LocalRewardedVideo* service = Service())
        service->Skip();
    // The window goes with the service's answer, in this frame's update or the next.
}

void SponsorBreak::OnStart() {
    listeningTo = Service();
    if (listeningTo)
        listeningTo->AddListener(this);
}

void SponsorBreak::OnDestroy() {
    // Unsubscribes from the service remembered at start, without asking the scene for it again.
    if (listeningTo)
        listeningTo->RemoveListener(this);
    listeningTo = nullptr;
}

void SponsorBreak::OnVideoStarted(std::string_view /*placementId*/) {
    if (!open)
        Open();
}

void SponsorBreak::OnVideoFinished(std::string_view /*placementId*/, engine::ShowResult /*result*/) {
    // A break that fails or is skipped inside Show takes its card down before the next tap of the frame.
    if (open)
        Close();
}

void SponsorBreak::OnUpdate() {
    engine::LocalRewardedVideo* service = Service();
    if (!service || !service->showing()) {
        if (open)
            Close();
        return;
    }
    if (!open)
        Open();
    service->Advance(static_cast<float>(scene().clock().unscaledDeltaTime()));
    // Advancing may have used up the clip, so the state is read again before any time is drawn.
    if (!service->showing()) {
        Close();
        return;
    }
    ShowTime(service->remaining(), service->clipSeconds());
}

void SponsorBreak::PickLook() {
    if (looks.empty())
        return;
    // The remainder wraps the turn: with three looks, nextLook 3 gives look 0 and then becomes 1.
    currentLook = nextLook % looks.size();
    nextLook = currentLook + 1;
    for (size_t i = 0; i < looks.size(); ++i) {
        const bool on = i == currentLook;
        for (engine::Transform* t : {looks[i].card, looks[i].mascot})
            if (t)
                t->gameObject().SetActive(on);
        if (looks[i].tagline)
            looks[i].tagline->SetActive(false);  // it comes after the opening
    }
    card = looks[currentLook].card;
    mascot = looks[currentLook].mascot;
    tagline = looks[currentLook].tagline;
}

void SponsorBreak::Open() {
    // Must come first: the tweens below act on the card and mascot chosen here.
    PickLook();
    open = true;
    // No countdown shows -1, so the first ShowTime of a break always writes its text.
    shownSeconds = -1;
    if (window) {
        window->transform().SetAsLastSibling();
        window->SetActive(true);
    }
    engine::TweenSystem& tweens = scene().tweens();
    if (shine)
        tweens.LocalRotate(*shine, shine->LocalRotationZ() - 360, kShineTurnSeconds)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Incremental)
            .SetUpdate(true);
    if (mascot)
        tweens.MoveLocalY(*mascot, mascot->LocalPosition().y + kBounceHeight, kBounceSeconds)
            .SetEase(engine::Ease::OutQuad)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUpdate(true);
    if (card) {
        card->SetLocalScale({0.6f, 0.6f, 1});
        tweens.To(card->gameObject(), 0.6f, 1.0f, 0.5f,
                  [c = card](float v) {
                      c->SetLocalScale({v, v, 1});
                  })
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(true);
    }
    if (audio && jingle)
        audio->PlayOneShot(jingle);
}

void SponsorBreak::Close() {
    open = false;
    engine::TweenSystem& tweens = scene().tweens();
    // The tweens stop before the scale is reset, or a card closed while still growing could be
    // resized again.
    for (engine::Transform* t : {shine, mascot, card})
        if (t)
            tweens.KillAll(t->gameObject());
    if (card)
        card->SetLocalScale({1, 1, 1});
    if (audio)
        audio->Stop();
    if (window)
        window->SetActive(false);
}

void SponsorBreak::ShowTime(float remaining, float total) {
    // Rounds up, so 4.2 seconds left reads 5, and 0 appears only when nothing is left.
    const int seconds = static_cast<int>(std::ceil(remaining));
    if (countdownRing && total > 0)
        countdownRing->SetFillAmount(remaining / total);
    // With a 20 second clip the caption stays while more than 11 seconds remain; from 11 down the
    // tagline replaces it.
    const bool opening = remaining > total * (1 - kOpeningShare);
    if (sponsorLine && sponsorLine->ActiveSelf() != opening)
        sponsorLine->SetActive(opening);
    if (tagline && tagline->ActiveSelf() == opening)
        tagline->SetActive(!opening);
    if (seconds == shownSeconds)
        return;
    shownSeconds = seconds;
    if (countdown)
        countdown->text = std::to_string(seconds);
}
