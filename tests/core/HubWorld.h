#pragma once
// A small game world for the tests of the hub and the HUD: the hub, the registry with a complete sound
// table, the HUD (money label, four energy icons, the timer's circle, the hit screen, a roll-in target)
// and the main canvas named "Canvas". Fixed frame time of 1/60 s and a seeded random. Tests add what
// they need through the wiring callback, which runs inside the build scope (before anything is
// created), then step frames.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/SoundManager.h"
#include "meta/EnergyUI.h"
#include "meta/SimpleTimer.h"
#include "meta/UIHandler.h"
#include "meta/ZarbopPopUp.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"

namespace testworld {

inline constexpr double kFrame = 1.0 / 60;
inline const char* const kSoundNames[] = {"Button",     "Click",    "Pop",    "Run", "Bump",
                                          "Transition", "MoneyGet", "YouWin", "Buy", "YouWinFinal"};

// Counts the raises of whatever it is subscribed to and notes them in a shared journal.
struct Listener {
    std::vector<std::string>* journal = nullptr;
    std::string name;
    int count = 0;
    void Hit() {
        ++count;
        if (journal)
            journal->push_back(name);
    }
};

// A pop-up template: a 400 x 300 window with a ZarbopPopUp and, when asked, an animator whose entry
// state is "Open" and which also knows "Close".
inline engine::Template PopupTemplate(std::string name, bool withAnimator = false) {
    return engine::Template{name, [name, withAnimator](engine::Scene& s) -> engine::GameObject& {
                                engine::GameObject& o = s.CreateObject(name);
                                o.AddComponent<engine::RectTransform>(engine::Vec2{400, 300});
                                o.AddComponent<ZarbopPopUp>();
                                if (withAnimator) {
                                    auto& anim = o.AddComponent<engine::Animator>();
                                    anim.AddState("Open", engine::AnimationClip({"open"}, 12, false))
                                        .AddState("Close", engine::AnimationClip({"close"}, 12, false))
                                        .SetDefault("Open");
                                }
                                return o;
                            }};
}

struct HubWorld {
    engine::LogCapture log;
    std::vector<engine::AudioClip> clips;  // the sound table points into it; outlives the scene
    engine::Scene scene;
    engine::RecordingAudioDevice* audio = nullptr;

    GameEvents* hub = nullptr;
    GameAssets* assets = nullptr;
    UIHandler* ui = nullptr;
    EnergyUI* gauge = nullptr;
    SimpleTimer* timer = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Text* moneyLabel = nullptr;
    engine::Image* circle = nullptr;
    engine::SpriteRenderer* hitScreen = nullptr;
    engine::Transform* rollTarget = nullptr;
    std::vector<engine::GameObject*> icons;

    explicit HubWorld(const std::function<void(HubWorld&)>& wire = {}) {
        scene.clock().SetFixedDelta(kFrame);
        scene.random().Seed(12345);
        auto device = std::make_unique<engine::RecordingAudioDevice>();
        audio = device.get();
        scene.services().audio = std::move(device);
        scene.services().settings.SetInt("FIRSTTIME", 0);  // a later launch unless a test says otherwise
        scene.services().localization.SetLanguage("ru");
        for (const char* n : kSoundNames)
            clips.emplace_back(n, std::vector<int16_t>(4410, 100));  // 0.1 s each

        engine::Scene::BuildScope build(scene);
        canvas = &engine::CreateCanvas(scene, "Canvas");
        engine::Transform* canvasT = &canvas->transform();

        engine::GameObject& hubObj = scene.CreateObject("GameEvents");
        hub = &hubObj.AddComponent<GameEvents>();
        hub->canv = canvas;

        engine::GameObject& assetsObj = scene.CreateObject("GameAssets");
        assets = &assetsObj.AddComponent<GameAssets>();
        for (size_t i = 0; i < clips.size(); ++i)
            assets->ClipArr.push_back({static_cast<Sound>(i), &clips[i]});

        engine::GameObject& hudObj = scene.CreateObject("HUD", canvasT);
        ui = &hudObj.AddComponent<UIHandler>();
        gauge = &hudObj.AddComponent<EnergyUI>();
        timer = &hudObj.AddComponent<SimpleTimer>();

        moneyLabel = &engine::CreateUiObject(scene, "Money", &hudObj.transform())
                          .gameObject()
                          .AddComponent<engine::Text>();
        for (int i = 0; i < 4; ++i)
            icons.push_back(&engine::CreateUiObject(scene, "Energy" + std::to_string(i), &hudObj.transform())
                                 .gameObject());
        circle = &engine::CreateUiObject(scene, "Circle", &hudObj.transform())
                      .gameObject()
                      .AddComponent<engine::Image>();
        engine::GameObject& hit = scene.CreateObject("HitScreen");
        hitScreen = &hit.AddComponent<engine::SpriteRenderer>();
        rollTarget = &scene.CreateObject("RollTarget").transform();
        rollTarget->SetPosition({0, 0, 0});

        hub->uiHandler = ui;
        hub->timer = timer;
        hub->EnergyTimeRestore = 1000;  // no regeneration unless a test asks for it
        ui->moneyText = moneyLabel;
        ui->hitScreen = hitScreen;
        ui->energyUI = gauge;
        ui->target = rollTarget;
        ui->lockedLevels = {true, false, false};
        ui->local.Bind(scene.services().localization, engine::Localization::kLanguageCodeKey);
        gauge->energyIcons = icons;
        timer->Circle = circle;

        if (wire)
            wire(*this);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.RunFrame(kFrame);
    }
    // Whole frames of 1/60 s.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

    std::vector<bool> IconsShown() const {
        std::vector<bool> out;
        for (auto* i : icons)
            out.push_back(i->ActiveSelf());
        return out;
    }
    int CountObjects(const std::string& name) const {
        int n = 0;
        scene.ForEachObject([&](engine::GameObject& o) {
            if (o.name == name && !o.IsDestroyPending())
                ++n;
        });
        return n;
    }
};

}  // namespace testworld
