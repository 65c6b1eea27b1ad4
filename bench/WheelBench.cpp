// One headless frame of the game scene with the prize wheel spinning and ticking: the street frozen
// behind the wheel window, the face turning on its in-out quartic tween and a tick played through the
// mixer's one-shot path about once per slot passed. Spins are restarted between measured frames, so
// every measured frame has the wheel turning.
//
// Reports the median frame time (median_us; target under 20 microseconds), the heap allocations per
// warm frame (allocs_per_frame; target 0, the run is marked as an error otherwise) and the ticks heard
// per spin (ticks_per_spin, to show the measured frames really tick).
#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"  // the timed frames prove they allocate nothing
#include "HeadlessGame.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "meta/PickerWheel.h"
#include "meta/RoulleteWindow.h"
#include "platform/Audio.h"
#include "platform/FrameClock.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "scene/SceneBuilder.h"

namespace {

using bench::kFrame;

// A sound device that keeps time like the headless one but remembers nothing: a fixed ring of voices
// that end when their clip would have, so a warm frame's one-shots allocate nothing here either.
class SilentDevice final : public engine::AudioDevice {
public:
    engine::VoiceId StartVoice(const engine::AudioClip& clip, float, float pitch, bool loop) override {
        if (clip.Empty())
            return engine::kNoVoice;
        const engine::VoiceId id = next_++;
        Voice& v = voices_[id % voices_.size()];
        v.id = id;
        v.end = loop ? 1e300 : Now() + clip.Duration() / std::max(pitch, 0.05f);
        return id;
    }
    void StopVoice(engine::VoiceId voice) override {
        if (Voice* v = Find(voice))
            v->end = 0;
    }
    void SetVoiceVolume(engine::VoiceId, float) override {}
    bool IsVoicePlaying(engine::VoiceId voice) const override {
        const Voice& v = voices_[voice % voices_.size()];
        return v.id == voice && Now() < v.end;
    }
    void SetMasterVolume(float volume) override { master_ = volume; }
    float MasterVolume() const override { return master_; }
    void UseClock(const engine::FrameClock& clock) override { clock_ = &clock; }

private:
    struct Voice {
        engine::VoiceId id = engine::kNoVoice;
        double end = 0;
    };
    double Now() const { return clock_ ? clock_->unscaledTime() : 0; }
    Voice* Find(engine::VoiceId id) {
        Voice& v = voices_[id % voices_.size()];
        return v.id == id ? &v : nullptr;
    }
    std::array<Voice, 64> voices_{};
    engine::VoiceId next_ = 1;
    float master_ = 1;
    const engine::FrameClock* clock_ = nullptr;
};

class WheelScene {
public:
    WheelScene() {
        scene.services().audio = std::make_unique<SilentDevice>();
        built = bench::BuildHeadlessGame(scene);
        if (!built)
            return;
        Frames(2);
        GameEvents& hub = *GameEvents::instance;
        window = GameAssets::i->rouletteWind;
        wheel = window->pickerWheel;
        // The hero's contact with the stand, then the window rolls in.
        hub.freeze = true;
        hub.Freeze();
        window->Appear();
        Frames(40);
        // Spins end here instead of in the result window, so that they can be restarted at once.
        wheel->OnSpinEnd([this](const WheelPiece&) { ++spins; });
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.RunFrame(kFrame);
    }

    engine::Scene scene;
    bool built = false;
    RoulleteWindow* window = nullptr;
    PickerWheel* wheel = nullptr;
    int spins = 0;
};

void BM_WheelSpinFrame(benchmark::State& state) {
    const long beforeBuilding = gAllocations.load();
    WheelScene s;
    if (!s.built || !s.wheel) {
        state.SkipWithError("the scene was not built");
        return;
    }
    state.counters["build_allocs"] = static_cast<double>(gAllocations.load() - beforeBuilding);
    // Warm up: two whole spins, so the tween and voice pools and every scratch buffer have their size.
    for (int k = 0; k < 2; ++k) {
        s.wheel->Spin();
        s.Frames(s.wheel->spinDuration * 60 + 2);
    }
    const int warmTicks = s.wheel->Ticks();
    const int warmSpins = s.spins;
    s.wheel->Spin();

    std::vector<double> samples;
    samples.reserve(1 << 20);
    long allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        if (!s.wheel->IsSpinning()) {
            state.PauseTiming();
            s.wheel->Spin();
            state.ResumeTiming();
        }
        const long before = gAllocations.load(std::memory_order_relaxed);
        const auto t0 = std::chrono::steady_clock::now();
        s.scene.RunFrame(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        if (samples.size() < samples.capacity())
            samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        ++frames;
    }
    std::sort(samples.begin(), samples.end());
    const double n = frames ? static_cast<double>(frames) : 1;
    const int spins = std::max(1, s.spins - warmSpins);
    state.counters["median_us"] = samples.empty() ? 0 : samples[samples.size() / 2];
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["ticks_per_spin"] = static_cast<double>(s.wheel->Ticks() - warmTicks) / spins;
    state.counters["objects"] = static_cast<double>(s.scene.ObjectCount());
    if (allocations != 0)
        state.SkipWithError("a warm frame allocated on the heap");
}
BENCHMARK(BM_WheelSpinFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
