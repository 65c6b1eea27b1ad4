#pragma once
// Runs the built game binary as a subprocess, as a player or a script would, and collects what it
// printed and its exit status.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/TempDir.h"

extern char** environ;

namespace testing_support {

inline std::string GameBinary() {
    if (const char* dir = std::getenv("HS_TEST_BIN_DIR"); dir && *dir)
        return std::string(dir) + "/haggle-street";
    // Run by hand: the test binary sits in <build>/tests.
    std::error_code ec;
    return (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "haggle-street")
        .string();
}

// tests/e2e/replays/<name> in the source tree.
inline std::string ReplayPath(const std::string& name) {
    return std::string(HS_SOURCE_DIR) + "/tests/e2e/replays/" + name;
}

struct GameOutcome {
    int status = -1;
    std::string out, err;
};

// Environment changes for the game: each pair replaces (or adds) one variable of this process's.
using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs the game binary with `args`, its standard output and error going to the two files. The
// environment is built before the fork, so the child only calls exec. Returns the exit status
// (128 + signal when killed, -1 when it could not run).
inline int RunGameProcess(const std::vector<std::string>& args, const Environment& env,
                          const std::string& outPath, const std::string& errPath) {
    const std::string bin = GameBinary();
    if (!std::filesystem::exists(bin)) {
        ADD_FAILURE() << "the game binary is not built: " << bin;
        return -1;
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
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(127);
        ::execve(bin.c_str(), cargv.data(), cenv.data());
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        ADD_FAILURE() << "could not run " << bin;
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Standard output and error are kept in files in `dir` and read back.
inline GameOutcome RunGame(const std::vector<std::string>& args, const TempDir& dir,
                           const Environment& env = {}) {
    GameOutcome o;
    const std::string outPath = dir / "stdout", errPath = dir / "stderr";
    o.status = RunGameProcess(args, env, outPath, errPath);
    o.out = ReadWholeFile(outPath);
    o.err = ReadWholeFile(errPath);
    return o;
}

// The state the game prints when `args` end in `--dump-state -`; a run that fails fails the test.
inline nlohmann::json DumpedState(const std::vector<std::string>& args, const TempDir& dir) {
    const GameOutcome o = RunGame(args, dir);
    EXPECT_EQ(o.status, 0) << o.err;
    return nlohmann::json::parse(o.out, nullptr, false);
}

}  // namespace testing_support
