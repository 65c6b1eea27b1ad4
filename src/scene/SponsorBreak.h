#pragma once
// The picture of the local rewarded-video service: while the service shows a sponsor break, a
// full-screen card for one of the street's shops plays over everything (a turning shine, the shop
// front, its bouncing mascot, a large countdown and a small skip control in the corner), with the
// shop's jingle. The view runs the service's clock on unscaled frame time, so a pause or a frozen
// street never holds a break, and the skip control ends it as skipped.
//
// The card goes up the moment the service says a break started, inside the tap that asked for it: the
// other taps and keys of that frame then land on the card, not on the window that called the break.
//
// The street has several sponsors; each break shows the next one in turn (the first launch starts
// with the first), so the breaks do not all look alike.
//
// The view only draws what the service says: when the build uses another service (the headless fake,
// an ad network's SDK) it stays hidden and does nothing.
#include <cstddef>
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/RewardedVideo.h"
#include "platform/Tween.h"

namespace engine {
class GameObject;
class Image;
class LocalRewardedVideo;
class Text;
class Transform;
}  // namespace engine

class SponsorBreak : public engine::Component, public engine::RewardedVideoListener {
public:
    engine::GameObject* window = nullptr;    // the full-screen card, shown while a break plays
    engine::Text* countdown = nullptr;       // whole seconds left
    engine::Image* countdownRing = nullptr;  // a clock sweep of the time left
    engine::Transform* shine = nullptr;
    engine::Transform* mascot = nullptr;
    engine::Transform* card = nullptr;
    engine::GameObject* sponsorLine = nullptr;  // the opening caption
    engine::GameObject* tagline = nullptr;      // the shop's promise, after the opening
    engine::AudioSource* audio = nullptr;
    engine::AudioClip jingle;

    // One sponsor's pictures and words: its card (with the shop's name on it), its mascot and its
    // promise. Only the one showing is active.
    struct Look {
        engine::Transform* card = nullptr;
        engine::Transform* mascot = nullptr;
        engine::GameObject* tagline = nullptr;
    };
    std::vector<Look> looks;  // when empty, card, mascot and tagline above are the one look
    size_t CurrentLook() const { return currentLook; }

    // The service being drawn, or null when this build's service is not the local one.
    engine::LocalRewardedVideo* Service() const;
    void Skip();  // bound to the skip control

    bool Shown() const;
    int SecondsLeft() const { return shownSeconds; }

    void OnVideoStarted(std::string_view placementId) override;
    void OnVideoFinished(std::string_view placementId, engine::ShowResult result) override;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Open();
    void Close();
    void ShowTime(float remaining, float total);

    void PickLook();

    int shownSeconds = -1;
    size_t currentLook = 0;
    size_t nextLook = 0;
    bool open = false;
    engine::LocalRewardedVideo* listeningTo = nullptr;
};
