/*
 * Fills a wheel with prize slots, draws one by weight and turns the wheel until that slot stands
 * where slot 0 is at rest. OnStart builds the slots and the running weights; OnAppear later
 * replaces what the slots offer but not their chances, so the weights stay valid. Spin settles the
 * prize before the wheel moves, the tween calls TickStep on the way, and SpinDone hands the prize
 * to the end handler. The angles from Generate both place the slots and aim the spin, so the two
 * uses must agree.
 */
#include "meta/PickerWheel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bargain/ItemData.h"
#include "core/GameEvents.h"
#include "meta/UIHandler.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "platform/Wired.h"

namespace {

constexpr engine::Vec3 kClockwise{0, 0, -1};
constexpr int kItemsPerLevel = 11;
constexpr float kTurnsPerSecond = 2;

// A language index other than 0 counts as English; a missing UIHandler does not.
bool English() {
    return UIHandler::instance && UIHandler::instance->curLang != 0;
}

// The share of the way from a to b, held between 0 and 1; equal ends give 0 instead of a division
// by zero.
float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// A catalogue item of the current level's block or below, drawn on the engine's random source; null
// when the catalogue cannot serve it (the scene data check makes that a broken build).
ItemData* RandomItem(engine::Scene& scene, int& index) {
    GameEvents* hub = GameEvents::instance;
    const int level = hub ? hub->currentLevel : 0;
    // Level 0 draws from items 0 to 10 and level 1 from 0 to 21, so the items of earlier levels
    // stay in the pool.
    index = scene.random().Range(0, kItemsPerLevel * (level + 1));
    if (!hub || index < 0 || static_cast<size_t>(index) >= hub->AllStaticItems.size() ||
        !hub->AllStaticItems[static_cast<size_t>(index)]) {
        engine::Log::Warning("PickerWheel: no catalogue item " + std::to_string(index) + " for a prize slot");
        return nullptr;
    }
    return hub->AllStaticItems[static_cast<size_t>(index)];
}

// info takes the index even without an item; the icon is then cleared and the label keeps its
// text. Icon holds the sprite's address, not a copy, so the sprite must outlive its use in the
// slot.
void FillFromItem(WheelPiece& piece, const ItemData* item, int index) {
    piece.info = index;
    piece.Icon = item ? &item->MainSprite() : nullptr;
    if (item)
        piece.Label = English() ? item->name : item->ItemName;
}

}  // namespace

void PickerWheel::OnStart() {
    Generate();
    CalculateWeightsAndIndices();
    if (nonZeroChancesIndices.empty())
        engine::Log::Error("You can't set all pieces chance to zero");
    SetupAudio();
}

void PickerWheel::OnValidate() {
    if (PickerWheelTransform)
        PickerWheelTransform->SetLocalScale({wheelSize, wheelSize, 1});
    const int n = static_cast<int>(wheelPieces.size());
    // A slot count out of range is only reported; no slot is added or cut.
    if (n < piecesMin || n > piecesMax)
        engine::Log::Error("[ PickerWheelwheel ]  pieces length must be between " +
                           std::to_string(piecesMin) + " and " + std::to_string(piecesMax));
}

void PickerWheel::SetupAudio() {
    if (!audioSource)
        return;
    audioSource->clip = tickAudioClip;
    audioSource->SetVolume(volume);
    audioSource->pitch = pitch;
}

