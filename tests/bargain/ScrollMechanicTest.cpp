// The digit wheel, driven through a real scene: pointer presses, moves and releases go through the
// input system's queue and hit testing, so the drag handlers run where the engine calls them.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bargain/AutoSizeLayout.h"
#include "bargain/ScrollMechanic.h"
#include "core/GameEvents.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Text.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr float kDrumWidth = 80;
constexpr float kDrumHeight = 135;  // middle 67.5: five entries of 27 fit, so countCheck is 5
constexpr float kEntry = 27;
constexpr float kTemplateFont = 24;
// The drum sits in the middle of the canvas; queue coordinates have the origin at the top left.
constexpr float kDrumX = 640;
constexpr float kDrumY = 360;

std::vector<std::string> Numbers(int n, bool twoDigits = false) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        std::string s = std::to_string(i);
        if (twoDigits && s.size() < 2)
            s = "0" + s;
        out.push_back(s);
    }
    return out;
}

// An entry: a rectangle anchored to the column's top edge with a label as its first child.
engine::Template EntryTemplate() {
    return engine::Template{"Entry", [](engine::Scene& s) -> engine::GameObject& {
                                auto& rect = engine::CreateUiObject(s, "Entry", nullptr, {10, 10});
                                rect.SetAnchors({0.5f, 1}, {0.5f, 1});
                                auto& label = engine::CreateUiObject(s, "Label", &rect.transform(), {80, 27});
                                label.gameObject().AddComponent<engine::Text>("", kTemplateFont);
                                return rect.gameObject();
                            }};
}

struct DrumWorld {
    engine::LogCapture log;
    engine::Scene scene;
    engine::Canvas* canvas = nullptr;
    ScrollMechanic* drum = nullptr;
    engine::RectTransform* column = nullptr;
    AutoSizeLayout* layout = nullptr;
    float pointerUp = 0;  // the pointer's height above the drum's centre, canvas units

    explicit DrumWorld(bool withHub = false) {
        scene.clock().SetFixedDelta(kFrame);
        {
            engine::Scene::BuildScope build(scene);
            if (withHub)
                scene.CreateObject("Hub").AddComponent<GameEvents>();
            engine::Camera& camera = scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
            canvas = &engine::CreateCanvas(scene, "Canvas");
            auto& drumRect =
                engine::CreateUiObject(scene, "Dollars", &canvas->transform(), {kDrumWidth, kDrumHeight});
            drumRect.gameObject().AddComponent<engine::Image>();
            column = &engine::CreateUiObject(scene, "Content", &drumRect.transform(), {kDrumWidth, 0});
            column->SetAnchors({0.5f, 1}, {0.5f, 1});
            column->SetPivot({0.5f, 1});
            column->SetAnchoredPosition({0, 0});
            layout = &column->gameObject().AddComponent<AutoSizeLayout>();
            drum = &drumRect.gameObject().AddComponent<ScrollMechanic>();
            drum->templateValues = EntryTemplate();
            drum->camera = &camera;
            drum->targetCanvas = canvas->rectTransform();
            drum->contentTarget = column;
            drum->contentSize = layout;
            drum->curve = engine::AnimationCurve::Linear(0, 0.25f, 1, 1);
            drum->curveShift = engine::AnimationCurve::Linear(0, 0, 1, 1);
        }
        Frames(1);  // the drum takes its geometry when it starts
    }

    void Build(const std::vector<std::string>& data, bool endless, int first) {
        drum->Initialize(data, endless, first);
        Frames(3);  // the layout's repeated passes
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.RunFrame(0);
    }
    float Y() const { return column->AnchoredPosition().y; }
    int Children() const { return column->transform().ChildCount(); }
    engine::Transform& Child(int i) const { return *column->transform().Children()[i]; }
    engine::Text& Label(int i) const {
        return *Child(i).Children().front()->gameObject().GetComponent<engine::Text>();
    }
    float LabelY(int i) const { return Label(i).rectTransform()->AnchoredPosition().y; }

