#pragma once
// A small street for the tests of the run: the hub and the registry with a complete sound table, on a
// fixed frame time of 1/60 s and a seeded random. The HUD (hit screen, energy gauge, energy timer) and
// the camera effect are added on request; everything else a test builds by hand inside Build(), which
// wires references before anything is created, and then steps frames.
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/SoundManager.h"
#include "meta/EnergyUI.h"
#include "meta/SimpleTimer.h"
#include "meta/UIHandler.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/SpriteRenderer.h"
#include "run/CameraEffect.h"

namespace runtest {

inline constexpr double kFrame = 1.0 / 60;
inline const char* const kSoundNames[] = {"Button",     "Click",    "Pop",    "Run", "Bump",
                                          "Transition", "MoneyGet", "YouWin", "Buy", "YouWinFinal"};

// Counts the raises of whatever hub event it is subscribed to.
struct Counter {
    int count = 0;
    void Hit() { ++count; }
};

struct RunWorld {
    engine::LogCapture log;
    std::vector<engine::AudioClip> clips;  // the sound table points into it; outlives the scene
    engine::Scene scene;
    engine::RecordingAudioDevice* audio = nullptr;

    GameEvents* hub = nullptr;
    GameAssets* assets = nullptr;

    // Added by AddHud().
    UIHandler* ui = nullptr;
    EnergyUI* gauge = nullptr;
    SimpleTimer* timer = nullptr;
    engine::SpriteRenderer* hitScreen = nullptr;
    std::vector<engine::GameObject*> energyIcons;

    // Added by AddCamera().
    CameraEffect* camera = nullptr;

    explicit RunWorld(uint64_t seed = 1) {
        scene.clock().SetFixedDelta(kFrame);
        scene.random().Seed(seed);
        scene.services().settings.SetInt("FIRSTTIME", 0);  // not a first launch: no tutorial wanted
        audio = &engine::RecordingAudioDevice::Install(scene.services());
        for (const char* name : kSoundNames)
            clips.emplace_back(name, std::vector<int16_t>(441, 1000));
        Build([&] {
            hub = &scene.CreateObject("Hub").AddComponent<GameEvents>();
            assets = &scene.CreateObject("Assets").AddComponent<GameAssets>();
            for (size_t k = 0; k < clips.size(); ++k)
                assets->ClipArr.push_back({static_cast<Sound>(k), &clips[k]});
        });
    }

    template <class Fn>
    void Build(Fn&& wire) {
        engine::Scene::BuildScope scope(scene);
        std::forward<Fn>(wire)();
    }

    engine::GameObject& Object(std::string name, engine::Vec3 position = {},
                               engine::Transform* parent = nullptr) {
        engine::GameObject& o = scene.CreateObject(std::move(name), parent);
        o.transform().SetPosition(position);
        return o;
    }

    // The HUD pieces the run calls into: the hit flash, the energy gauge (full) and the energy timer.
    // A test that wants to see the pop-ups opened passes its own UIHandler.
    template <class Hud = UIHandler>
    Hud& AddHud() {
        Hud* made = nullptr;
        Build([&] {
            engine::GameObject& hud = Object("HUD");
            made = &hud.AddComponent<Hud>();
            ui = made;
            hitScreen = &Object("HitScreen", {}, &hud.transform()).AddComponent<engine::SpriteRenderer>();
            ui->hitScreen = hitScreen;
            engine::GameObject& gaugeObject = Object("Energy", {}, &hud.transform());
            gauge = &gaugeObject.AddComponent<EnergyUI>();
            for (int k = 0; k < EnergyUI::kMaxEnergy; ++k)
                energyIcons.push_back(
                    &Object("EnergyIcon" + std::to_string(k), {}, &gaugeObject.transform()));
            gauge->energyIcons = energyIcons;
            ui->energyUI = gauge;
            timer = &Object("Timer").AddComponent<SimpleTimer>();
            hub->timer = timer;
            hub->uiHandler = ui;
        });
        return *made;
    }

    void AddCamera() {
        Build([&] {
            camera = &Object("Main Camera", {0, 0, -10}).AddComponent<CameraEffect>();
            assets->camera = camera;
        });
    }

    void Frames(int n = 1) {
        for (int k = 0; k < n; ++k)
            scene.RunFrame(0);
    }
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    // Starts a run the way the energy timer does (or by hand when there is none), without the
    // route's reshuffle, so the test keeps the layout it built.
    void StartRun() {
        if (!timer)
            hub->movement = true;
        hub->AfterFallStart();
    }
    void StopRun() {
        hub->movement = false;
        hub->MovementStop();
    }

    int Plays(const char* sound) const { return audio->CountStarts(sound); }
};

}  // namespace runtest
