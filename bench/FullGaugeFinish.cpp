// How often a run on a full gauge reaches the finish, with the street frozen now and then as a player
// freezes it: bargains, the inventory, a pause, and the shop and the prize wheel when their stands
// come. The marker stops for exactly a freeze's length, while the energy timer holds in whole seconds,
// so every freeze moves the run's end against the finish by up to a second either way.
//
// Each seed plays one run in the headless game (no traders or scooters on the street: the freezes are
// the ones drawn here, so nobody knocks the hero down) and reports whether the finish came before the
// gauge ran out, and by how many seconds of run time. Prints one table row per route speed:
//
//   bench_FullGaugeFinish [--seeds N] [--first-seed S] [--level L] [--speed V ...]
//
// Without --speed it measures the speed the scene data gives. A measurement, not a timing: it runs
// outside Google Benchmark.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "bargain/InventoryWindow.h"
#include "core/GameEvents.h"
#include "meta/PauseButton.h"
#include "meta/SimpleTimer.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Transform.h"
#include "run/Spawner.h"
#include "run/moveGPS.h"

namespace {

enum class Kind { Bargain, Inventory, Pause };

struct Freeze {
    Kind kind;
    double at;      // seconds into the run
    double length;  // seconds
};

// What a player does in one run: one to six bargains of 5 to 25 s, the inventory up to twice for 2 to
// 8 s, a pause of 3 to 15 s in half the runs; each at a random moment of the run's first 75 s.
std::vector<Freeze> Plan(uint64_t seed) {
    std::mt19937_64 rng(seed * 7919 + 13);
    auto real = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    auto whole = [&](int a, int b) {
        return std::uniform_int_distribution<int>(a, b)(rng);
    };
    std::vector<Freeze> plan;
    for (int i = whole(1, 6); i > 0; --i)
        plan.push_back({Kind::Bargain, real(2, 75), real(5, 25)});
    for (int i = whole(0, 2); i > 0; --i)
        plan.push_back({Kind::Inventory, real(2, 75), real(2, 8)});
    if (whole(0, 1) == 1)
        plan.push_back({Kind::Pause, real(2, 75), real(3, 15)});
    std::sort(plan.begin(), plan.end(), [](const Freeze& a, const Freeze& b) { return a.at < b.at; });
    return plan;
}

template <class T>
T* FindComponent(engine::Scene& scene) {
    T* found = nullptr;
    scene.ForEachObject([&](engine::GameObject& o) {
        if (!found)
            found = o.GetComponent<T>();
    });
    return found;
}

struct Outcome {
    bool built = false;
    bool reached = false;
    double margin = 0;  // seconds of run time left at the finish; negative: seconds short of it
    int freezes = 0;
};

Outcome PlayOne(uint64_t seed, float speed, int level) {
    Outcome out;
    engine::Scene scene;
    if (!bench::BuildHeadlessGame(scene))
        return out;
    out.built = true;
    scene.random().Seed(seed);
    GameEvents& hub = *GameEvents::instance;
    moveGPS& gps = *hub.Gps;
    if (speed > 0)
        gps.MOVE_SPEED = speed;
    hub.SetLevelChange(level);  // the level's points: its storms and stands
    gps.peoplesSpawn->SetEnabled(false);
    auto* inventory = FindComponent<InventoryWindow>(scene);
    auto* pause = FindComponent<PauseButton>(scene);
    const SimpleTimer& timer = *hub.timer;
    const float finishX = gps.dots[gps.dots.size() - 2]->Position().x;

    for (int i = 0; i < 30; ++i)
        scene.RunFrame(bench::kFrame);
    scene.input().Swipe(300, 0);
    scene.RunFrame(bench::kFrame);
    if (!hub.movement)
        return out;

    const std::vector<Freeze> plan = Plan(seed);
    size_t next = 0;
    const Freeze* open = nullptr;
    double openUntil = 0, standSince = -1, runTime = 0, left = 0;
    std::mt19937_64 rng(seed);
    double standFor = 0;
    double lastShown = -1, countedSince = 0;
    float markerX = gps.transform().Position().x;
    // Opens or closes a freeze as the player's hand does: the bargain's own start and close, the
    // inventory's icon and close control, the pause control.
    const auto hand = [&](Kind kind, bool opening) {
        if (kind == Kind::Bargain)
            opening ? hub.BargainStart() : hub.BargainStop();
        else if (kind == Kind::Inventory)
            opening ? inventory->MoveIt() : inventory->MoveOut();
        else
            pause->TouchPauseIc();
    };
    // The finish stops the marker while the run goes on (its celebration); anything else that stops it
    // ends the run as well.
    while (hub.movement && gps.movement && runTime < 400) {
        const double t = runTime;
        const bool wasFrozen = hub.freeze || scene.clock().timeScale() == 0;
        if (open && t >= openUntil) {
            hand(open->kind, false);
            open = nullptr;
        }
        const bool standOpen = !open && hub.freeze;  // the shop or the wheel, met on the street
        if (standOpen) {
            if (standSince < 0) {
                standSince = t;
                standFor = std::uniform_real_distribution<double>(2, 6)(rng);
                ++out.freezes;
            } else if (t - standSince >= standFor) {
                scene.input().Key(engine::InputSystem::KeyCode::Escape);  // its close control
            }
        } else {
            standSince = -1;
        }
        if (!open && !standOpen && next < plan.size() && t >= plan[next].at && !hub.freeze) {
            open = &plan[next++];
            openUntil = t + open->length;
            ++out.freezes;
            hand(open->kind, true);
        }
        // The gauge shows whole seconds: what is left of the second under way since it last dropped
        // comes off.
        const float fill = timer.Circle ? timer.Circle->FillAmount() : 0;
        const double shown = (std::max(hub.energy, 0) + fill) * static_cast<double>(timer.timeRemaining);
        if (shown != lastShown || hub.freeze || scene.clock().timeScale() == 0) {
            lastShown = shown;
            countedSince = 0;
        }
        left = shown - countedSince;
        markerX = gps.transform().Position().x;  // a run's end puts the marker back at the start
        scene.RunFrame(bench::kFrame);
        runTime += scene.clock().unscaledDeltaTime();
        countedSince += scene.clock().deltaTime();
        if (std::getenv("HS_TRACE") != nullptr && wasFrozen != (hub.freeze || scene.clock().timeScale() == 0))
            std::fprintf(stderr, "%7.3f %s marker %.3f left %.2f\n", runTime, wasFrozen ? "thaw  " : "freeze",
                         gps.transform().Position().x, left);
    }
    if (std::getenv("HS_TRACE"))
        std::fprintf(stderr, "%7.3f end marker %.3f left %.2f energy %d\n", runTime,
                     gps.transform().Position().x, left, hub.energy);
    out.reached = hub.movement && !gps.movement;
    out.margin = out.reached ? left : -(finishX - markerX) / gps.MOVE_SPEED;
    return out;
}

double Quantile(std::vector<double> v, double q) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    int seeds = 100;
    uint64_t first = 1;
    int level = 0;
    std::vector<float> speeds;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (!std::strcmp(argv[i], "--seeds") && more)
            seeds = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--first-seed") && more)
            first = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--level") && more)
            level = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--speed") && more)
            speeds.push_back(std::strtof(argv[++i], nullptr));
        else {
            std::fprintf(stderr, "usage: %s [--seeds N] [--first-seed S] [--level L] [--speed V ...]\n",
                         argv[0]);
            return 2;
        }
    }
    if (speeds.empty())
        speeds.push_back(0);  // the scene's own
    std::printf("level %d\n\n", level + 1);
    std::printf(
        "| route speed | runs | reached the finish | margin min | 1st pct | 5th pct | median | freezes per "
        "run |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (float speed : speeds) {
        std::vector<double> margins;
        int reached = 0, freezes = 0;
        float shown = speed;
        for (int s = 0; s < seeds; ++s) {
            const Outcome o = PlayOne(first + static_cast<uint64_t>(s), speed, level);
            if (!o.built) {
                std::fprintf(stderr, "the scene could not be built\n");
                return 1;
            }
            margins.push_back(o.margin);
            reached += o.reached ? 1 : 0;
            freezes += o.freezes;
        }
        if (shown <= 0) {
            engine::Scene scene;
            if (bench::BuildHeadlessGame(scene))
                shown = GameEvents::instance->Gps->MOVE_SPEED;
        }
        std::printf("| %.3g | %d | %d (%.0f%%) | %+.2f s | %+.2f s | %+.2f s | %+.2f s | %.1f |\n", shown,
                    seeds, reached, 100.0 * reached / seeds, Quantile(margins, 0), Quantile(margins, 0.01),
                    Quantile(margins, 0.05), Quantile(margins, 0.5), static_cast<double>(freezes) / seeds);
        std::fflush(stdout);
    }
    return 0;
}
