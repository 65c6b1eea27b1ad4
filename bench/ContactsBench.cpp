// One contacts step over a street of 30 moving trigger colliders (the hero's two, traffic, coins and
// stands), with a listener on every object. Targets: well under 10 microseconds per step, and no heap
// allocation at all once the step is warm: the run is marked as an error if one happens.

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"  // the timed loop proves it allocates nothing
#include "platform/Collider2D.h"
#include "platform/Contacts.h"
#include "platform/Scene.h"

namespace {

struct Counter : engine::Component {
    long contacts = 0;
    void OnContact(engine::Collider2D&, engine::Collider2D&) override { ++contacts; }
};

struct Street {
    engine::Scene scene;
    std::vector<engine::GameObject*> movers;
    std::vector<Counter*> counters;
    float t = 0;

    explicit Street(int colliders) {
        engine::Scene::BuildScope build(scene);
        // The hero's body and feet stand still; everything else drives through them.
        auto& hero = scene.CreateObject("hero");
        hero.transform().SetPosition({-60, -14});
        hero.AddComponent<engine::Collider2D>(engine::Vec2{8, 16});
        counters.push_back(&hero.AddComponent<Counter>());
        auto& feet = scene.CreateObject("feet", &hero.transform());
        feet.transform().SetLocalPosition({0, -10});
        feet.AddComponent<engine::Collider2D>(engine::Vec2{6, 4});
        counters.push_back(&feet.AddComponent<Counter>());
        for (int i = 2; i < colliders; ++i) {
            auto& o = scene.CreateObject("traffic");
            o.AddComponent<engine::Collider2D>(engine::Vec2{10, 14});
            counters.push_back(&o.AddComponent<Counter>());
            movers.push_back(&o);
        }
        Move(0);
    }

    // Traffic runs left over 240 units and wraps round, in three lanes, at different speeds.
    void Move(float dt) {
        t += dt;
        for (size_t i = 0; i < movers.size(); ++i) {
            const float speed = 25.0f + 5.0f * static_cast<float>(i % 6);
            float x = 120.0f - std::fmod(t * speed + 37.0f * static_cast<float>(i), 240.0f);
            const float y = -14.0f - 10.0f * static_cast<float>(i % 3);
            movers[i]->transform().SetPosition({x, y});
        }
    }

    long Contacts() const {
        long n = 0;
        for (const Counter* c : counters)
            n += c->contacts;
        return n;
    }
};

void BM_ContactsStep(benchmark::State& state) {
    const long beforeBuilding = gAllocations.load();
    Street street(static_cast<int>(state.range(0)));
    // Building does allocate: a non-zero figure here shows the counter is live.
    state.counters["build_allocs"] = static_cast<double>(gAllocations.load() - beforeBuilding);
    engine::ContactSystem& contacts = street.scene.contacts();
    // Warm up: a few seconds of traffic, so every scratch buffer has met its largest size.
    for (int i = 0; i < 600; ++i) {
        street.Move(1.0f / 60);
        contacts.Step();
    }
    const long contactsBefore = street.Contacts();
    const long allocationsBefore = gAllocations.load();
    long steps = 0;
    for (auto _ : state) {
        street.Move(1.0f / 60);
        contacts.Step();
        ++steps;
    }
    const long allocations = gAllocations.load() - allocationsBefore;
    state.counters["colliders"] = static_cast<double>(contacts.ColliderCount());
    state.counters["allocs_per_step"] =
        steps ? static_cast<double>(allocations) / static_cast<double>(steps) : 0;
    state.counters["contacts_per_step"] =
        steps ? static_cast<double>(street.Contacts() - contactsBefore) / static_cast<double>(steps) : 0;
    if (allocations != 0)
        state.SkipWithError("a warm contacts step allocated on the heap");
}
BENCHMARK(BM_ContactsStep)->Arg(30)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
