// The prize wheel on its own: a canvas with the wheel's centre, its turning face, a slot template
// (rectangle with icon, caption and amount) and a separator line, on a fixed frame of 1/60 s and a
// seeded random, with a recording audio device for the ticks.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meta/Demo.h"
#include "meta/PickerWheel.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "platform/audio/SoundSynth.h"

namespace {

constexpr double kFrame = 1.0 / 60;

engine::Template SlotTemplate() {
    return {
        "Slot", [](engine::Scene& s) -> engine::GameObject& {
            engine::RectTransform& root = engine::CreateUiObject(s, "Slot", nullptr, {0, 0});
            // The 10 by 10 size matches none of the sizes the geometry test expects, so a slot
            // that the wheel failed to resize would show up there.
            engine::RectTransform& rect = engine::CreateUiObject(s, "Piece", &root.transform(), {10, 10});
            engine::CreateUiObject(s, "Icon", &rect.transform()).gameObject().AddComponent<engine::Image>();
            engine::CreateUiObject(s, "Label", &rect.transform()).gameObject().AddComponent<engine::Text>();
            engine::CreateUiObject(s, "Amount", &rect.transform()).gameObject().AddComponent<engine::Text>();
            return root.gameObject();
        }};
}

engine::Template LineTemplate() {
    return {"Line", [](engine::Scene& s) -> engine::GameObject& {
                return engine::CreateUiObject(s, "Line", nullptr, {2, 50}).gameObject();
            }};
}

// A scene with one wheel whose slots differ only in chance and amount. The constructor wires the
// wheel before any frame runs; tests then run one frame so that the wheel lays out its slots, and
// spin it after that. The end callback gathers the results in ends and chosen, which therefore
// grow by one per finished spin.
struct WheelWorld {
    engine::LogCapture log;
    engine::Scene scene;
    engine::RecordingAudioDevice* audio = nullptr;
    PickerWheel* wheel = nullptr;
    int ends = 0;
    std::vector<int> chosen;

    explicit WheelWorld(const std::vector<float>& chances, int spinDuration = 1, uint64_t seed = 1) {
        scene.clock().SetFixedDelta(kFrame);
        // The scene's random source and the wheel's own are both seeded, so a run repeats exactly
        // and the statistical checks below cannot fail by chance from one run to the next.
        scene.random().Seed(seed);
        audio = &engine::RecordingAudioDevice::Install(scene.services());
        engine::Scene::BuildScope building(scene);
        engine::Canvas& canvas = engine::CreateCanvas(scene, "Canvas");
        engine::RectTransform& root = engine::CreateUiObject(scene, "Wheel", &canvas.transform(), {400, 400});
        root.SetAnchoredPosition({100, -50});  // off the canvas centre, so rotations about it are tested
        engine::RectTransform& face = engine::CreateUiObject(scene, "Face", &root.transform(), {400, 400});
        engine::RectTransform& lines = engine::CreateUiObject(scene, "Lines", &face.transform(), {0, 0});
        engine::RectTransform& pieces = engine::CreateUiObject(scene, "Pieces", &face.transform(), {0, 0});
        wheel = &root.gameObject().AddComponent<PickerWheel>();
        wheel->wheelCircle = &face.transform();
        wheel->linesParent = &lines.transform();
        wheel->wheelPiecesParent = &pieces.transform();
        wheel->PickerWheelTransform = &root.transform();
        wheel->wheelPiecePrefab = SlotTemplate();
        wheel->linePrefab = LineTemplate();
        wheel->audioSource = &root.gameObject().AddComponent<engine::AudioSource>();
        wheel->tickAudioClip = engine::synth::MakeWheelTick();
        wheel->spinDuration = spinDuration;
        for (size_t i = 0; i < chances.size(); ++i) {
            WheelPiece p;
            p.Chance = chances[i];
            // Index is left unset here; the geometry test checks that the wheel numbers the slots
            // itself.
            p.info = 94;
            p.Amount = static_cast<int>(i);
            wheel->wheelPieces.push_back(p);
        }
        wheel->SeedRandom(seed);
        // The callback captures this, so a WheelWorld must not be copied or moved once built.
        wheel->OnSpinEnd([this](const WheelPiece& p) {
            ++ends;
            chosen.push_back(p.Index);
        });
    }