    void MovePointer() { scene.input().PointerMove(kDrumX, kDrumY - pointerUp); }
    // Presses on the drum and crosses the drag threshold in `direction` (+1 up, -1 down); the column
    // does not follow the threshold move itself.
    void BeginDrag(float direction) {
        pointerUp = 0;
        scene.input().PointerDown(kDrumX, kDrumY);
        Frames(1);
        pointerUp = 6 * direction;
        MovePointer();
        Frames(1);
    }
    void DragBy(float perFrame, int frames) {
        for (int i = 0; i < frames; ++i) {
            pointerUp += perFrame;
            MovePointer();
            Frames(1);
        }
    }
    void Release() {
        scene.input().PointerUp(kDrumX, kDrumY - pointerUp);
        Frames(1);
    }
};

// --- building ---

TEST(ScrollMechanicBuild, StartUpTakesGeometryFromTheDrum) {
    DrumWorld w;
    EXPECT_FLOAT_EQ(w.drum->HeightText(), 13.5f);
    EXPECT_FLOAT_EQ(w.drum->Middle(), 67.5f);
    EXPECT_EQ(w.drum->CountCheck(), 5);
    EXPECT_FLOAT_EQ(w.layout->topPad, 54);
    EXPECT_FLOAT_EQ(w.layout->bottomPad, 54);
}

TEST(ScrollMechanicBuild, EndlessDrumRepeatsEntriesAtBothEnds) {
    DrumWorld w;
    w.Build(Numbers(100), true, 0);
    // k = countCheck / 2 + 1 = 3 entries before and after the hundred.
    ASSERT_EQ(w.Children(), 106);
    const char* expectedNames[] = {"97", "98", "99", "0", "1"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.Child(i).gameObject().name, expectedNames[i]) << i;
    EXPECT_EQ(w.Child(102).gameObject().name, "99");
    EXPECT_EQ(w.Child(103).gameObject().name, "0");
    EXPECT_EQ(w.Child(105).gameObject().name, "2");
    EXPECT_EQ(w.Label(105).text, "2");
    EXPECT_EQ(w.drum->PadCount(), 3);
    EXPECT_EQ(w.drum->CountTotal(), 100);
    EXPECT_FALSE(w.drum->isElastic);
    EXPECT_TRUE(w.drum->isInfinite);
    EXPECT_TRUE(w.drum->IsInitialized());
    // Data entry 0 (child 3) is on the centre line.
    EXPECT_FLOAT_EQ(w.Y(), 81);
    EXPECT_EQ(w.drum->GetCurrentValue(), 0);
    EXPECT_EQ(w.drum->CurrentCenter(), 3);
}

TEST(ScrollMechanicBuild, EntriesAreStackedAndSizedByTheLayout) {
    DrumWorld w;
    w.Build(Numbers(10), false, 0);
    ASSERT_EQ(w.Children(), 10);
    EXPECT_FLOAT_EQ(w.column->rect().height, 2 * 54 + 10 * kEntry);
    for (int i = 0; i < 10; ++i) {
        auto* rect = w.Child(i).gameObject().GetComponent<engine::RectTransform>();
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -54 - kEntry * i - 13.5f) << i;
        EXPECT_EQ(rect->SizeDelta(), (engine::Vec2{kDrumWidth, kEntry})) << i;
    }
}

TEST(ScrollMechanicBuild, FiniteDrumCentresTheFirstTargetWithoutRepeats) {
    DrumWorld w;
    w.Build(Numbers(10), false, 4);
    EXPECT_EQ(w.Children(), 10);
    EXPECT_TRUE(w.drum->isElastic);
    EXPECT_FALSE(w.drum->isInfinite);
    EXPECT_FLOAT_EQ(w.Y(), 4 * kEntry);
    EXPECT_EQ(w.drum->GetCurrentValue(), 4);
}

