// One whole frame of the scene on the headless back end, with about the load of a run on the street:
// 200 objects (forty small trees of five), 50 running tweens, 20 routines waiting out their timers,
// 30 trigger colliders of which the traffic drives through the hero's, per-frame updates that move
// things, and one event with 10 subscribers raised by an update every frame.
// Targets: under 20 microseconds per frame, and no heap allocation at all in a warm frame (the run
// is marked as an error if one happens).

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"  // the timed frames prove they allocate nothing
#include "platform/Collider2D.h"
#include "platform/Contacts.h"
#include "platform/Event.h"
#include "platform/RoutineScheduler.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace {

constexpr int kTrees = 40;
constexpr int kPerTree = 5;  // a root and four children, the last child nested under the first
constexpr int kTweens = 50;
constexpr int kRoutines = 20;
constexpr int kTraffic = 28;  // plus the hero's body and feet: 30 colliders
constexpr int kSubscribers = 10;

// Drives its object left across the street and round again, as the traffic does.
struct Driver : engine::Component {
    float speed;
    float offset;
    float lane;
    Driver(float s, float o, float l) : speed(s), offset(o), lane(l) {}
    void OnUpdate() override {
        const float x = 120.0f - std::fmod(static_cast<float>(Time().time()) * speed + offset, 240.0f);
        transform().SetPosition({x, lane, 0});
    }
};

struct ContactCounter : engine::Component {
    long* contacts;
    explicit ContactCounter(long* c) : contacts(c) {}
    void OnContact(engine::Collider2D&, engine::Collider2D&) override { ++*contacts; }
};

// A timer as the game's waits are: wait, do a little, wait again.
struct Ticker : engine::Component {
    double period;
    long ticks = 0;
    explicit Ticker(double p) : period(p) {}
    void OnStart() override { StartRoutine(Tick()); }
    engine::Routine Tick() {
        for (;;) {
            co_await engine::Wait(period);
            ++ticks;
        }
    }
};

struct Listener : engine::Component {
    engine::Event* event;
    long heard = 0;
    explicit Listener(engine::Event* e) : event(e) {}
    void OnStart() override { event->Subscribe<&Listener::Heard>(this); }
    void OnDestroy() override { event->Unsubscribe<&Listener::Heard>(this); }
    void Heard() { ++heard; }
};

struct Raiser : engine::Component {
    engine::Event* event;
    explicit Raiser(engine::Event* e) : event(e) {}
    void OnUpdate() override { event->Raise(); }
};

struct Street {
    engine::Event everyFrame;  // first: outlives the listeners' OnDestroy
    long contacts = 0;
    engine::Scene scene;
    std::vector<engine::GameObject*> objects;
    std::vector<Listener*> listeners;

    Street() {
        scene.clock().SetFixedDelta(1.0 / 60);
        engine::Scene::BuildScope build(scene);
        for (int t = 0; t < kTrees; ++t) {
            auto& root = scene.CreateObject("tree");
            root.transform().SetPosition({-100.0f + 5.0f * static_cast<float>(t), 0, 0});
            objects.push_back(&root);
            engine::GameObject* first = nullptr;
            for (int c = 1; c < kPerTree; ++c) {
                engine::Transform* parent =
                    (c == kPerTree - 1 && first) ? &first->transform() : &root.transform();
                auto& child = scene.CreateObject("part", parent);
                child.transform().SetLocalPosition({0, static_cast<float>(c), 0});
                if (!first)
                    first = &child;
                objects.push_back(&child);
            }
        }

        // The hero's two colliders stand still; the traffic drives through them in three lanes.
        objects[0]->AddComponent<engine::Collider2D>(engine::Vec2{8, 16});
        objects[0]->AddComponent<ContactCounter>(&contacts);
        objects[0]->transform().SetPosition({-60, -14, 0});
        objects[1]->AddComponent<engine::Collider2D>(engine::Vec2{6, 4});
        for (int i = 0; i < kTraffic; ++i) {
            engine::GameObject& o = *objects[static_cast<size_t>(kPerTree * (i + 1))];  // a tree's root
            o.AddComponent<engine::Collider2D>(engine::Vec2{10, 14});
            o.AddComponent<ContactCounter>(&contacts);
            o.AddComponent<Driver>(25.0f + 5.0f * static_cast<float>(i % 6), 37.0f * static_cast<float>(i),
                                   -14.0f - 10.0f * static_cast<float>(i % 3));
        }

        // Children that bob, spin and slide, all on endless loops.
        for (int i = 0; i < kTweens; ++i) {
            // A child (the roots are driven by their updates): tree i % 40, first or second child.
            engine::GameObject& o = *objects[static_cast<size_t>(kPerTree * (i % kTrees) + 1 + i / kTrees)];
            engine::TweenSystem& tweens = scene.tweens();
            switch (i % 3) {
                case 0:
                    tweens.MoveLocalY(o.transform(), 3, 0.5f + 0.01f * static_cast<float>(i))
                        .SetEase(engine::Ease::InOutSine)
                        .SetLoops(-1, engine::LoopType::Yoyo);
                    break;
                case 1:
                    tweens.LocalRotate(o.transform(), 360, 2)
                        .SetEase(engine::Ease::Linear)
                        .SetLoops(-1, engine::LoopType::Incremental);
                    break;
                default:
                    tweens.MoveLocalX(o.transform(), 2, 0.75f)
                        .SetRelative()
                        .SetLoops(-1, engine::LoopType::Yoyo);
                    break;
            }
        }

        for (int i = 0; i < kRoutines; ++i)
            objects[static_cast<size_t>(2 + i * 7)]->AddComponent<Ticker>(0.2 + 0.05 * i);

        objects.back()->AddComponent<Raiser>(&everyFrame);
        for (int i = 0; i < kSubscribers; ++i)
            listeners.push_back(
                &objects[static_cast<size_t>(3 + i * 11)]->AddComponent<Listener>(&everyFrame));
    }

    void Frame() { scene.RunFrame(1.0 / 60); }
};

void BM_Frame(benchmark::State& state) {
    const long beforeBuilding = gAllocations.load();
    Street street;
    // Building does allocate: a non-zero figure here shows the counter is live.
    state.counters["build_allocs"] = static_cast<double>(gAllocations.load() - beforeBuilding);
    // Warm up: ten seconds of play, so every timer has fired, every lane has met the hero and every
    // scratch buffer has grown to its size.
    for (int i = 0; i < 600; ++i)
        street.Frame();

    const long contactsBefore = street.contacts;
    const long heardBefore = street.listeners.front()->heard;
    const long allocationsBefore = gAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        street.Frame();
        ++frames;
    }
    const long allocations = gAllocations.load() - allocationsBefore;
    const double n = frames ? static_cast<double>(frames) : 1;

    state.counters["objects"] = static_cast<double>(street.scene.ObjectCount());
    state.counters["tweens"] = static_cast<double>(street.scene.tweens().ActiveCount());
    state.counters["routines"] = static_cast<double>(street.scene.routines().Count());
    state.counters["colliders"] = static_cast<double>(street.scene.contacts().ColliderCount());
    state.counters["subscribers"] = static_cast<double>(street.everyFrame.Count());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["contacts_per_frame"] = static_cast<double>(street.contacts - contactsBefore) / n;
    state.counters["raises_per_frame"] =
        static_cast<double>(street.listeners.front()->heard - heardBefore) / n;
    if (allocations != 0)
        state.SkipWithError("a warm frame allocated on the heap");
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