    void Frames(int n) {
        for (int k = 0; k < n; ++k)
            scene.RunFrame(kFrame);
    }
    // One whole spin and the frame after it.
    void SpinOnce() {
        wheel->Spin();
        // A spin of 1 s gives lround(60) + 2 = 62 frames. Rounding matters because the division
        // may come out just under a whole number, and a plain cast would then drop a frame.
        Frames(static_cast<int>(std::lround(wheel->spinDuration / kFrame)) + 2);
    }
};

// Distance between two angles on the circle, from 0 to 180, whatever whole turns they differ by.
// For 350 and 5 the difference is 345, so the result is min(345, 15) = 15.
double AngleOff(double angle, double want) {
    double d = std::fmod(std::fabs(angle - want), 360.0);
    return std::min(d, 360.0 - d);
}

TEST(PickerWheelGeometry, AnglesSizesAndPlacesFollowTheSlotCount) {
    struct Case {
        int slots;
        float pieceAngle;
        // The expected size falls linearly from 2 slots to 12. With 8 slots it is 6/10 of the way:
        // 144 - 0.6 * 63 = 106.2 wide and 213 - 0.6 * 67 = 172.8 high.
        engine::Vec2 size;
    };
    // Integer degrees: 7 slots give 51, leaving 3 degrees between the last slot and the first.
    const Case cases[] = {
        {2, 180, {144, 213}}, {7, 51, {112.5f, 179.5f}}, {8, 45, {106.2f, 172.8f}}, {12, 30, {81, 146}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots);
        WheelWorld w(std::vector<float>(static_cast<size_t>(c.slots), 100));
        w.Frames(1);
        EXPECT_EQ(w.wheel->PieceAngle(), c.pieceAngle);
        EXPECT_EQ(w.wheel->HalfPieceAngle(), c.pieceAngle / 2);
        // A quarter of the half angle is kept clear at the slot's edge: with 12 slots the half
        // angle is 15 and the usable part 11.25.
        EXPECT_EQ(w.wheel->HalfPieceAngleWithPaddings(), 0.75f * c.pieceAngle / 2);
        ASSERT_EQ(w.wheel->PiecesTransforms.size(), static_cast<size_t>(c.slots));
        const engine::Vec3 centre = w.wheel->wheelPiecesParent->Position();
        for (int i = 0; i < c.slots; ++i) {
            engine::RectTransform* rect = w.wheel->PiecesTransforms[static_cast<size_t>(i)];
            EXPECT_NEAR(rect->SizeDelta().x, c.size.x, 1e-3) << i;
            EXPECT_NEAR(rect->SizeDelta().y, c.size.y, 1e-3) << i;
            // Clockwise from slot 0, about the centre, which the slot stays on.
            EXPECT_NEAR(AngleOff(rect->transform().RotationZ(), -c.pieceAngle * static_cast<float>(i)), 0,
                        1e-3);
            EXPECT_LT((rect->transform().Position() - centre).Magnitude(), 1e-3f);
            EXPECT_EQ(w.wheel->wheelPieces[static_cast<size_t>(i)].Index, i);
        }
        // One separator between each slot and the next.
        const std::vector<engine::Transform*>& lines = w.wheel->linesParent->Children();
        ASSERT_EQ(lines.size(), static_cast<size_t>(c.slots));
        // A separator lies half a slot past the centre of its slot: with 8 slots the first is at
        // -22.5 degrees and the second at -67.5.
        for (int i = 0; i < c.slots; ++i)
            EXPECT_NEAR(AngleOff(lines[static_cast<size_t>(i)]->RotationZ(),
                                 -(c.pieceAngle * static_cast<float>(i) + c.pieceAngle / 2)),
                        0, 1e-3);
    }
}

TEST(PickerWheelGeometry, RunningWeightsAndTheSlotsThatCanWin) {
    WheelWorld w({0, 100, 0, 50.5f});
    w.Frames(1);
    // A weight is the sum of the chances up to and including its own slot, so a slot without a
    // chance repeats the value before it: slot 2 stays at 100.
    const std::vector<double> weights = {0, 100, 100, 150.5};
    for (size_t i = 0; i < weights.size(); ++i)
        EXPECT_DOUBLE_EQ(w.wheel->wheelPieces[i]._weight, weights[i]);
    EXPECT_DOUBLE_EQ(w.wheel->AccumulatedWeight(), 150.5);
    EXPECT_EQ(w.wheel->NonZeroChancesIndices(), (std::vector<int>{1, 3}));
    EXPECT_FALSE(w.log.AnyContains("chance to zero"));
}

TEST(PickerWheelSpin, OnlySlotsWithAChanceAreChosenAboutEquallyOften) {
    WheelWorld w({0, 100, 0, 100});
    w.Frames(1);
    std::map<int, int> seen;
    constexpr int kSpins = 300;
    for (int k = 0; k < kSpins; ++k)
        w.SpinOnce();
    ASSERT_EQ(w.ends, kSpins);
    for (int index : w.chosen)
        ++seen[index];
    // This check has to come before the next one, because operator[] on the map inserts the
    // missing keys 0 and 2 and the size would become 4.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0] + seen[2], 0);
    // The tolerance is 30 spins around 150. For a fair choice between two slots the standard
    // deviation over 300 spins is about 8.7, so 120 to 180 is a wide band.
    EXPECT_NEAR(seen[1], kSpins / 2, kSpins * 0.1) << "slot 1";
    EXPECT_NEAR(seen[3], kSpins / 2, kSpins * 0.1) << "slot 3";
}

TEST(PickerWheelSpin, TheChosenSlotStopsUnderThePointerAfterTwoTurnsASecond) {
    // Only slot 5 of 12 can win: the wheel rests within three quarters of 15 degrees of 150.
    std::vector<float> chances(12, 0);
    chances[5] = 100;
    WheelWorld w(chances, 2);
    w.Frames(1);
    double lowest = 360, highest = 0;
    for (int k = 0; k < 20; ++k) {
        const float before = w.wheel->Angle();
        w.wheel->Spin();
        // Two turns per second of spin on top of the landing angle, from the angle it stood at.
        w.Frames(60);
        const float turned = before - w.wheel->wheelCircle->LocalRotationZ();
        // 123 frames in all: the 120 of a two-second spin and three to spare, so the end callback
        // has run before chosen is read.
        w.Frames(63);
        EXPECT_GT(turned, 0) << "clockwise";
        // This counts whole turns, which works because the face's local rotation is not wrapped
        // into 0 to 360 and keeps falling as the wheel turns clockwise.
        const double total = before - w.wheel->wheelCircle->LocalRotationZ();
        // Two turns a second for 2 s make 1440 degrees; the difference between the starting and
        // landing angles shifts that by up to one turn either way.
        EXPECT_GE(total, 720.0 * 2 - 360) << k;
        EXPECT_LE(total, 720.0 * 2 + 360) << k;
        ASSERT_EQ(w.chosen.back(), 5);
        // std::remainder keeps the sign and drops whole turns: a rest angle of 140 gives -10 and
        // 160 gives 10. The sign is needed for the check that both sides occur. Slot 5 is centred
        // at 5 * 30 = 150, and the limit is 0.75 * 15 = 11.25.
        const double signedOff = std::remainder(w.wheel->Angle() - 150.0, 360.0);
        EXPECT_LE(std::fabs(signedOff), 0.75 * 15 + 1e-3) << k;
        lowest = std::min(lowest, signedOff);
        highest = std::max(highest, signedOff);
    }
    EXPECT_LT(lowest, 0) << "it lands on either side of the slot's centre";
    EXPECT_GT(highest, 0);
}

TEST(PickerWheelSpin, ASpinTicksAboutOncePerSlotPassedAndCallsBackOnce) {
    WheelWorld w(std::vector<float>(8, 100), 8);
    w.Frames(1);
    int starts = 0;
    w.wheel->OnSpinStart([&] { ++starts; });
    const float before = w.wheel->Angle();
    w.wheel->Spin();
    EXPECT_TRUE(w.wheel->IsSpinning());
    EXPECT_EQ(starts, 1);
    w.wheel->Spin();  // a second spin while one runs does nothing
    EXPECT_EQ(starts, 1);
    // One frame short of the 480 that 8 s take, so the wheel must still be turning and the end
    // callback silent.
    w.Frames(8 * 60 - 1);
    EXPECT_TRUE(w.wheel->IsSpinning());
    EXPECT_EQ(w.ends, 0);
    w.Frames(2);
    EXPECT_FALSE(w.wheel->IsSpinning());
    EXPECT_EQ(w.ends, 1);
    // Eight slots are 45 degrees each. Two turns a second for 8 s are 16 turns, so about 128 slots
    // pass, give or take the landing angle; the bounds below then allow roughly 52 to 129 ticks.
    const double slotsPassed = (before - w.wheel->wheelCircle->LocalRotationZ()) / 45.0;
    const int ticks = w.audio->CountStarts(engine::synth::kWheelTickName);
    EXPECT_EQ(ticks, w.wheel->Ticks());
    // Fast frames cross more than half a slot at once, so a tick can be missed, never doubled.
    EXPECT_GT(ticks, slotsPassed * 0.4);
    EXPECT_LE(ticks, slotsPassed + 1);

    // The start callback served one spin only; the end callback serves every spin.
    w.SpinOnce();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(w.ends, 2);
}

TEST(PickerWheelSpin, AllChancesZeroIsAnErrorAndTheWheelLandsOnSlotZero) {
    WheelWorld w({0, 0, 0});
    w.Frames(1);
    EXPECT_TRUE(w.log.Contains("You can't set all pieces chance to zero"));
    for (int k = 0; k < 5; ++k)
        w.SpinOnce();
    EXPECT_EQ(w.chosen, (std::vector<int>(5, 0)));
    // Three slots are 120 degrees each, so the wheel may rest up to 0.75 * 60 = 45 degrees from
    // slot 0.
    EXPECT_LE(AngleOff(w.wheel->Angle(), 0), 0.75 * 60 + 1e-3);
}

TEST(PickerWheelEditing, ASlotCountOutsideTwoToTwelveIsNamedAndTheScaleFollowsTheSize) {
    // 2 and 12 are the accepted limits, 1 and 13 the nearest counts outside them. No frame is run,
    // so OnValidate is called directly rather than after a layout.
    for (int n : {1, 2, 12, 13}) {
        WheelWorld w(std::vector<float>(static_cast<size_t>(n), 100));
        w.wheel->wheelSize = 0.8f;
        w.wheel->OnValidate();
        EXPECT_EQ(w.log.Contains("[ PickerWheelwheel ]  pieces length must be between 2 and 12"),
                  n < 2 || n > 12)
            << n;
        EXPECT_EQ(w.wheel->PickerWheelTransform->LocalScale(), (engine::Vec3{0.8f, 0.8f, 1}));
    }
}

}  // namespace