TEST(ScrollMechanicBuild, ShortEndlessListIsRepeatedWhole) {
    DrumWorld w;
    w.Build(Numbers(2), true, 1);
    // Two whole copies before (ceil(3 / 2)), the list, two whole copies after.
    ASSERT_EQ(w.Children(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(w.Child(i).gameObject().name, std::to_string(i % 2)) << i;
    EXPECT_EQ(w.drum->PadCount(), 2);
    w.Frames(120);
    EXPECT_EQ(w.drum->GetCurrentValue(), 1);
}

TEST(ScrollMechanicBuild, CentsShowTwoDigitsAndReportTheIndex) {
    DrumWorld w;
    w.Build(Numbers(100, true), true, 7);
    w.Frames(60);
    EXPECT_EQ(w.drum->GetCurrentValue(), 7);
    EXPECT_EQ(w.Label(w.drum->CurrentCenter()).text, "07");
}

TEST(ScrollMechanicBuild, ValueIsReadableRightAfterInitialize) {
    DrumWorld w;
    w.drum->Initialize(Numbers(100), true, 42);
    EXPECT_EQ(w.drum->GetCurrentValue(), 42);
}

TEST(ScrollMechanicBuild, RebuildReplacesTheEntries) {
    DrumWorld w;
    w.Build(Numbers(100), true, 0);
    w.drum->Initialize(Numbers(10), false, 3);
    // Right away, not only once the engine has torn the old entries down at the end of the frame.
    ASSERT_EQ(w.Children(), 10);
    EXPECT_EQ(w.drum->GetCurrentValue(), 3);
    w.Frames(3);
    ASSERT_EQ(w.Children(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(w.Child(i).gameObject().name, std::to_string(i));
    EXPECT_FLOAT_EQ(w.column->rect().height, 2 * 54 + 10 * kEntry);
    w.Frames(60);
    EXPECT_EQ(w.drum->GetCurrentValue(), 3);
}

TEST(ScrollMechanicBuild, TestHookBuildsOnTheNextFrame) {
    DrumWorld w;
    w.drum->testData = {"a", "b", "c", "d", "e"};
    w.drum->initTest = true;
    EXPECT_FALSE(w.drum->IsInitialized());
    w.Frames(1);
    EXPECT_FALSE(w.drum->initTest);
    EXPECT_TRUE(w.drum->IsInitialized());
    EXPECT_EQ(w.Children(), 5);
    EXPECT_EQ(w.Label(0).text, "a");
    EXPECT_FALSE(w.drum->isInfinite);
}

TEST(ScrollMechanicBuild, UnbuiltDrumIgnoresDragsAndReadsZero) {
    DrumWorld w;
    w.BeginDrag(1);
    w.DragBy(10, 5);
    EXPECT_TRUE(w.drum->IsDragging());
    EXPECT_FLOAT_EQ(w.Y(), 0);
    w.Release();
    EXPECT_FALSE(w.drum->IsDragging());
    EXPECT_EQ(w.drum->GetCurrentValue(), 0);
}

// --- drags and flicks: where the drum comes to rest ---

struct DragCase {
    const char* name;
    int entries;
    bool endless;
    int first;
    float perFrame;  // canvas units per frame, up is positive
    int frames;
    bool holdBeforeRelease;  // a still frame before the release: no coasting
    float screenScale;
    int expected;
};

const DragCase kDragCases[] = {
    {"SlowDragOneEntryUp", 100, true, 0, 3, 9, true, 1, 1},
    {"FastDragHeldBeforeRelease", 100, true, 0, 27, 5, true, 1, 5},
    {"SlowDragOneEntryDown", 100, true, 5, -3, 9, true, 1, 4},
    {"DownFromFirstWrapsToLast", 100, true, 0, -3, 9, true, 1, 99},
    {"UpPastLastWrapsToFirst", 100, true, 98, 6, 18, true, 1, 2},
    {"UnderHalfAnEntryGlidesBack", 100, true, 0, 13, 1, true, 1, 0},
    {"OverHalfAnEntryGoesOn", 100, true, 0, 14, 1, true, 1, 1},
    // A release at 10 units per frame coasts 147 units before the glide: 290 + 147 = 16.2 entries.
    {"FlickUpCoasts", 100, true, 0, 10, 29, false, 1, 16},
    // 100 + 297 = 14.7 entries.
    {"FasterFlickCoastsFurther", 100, true, 0, 20, 5, false, 1, 15},
    // -100 - 147 = -9.15 entries from 0.
    {"FlickDownWraps", 100, true, 0, -10, 10, false, 1, 91},
    {"FiniteFlick", 20, false, 0, 10, 5, false, 1, 7},
    {"FiniteFlickPastTheEndStopsOnLast", 10, false, 8, 10, 5, false, 1, 9},
    {"FiniteDragPastTheStartComesBack", 10, false, 2, -6, 30, true, 1, 0},
    // The pointer arrives in window pixels; the drum still moves in canvas units.
    {"HighDensityScreen", 100, true, 0, 3, 9, true, 2, 1},
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class ScrollMechanicDrag : public testing::TestWithParam<DragCase> {};

TEST_P(ScrollMechanicDrag, SettlesOnTheExpectedEntry) {
    const DragCase& c = GetParam();
    DrumWorld w;
    w.scene.input().SetScreenScale(c.screenScale);
    w.Build(Numbers(c.entries), c.endless, c.first);
    w.BeginDrag(c.perFrame > 0 ? 1.0f : -1.0f);
    w.DragBy(c.perFrame, c.frames);
    if (c.holdBeforeRelease)
        w.Frames(1);
    w.Release();
    w.Frames(600);
    EXPECT_EQ(w.drum->GetCurrentValue(), c.expected);
    // The glide stalls within float precision of the line (a few thousandths far down the column).
    EXPECT_NEAR(w.Y(), kEntry * w.drum->CurrentCenter(), 0.01);
    EXPECT_FLOAT_EQ(w.drum->Inertia(), 0);
    EXPECT_FALSE(w.drum->IsDragging());
}

INSTANTIATE_TEST_SUITE_P(Table, ScrollMechanicDrag, testing::ValuesIn(kDragCases),
                         [](const testing::TestParamInfo<DragCase>& info) { return info.param.name; });

// --- coasting and gliding ---

TEST(ScrollMechanicCoast, FrictionSlowsTheDrumBeforeTheGlide) {
    // The speed is per frame and is applied whole each frame; only the friction uses the frame time.
    // 10 * keep^n drops below 0.2 after 57 frames at 60 frames a second, after 28 at 30.
    const struct {
        double frame;
        int coastFrames;
    } cases[] = {{1.0 / 60, 57}, {1.0 / 30, 28}};
    for (const auto& c : cases) {
        DrumWorld w;
        w.scene.clock().SetFixedDelta(c.frame);
        w.Build(Numbers(100), true, 0);
        w.BeginDrag(1);
        w.DragBy(10, 5);
        EXPECT_NEAR(w.drum->Inertia(), 10, 1e-3);
        w.Release();
        const float keep = 1 - w.drum->inertiaSense * static_cast<float>(c.frame);
        // The release frame already applied one step of 10 and one step of friction.
        EXPECT_NEAR(w.drum->Inertia(), 10 * keep, 1e-3);
        int coastFrames = 1;
        while (w.drum->Inertia() != 0 && coastFrames < 1000) {
            const float before = w.drum->Inertia();
            const float y = w.Y();
            w.Frames(1);
            ++coastFrames;
            if (w.drum->Inertia() == 0)
                break;  // the glide took over in this frame
            EXPECT_NEAR(w.Y(), y + before, 1e-3);
            EXPECT_NEAR(w.drum->Inertia(), before * keep, 1e-3);
            EXPECT_GE(std::fabs(w.drum->Inertia()), w.drum->minVelocity);
        }
        EXPECT_EQ(coastFrames, c.coastFrames) << c.frame;
    }
}

TEST(ScrollMechanicCoast, HeldFingerNeverGlides) {
    DrumWorld w;
    w.Build(Numbers(100), true, 0);
    w.BeginDrag(1);
    w.DragBy(3.5f, 4);  // 14 units: just past half an entry
    w.Frames(120);
    EXPECT_FLOAT_EQ(w.Y(), 81 + 14);
    EXPECT_FLOAT_EQ(w.drum->Inertia(), 0);
    EXPECT_TRUE(w.drum->IsDragging());
    w.Release();
    w.Frames(300);
    EXPECT_NEAR(w.Y(), 4 * kEntry, 1e-3);
    EXPECT_EQ(w.drum->GetCurrentValue(), 1);
}

TEST(ScrollMechanicCoast, GlideEasesOntoTheCentreLine) {
    DrumWorld w;
    w.Build(Numbers(100), true, 0);
    w.BeginDrag(1);
    w.DragBy(10, 1);
    w.Frames(1);
    w.Release();  // inertia 0: the glide starts at once
    const float factor = w.drum->speedLerp * static_cast<float>(kFrame);
    EXPECT_NEAR(w.Y(), 91 + (81 - 91) * factor, 1e-4);
    const float before = w.Y();
    w.Frames(1);
    EXPECT_NEAR(w.Y(), before + (81 - before) * factor, 1e-4);
}

// --- drag start and end ---

TEST(ScrollMechanicDragState, BeginDragRaisesPickingPrice) {
    DrumWorld w(true);
    ASSERT_NE(GameEvents::instance, nullptr);
    struct Counter {
        int count = 0;
        void Hit() { ++count; }
    } counter;
    GameEvents::instance->onPickingPrice.Subscribe<&Counter::Hit>(&counter);
    w.Build(Numbers(100), true, 0);
    w.scene.input().PointerDown(kDrumX, kDrumY);
    w.Frames(1);
    EXPECT_EQ(counter.count, 0);  // a press alone is no drag
    w.pointerUp = 6;
    w.MovePointer();
    w.Frames(1);
    EXPECT_EQ(counter.count, 1);
    EXPECT_TRUE(w.drum->IsDragging());
    w.DragBy(5, 3);
    EXPECT_EQ(counter.count, 1);
    w.Release();
    GameEvents::instance->onPickingPrice.Unsubscribe<&Counter::Hit>(&counter);
}

TEST(ScrollMechanicDragState, ReleaseAwayFromTheDrumEndsTheDrag) {
    DrumWorld w;
    w.Build(Numbers(100), true, 0);
    w.BeginDrag(1);
    w.DragBy(30, 8);  // far above the drum: no drop reaches it
    EXPECT_TRUE(w.drum->IsDragging());
    w.Release();
    EXPECT_FALSE(w.drum->IsDragging());
}

TEST(ScrollMechanicDragState, DropOnTheDrumEndsTheDrag) {
    DrumWorld w;
    w.Build(Numbers(100), true, 0);
    w.BeginDrag(1);
    EXPECT_TRUE(w.drum->IsDragging());
    engine::PointerEventData drop;
    w.drum->OnDrop(drop);
    EXPECT_FALSE(w.drum->IsDragging());
}

// --- endless wrap ---

TEST(ScrollMechanicWrap, DraggingDownPastZeroShowsNinetyNineWithoutAJump) {
    DrumWorld w;
    w.Build(Numbers(100), true, 0);
    const float cycle = 100 * kEntry;
    // Where the picture stands: the column's position within one data cycle.
    auto picture = [&] {
        return std::fmod(w.Y() - 3 * kEntry + cycle, cycle);
    };
    w.BeginDrag(-1);
    float last = picture();
    bool jumped = false;
    for (int i = 0; i < 9; ++i) {
        const float before = w.Y();
        w.DragBy(-3, 1);
        if (w.Y() > before)
            jumped = true;
        const float now = picture();
        EXPECT_NEAR(std::fmod(last - now + cycle, cycle), 3, 1e-3) << "frame " << i;
        last = now;
    }
    EXPECT_TRUE(jumped);  // the column went round by one whole cycle under the finger
    EXPECT_EQ(w.drum->GetCurrentValue(), 99);
    EXPECT_EQ(w.Label(w.drum->CurrentCenter()).text, "99");
    // The labels left behind at the other end were hidden rather than left at their last style.
    EXPECT_FLOAT_EQ(w.Label(3).fontSize, 0);
    w.Frames(1);
    w.Release();
    w.Frames(300);
    EXPECT_EQ(w.drum->GetCurrentValue(), 99);
}

TEST(ScrollMechanicWrap, DraggingUpPastNinetyNineWrapsToTheStart) {
    DrumWorld w;
    w.Build(Numbers(100), true, 97);
    w.BeginDrag(1);
    w.DragBy(9, 6);  // 54 units: 99 is on the centre line, 2 entries to go before the jump
    w.Frames(1);
    EXPECT_EQ(w.drum->GetCurrentValue(), 99);
    w.DragBy(9, 3);
    EXPECT_LT(w.Y(), 10 * kEntry);  // jumped back by one data cycle
    EXPECT_EQ(w.drum->GetCurrentValue(), 0);
    w.Frames(1);
    w.Release();
    w.Frames(300);
    EXPECT_EQ(w.drum->GetCurrentValue(), 0);
}

// --- elastic ends of a finite drum ---

TEST(ScrollMechanicElastic, DraggingPastTheStartMovesLessAndLess) {
    DrumWorld w;
    w.Build(Numbers(10), false, 0);
    w.BeginDrag(-1);
    w.DragBy(-5, 1);
    EXPECT_FLOAT_EQ(w.Y(), -5);  // inside the range the column follows one to one
    float lastStep = 5;
    for (int i = 0; i < 60; ++i) {
        const float before = w.Y();
        w.DragBy(-5, 1);
        const float step = before - w.Y();
        EXPECT_GT(step, 0) << i;
        EXPECT_LT(step, lastStep) << i;
        EXPECT_FLOAT_EQ(w.drum->Inertia(), 0);
        lastStep = step;
    }
    EXPECT_GT(w.Y(), -w.drum->maxElastic);
    EXPECT_LT(w.Y(), -40);
    w.Release();
    w.Frames(300);
    EXPECT_NEAR(w.Y(), 0, 1e-3);
    EXPECT_EQ(w.drum->GetCurrentValue(), 0);
}

TEST(ScrollMechanicElastic, OvershootOfMaxElasticStopsTheColumn) {
    DrumWorld w;
    w.Build(Numbers(10), false, 9);
    const float lastY = 9 * kEntry;
    w.BeginDrag(1);
    w.DragBy(60, 1);  // from the last entry, one to one: 60 beyond it
    EXPECT_FLOAT_EQ(w.Y(), lastY + 60);
    w.DragBy(20, 5);
    EXPECT_FLOAT_EQ(w.Y(), lastY + 60);
    w.Release();
    w.Frames(300);
    EXPECT_NEAR(w.Y(), lastY, 1e-3);
    EXPECT_EQ(w.drum->GetCurrentValue(), 9);
}

TEST(ScrollMechanicElastic, CoastingPastTheEndIsBrakedWithinMaxElastic) {
    DrumWorld w;
    w.Build(Numbers(10), false, 7);
    const float lastY = 9 * kEntry;
    w.BeginDrag(1);
    w.DragBy(10, 4);
    w.Release();
    float furthest = 0;
    for (int i = 0; i < 300; ++i) {
        w.Frames(1);
        furthest = std::max(furthest, w.Y() - lastY);
    }
    EXPECT_GT(furthest, 0);
    EXPECT_LT(furthest, w.drum->maxElastic + 10);
    EXPECT_NEAR(w.Y(), lastY, 1e-3);
    EXPECT_EQ(w.drum->GetCurrentValue(), 9);
}

// --- restyling of the visible entries ---

TEST(ScrollMechanicStyle, EntriesFadeGrowAndShiftTowardTheCentre) {
    DrumWorld w;
    // Closeness falls over 64 units, so the entries 27 and 54 away have closeness 37/64 and 10/64.
    w.drum->padding = 3.5f;
    w.drum->colorPad = 10.0f / 64;
    w.Build(Numbers(100), true, 0);
    w.Frames(1);
    const float maxFont = w.drum->maxFontSize;
    // Child 3 is on the centre line.
    EXPECT_FLOAT_EQ(w.Label(3).fontSize, maxFont * w.drum->curve.Evaluate(1));
    EXPECT_FLOAT_EQ(w.Label(3).color.a, 1);
    EXPECT_FLOAT_EQ(w.LabelY(3), 0);
    // One entry away, above and below: half opaque, shifted toward the centre line.
    const float near = 37.0f / 64;
    for (int i : {2, 4}) {
        EXPECT_FLOAT_EQ(w.Label(i).color.a, 0.5f) << i;
        EXPECT_FLOAT_EQ(w.Label(i).fontSize, maxFont * w.drum->curve.Evaluate(near)) << i;
    }
    const float shift = w.drum->curveShift.Evaluate(1 - near) * 32;
    EXPECT_FLOAT_EQ(w.LabelY(2), -shift);  // above: pushed down
    EXPECT_FLOAT_EQ(w.LabelY(4), shift);   // below: pushed up
    // Two entries away the closeness equals colorPad: fully transparent.
    EXPECT_FLOAT_EQ(w.Label(1).color.a, 0);
    EXPECT_FLOAT_EQ(w.Label(5).color.a, 0);
    EXPECT_FLOAT_EQ(w.Label(0).color.a, 0);
    // Only the visible window (countCheck + 1 entries) is touched.
    EXPECT_FLOAT_EQ(w.Label(6).fontSize, kTemplateFont);
    EXPECT_FLOAT_EQ(w.Label(6).color.a, 1);
    EXPECT_FLOAT_EQ(w.Label(50).fontSize, kTemplateFont);
}

TEST(ScrollMechanicStyle, LabelsKeepTheirColourWhileFading) {
    DrumWorld w;
    w.Build(Numbers(100), true, 0);
    for (int i = 0; i < w.Children(); ++i)
        w.Label(i).color = engine::Color(0.2f, 0.4f, 0.6f, 1);
    w.Frames(1);
    const engine::Color c = w.Label(4).color;
    EXPECT_FLOAT_EQ(c.r, 0.2f);
    EXPECT_FLOAT_EQ(c.g, 0.4f);
    EXPECT_FLOAT_EQ(c.b, 0.6f);
    EXPECT_LT(c.a, 1);
    EXPECT_GT(c.a, 0);
}

}  // namespace

// --- stepping by whole entries: the keys and the mouse wheel ---

struct StepCase {
    const char* name;
    int entries;
    bool endless;
    int first;
    std::vector<int> steps;  // Step() calls, a frame apart
    int expected;
};

const StepCase kStepCases[] = {
    {"OneUp", 100, true, 74, {1}, 75},
    {"FourDown", 100, true, 74, {-1, -1, -1, -1}, 70},
    {"DownFromFirstWrapsToLast", 100, true, 0, {-1}, 99},
    {"UpFromLastWrapsToFirst", 100, true, 99, {1, 1}, 1},
    {"SeveralAtOnce", 100, true, 10, {5, -2}, 13},
    {"FiniteStopsAtTheEnd", 10, false, 8, {1, 1, 1}, 9},
    {"FiniteStopsAtTheStart", 10, false, 1, {-1, -1}, 0},
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class ScrollMechanicStep : public testing::TestWithParam<StepCase> {};

TEST_P(ScrollMechanicStep, SettlesThatManyEntriesFurther) {
    const StepCase& c = GetParam();
    DrumWorld w;
    w.Build(Numbers(c.entries), c.endless, c.first);
    for (int s : c.steps) {
        w.drum->Step(s);
        w.Frames(1);
    }
    w.Frames(600);
    EXPECT_EQ(w.drum->GetCurrentValue(), c.expected);
    EXPECT_NEAR(w.Y(), kEntry * w.drum->CurrentCenter(), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Table, ScrollMechanicStep, testing::ValuesIn(kStepCases),
                         [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

TEST(ScrollMechanicStepDrag, AStepRestsWhereADragOfOneEntryRests) {
    DrumWorld dragged;
    dragged.Build(Numbers(100), true, 40);
    dragged.BeginDrag(1);
    dragged.DragBy(3, 9);  // one entry up, held still before the release
    dragged.Frames(1);
    dragged.Release();
    dragged.Frames(600);

    DrumWorld stepped;
    stepped.Build(Numbers(100), true, 40);
    stepped.drum->Step(1);
    EXPECT_EQ(stepped.drum->GetCurrentValue(), 41) << "readable at once, before the drum's next frame";
    stepped.Frames(600);
    EXPECT_EQ(stepped.drum->GetCurrentValue(), dragged.drum->GetCurrentValue());
    EXPECT_NEAR(stepped.Y(), dragged.Y(), 0.01);
}

TEST(ScrollMechanicStepDrag, AStepDuringTheGlideStillLandsOneFurther) {
    DrumWorld w;
    w.Build(Numbers(100), true, 20);
    w.BeginDrag(1);
    w.DragBy(10, 1);  // a third of an entry: the glide brings it back to 20
    w.Frames(1);
    w.Release();
    w.Frames(2);
    ASSERT_GT(std::fabs(w.Y() - kEntry * w.drum->CurrentCenter()), 1.0f) << "still gliding";
    w.drum->Step(1);
    w.Frames(600);
    EXPECT_EQ(w.drum->GetCurrentValue(), 21);
}

TEST(ScrollMechanicStepDrag, TheMouseWheelOverTheDrumStepsItAndAHeldDrumIgnoresSteps) {
    DrumWorld w(true);
    w.Build(Numbers(100), true, 50);
    w.scene.input().Scroll(kDrumX, kDrumY, 2);
    w.Frames(1);
    w.scene.input().Scroll(kDrumX, kDrumY + 30, -1);  // anywhere on the drum
    w.Frames(1);
    w.scene.input().Scroll(kDrumX + 300, kDrumY, 5);  // beside it
    w.Frames(600);
    EXPECT_EQ(w.drum->GetCurrentValue(), 51);

    w.BeginDrag(1);
    w.drum->Step(3);
    w.DragBy(0, 2);
    w.Release();
    w.Frames(600);
    EXPECT_EQ(w.drum->GetCurrentValue(), 51) << "the finger holds it";
}
