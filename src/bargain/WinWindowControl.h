#pragma once
// The deal result window: settles a won bargain (money, bonus energy, inventory), shows what was
// gained and slides in with confetti, a rotating shine and the win sound. It also shows the prize
// wheel's outcome (WheelWin / WheelLose) and applies its prize or loss. It leaves again on
// onBargainStop, telling a wheel outcome from a deal by wheelStuff.
#include "platform/Component.h"
#include "platform/Easing.h"
#include "platform/Math.h"
#include "platform/Tween.h"

namespace engine {
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
class Transform;
struct Sprite;
}  // namespace engine

class BargainWindow;
struct WheelPiece;

class WinWindowControl : public engine::Component {
private:
    BargainWindow* barg = nullptr;  // bargWindow of the registry, taken when the window starts

public:
    engine::Text* header = nullptr;  // "Success!" / "Успех!", or "Bad luck" / "Неудача" for a wheel loss
    engine::Text* ok = nullptr;              // the button's caption: "Take" / "Взять", or "Ok" / "Ок"
    engine::Transform* winWindow = nullptr;  // the panel the deal path and WheelWin move
    engine::GameObject* winmoneyPic = nullptr;
    engine::Text* MoneyOrName = nullptr;
    engine::Transform* shine = nullptr;
    engine::Image* shineColor = nullptr;
    engine::Image* winmoneyImg = nullptr;

private:
    const engine::Sprite* backSprite = nullptr;  // winmoneyImg's authored sprite, put back on close

public:
    engine::GameObject* EnergyIcon = nullptr;
    engine::Vec3 startPos;  // the parked place off screen
    engine::Ease curveAnim = engine::kDefaultEase;
    engine::ParticleSystem* confetti = nullptr;
    engine::RectTransform* winSlot = nullptr;  // where a bought item is shown

private:
    bool wheelStuff = false;  // the window shows a prize wheel outcome
    engine::Color tempColor;  // the shine's authored colour; its alpha is rewritten

public:
    void WinEvent(float price, bool bonus);
    void WheelWin(const WheelPiece& piece);
    void WheelLose(const WheelPiece& piece);
    void ActivateParticles();
    void CleanUp();

    // Read-only views for the state dump and the tests.
    bool ShowsWheelOutcome() const { return wheelStuff; }
    bool ShineTurning() const { return shineRotation.IsPlaying(); }

    void OnStart() override;
    void OnDestroy() override;

private:
    void BargEnd();
    bool InView() const;
    // Moves a window to the roll-in target in one second; the confetti follows on arrival.
    void SlideIn(engine::Transform& window);

    engine::TweenHandle shineRotation;  // created paused when the window starts
};
