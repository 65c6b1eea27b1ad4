#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

#include "app/HeadlessLoop.h"
#include "app/Replay.h"
#include "app/StateDump.h"
#include "platform/DataDirectory.h"
#include "platform/LocalRewardedVideo.h"
#include "platform/Log.h"
#include "platform/Services.h"

namespace app {
namespace {

// While alive, whatever is written to standard output lands on stderr instead, so that
// `--dump-state -` leaves nothing but the dump on stdout even if some code prints there.
class StdoutToStderr {
public:
    // When inactive, saved_ stays -1, which turns Restore and the destructor into no-ops.
    explicit StdoutToStderr(bool active) {
        if (!active)
            return;
        // Text already buffered belongs to the real stdout; left unflushed, it would come out on
        // stderr after the switch.
        std::fflush(stdout);
        saved_ = ::dup(STDOUT_FILENO);
        if (saved_ >= 0 && ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
            ::close(saved_);
            saved_ = -1;
        }
    }
    ~StdoutToStderr() { Restore(); }
    // A copy would hold the same descriptor number and close it a second time.
    StdoutToStderr(const StdoutToStderr&) = delete;
    StdoutToStderr& operator=(const StdoutToStderr&) = delete;

    // May be called more than once: RunHeadlessGame calls it just before writing the dump, and the
    // destructor calls it again. Resetting saved_ makes the second call do nothing.
    void Restore() {
        if (saved_ < 0)
            return;
        // Must come before dup2, while descriptor 1 still leads to stderr; otherwise stray
        // buffered text would end up in front of the dump.
        std::fflush(stdout);
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

private:
    // Owned duplicate of the original stdout, or -1 while nothing is redirected.
    int saved_ = -1;
};

}  // namespace

uint64_t ClockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

// Reads Linux's link to the running binary. On failure the path is empty, which FindContentDir
// takes as having no installed location to try.
std::filesystem::path ExecutablePath() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

namespace {
// One known file stands for the whole content folder. The error_code overload makes an unreadable
// path count as false instead of throwing.
bool HoldsContent(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "data" / "tuning.json", ec);
}
}  // namespace

// Installed content wins over the source tree when both exist. The result is not proof that
// content is there, so PrepareScene checks it again.
std::string FindContentDir(const std::filesystem::path& executable, const std::string& sourceTree) {
    std::filesystem::path installed;
    if (!executable.empty())
        installed = (executable.parent_path() / kInstalledContent).lexically_normal();
    if (!installed.empty() && HoldsContent(installed))
        return installed.string();
    if (!sourceTree.empty() && HoldsContent(sourceTree))
        return sourceTree;
    // Neither place holds content; a path is still returned so that the error logged later can
    // name it.
    return installed.empty() ? sourceTree : installed.string();
}

GameConfig MakeGameConfig(const CommandLine& options) {
    GameConfig config;
    config.dataDir = options.dataDir;
    config.contentDir = options.contentDir.empty() ? FindContentDir(ExecutablePath()) : options.contentDir;
    // An explicit seed wins in either mode, and its presence is tested, not its value, so a seed
    // of 0 counts. Without one, headless runs share a constant and repeat, while windowed runs
    // differ.
    config.seed = options.seed ? *options.seed : (options.headless ? kHeadlessSeed : ClockSeed());
    config.lang = options.lang;
    config.mute = options.mute;
    config.headless = options.headless;
    config.video = options.video;
    return config;
}

void PrepareScene(engine::Scene& scene, GameConfig& config) {
    engine::Services& services = scene.services();
    // Finding the folder and reading its settings come before the log file can open there; what
    // they say is held for the file.
    engine::Log::HoldUntilFileOpens();
    engine::DataDirectoryOptions where;
    where.overridePath = config.dataDir;
    engine::DataDirectory opened = engine::DataDirectory::Open(where);
    // Before the settings are read, which are written back only by the copy that holds the folder.
    opened.TakeLock();
    services.UseDataDirectory(std::move(opened));
    const engine::DataDirectory& dir = services.dataDirectory;
    config.dataDir = dir.path();
    if (!dir.OpenLogFile()) {
        engine::Log::DropHeld();
        engine::Log::Warning("No log file: the data directory is not writable; the log goes to stderr only");
    }
    dir.RemoveTemporaryFilesOfEndedCopies();
    engine::Log::Info(std::string("haggle-street ") + HS_VERSION + (config.headless ? ", headless" : ""));
    engine::Log::Info("Content: " + config.contentDir);
    if (!HoldsContent(config.contentDir))
        engine::Log::Error("No game content (data/ and assets/) in " + config.contentDir +
                           "; an installed game keeps it in " + kInstalledContent +
                           " beside its executable, a built one in its source tree");
    // Logged so that any run, also one in the window, can be repeated with --seed.
    engine::Log::Info("Random seed: " + std::to_string(config.seed));
    services.ApplyLanguage(config.lang);
    scene.random().Seed(config.seed);
    // A desktop has no ad network: the game brings its own sponsor break. Headless runs keep the
    // instant test fake unless --video asks for the real break.
    if (!config.headless || !config.video.empty()) {
        const auto mode =
            engine::LocalRewardedVideo::ParseMode(config.video.empty() ? "ready" : config.video);
        services.SetRewardedVideo(std::make_unique<engine::LocalRewardedVideo>(
            mode.value_or(engine::LocalRewardedVideo::Mode::Ready)));
    }
}

// beforeBuild sees configured services but runs ahead of setup. An empty setup counts as success.
bool StartGame(engine::Scene& scene, GameConfig& config, StateDump& dump, const SceneSetup& setup,
               const std::function<void(engine::Scene&)>& beforeBuild) {
    PrepareScene(scene, config);
    if (beforeBuild)
        beforeBuild(scene);
    bool built = false;
    {
        // The inner block ends the build scope before the result is reported and before the caller
        // runs a frame.
        engine::Scene::BuildScope building(scene);
        built = setup ? setup(scene, config, dump) : true;
    }
    if (!built)
        engine::Log::Error("The game scene could not be set up; stopping");
    return built;
}

// Without a replay path the player is left as it was and the call succeeds. Errors go straight to
// stderr because no log file is open yet.
bool LoadReplayOption(const CommandLine& options, ReplayPlayer& replay) {
    if (options.replayPath.empty())
        return true;
    ReplayLoad load = LoadReplay(options.replayPath);
    if (!load.ok()) {
        std::fprintf(stderr, "%s\n", load.error.c_str());
        return false;
    }
    replay = ReplayPlayer(std::move(load.events));
    return true;
}

int RunHeadlessGame(const CommandLine& options, const SceneSetup& setup) {
    // Everything that can make the run pointless is checked before anything is touched on disk.
    ReplayPlayer replay;
    if (!LoadReplayOption(options, replay))
        return 2;
    if (!options.contentDir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options.contentDir, ec)) {
            std::fprintf(stderr, "haggle-street: --content: '%s' is not a folder\n%s\n",
                         options.contentDir.c_str(), kHelpHint);
            return 2;
        }
    }

    if (!options.dumpPath.empty() && options.dumpPath != "-") {
        // A long run should not end in finding that its dump has nowhere to go.
        std::error_code ec;
        // A bare name such as "out.json" has an empty parent and passes; "runs/out.json" needs the
        // folder "runs" to exist.
        const std::filesystem::path parent = std::filesystem::path(options.dumpPath).parent_path();
        if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
            std::fprintf(stderr, "haggle-street: --dump-state: the folder '%s' does not exist\n%s\n",
                         parent.c_str(), kHelpHint);
            return 2;
        }
    }

    StdoutToStderr guard(options.dumpPath == "-");

    // The log file opened by PrepareScene is closed after the scene, so its teardown is logged too.
    struct CloseLogFile {
        ~CloseLogFile() { engine::Log::CloseFile(); }
    } closeLogFile;
    GameConfig config = MakeGameConfig(options);
    int status = 0;
    {
        engine::Scene scene;
        // Game time advances by a fixed step per frame, not by wall time; set before StartGame so
        // that building already sees it.
        scene.clock().SetFixedDelta(kFrameTime);
        StateDump dump;
        if (!StartGame(scene, config, dump, setup))
            return 1;

        const double until = options.until ? *options.until : 0;
        const auto started = std::chrono::steady_clock::now();
        const HeadlessResult run = RunHeadless(scene, replay, until);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        engine::Log::Info("Headless run: " + std::to_string(run.frames) + " frames, " +
                          std::to_string(run.eventsDelivered) + " replay events, " + std::to_string(wall) +
                          " s of wall time");
        if (run.eventsLeft > 0)
            engine::Log::Warning(std::to_string(run.eventsLeft) +
                                 " replay events come after --until and were not played");

        if (!options.dumpPath.empty()) {
            // The text is built while stdout is still diverted, so anything printed during the
            // build stays out of the dump.
            const std::string text = DumpText(dump.Build(scene));
            guard.Restore();
            std::string error;
            if (!WriteDump(options.dumpPath, text, error)) {
                engine::Log::Error("Cannot write the state dump to " + options.dumpPath + ": " + error);
                status = 1;
            }
        }
    }
    return status;
}

}  // namespace app
