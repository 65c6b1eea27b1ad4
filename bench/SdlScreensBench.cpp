// Every screen of the game as the window draws it, against the cost of one full-screen blended copy
// timed in the same run: the real game scene at 1280 x 720 on SDL's dummy video driver (the software
// renderer; HS_BENCH_VIDEO=offscreen or x11 times the OpenGL path, waiting with glFinish).
//
// BM_Screen/NAME, one per screen, each driven there by the game's own calls and held there between
// the measured frames (a break that ends is started again, a wheel that stops is spun again, the hit
// flash is struck again as it fades):
//   sponsor_break   the sponsor break playing over the no-energy notice, every sponsor played once first
//   wheel_spinning  the prize wheel turning, the street frozen behind its window
//   hit_flash       a run on the street with the hit flash coming and going
//   menu            the menu rolled in over the dimmed street
//   shop            the shop stand's pop-up over the frozen run
//   first_bargain   the first trader's bargain of a first launch, with the tutorial's hand
// Counters as in SdlFrameBench: frame_p50_ms / frame_p99_ms, blended_copy_p50_ms, layers_p50 /
// layers_p99 (the frame in blended copies; targets at most 3 and 3.5), allocations_per_frame
// (expected 0), peak_rss_MB, and where one recorded frame's time goes (KIND_ms, KIND_n, total_ms;
// HS_BENCH_PROFILE=1 prints the costliest primitives). HS_BENCH_SHOT_DIR=DIR saves each screen's
// picture after its warm-up as DIR/NAME.png; HS_BENCH_REFERENCE_DIR=DIR compares it with the one
// another build saved there (max_diff, mean_diff, pixels_differing, pixels_over_8), both at the
// warm-up's 120th frame. HS_BENCH_PLAIN=1 draws without the software renderer's shortcuts (SDL draws
// every primitive itself): the reference picture.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"  // the timed frames prove they allocate nothing

#if HS_HAVE_SDL

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "FrameStats.h"
#include "GameScreens.h"
#include "SdlBench.h"
#include "app/GameConfig.h"
#include "app/Replay.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "meta/AdsRewarded.h"
#include "meta/MenuWindowScript.h"
#include "meta/PickerWheel.h"
#include "meta/RoulleteWindow.h"
#include "meta/ShopWindow.h"
#include "meta/UIHandler.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/LocalRewardedVideo.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/sdl/GameWindow.h"
#include "run/ZarboController.h"
#include "run/moveGPS.h"
#include "scene/SceneBuilder.h"
#include "scene/SponsorBreak.h"

namespace {

using bench::Clock;
using bench::Ms;
constexpr double kFrame = 1.0 / 60;

// The game scene in a hidden window, drawn on every frame.
class Game {
public:
    Game(bool firstLaunch, unsigned seed) {
        bench::UseBenchDrivers();
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        scene.clock().SetFixedDelta(kFrame);
        scene.random().Seed(seed);
        scene.services().settings.SetInt("FIRSTTIME", firstLaunch ? 1 : 0);
        auto owned = std::make_unique<engine::LocalRewardedVideo>();
        video = owned.get();
        scene.services().SetRewardedVideo(std::move(owned));
        app::GameConfig config;
        config.contentDir = HS_SOURCE_DIR;
        if (!authored::BuildGameScene(scene, config))
            return;
        engine::sdl::WindowOptions options = bench::BenchWindow();
        // HS_BENCH_PLAIN=1: every primitive drawn by SDL itself, the picture the others are held to.
        if (const char* plain = std::getenv("HS_BENCH_PLAIN"); plain && *plain == '1')
            options.readyCopies = false;
        if (window.Open(scene, options, engine::sdl::GameWindow::Mode::Hidden) != 0)
            return;
        finish = std::make_unique<bench::Finisher>(window.renderer());
        scene.SetDrawHook([this](engine::Scene& s) { window.Draw(s); });
        open = true;
    }
    ~Game() {
        scene.SetDrawHook(nullptr);
        engine::Log::SetStderrLevel(engine::LogLevel::Debug);
    }

