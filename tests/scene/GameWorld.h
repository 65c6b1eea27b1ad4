#pragma once
// The whole game scene as the game builds it, from the source tree's data/ and assets/ (or another
// content folder), on a fixed frame time of 1/60 s and a seeded random, with a recording audio
// device. Tests drive it through the input system as a player would and read the components back.
#include <cmath>
#include <string>

#include "app/GameConfig.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "meta/UIHandler.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "run/ZarboController.h"
#include "run/moveGPS.h"
#include "scene/SceneBuilder.h"

namespace gameworld {

inline constexpr double kFrame = 1.0 / 60;

inline std::string SourceContent() {
    return HS_SOURCE_DIR;
}

struct GameWorld {
    engine::LogCapture log;
    engine::Scene scene;
    engine::RecordingAudioDevice* audio = nullptr;
    bool built = false;

    explicit GameWorld(uint64_t seed = 1, std::string content = SourceContent(), bool firstLaunch = false) {
        scene.clock().SetFixedDelta(kFrame);
        scene.random().Seed(seed);
        audio = &engine::RecordingAudioDevice::Install(scene.services());
        scene.services().settings.SetInt("FIRSTTIME", firstLaunch ? 1 : 0);
        scene.services().localization.SetLanguage("ru");
        app::GameConfig config;
        config.contentDir = std::move(content);
        config.seed = seed;
        config.headless = true;
        built = authored::BuildGameScene(scene, config);
    }

    GameEvents& hub() const { return *GameEvents::instance; }
    GameAssets& assets() const { return *GameAssets::i; }
    UIHandler& ui() const { return *UIHandler::instance; }
    ZarboController& hero() const { return *GameAssets::i->zarbo; }
    moveGPS& route() const { return *GameEvents::instance->Gps; }

    void Frames(int n = 1) {
        for (int k = 0; k < n; ++k)
            scene.RunFrame(kFrame);
    }
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    // A finger drawn across the street, from (x0, y0) to (x1, y1) in canvas pixels from the top left.
    void Drag(float x0, float y0, float x1, float y1) {
        scene.input().PointerDown(x0, y0);
        scene.input().PointerMove((x0 + x1) / 2, (y0 + y1) / 2);
        scene.input().PointerUp(x1, y1);
    }
    void SwipeRight() { Drag(400, 520, 700, 520); }
    void SwipeLeft() { Drag(700, 520, 400, 520); }
    void SwipeUp() { Drag(640, 560, 640, 460); }
    void SwipeDown() { Drag(640, 460, 640, 560); }

    // A tap on the centre of an interface object, as a finger gives it (delivered in the next frame).
    void TapOn(const engine::GameObject& o) {
        const engine::Vec3 p = o.transform().Position();
        scene.input().Tap(p.x + 640, 360 - p.y);
    }

    engine::GameObject* Find(const std::string& name) const { return scene.Find(name); }
    int CountActive(const std::string& name) const {
        int n = 0;
        scene.ForEachObject([&](engine::GameObject& o) {
            if (o.name == name && o.ActiveInHierarchy() && !o.IsDestroyPending())
                ++n;
        });
        return n;
    }
    int Plays(const char* clip) const { return audio->CountStarts(clip); }
};

// The first object of that name, also one that is switched off; nullptr when there is none.
inline engine::GameObject* AnyNamed(GameWorld& w, const std::string& name) {
    engine::GameObject* found = nullptr;
    w.scene.ForEachObject([&](engine::GameObject& o) {
        if (!found && o.name == name)
            found = &o;
    });
    return found;
}

}  // namespace gameworld
