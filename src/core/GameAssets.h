#pragma once
// The registry: references the scene builder wires to the main windows, the hero, the camera effect,
// the sound table and a few screen elements, so that any component can reach them without a search.
#include <vector>

#include "core/SoundManager.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Scene.h"

namespace engine {
class Text;
class Transform;
class GameObject;
}  // namespace engine

class BargainWindow;
class WinWindowControl;
class MenuWindowScript;
class RoulleteWindow;
class ZarboController;
class CameraEffect;
class AdsRewarded;
class OfflineHandler;

class GameAssets : public engine::Component {
public:
    struct SoundAudioClip {
        SoundManager::Sound sound = SoundManager::Sound::Button;
        const engine::AudioClip* audioClip = nullptr;
    };

    static GameAssets* i;
    BargainWindow* bargWindow = nullptr;
    WinWindowControl* winWindow = nullptr;
    MenuWindowScript* menuWinScript = nullptr;
    std::vector<SoundAudioClip> ClipArr;
    engine::Template settings;  // the not-enough-energy pop-up
    RoulleteWindow* rouletteWind = nullptr;
    ZarboController* zarbo = nullptr;
    engine::Template shopWind;  // the shop pop-up
    engine::AudioSource* Music = nullptr;
    CameraEffect* camera = nullptr;
    engine::GameObject* cursor = nullptr;
    engine::GameObject* RoadLine = nullptr;
    AdsRewarded* ADrewarded = nullptr;
    engine::Transform* cursorParent = nullptr;
    engine::Transform* MoneyObj = nullptr;
    engine::Text* badgeNum = nullptr;
    engine::GameObject* badgeObject = nullptr;
    OfflineHandler* offline = nullptr;  // the manual save of the menu goes through it

    void OnCreate() override;
    void OnDestroy() override;
};
