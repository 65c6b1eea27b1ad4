// The whole save as the game does it when it loses focus: the snapshot of a game with a full inventory
// (33 items), encoding, the temporary file, its fsync, the rename and the fsync of the directory; and
// the load at start-up. The file goes to a fresh directory under $TMPDIR (default /tmp), so the
// numbers are those of that file system. Target: a save well under 50 ms on an ordinary disk (it runs
// on the main thread, in the frame the game goes to the background), a load under 1 ms.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "bargain/BargainWindow.h"
#include "bargain/ItemData.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/SaveSystem.h"
#include "meta/SimpleTimer.h"
#include "meta/UIHandler.h"
#include "platform/DataDirectory.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace {

class BenchDir {
public:
    BenchDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/hs-bench-XXXXXX";
        if (char* made = ::mkdtemp(pattern.data()))
            path_ = made;
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The objects a snapshot reads, with a game in progress in them.
struct SavedScene {
    std::vector<ItemData> catalogue = std::vector<ItemData>(33);
    engine::Scene scene;

    explicit SavedScene(const std::string& dir) {
        engine::DataDirectoryOptions where;
        where.overridePath = dir;
        scene.services().UseDataDirectory(engine::DataDirectory::Open(where));
        scene.services().settings.SetInt("FIRSTTIME", 0);
        scene.clock().SetFixedDelta(1.0 / 60);
        {
            engine::Scene::BuildScope build(scene);
            auto& hub = scene.CreateObject("GameEvents").AddComponent<GameEvents>();
            auto& assets = scene.CreateObject("GameAssets").AddComponent<GameAssets>();
            auto& hud = scene.CreateObject("HUD");
            auto& ui = hud.AddComponent<UIHandler>();
            hub.timer = &hud.AddComponent<SimpleTimer>();
            hub.uiHandler = &ui;
            assets.bargWindow = &scene.CreateObject("BargainWindow").AddComponent<BargainWindow>();
            ui.lockedLevels = {true, true, false};
            for (ItemData& item : catalogue)
                hub.AllStaticItems.push_back(&item);
        }
        scene.RunFrame(0);
        GameEvents& hub = *GameEvents::instance;
        for (int i = 0; i < 33; ++i)
            hub.PlayerItems.Add(i, 1 + i % 4);
        hub.SetMoney(1234.56f);
        hub.energy = 3;
    }
};

void BM_SaveData(benchmark::State& state) {
    BenchDir dir;
    SavedScene game(dir.path());
    for (auto _ : state) {
        const SaveResult saved = SaveSystem::SaveData();
        if (!saved) {
            state.SkipWithError(saved.error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMillisecond);

void BM_LoadData(benchmark::State& state) {
    BenchDir dir;
    SavedScene game(dir.path());
    if (!SaveSystem::SaveData()) {
        state.SkipWithError("the benchmark could not write its save");
        return;
    }
    for (auto _ : state) {
        LoadResult loaded = SaveSystem::LoadData();
        if (!loaded.record) {
            state.SkipWithError("the benchmark's own save did not load");
            break;
        }
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_LoadData)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
