// One headless frame with the bargain window open and an item on the deal, while both digit wheels
// coast after a fling (re-flung between measured frames, so every measured frame has them moving).
// Reports the median frame time and the heap allocations per warm frame.
// Targets: a median under 30 microseconds, and no heap allocation at all in a warm frame (the run is
// marked as an error if one happens).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"  // the timed frames prove they allocate nothing
#include "bargain/AutoSizeLayout.h"
#include "bargain/BargainWindow.h"
#include "bargain/Item.h"
#include "bargain/ItemData.h"
#include "bargain/ScrollMechanic.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "meta/EnergyUI.h"
#include "meta/UIHandler.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Text.h"

namespace {

// Assembles a small bargain screen by hand and times its frames one at a time. BargainScreen
// builds the scene, opens the window and puts an item on the deal, and its helpers then run frames
// and feed in swipes. BM_BargainFrame warms that screen up, then reads the global allocation
// counter and the clock around each RunFrame. The swipes that keep the wheels moving run between
// those readings, so neither their time nor their allocations reach the reported median or
// allocation count.
constexpr double kFrame = 1.0 / 60;
constexpr float kEntryHeight = 27;
constexpr float kDollarsX = -100;  // the wheels' places in the window, which rests at the canvas centre
constexpr float kCentsX = 100;
// Must stay below the coasting length, with room for the wheel flung first: Dollars has already
// coasted through the six frames of the Cents swipe, so it is about 46 frames past its release
// when the next fling comes.
constexpr int kFramesPerFling = 40;  // measured frames between two flings; coasting lasts about 60

// The lambda captures nothing and builds into the scene it is handed, so the template holds no
// pointer to a particular scene.
engine::Template EntryTemplate() {
    return engine::Template{
        "Entry", [](engine::Scene& s) -> engine::GameObject& {
            engine::RectTransform& r = engine::CreateUiObject(s, "Entry", nullptr, {60, kEntryHeight});
            r.SetAnchors({0.5f, 1}, {0.5f, 1});
            engine::RectTransform& label =
                engine::CreateUiObject(s, "Label", &r.transform(), {60, kEntryHeight});
            label.gameObject().AddComponent<engine::Text>();
            return r.gameObject();
        }};
}

// The drum is 3 * 27 = 81 units high, room for three entries. The returned wheel belongs to the
// scene, so the pointer is good only while the scene lives.
ScrollMechanic* MakeWheel(engine::Scene& s, const char* name, engine::Transform* parent, float x) {
    engine::RectTransform& drum = engine::CreateUiObject(s, name, parent, {60, 3 * kEntryHeight});
    drum.transform().SetLocalPosition({x, 0, 0});
    drum.gameObject().AddComponent<engine::Image>();  // catches the finger between the labels
    ScrollMechanic& wheel = drum.gameObject().AddComponent<ScrollMechanic>();
    engine::RectTransform& column =
        engine::CreateUiObject(s, std::string(name) + "Column", &drum.transform(), {60, 0});
    // Anchors and pivot all sit on the top edge, so the column's top stays in place when its
    // height, 0 at first, changes.
    column.SetAnchors({0.5f, 1}, {0.5f, 1});
    column.SetPivot({0.5f, 1});
    column.SetAnchoredPosition({0, 0});
    wheel.contentTarget = &column;
    wheel.contentSize = &column.gameObject().AddComponent<AutoSizeLayout>();
    wheel.templateValues = EntryTemplate();
    wheel.heightTemplate = kEntryHeight;
    wheel.curve = engine::AnimationCurve::Linear(0, 0.4f, 1, 1);
    wheel.curveShift = engine::AnimationCurve::Linear(0, 0, 1, 1);
    return &wheel;
}

// Owns the scene and the item data; the raw pointers refer to components that live in the scene.
// Members are destroyed in reverse order, so the scene goes before the catalogue whose ItemData
// the hub and the item point to.
struct BargainScreen {
    std::deque<ItemData> catalogue;  // outlives the scene
    engine::Scene scene;
    GameEvents* hub = nullptr;
    BargainWindow* window = nullptr;
    ScrollMechanic* dollars = nullptr;
    ScrollMechanic* cents = nullptr;

