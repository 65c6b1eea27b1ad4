#pragma once
// Runs the built game binary as a player would start it, in a hidden window: `haggle-street --replay
// FILE --screenshot OUT.png --at SECONDS` plays recorded input with the real window loop, renderer,
// fonts and sound device, and writes that moment as a PNG.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "e2e/support/GameProcess.h"

namespace gametest {

using testing_support::GameBinary;

// A recorded replay: tests/sdl/replays/NAME, or tests/e2e/replays/NAME for the end-to-end ones.
inline std::string ReplayPath(const std::string& name) {
    const std::string own = std::string(HS_SOURCE_DIR) + "/tests/sdl/replays/" + name;
    if (std::filesystem::exists(own))
        return own;
    return std::string(HS_SOURCE_DIR) + "/tests/e2e/replays/" + name;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The seed a replay was recorded with: its "# seed N" line.
inline std::optional<std::string> SeedOf(const std::string& replayPath) {
    std::istringstream in(ReadText(replayPath));
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("# seed ", 0) == 0)
            return line.substr(7);
    return std::nullopt;
}

// The video driver for the game's hidden window. The offscreen driver loads Mesa's EGL, which leaks at
// unload where the leak checker can no longer name it, and the game binary is built with the same
// sanitizers as the tests: under them the picture comes from the dummy driver's software renderer.
inline const char* HiddenVideoDriver() {
#if defined(__SANITIZE_ADDRESS__)
    return "dummy";
#else
    return "offscreen";
#endif
}

using testing_support::Environment;

struct GameRun {
    int status = -1;
    std::string err;  // what the game wrote to stderr (its log)
};

// Runs the game binary with `args` and this process's environment changed by `env`; stderr is kept in
// `stderrPath`, standard output is dropped.
inline GameRun RunGame(const std::vector<std::string>& args, const Environment& env,
                       const std::string& stderrPath) {
    GameRun run;
    run.status = testing_support::RunGameProcess(args, env, "/dev/null", stderrPath);
    run.err = ReadText(stderrPath);
    return run;
}

}  // namespace gametest
