#pragma once
// The prize wheel: 2 to 12 slots around a centre, each holding a prize drawn from the templates every
// time the window shows the wheel. A spin draws a slot by the slots' chances (on the wheel's own
// generator), turns the wheel two turns per second of spinDuration with an in-out quartic ease, ticks
// about once per slot passed and stops with the chosen slot under the pointer, a little off its centre.
//
// Slot i is drawn turned clockwise by pieceAngle * i from slot 0, and the pointer sits over slot 0 of
// the unturned wheel, so a wheel at z angle pieceAngle * i (counter-clockwise positive) shows slot i
// under the pointer.
#include <functional>
#include <vector>

#include "bargain/WheelPiece.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

class PickerWheel : public engine::Component {
public:
    engine::Template linePrefab;  // a separator line
    engine::Transform* linesParent = nullptr;
    engine::Transform* PickerWheelTransform = nullptr;
    engine::Transform* wheelCircle = nullptr;  // turns during a spin
    // Its first child is the slot's rectangle, whose children are the icon image, the label and the
    // amount text, in that order.
    engine::Template wheelPiecePrefab;
    engine::Transform* wheelPiecesParent = nullptr;  // the wheel's centre
    engine::AudioSource* audioSource = nullptr;
    engine::AudioClip tickAudioClip;
    float volume = 0.5f;
    float pitch = 1;
    int spinDuration = 8;
    float wheelSize = 1;
    std::vector<WheelPiece> wheelPieces;   // clockwise from slot 0 at the pointer
    std::vector<WheelPiece> staticPieces;  // the prize templates
    std::vector<engine::RectTransform*> PiecesTransforms;

private:
    std::function<void()> onSpinStartEvent;
    std::function<void(const WheelPiece&)> onSpinEndEvent;
    bool _isSpinning = false;
    engine::Vec2 pieceMinSize{81, 146};
    engine::Vec2 pieceMaxSize{144, 213};
    int piecesMin = 2;
    int piecesMax = 12;
    float pieceAngle = 0;
    float halfPieceAngle = 0;
    float halfPieceAngleWithPaddings = 0;
    double accumulatedWeight = 0;
    engine::WheelRandom rand{1};
    std::vector<int> nonZeroChancesIndices;

public:
    // The wheel's generator; the scene seeds it from the game's seed so that a replay spins the same.
    void SeedRandom(uint64_t seed) { rand = engine::WheelRandom(seed); }

    void Spin();
    void OnSpinStart(std::function<void()> callback) { onSpinStartEvent = std::move(callback); }
    void OnSpinEnd(std::function<void(const WheelPiece&)> callback) { onSpinEndEvent = std::move(callback); }
    void OnAppear();
    bool IsSpinning() const { return _isSpinning; }

    // What the editor check does when the wheel is set up: the slot count's error line and the scale.
    void OnValidate();

    // Read-only views for the state dump, the tests and the benchmark.
    float PieceAngle() const { return pieceAngle; }
    float HalfPieceAngle() const { return halfPieceAngle; }
    float HalfPieceAngleWithPaddings() const { return halfPieceAngleWithPaddings; }
    double AccumulatedWeight() const { return accumulatedWeight; }
    const std::vector<int>& NonZeroChancesIndices() const { return nonZeroChancesIndices; }
    int ChosenIndex() const { return chosenIndex; }  // the slot of the last spin, -1 before any
    float Angle() const;                             // the wheel's z angle in [0, 360)
    int Ticks() const { return ticks; }              // ticks sounded since the wheel started

    void OnStart() override;

private:
    void Generate();
    void SetupAudio();
    void CalculateWeightsAndIndices();
    int GetRandomPieceIndex();
    void DrawPiece(int index);
    void ShowPiece(size_t index);
    void TickStep();
    void SpinDone();

    // Tick state of the spin under way.
    float previousAngle = 0;
    float currentAngle = 0;
    bool isIndicatorOnTheLine = false;
    int chosenIndex = -1;
    int ticks = 0;
    engine::TweenHandle spinTween;
};
