// haggle-soak: plays the game headless for as long as it is told, over a range of seeds, and checks
// the game's invariants after every frame; or kills the game during its saves. See "The soak bot" in
// the README.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/Log.h"
#include "tools/soak/Args.h"
#include "tools/soak/KillTest.h"
#include "tools/soak/Soak.h"
#include "tools/soak/Windowed.h"

namespace {

using soak::Number;

// Printed to stdout with status 0 for --help, and to stderr with status 2 after an argument that
// cannot be used. The defaults quoted in it are set elsewhere, in the locals at the top of main,
// in SoakOptions and in the data root's fallback, so a change there has to be made here too.
constexpr const char* kUsage =
    "usage: haggle-soak [--seed N] [--seeds COUNT] [--seconds S] [--life-seconds S]\n"
    "                   [--data-root DIR] [--failures DIR] [--content DIR] [--hands keys|pad]\n"
    "       haggle-soak --reproduce FOLDER [--trace]\n"
    "       haggle-soak --kill-test KILLS [--seed N] [--data-root DIR]\n"
    "       haggle-soak --windowed [--seed N] [--seconds S] [--data-root DIR] [--failures DIR]\n"
    "Plays seeds N .. N+COUNT-1 for S seconds of game time each (default: seed 1, one seed, 600 s),\n"
    "each on its own data directory under --data-root (default: a folder under /tmp), checking the\n"
    "game's invariants after every frame. A broken invariant leaves a folder under --failures\n"
    "(default: soak-failures) that --reproduce runs again. --hands keys plays only through the keyboard\n"
    "and --hands pad only through a game controller's buttons, each from a first launch.\n"
    "--kill-test kills the game KILLS times with SIGKILL while it saves and checks the save after each\n"
    "kill. --windowed plays one seed in a real window (needs a display; SDL_AUDIODRIVER=dummy keeps the\n"
    "sound rules checkable) through resize, focus, fullscreen and controller storms, and checks that\n"
    "memory stays flat. Exit status 1 on a failure.\n";

// A data directory of this process under the data root (the system's temporary folder by default).
std::string ScratchDir(const std::string& dataRoot, const std::string& prefix) {
    // Only the path is worked out here; nothing is created. The process id at the end keeps two
    // runs at the same time apart: with the prefix "haggle-kill-" and process 4242 under /tmp it
    // gives /tmp/haggle-kill-4242.
    const std::filesystem::path root =
        dataRoot.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(dataRoot);
    return (root / (prefix + std::to_string(::getpid()))).string();
}

}  // namespace