    BargainScreen() {
        scene.clock().SetFixedDelta(kFrame);
        // A fixed seed, with the fixed frame step, lets two runs time the same frames.
        scene.random().Seed(2024);
        scene.services().settings.SetInt("FIRSTTIME", 0);
        {
            engine::Scene::BuildScope build(scene);
            engine::Canvas& canvas = engine::CreateCanvas(scene, "Canvas");
            engine::Transform* canvasT = &canvas.transform();
            hub = &scene.CreateObject("GameEvents").AddComponent<GameEvents>();
            hub->canv = &canvas;
            GameAssets& assets = scene.CreateObject("GameAssets").AddComponent<GameAssets>();
            engine::GameObject& hud = scene.CreateObject("HUD", canvasT);
            UIHandler& ui = hud.AddComponent<UIHandler>();
            EnergyUI& gauge = hud.AddComponent<EnergyUI>();
            for (int i = 0; i < 4; ++i)
                gauge.energyIcons.push_back(
                    &engine::CreateUiObject(scene, "Energy" + std::to_string(i), &hud.transform())
                         .gameObject());
            ui.moneyText = &engine::CreateUiObject(scene, "Money", &hud.transform())
                                .gameObject()
                                .AddComponent<engine::Text>();
            ui.energyUI = &gauge;
            engine::Transform& target = scene.CreateObject("RollTarget").transform();
            ui.target = &target;

            engine::RectTransform& win = engine::CreateUiObject(scene, "BargainWindow", canvasT, {900, 500});
            // Parked 1000 units off its resting place, so that opening the bargain has a slide to
            // play.
            win.transform().SetPosition({0, 1000, 0});
            window = &win.gameObject().AddComponent<BargainWindow>();
            engine::RectTransform& bar = engine::CreateUiObject(scene, "Bar", &win.transform(), {400, 20});
            bar.transform().SetLocalPosition({0, -150, 0});
            window->bar = &bar;
            window->pointer =
                &engine::CreateUiObject(scene, "Pointer", &bar.transform(), {8, 30}).transform();
            window->ZoneOne = &engine::CreateUiObject(scene, "ZoneOne", &bar.transform(), {10, 20});
            window->ZoneTwo = &engine::CreateUiObject(scene, "ZoneTwo", &bar.transform(), {10, 20});
            auto label = [&](const char* name, float y) {
                engine::RectTransform& r = engine::CreateUiObject(scene, name, &win.transform(), {200, 40});
                r.transform().SetLocalPosition({0, y, 0});
                return &r.gameObject().AddComponent<engine::Text>();
            };
            window->NPCmoney = label("NPCmoney", 200);
            window->ZarbopMoney = label("ZarbopMoney", 160);
            window->attemptsText = label("Attempts", 120);
            window->AddButton = &engine::CreateUiObject(scene, "AddButton", &win.transform()).gameObject();
            window->AddButton->SetActive(false);
            window->zoneRanges = {0.2f, 0.3f, 0.4f, 0.5f, 0.8f, 1.1f};
            dollars = MakeWheel(scene, "Dollars", &win.transform(), kDollarsX);
            cents = MakeWheel(scene, "Cents", &win.transform(), kCentsX);
            window->dollars = dollars;
            window->cents = cents;
            assets.bargWindow = window;
        }
        Frames(1);

        // The item's address is handed out below. A deque does not move its elements when more are
        // added at the end, so those pointers would survive further items.
        catalogue.push_back(ItemData{});
        ItemData& pen = catalogue.back();
        pen.name = "pen";
        pen.ItemName = "ручка";
        pen.minPrice = 1;
        pen.maxPrice = 8;
        pen.count = 2;
        hub->AllStaticItems.push_back(&pen);
        // The 0 matches the pen's index in AllStaticItems, and the 2 matches its count.
        hub->PlayerItems.Add(0, 2);
        hub->inventoryItems.push_back(&pen);

        hub->BargainStart();
        // 30 frames are half a second of game time.
        Frames(30);  // the window slides in
        // What the deal slot does on a drop.
        engine::RectTransform& view =
            engine::CreateUiObject(scene, "ItemView", &window->transform(), {48, 48});
        Item& item = view.gameObject().AddComponent<Item>();
        item.data = &pen;
        item.IsItemPlayers = true;
        window->isItPlayers = true;
        // With prices of 1 to 8 this gives a range of 0 to 9, one wider at each end, while
        // DeployZones gets the item's own 8 and 1.
        window->maxPrice = pen.maxPrice + 1;
        window->minPrice = 0;
        window->DeployZones(pen.maxPrice, pen.minPrice);
        hub->ItemOnBargain = &view;
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.RunFrame(kFrame);
    }