void PickerWheel::Generate() {
    const int n = static_cast<int>(wheelPieces.size());
    // Integer division on purpose: 7 slots give 51 degrees and leave a small gap before slot 0.
    pieceAngle = n > 0 ? static_cast<float>(360 / n) : 0.0f;
    // With 8 slots the step is 45 degrees and the half 22.5; the padded half, 16.875, keeps a
    // landing 5.625 degrees away from either border.
    halfPieceAngle = pieceAngle / 2;
    halfPieceAngleWithPaddings = 0.75f * halfPieceAngle;
    PiecesTransforms.clear();
    // The angles are already set at this point, so Spin can still aim when no slots can be drawn.
    if (!engine::Wired(wheelPiecePrefab, "PickerWheel.wheelPiecePrefab", "scene/Wheel.cpp") ||
        !engine::Wired(wheelPiecesParent, "PickerWheel.wheelPiecesParent", "scene/Wheel.cpp"))
        return;
    // Most slots get the smallest size, the fewest the largest.
    const float t =
        1 - InverseLerp(static_cast<float>(piecesMin), static_cast<float>(piecesMax), static_cast<float>(n));
    const engine::Vec2 size{Lerp(pieceMinSize.x, pieceMaxSize.x, t), Lerp(pieceMinSize.y, pieceMaxSize.y, t)};
    const engine::Vec3 centre = wheelPiecesParent->Position();

    for (int i = 0; i < n; ++i) {
        WheelPiece& piece = wheelPieces[static_cast<size_t>(i)];
        // The drawn index overwrites the marker, so from here on the slot is an ordinary item
        // prize.
        if (piece.info == WheelPiece::kRandomItem) {
            int index = 0;
            const ItemData* item = RandomItem(scene(), index);
            FillFromItem(piece, item, index);
        }

        engine::GameObject& slot = scene().Instantiate(wheelPiecePrefab, wheelPiecesParent);
        slot.transform().SetPosition(centre);
        slot.transform().SetLocalRotationZ(0);
        engine::Transform* first = slot.transform().ChildCount() > 0 ? slot.transform().GetChild(0) : nullptr;
        auto* rect = first ? first->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) {
            engine::Log::Warning("PickerWheel: the slot template has no rectangle as its first child");
            scene().Destroy(slot);
            continue;
        }
        rect->SetSizeDelta(size);
        PiecesTransforms.push_back(rect);
        ShowPiece(PiecesTransforms.size() - 1);

        if (linePrefab && linesParent) {
            engine::GameObject& line = scene().Instantiate(linePrefab, linesParent);
            line.transform().SetPosition(linesParent->Position());
            line.transform().SetLocalRotationZ(0);
            // Half a step past the slot is its border with the next one: with 8 slots the line for
            // slot 1 lies at 67.5 degrees, between 45 and 90.
            line.transform().RotateAround(centre, kClockwise,
                                          pieceAngle * static_cast<float>(i) + halfPieceAngle);
        }
        rect->transform().RotateAround(centre, kClockwise, pieceAngle * static_cast<float>(i));
    }
}

// Turns the chances into running totals: 10, 0 and 30 give the weights 10, 10 and 40, and indices
// 0 and 2 are listed as able to win.
void PickerWheel::CalculateWeightsAndIndices() {
    accumulatedWeight = 0;
    nonZeroChancesIndices.clear();
    for (size_t i = 0; i < wheelPieces.size(); ++i) {
        WheelPiece& piece = wheelPieces[i];
        accumulatedWeight += piece.Chance;
        piece._weight = accumulatedWeight;
        piece.Index = static_cast<int>(i);
        if (piece.Chance > 0)
            nonZeroChancesIndices.push_back(static_cast<int>(i));
    }
}

// The template's parts are found by child position: icon, label, amount. A missing child or
// component is skipped.
void PickerWheel::ShowPiece(size_t index) {
    if (index >= PiecesTransforms.size() || index >= wheelPieces.size() || !PiecesTransforms[index])
        return;
    const WheelPiece& piece = wheelPieces[index];
    engine::Transform& rect = PiecesTransforms[index]->transform();
    auto child = [&](int k) -> engine::GameObject* {
        return k < rect.ChildCount() ? &rect.GetChild(k)->gameObject() : nullptr;
    };
    if (engine::GameObject* icon = child(0))
        if (auto* image = icon->GetComponent<engine::Image>())
            image->sprite = piece.Icon;
    if (engine::GameObject* label = child(1))
        if (auto* text = label->GetComponent<engine::Text>())
            text->text = piece.Label;
    if (engine::GameObject* amount = child(2))
        if (auto* text = amount->GetComponent<engine::Text>())
            text->text = std::to_string(piece.Amount);
}

// Replaces only what the slot shows and gives. Chance, _weight and Index are left alone, so no new
// weights are needed; without templates the slot keeps its content.
void PickerWheel::DrawPiece(int index) {
    WheelPiece& slot = wheelPieces[static_cast<size_t>(index)];
    if (staticPieces.empty()) {
        engine::Log::Warning("PickerWheel: no prize templates to fill the slots from");
        return;
    }
    const WheelPiece& tmpl =
        staticPieces[static_cast<size_t>(scene().random().Range(0, static_cast<int>(staticPieces.size())))];
    // The marker is read from the template, which stays unchanged, so a later appearance can draw
    // a different item.
    if (tmpl.info == WheelPiece::kRandomItem) {
        int item = 0;
        const ItemData* def = RandomItem(scene(), item);
        FillFromItem(slot, def, item);
        slot.Amount = 1;
    } else {
        slot.info = tmpl.info;
        slot.Icon = tmpl.Icon;
        slot.Amount = tmpl.Amount;
        slot.Label = English() ? tmpl.LabelAlt : tmpl.Label;
    }
}

void PickerWheel::OnAppear() {
    for (size_t i = 0; i < wheelPieces.size(); ++i) {
        DrawPiece(static_cast<int>(i));
        ShowPiece(i);
    }
}