// The demo's spin button on a wheel of its own: a tap spins, the button reads "Spinning" and takes no
// tap until the wheel stops, then "Spin", and the result is logged with the slot's index, caption,
// amount and chance.
TEST(PickerWheelDemo, TheButtonSpinsSaysSoUntilTheWheelStopsAndTheResultIsLogged) {
    WheelWorld w({0, 12.5f, 0}, 2);  // only slot 1 can win
    for (size_t i = 0; i < w.wheel->wheelPieces.size(); ++i)
        w.wheel->wheelPieces[i].Label = "Prize " + std::to_string(i);
    engine::GameObject* canvas = w.scene.Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    engine::RectTransform& face =
        engine::CreateUiObject(w.scene, "SpinButton", &canvas->transform(), {120, 60});
    face.SetAnchoredPosition({-500, 300});  // clear of the wheel: 140, 60 from the top left
    face.gameObject().AddComponent<engine::Image>();
    auto& button = face.gameObject().AddComponent<engine::Button>();
    auto& label =
        engine::CreateUiObject(w.scene, "Label", &face.transform()).gameObject().AddComponent<engine::Text>();
    label.text = "Spin";
    auto& demo = face.gameObject().AddComponent<Demo>();
    demo.uiSpinButton = &button;
    demo.uiSpinButtonText = &label;
    demo.pickerWheel = w.wheel;
    w.Frames(1);

    const auto tap = [&] {
        w.scene.input().Tap(140, 60);
        w.Frames(1);
    };
    const std::string result =
        " <b>Index:</b> 1           <b>Label:</b> Prize 1\n <b>Amount:</b> 1      <b>Chance:</b> 12.5%";
    EXPECT_EQ(Demo::ResultLine(w.wheel->wheelPieces[1]), result);
    for (int spin = 1; spin <= 2; ++spin) {
        SCOPED_TRACE(spin);
        tap();
        EXPECT_TRUE(w.wheel->IsSpinning());
        EXPECT_EQ(label.text, "Spinning");
        EXPECT_FALSE(button.interactable);
        w.Frames(60);
        tap();  // the dead button during the spin
        EXPECT_EQ(w.log.Count(result), spin - 1);
        w.Frames(2 * 60);
        EXPECT_FALSE(w.wheel->IsSpinning());
        EXPECT_EQ(label.text, "Spin");
        EXPECT_TRUE(button.interactable);
        EXPECT_EQ(w.log.Count(result), spin) << "one line per result";
        EXPECT_EQ(w.wheel->ChosenIndex(), 1);
    }
    EXPECT_EQ(w.ends, 0) << "the demo took the wheel's end callback for itself";
}
