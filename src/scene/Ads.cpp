// The rewarded video: the game's adapter to the service (GameAssets::ADrewarded) with the game id
// from data/wheel.json, and the picture of the local service, the sponsor break. The break has a
// canvas of its own above every other, so it covers the pop-ups and windows it was called from, and
// a full-screen backdrop that takes every tap, so nothing under it can be pressed while it plays.
#include <string>

#include "core/GameAssets.h"
#include "meta/AdsRewarded.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/LocalRewardedVideo.h"
#include "platform/RectTransform.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "platform/UiWindow.h"
#include "platform/audio/SoundSynth.h"
#include "scene/BargainParts.h"
#include "scene/SceneBuilder.h"
#include "scene/SponsorBreak.h"

namespace authored {
namespace {

constexpr int kSponsorCanvasOrder = 100;                     // above the HUD canvas and everything on it
constexpr engine::Color kBackdrop{1.0f, 0.945f, 0.863f, 1};  // the suburb's morning sky
constexpr engine::Color kShine{1.0f, 0.823f, 0.678f, 0.9f};
constexpr engine::Color kRing{0.31f, 0.827f, 0.42f, 1};

// The street's made-up sponsors, shown in turn: the card of the shop front with the shop's name on its
// sign, the mascot that bounces beside it, and its promise.
struct SponsorArt {
    const char* name;
    const char* card;
    const char* mascot;
    const char* shop;     // string key
    const char* tagline;  // string key
};
constexpr SponsorArt kSponsors[] = {
    {"Bakery", "ui/sponsor_bakery.svg", "ui/sponsor_bun.svg", "video.shop", "video.tagline"},
    {"Bike", "ui/sponsor_bike.svg", "ui/sponsor_bell.svg", "video.shop.bike", "video.tagline.bike"},
    {"Flowers", "ui/sponsor_flowers.svg", "ui/sponsor_pot.svg", "video.shop.flowers",
     "video.tagline.flowers"},
    {"Tea", "ui/sponsor_tea.svg", "ui/sponsor_teapot.svg", "video.shop.tea", "video.tagline.tea"},
};

const engine::AudioClip& Jingle() {
    static const engine::AudioClip jingle = engine::synth::MakeSponsorJingle();
    return jingle;
}

engine::Text& Title(SceneBuild& b, std::string name, const std::string& key, engine::Vec2 at,
                    engine::Vec2 size, float fontSize, engine::Transform* parent) {
    auto& text =
        *UiLabel(b.scene, std::move(name), key, "", at, size, fontSize, parent).GetComponent<engine::Text>();
    text.bold = true;
    text.outline = true;
    text.outlineColor = kInk;
    return text;
}

void BuildSponsorBreak(SceneBuild& b) {
    for (const char* file : {"ui/shine.svg", "hud/energy_circle.svg", "ui/button_blue.svg"})
        b.Sprite(file);
    for (const SponsorArt& art : kSponsors) {
        b.Sprite(art.card);
        b.Sprite(art.mascot);
    }
    engine::Canvas& canvas = engine::CreateCanvas(b.scene, "SponsorCanvas", kSponsorCanvasOrder);
    auto& view = canvas.gameObject().AddComponent<SponsorBreak>();

    engine::RectTransform& root =
        engine::CreateUiObject(b.scene, "SponsorBreak", &canvas.transform(), {0, 0});
    root.SetAnchors({0, 0}, {1, 1});
    root.SetSizeDelta({0, 0});
    auto& backdrop = root.gameObject().AddComponent<engine::Image>(&engine::Sprite::White());
    backdrop.color = kBackdrop;  // catches every tap: nothing below can be pressed during the break
    // The top-most window while it plays, so the keys go to the break and not to the windows under it.
    root.gameObject().AddComponent<engine::UiWindow>();
    engine::Transform* r = &root.transform();
    view.window = &root.gameObject();

    engine::GameObject& shine = UiImage(b, "SponsorShine", "ui/shine.svg", {0, -10}, r, {900, 900});
    auto* shineImage = shine.GetComponent<engine::Image>();
    shineImage->color = kShine;
    shineImage->raycastTarget = false;
    view.shine = &shine.transform();

    view.sponsorLine = &Title(b, "SponsorLine", "video.sponsor", {0, 300}, {1000, 50}, 34, r).gameObject();
    for (const SponsorArt& art : kSponsors) {
        const std::string n = art.name;
        SponsorBreak::Look look;
        look.tagline = &Title(b, "SponsorTagline" + n, art.tagline, {0, 300}, {1000, 50}, 34, r).gameObject();
        look.tagline->SetActive(false);
        engine::GameObject& card = UiImage(b, "SponsorCard" + n, art.card, {0, -40}, r, {640, 400});
        card.GetComponent<engine::Image>()->raycastTarget = false;
        look.card = &card.transform();
        // The sign board of every card is x 160..460, y 34..88 of 640 x 400.
        auto& shop =
            *UiLabel(b.scene, "SponsorShop" + n, art.shop, "", {-10, 139}, {300, 48}, 24, &card.transform())
                 .GetComponent<engine::Text>();
        shop.bold = true;
        shop.color = kInk;
        engine::GameObject& mascot = UiImage(b, "SponsorMascot" + n, art.mascot, {420, -200}, r, {150, 125});
        mascot.GetComponent<engine::Image>()->raycastTarget = false;
        look.mascot = &mascot.transform();
        card.SetActive(false);
        mascot.SetActive(false);
        view.looks.push_back(look);
    }
    view.card = view.looks.front().card;
    view.mascot = view.looks.front().mascot;
    view.tagline = view.looks.front().tagline;

    // The countdown: a big number in a ring that sweeps away with the time left.
    engine::GameObject& ring = UiImage(b, "SponsorRing", "hud/energy_circle.svg", {500, 230}, r, {150, 150});
    auto* ringImage = ring.GetComponent<engine::Image>();
    ringImage->type = engine::Image::Type::Filled;
    ringImage->fillMethod = engine::Image::FillMethod::Radial360;
    ringImage->fillOrigin = engine::Image::Radial360Top;
    ringImage->color = kRing;
    ringImage->raycastTarget = false;
    view.countdownRing = ringImage;
    view.countdown = &Title(b, "SponsorCountdown", "", {0, 0}, {140, 110}, 80, &ring.transform());

    PressButton skip =
        MakeButton(b, "SkipButton", "ui/button_blue.svg", {530, -310}, {170, 56}, "video.skip", 22, r);
    skip.button->onClick.Add([v = &view] { v->Skip(); });
    // Escape skips, as the corner control does; Enter has nothing to press here and is swallowed, so a
    // key meant for the window underneath cannot reach it while the break plays.
    skip.button->isCloseButton = true;

    view.audio = &canvas.gameObject().AddComponent<engine::AudioSource>();
    view.jingle = Jingle();
    root.gameObject().SetActive(false);
}

}  // namespace

void BuildAds(SceneBuild& b) {
    const WheelData& data = WheelContent(b);
    if (!b.error.empty())
        return;
    auto& ads = b.scene.CreateObject("AdsRewarded").AddComponent<AdsRewarded>();
    ads.SetGameId(data.gameId);
    b.assets->ADrewarded = &ads;
    if (auto* local = dynamic_cast<engine::LocalRewardedVideo*>(&b.scene.services().rewardedVideo()))
        local->SetClipSeconds(data.clipSeconds);
    BuildSponsorBreak(b);
}

}  // namespace authored