    // A quick upward swipe over a wheel, as a finger gives it; the wheel coasts on after the release.
    void Fling(float x) {
        // Takes six frames: one for the press, four for the moves and one for the release. Each
        // move has a frame to itself, so the finger travels 15 units per frame, from 360 up to
        // 300.
        engine::InputSystem& input = scene.input();
        // 640 is the horizontal centre, so the wheels at -100 and 100 are touched at 540 and 740.
        const float qx = 640 + x;  // queue coordinates: origin top left, y down
        float qy = 360;
        input.PointerDown(qx, qy);
        Frames(1);
        for (int i = 0; i < 4; ++i) {
            qy -= 15;
            input.PointerMove(qx, qy);
            Frames(1);
        }
        input.PointerUp(qx, qy);
        Frames(1);
    }
    // The swipes run one after the other, twelve frames in all.
    void FlingBoth() {
        Fling(kDollarsX);
        Fling(kCentsX);
    }
    bool BothCoasting() const {
        // Inertia is signed by direction, so its size is compared, each wheel against its own
        // threshold.
        return std::fabs(dollars->Inertia()) >= dollars->minVelocity &&
               std::fabs(cents->Inertia()) >= cents->minVelocity;
    }
};

void BM_BargainFrame(benchmark::State& state) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    const long beforeBuilding = gAllocations.load();
    BargainScreen screen;
    // Building does allocate: a non-zero figure here shows the counter is live.
    state.counters["build_allocs"] = static_cast<double>(gAllocations.load() - beforeBuilding);
    // Warm up: several flings and a few seconds of coasting, so every scratch buffer has its size.
    for (int i = 0; i < 5; ++i) {
        // Five rounds of 12 + 40 frames make 260, a little over four seconds of game time.
        screen.FlingBoth();
        screen.Frames(kFramesPerFling);
    }
    // Starts the measured frames with both wheels moving, which is what sinceFling = 0 stands for.
    screen.FlingBoth();

    std::vector<double> samples;
    // Reserved up front so that storing a sample never regrows the vector inside the benchmark's
    // own timing.
    samples.reserve(1 << 20);
    long allocations = 0;
    long coasting = 0;
    long frames = 0;
    int sinceFling = 0;
    for (auto _ : state) {
        // Runs before the counter is read, so allocations made by the swipes are left out as well
        // as their time.
        if (sinceFling == kFramesPerFling) {
            state.PauseTiming();
            screen.FlingBoth();
            sinceFling = 0;
            state.ResumeTiming();
        }
        // The counter is read outside the two clock readings, so the sample covers the frame
        // alone. It counts for the whole process, so an allocation on another thread during the
        // frame would show up too.
        const long before = gAllocations.load(std::memory_order_relaxed);
        const auto t0 = std::chrono::steady_clock::now();
        screen.scene.RunFrame(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        // Once the reserved room is full, later frames are missing from the median but still count
        // in the other figures.
        if (samples.size() < samples.capacity())
            samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        coasting += screen.BothCoasting() ? 1 : 0;
        ++frames;
        ++sinceFling;
    }
    std::sort(samples.begin(), samples.end());
    // Falls back to 1 so that a run without frames divides by one instead of zero.
    const double n = frames ? static_cast<double>(frames) : 1;
    // For an even number of samples this takes the upper of the middle two: with four, index 2,
    // the third smallest.
    state.counters["median_us"] = samples.empty() ? 0 : samples[samples.size() / 2];
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["coasting_share"] = static_cast<double>(coasting) / n;
    state.counters["objects"] = static_cast<double>(screen.scene.ObjectCount());
    // Tests the total, not the average: one allocation in 10000 frames would show as only 0.0001
    // per frame, yet still marks the run.
    if (allocations != 0)
        state.SkipWithError("a warm frame allocated on the heap");
}
BENCHMARK(BM_BargainFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