    void Frame() {
        scene.RunFrame(kFrame);
        (*finish)();
    }
    void Seconds(double s) {
        for (int k = 0; k < static_cast<int>(s * 60 + 0.5); ++k)
            Frame();
    }
    void Swipe(float fromX, float toX) {
        scene.input().PointerDown(fromX, 520);
        scene.input().PointerUp(toX, 520);
    }

    engine::Scene scene;
    engine::sdl::GameWindow window;
    engine::LocalRewardedVideo* video = nullptr;
    std::unique_ptr<bench::Finisher> finish;
    bool open = false;
};

// How a screen is reached (false: it was not, with the reason), and what keeps it there between
// measured frames (not timed).
struct Screen {
    const char* name;
    bool firstLaunch;
    unsigned seed;  // the recorded input of a screen reached by a replay holds for its seed only
    std::function<bool(Game&, std::string&)> reach;
    std::function<void(Game&)> hold;
};

std::vector<Screen> Screens() {
    std::vector<Screen> out;
    out.push_back({"sponsor_break", false, 7,
                   [](Game& g, std::string& why) {
                       GameEvents::instance->SetMoney(0.5f);
                       AdsRewarded* ads = GameAssets::i ? GameAssets::i->ADrewarded : nullptr;
                       // The sponsors take turns: each one's break is played through once (every
                       // raster of its card's tween made, its tagline shown) before the measured one.
                       size_t looks = 1;
                       g.scene.ForEachObject([&](engine::GameObject& o) {
                           if (auto* view = o.GetComponent<SponsorBreak>())
                               looks = std::max(looks, view->looks.size());
                       });
                       for (size_t k = 0; k < looks; ++k) {
                           if (!ads || !ads->ShowRewardedVideo()) {
                               why = "the sponsor break did not start";
                               return false;
                           }
                           g.Seconds(1);  // the card grown to its size
                           while (k + 1 < looks && g.video->showing())
                               g.Frame();
                       }
                       return g.video->showing();
                   },
                   [](Game& g) {
                       if (!g.video->showing())
                           GameAssets::i->ADrewarded->ShowRewardedVideo();
                   }});
    out.push_back({"wheel_spinning", false, 7,
                   [](Game& g, std::string& why) {
                       GameEvents& hub = *GameEvents::instance;
                       RoulleteWindow* window = GameAssets::i->rouletteWind;
                       if (!window || !window->pickerWheel) {
                           why = "no prize wheel";
                           return false;
                       }
                       hub.freeze = true;
                       hub.Freeze();
                       window->Appear();
                       g.Seconds(1);
                       // Spins end here instead of in the result window, so that they can start again.
                       window->pickerWheel->OnSpinEnd([](const WheelPiece&) {});
                       window->pickerWheel->Spin();
                       g.Seconds(1);
                       return window->pickerWheel->IsSpinning();
                   },
                   [](Game&) {
                       PickerWheel* wheel = GameAssets::i->rouletteWind->pickerWheel;
                       if (!wheel->IsSpinning())
                           wheel->Spin();
                   }});
    out.push_back({"hit_flash", false, 7,
                   [](Game& g, std::string& why) {
                       g.Swipe(400, 700);  // a forward swipe starts a run
                       g.Seconds(3);
                       if (!GameEvents::instance->movement) {
                           why = "the run did not start";
                           return false;
                       }
                       GameEvents::instance->uiHandler->HitEffect();
                       g.Seconds(0.1);
                       return true;
                   },
                   [](Game&) {
                       // Struck again as it fades out: a flash on every measured frame.
                       UIHandler* ui = GameEvents::instance->uiHandler;
                       engine::Material* m = ui->HitMaterial();
                       if (m && m->GetFloat(engine::MaterialParam::kAlpha) < 0.02f)
                           ui->HitEffect();
                   }});
    out.push_back({"menu", false, 7,
                   [](Game& g, std::string& why) {
                       GameEvents::instance->SetMoney(123.45f);
                       g.Swipe(700, 400);  // a left swipe across the street
                       g.Seconds(3);
                       if (!GameAssets::i->menuWinScript->IsSettled()) {
                           why = "the menu did not roll in";
                           return false;
                       }
                       return true;
                   },
                   [](Game&) {
                   }});
    out.push_back({"shop", false, 7,
                   [](Game& g, std::string& why) {
                       GameEvents::instance->SetMoney(50);
                       g.Swipe(400, 700);
                       g.Seconds(0.3);
                       engine::GameObject& stand = *GameEvents::instance->Gps->ShopNpc;
                       stand.SetActive(true);
                       const engine::Vec3 hero = GameAssets::i->zarbo->transform().Position();
                       stand.transform().SetPosition({hero.x, hero.y, 0});
                       g.Seconds(2);
                       if (!bench::ShopOpen(g.scene)) {
                           why = "the shop did not open";
                           return false;
                       }
                       return true;
                   },
                   [](Game&) {
                   }});
    out.push_back({"first_bargain", true, 1,
                   [](Game& g, std::string& why) {
                       const app::ReplayLoad replay = app::LoadReplay(
                           std::string(HS_SOURCE_DIR) + "/tests/e2e/replays/tutorial_bargain.replay");
                       if (!replay.ok()) {
                           why = replay.error;
                           return false;
                       }
                       app::ReplayPlayer player(replay.events);
                       while (g.scene.clock().unscaledTime() < 8.0) {
                           player.DeliverDue(g.scene.input(), g.scene.clock().unscaledTime() + kFrame);
                           g.Frame();
                       }
                       if (!GameEvents::instance->freeze) {
                           why = "the first bargain did not open";
                           return false;
                       }
                       return true;
                   },
                   [](Game&) {
                   }});
    return out;
}

// The frame of the warm-up whose picture is saved and compared, the same in every build.
constexpr int kShotFrame = 119;

void ShotAndCompare(benchmark::State& state, Game& g, const char* name) {
    if (const char* dir = std::getenv("HS_BENCH_SHOT_DIR"); dir && *dir)
        g.window.SavePng(std::string(dir) + "/" + name + ".png");
    if (const char* dir = std::getenv("HS_BENCH_REFERENCE_DIR"); dir && *dir) {
        if (SDL_Surface* shot = g.window.Capture()) {
            bench::ComparePicture(state, shot, (std::string(dir) + "/" + name + ".png").c_str());
            SDL_FreeSurface(shot);
        }
    }
}

void MeasureScreen(benchmark::State& state, const Screen& screen) {
    Game g(screen.firstLaunch, screen.seed);
    if (!g.open) {
        state.SkipWithError("the game or its window could not be made");
        return;
    }
    g.Seconds(1);
    std::string why;
    if (!screen.reach(g, why)) {
        state.SkipWithError(why.empty() ? "the screen was not reached" : why.c_str());
        return;
    }
    // Warm: every raster and ready copy of the screen made, and the street's pools (the scooters that
    // come during the first seconds) at their size. The picture is taken at a fixed frame of it.
    for (int i = 0; i < 600; ++i) {
        screen.hold(g);
        g.Frame();
        if (i == kShotFrame)
            ShotAndCompare(state, g, screen.name);
    }

    SDL_Renderer* renderer = g.window.renderer();
    bench::FrameSamples samples;
    if (!bench::TimeFrames(
            state, renderer, *g.finish, [&] { screen.hold(g); }, [&g] { g.scene.RunFrame(kFrame); }, samples))
        return;
    samples.Report(state);

    screen.hold(g);
    engine::sdl::DrawList list;
    bench::RecordFrame(g.window, g.scene, *g.finish, list);
    bench::Breakdown(state, renderer, g.window.sceneRenderer().painter().target(), list, *g.finish, 10,
                     screen.name);
    state.counters["primitives"] = static_cast<double>(list.commands.size());
    state.counters["ready_copies_MB"] =
        static_cast<double>(g.window.sceneRenderer().copies().TextureBytes()) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = bench::PeakRssMb();
}

const bool kRegistered = [] {
    for (const Screen& s : Screens())
        benchmark::RegisterBenchmark((std::string("BM_Screen/") + s.name).c_str(),
                                     [s](benchmark::State& state) { MeasureScreen(state, s); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    return true;
}();

}  // namespace

#else

namespace {
void BM_SdlScreensUnavailable(benchmark::State& state) {
    state.SkipWithError("built without SDL2: the screen benchmarks need the SDL back end");
    for (auto _ : state) {
    }
}
BENCHMARK(BM_SdlScreensUnavailable);
}  // namespace

#endif

BENCHMARK_MAIN();
