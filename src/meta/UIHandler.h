#pragma once
// The heads-up display's hub: the money label, the hit flash, pop-up windows on the main canvas, the
// roll tweens every window moves with, the vibration preference, the open-level flags and the display
// language. Publishes itself as UIHandler::instance when it is created.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Localization.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace engine {
class Canvas;
class Material;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace engine

class EnergyUI;

class UIHandler : public engine::Component {
public:
    engine::Text* moneyText = nullptr;
    engine::SpriteRenderer* hitScreen = nullptr;  // its material carries engine::MaterialParam::kAlpha
    EnergyUI* energyUI = nullptr;
    bool Vibrate = false;
    // "reduce_motion": no camera shake and no hit flash, lighter confetti (set from the menu).
    bool reduceMotion = false;
    // One flag per level; true means the level is open for play (bought), despite the name.
    std::vector<bool> lockedLevels;
    engine::Transform* target = nullptr;  // where windows roll in to

protected:
    engine::Canvas* m_canvas = nullptr;

public:
    engine::Ease curveAnim = engine::kDefaultEase;
    static UIHandler* instance;

private:
    engine::Material* mat = nullptr;
    engine::Transform* lastPunched = nullptr;
    engine::TweenHandle lastPunch;

public:
    engine::LocalizedString local;  // "en" in the English table
    int curLang = 0;                // 1 while the display language is English
    std::string language;

    // "$ " and the sum with two decimals and a point, whatever the device's locale.
    void UpdateMoneyUI(float sum);
    void HitEffect();
    void HitEffectEnd();

    // Both return whether a pop-up opened. Nothing opens from an empty template, and nothing is logged
    // then: the caller says what did not open and undoes what it did for it (see
    // GameEvents::WindowDidNotOpen), so a missing window cannot leave the game waiting for a close.
    virtual bool OpenPopup(const engine::Template& popup);
    virtual bool OpenPopupCustom(const engine::Template& popup);

    void RolIn(engine::Transform* trans);
    void RolInCustom(engine::Vec2 position, engine::Transform* trans, float duration);
    void RolOut(engine::Transform* trans, engine::Vec3 startPos, float duration);
    // The unscaled rolls keep moving while the game is paused.
    void RolInUnscaled(engine::Vec2 position, engine::Transform* trans, float duration);
    void RolOutUnscaled(engine::Transform* trans, engine::Vec3 startPos, float duration);
    void Punch(engine::Transform* trans, engine::Vec3 direction);

    // The menu's two settings, applied at once and stored.
    void SetReduceMotion(bool on);
    // Russian <-> English through the string tables; stored, so the next start keeps it (a --lang
    // given on the command line still wins for its own run).
    void SwitchLanguage();
    // Whether less motion is asked for; false when there is no HUD.
    static bool ReduceMotion() { return instance && instance->reduceMotion; }
    static constexpr float kLightConfetti = 0.3f;  // share of the confetti shown with less motion

    engine::Canvas* MainCanvas() const { return m_canvas; }
    // The hit screen's own material (null before the component has started).
    engine::Material* HitMaterial() const { return mat; }

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Formats the money text on its own: "$ " plus two decimals with a point.
    static std::string MoneyText(float sum);

private:
    void UpdateString(const std::string& text);
    // The opening both pop-up operations share; neither goes through the other, so an override of
    // one leaves the other as it is.
    bool OpenCopy(const engine::Template& popup);
};