// The first slot whose running weight reaches r wins. With weights 10, 10 and 40, an r of 7 picks
// slot 0 and an r of 25 slot 2; slot 1 adds nothing to the total and is passed over.
int PickerWheel::GetRandomPieceIndex() {
    const double r = rand.NextDouble() * accumulatedWeight;
    for (size_t i = 0; i < wheelPieces.size(); ++i)
        if (wheelPieces[i]._weight >= r)
            return static_cast<int>(i);
    return 0;
}

float PickerWheel::Angle() const {
    if (!wheelCircle)
        return 0;
    // fmod keeps the sign, so -90 stays negative here and becomes 270 below.
    float z = std::fmod(wheelCircle->LocalRotationZ(), 360.0f);
    if (z < 0)
        z += 360;
    // Adding 360 to a tiny negative angle can round to exactly 360 in float; it becomes 0 to keep
    // the result below 360.
    return z >= 360 ? 0.0f : z;
}

void PickerWheel::Spin() {
    if (_isSpinning)
        return;
    if (!engine::Wired(wheelCircle, "PickerWheel.wheelCircle", "scene/Wheel.cpp"))
        return;
    if (wheelPieces.empty()) {
        engine::Log::Warning("PickerWheel: nothing to spin (no slots)");
        return;
    }
    // Set only after the checks, so a refused spin does not leave the wheel locked, and before the
    // start handler, so a Spin called from there returns at once.
    _isSpinning = true;
    if (onSpinStartEvent)
        onSpinStartEvent();

    int index = GetRandomPieceIndex();
    // An r of exactly 0 can pick a first slot with chance 0, because its weight of 0 already
    // reaches r. The prize is then drawn evenly from the slots that have a chance; if none has,
    // slot 0 stays.
    if (wheelPieces[static_cast<size_t>(index)].Chance == 0 && !nonZeroChancesIndices.empty())
        index = nonZeroChancesIndices[static_cast<size_t>(
            scene().random().Range(0, static_cast<int>(nonZeroChancesIndices.size())))];
    chosenIndex = index;

    // Slot 2 of 8 lies at -90, so the landing falls between -73.125 and -106.875.
    const float angle = -(pieceAngle * static_cast<float>(index));
    const float rightOffset = std::fmod(angle - halfPieceAngleWithPaddings, 360.0f);
    const float leftOffset = std::fmod(angle + halfPieceAngleWithPaddings, 360.0f);
    const float landing = scene().random().Range(leftOffset, rightOffset);
    // With a landing of -90 and a duration of 5 seconds this is -(-90 + 3600) = -3510, which is 90
    // within one turn and cancels the slot's 90 degrees clockwise.
    const float end = -(landing + 360.0f * kTurnsPerSecond * static_cast<float>(spinDuration));

    // The tween turns through the whole difference, so the wheel starts from its angle within one turn:
    // every spin shows the same number of turns, however many came before.
    wheelCircle->SetLocalRotationZ(Angle());
    // Equal angles make the first step's difference 0, so nothing from the spin before counts
    // towards a tick.
    previousAngle = currentAngle = Angle();
    isIndicatorOnTheLine = false;

    spinTween = scene()
                    .tweens()
                    .LocalRotate(*wheelCircle, end, static_cast<float>(spinDuration))
                    .SetEase(engine::Ease::InOutQuart)
                    .OnUpdate([this] { TickStep(); })
                    .OnComplete([this] { SpinDone(); });
}

// Half a slot of movement flips the flag and every second flip sounds, so 8 slots tick about once
// per 45 degrees. The comparison uses the angle read by the previous step, since currentAngle is
// renewed last.
void PickerWheel::TickStep() {
    if (std::fabs(previousAngle - currentAngle) >= halfPieceAngle) {
        if (isIndicatorOnTheLine) {
            if (audioSource)
                audioSource->PlayOneShot(audioSource->clip);
            ++ticks;
            isIndicatorOnTheLine = false;
        } else {
            isIndicatorOnTheLine = true;
        }
        previousAngle = currentAngle;
    }
    currentAngle = Angle();
}

void PickerWheel::SpinDone() {
    // Cleared first, so the wheel already counts as free while the end handler runs.
    _isSpinning = false;
    if (chosenIndex >= 0 && static_cast<size_t>(chosenIndex) < wheelPieces.size() && onSpinEndEvent) {
        // A copy: the end handler may refill the slots (a new appearance) while it still reads the prize.
        const WheelPiece piece = wheelPieces[static_cast<size_t>(chosenIndex)];
        onSpinEndEvent(piece);
    }
    // The start handler serves one spin and has to be set again for the next; the end handler
    // stays.
    onSpinStartEvent = nullptr;
}