int main(int argc, char** argv) {
    soak::SoakOptions base;
    uint64_t firstSeed = 1;
    uint64_t seeds = 1;
    std::string dataRoot;
    std::string reproduce;
    bool trace = false;
    bool windowed = false;
    int killRounds = 0;
    base.failuresDir = "soak-failures";
    // Each branch tests the name, the presence of a value and its range together, so an option
    // with a missing or rejected value falls through to the last else and is reported by its own
    // name: "--seeds 0" fails v >= 1 and ends as "cannot use '--seeds'". An option given twice
    // keeps its last value.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Has to be tested before argv[i + 1] is read: after the last argument that slot is null,
        // and the --hands branch would build a string_view from it.
        const bool hasValue = i + 1 < argc;
        double v = 0;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--seed" && hasValue && Number(argv[i + 1], v)) {
            // Number delivers a double, so the cast drops a fraction. The step of i after it skips
            // the value, which would otherwise be parsed as an option of its own.
            firstSeed = static_cast<uint64_t>(v);
            ++i;
        } else if (a == "--seeds" && hasValue && Number(argv[i + 1], v) && v >= 1) {
            seeds = static_cast<uint64_t>(v);
            ++i;
        } else if (a == "--seconds" && hasValue && Number(argv[i + 1], v)) {
            base.seconds = v;
            ++i;
        } else if (a == "--life-seconds" && hasValue && Number(argv[i + 1], v) && v > 0) {
            base.meanLifeSeconds = v;
            ++i;
        } else if (a == "--data-root" && hasValue) {
            dataRoot = argv[++i];
        } else if (a == "--failures" && hasValue) {
            base.failuresDir = argv[++i];
        } else if (a == "--content" && hasValue) {
            base.contentDir = argv[++i];
        } else if (a == "--reproduce" && hasValue) {
            reproduce = argv[++i];
        } else if (a == "--kill-test" && hasValue && Number(argv[i + 1], v) && v >= 1) {
            killRounds = static_cast<int>(v);
            ++i;
        } else if (a == "--hands" && hasValue &&
                   (std::string_view(argv[i + 1]) == "keys" || std::string_view(argv[i + 1]) == "pad")) {
            // The condition has already limited the value to "keys" or "pad", so whatever is not
            // "keys" here is Pad. The increment sits in the ternary's condition, which runs once.
            base.hands = std::string_view(argv[++i]) == "keys" ? soak::SoakOptions::Hands::Keys
                                                               : soak::SoakOptions::Hands::Pad;
        } else if (a == "--trace") {
            trace = true;
        } else if (a == "--windowed") {
            windowed = true;
        } else {
            std::fprintf(stderr, "haggle-soak: cannot use '%s'\n%s", argv[i], kUsage);
            return 2;
        }
    }

    // The game's own lines go to each life's log file; the terminal gets the soak's lines and errors.
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    // The modes are tried in a fixed order, reproduce, kill test, windowed, then the plain run
    // over seeds, and each returns by itself. With both --windowed and --kill-test 5, only the
    // kill test runs.
    if (!reproduce.empty()) {
        const soak::ReproduceResult r = soak::Reproduce(reproduce, 2, trace);
        // Status 2 means the folder could not be used at all, which keeps it apart from 1, where
        // the run went ahead and the invariant broke again.
        if (!r.error.empty()) {
            std::fprintf(stderr, "haggle-soak: %s\n", r.error.c_str());
            return 2;
        }
        if (r.failure) {
            std::printf("reproduced after %llu frames: %s: %s\n", static_cast<unsigned long long>(r.frames),
                        r.failure->invariant.c_str(), r.failure->detail.c_str());
            return 1;
        }
        std::printf("no invariant broke in %llu frames\n", static_cast<unsigned long long>(r.frames));
        return 0;
    }

    if (killRounds > 0) {
        soak::KillTestOptions k;
        k.kills = killRounds;
        k.seed = static_cast<unsigned>(firstSeed);
        k.contentDir = base.contentDir;
        k.dataDir = ScratchDir(dataRoot, "haggle-kill-");
        std::error_code ec;
        // Process ids come round again, so a folder of the same name may be left from an earlier
        // run. With the error_code overload a failure to remove does not throw, and a folder that
        // is not there is no error.
        std::filesystem::remove_all(k.dataDir, ec);
        const auto started = std::chrono::steady_clock::now();
        const soak::KillTestReport r = soak::RunKillTest(k);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("kill test: %d kills (%d left a save half written), %d saves finished, in %.1f s: %s\n",
                    r.kills, r.duringSave, r.savesFinished, wall,
                    r.failure.empty() ? "every save read back whole" : "FAILED");
        // Returns ahead of the removal below, so the data directory named in the message is still
        // there to look at.
        if (!r.failure.empty()) {
            std::printf("  %s\n  data directory kept: %s\n", r.failure.c_str(), k.dataDir.c_str());
            return 1;
        }
        std::filesystem::remove_all(k.dataDir, ec);
        return 0;
    }

    if (windowed) {
        // One seed only: the first is taken and the --seeds count is not used in this mode.
        soak::SoakOptions o = base;
        o.seed = firstSeed;
        o.dataDir = ScratchDir(dataRoot, "haggle-window-");
        std::error_code ec;
        std::filesystem::remove_all(o.dataDir, ec);
        const soak::WindowedReport r = soak::RunWindowedSoak(o);
        const soak::Tally& t = r.tally;
        // A run that ends before its window opens reports zero wall seconds, hence the guard on
        // the division.
        std::printf(
            "windowed seed %llu: %.0f s of game time in %.1f s (%.0f frames/s), %d resize storms, %d focus "
            "storms, %d fullscreen toggles, %d controllers plugged, focus given back %d times; resident "
            "memory %.1f MB after the first "
            "minute, at most %.1f MB, %.1f MB at the end; %d deals won (%d sales, %d purchases), %d runs, "
            "%d swipes checked, %d voices checked: %s\n",
            static_cast<unsigned long long>(r.seed), r.gameSeconds, r.wallSeconds,
            r.wallSeconds > 0 ? static_cast<double>(r.frames) / r.wallSeconds : 0.0, r.resizeStorms,
            r.focusStorms, r.fullscreenToggles, r.controllersPlugged, r.focusReturned,
            r.residentAfterFirstMinute, r.residentHighest, r.residentLast, t.dealsWon, t.sales, t.purchases,
            t.runsStarted, t.swipesChecked, t.voicesChecked,
            r.failure      ? "FAILED"
            : r.exitStatus ? "the window failed"
                           : "ok");
        if (r.failure)
            std::printf("  %s: %s\n  folder: %s\n", r.failure->invariant.c_str(), r.failure->detail.c_str(),
                        r.failureFolder.c_str());
        std::filesystem::remove_all(o.dataDir, ec);
        // The condition groups as (failure || exitStatus), so a window that failed gives status 1
        // even when no invariant broke.
        return r.failure || r.exitStatus ? 1 : 0;
    }

    // A root given by the user gets no process id, so runs sharing one --data-root need seed
    // ranges that do not overlap: each clears the seed folders it plays.
    if (dataRoot.empty())
        dataRoot =
            (std::filesystem::temp_directory_path() / ("haggle-soak-" + std::to_string(::getpid()))).string();
    int failed = 0;
    double game = 0, wall = 0;
    int kills = 0, quits = 0, saves = 0, restores = 0, dealsWon = 0;
    // The end is exclusive: --seed 5 --seeds 3 plays 5, 6 and 7. A seed that fails is counted and
    // the next one still runs.
    for (uint64_t s = firstSeed; s < firstSeed + seeds; ++s) {
        soak::SoakOptions o = base;
        o.seed = s;
        o.dataDir = (std::filesystem::path(dataRoot) / ("seed" + std::to_string(s))).string();
        std::error_code ec;
        std::filesystem::remove_all(o.dataDir, ec);
        const soak::SoakReport r = soak::RunSoak(o);
        game += r.gameSeconds;
        wall += r.wallSeconds;
        kills += r.kills;
        quits += r.quits;
        saves += r.savesChecked;
        restores += r.restoresChecked;
        // Left without a newline, because the verdict printed below finishes the line.
        std::printf(
            "seed %llu: %.0f s of game time in %.1f s (%.0f frames/s), %d lives (%d quit, %d killed), "
            "%d saves and %d restores checked: ",
            static_cast<unsigned long long>(s), r.gameSeconds, r.wallSeconds,
            r.wallSeconds > 0 ? static_cast<double>(r.frames) / r.wallSeconds : 0.0, r.lives, r.quits,
            r.kills, r.savesChecked, r.restoresChecked);
        if (r.failure) {
            ++failed;
            std::printf("FAILED %s: %s\n", r.failure->invariant.c_str(), r.failure->detail.c_str());
            // A "setup" failure means the data folder could not be made, so no life was played and
            // a missing failure folder needs no message.
            if (!r.failureFolder.empty())
                std::printf("  reproduce: haggle-soak --reproduce %s\n", r.failureFolder.c_str());
            else if (r.failure->invariant != "setup")
                std::printf("  (the folder to reproduce it could not be written under %s)\n",
                            o.failuresDir.c_str());
        } else {
            std::printf("ok\n");
        }
        const soak::Tally& t = r.tally;
        // Deals are scaled to an hour of game time, not wall time: 5 deals in 600 s print as 30.0
        // an hour.
        std::printf(
            "  deals won: %d (%d sales, %d purchases; %.1f an hour), %d coins, %d shop and menu buys, "
            "%d wheel outcomes, %d runs started, %d swipes checked, %d units regenerated, %d voices "
            "checked\n",
            t.dealsWon, t.sales, t.purchases, r.gameSeconds > 0 ? t.dealsWon * 3600.0 / r.gameSeconds : 0.0,
            t.coins, t.shopBuys, t.wheelOutcomes, t.runsStarted, t.swipesChecked, t.regenerations,
            t.voicesChecked);
        std::printf(
            "  bargains: %d opened, %d with an item on the deal, %d prices checked (%d inside the item's "
            "band)\n",
            t.bargains, t.itemsOnDeal, t.checks, t.checksInBand);
        dealsWon += t.dealsWon;
        std::string pool;
        for (const auto& [tag, n] : r.poolHighWater)
            pool += " " + tag + "=" + std::to_string(n);
        std::printf("  pool high water:%s\n  actions:", pool.c_str());
        for (const auto& [what, n] : r.actions)
            std::printf(" [%s] %d;", what.c_str(), n);
        std::printf("\n");
        // Stdout is buffered in blocks when it goes to a file or pipe; flushing shows each seed's
        // result as soon as it is done.
        std::fflush(stdout);
        // Removed after a failure as well, since the failure folder holds its own copy of the data
        // to reproduce from.
        std::filesystem::remove_all(o.dataDir, ec);
    }
    // Frames are not summed over the seeds, so the rate is worked out from 60 frames to a game
    // second: 600 s played in 10 s gives 3600 frames/s.
    std::printf(
        "total: %.4f h of game time over %llu seeds in %.1f s (%.0f frames/s), %d quits, %d kills, "
        "%d saves, %d restores checked, %d failed, %d deals won\n",
        game / 3600, static_cast<unsigned long long>(seeds), wall, wall > 0 ? game * 60 / wall : 0.0, quits,
        kills, saves, restores, failed, dealsWon);
    // The count itself is not returned, because an exit status keeps only its low eight bits and
    // 256 failures would read as success.
    return failed ? 1 : 0;
}
