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

extern char** environ;

namespace gametest {

inline std::string GameBinary() {
    if (const char* dir = std::getenv("HS_TEST_BIN_DIR"); dir && *dir)
        return std::string(dir) + "/haggle-street";
    // Run by hand: the test binary sits in <build>/tests.
    std::error_code ec;
    return (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "haggle-street")
        .string();
}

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

using Environment = std::vector<std::pair<std::string, std::string>>;

struct GameRun {
    int status = -1;
    std::string err;  // what the game wrote to stderr (its log)
};

// Runs the game binary with `args` and this process's environment changed by `env`; stderr is kept in
// `stderrPath`. The environment is built before the fork, so the child only calls exec.
inline GameRun RunGame(const std::vector<std::string>& args, const Environment& env,
                       const std::string& stderrPath) {
    GameRun run;
    const std::string bin = GameBinary();
    if (!std::filesystem::exists(bin)) {
        ADD_FAILURE() << "the game binary is not built: " << bin;
        return run;
    }
    std::vector<std::string> argv = {bin};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    std::vector<std::string> vars;
    for (char** e = environ; e && *e; ++e) {
        const std::string var = *e;
        bool replaced = false;
        for (const auto& [name, value] : env)
            replaced = replaced || var.rfind(name + "=", 0) == 0;
        if (!replaced)
            vars.push_back(var);
    }
    for (const auto& [name, value] : env)
        vars.push_back(name + "=" + value);
    std::vector<char*> cenv;
    for (std::string& v : vars)
        cenv.push_back(v.data());
    cenv.push_back(nullptr);

    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int err = ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = ::open("/dev/null", O_WRONLY);
        if (err < 0 || null < 0 || ::dup2(null, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(127);
        ::execve(bin.c_str(), cargv.data(), cenv.data());
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        ADD_FAILURE() << "could not run " << bin;
        return run;
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.err = ReadText(stderrPath);
    return run;
}

}  // namespace gametest
