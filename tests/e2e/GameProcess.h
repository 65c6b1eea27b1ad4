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
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/TempDir.h"

namespace testing_support {

inline std::string GameBinary() {
    if (const char* dir = std::getenv("HS_TEST_BIN_DIR"); dir && *dir)
        return std::string(dir) + "/haggle-street";
    // Run by hand: the test binary sits in <build>/tests.
    std::error_code ec;
    return (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "haggle-street")
        .string();
}

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct GameOutcome {
    int status = -1;
    std::string out, err;
};

// Standard output and error go to files in `dir` while the game runs.
inline GameOutcome RunGame(const std::vector<std::string>& args, const TempDir& dir) {
    GameOutcome o;
    const std::string bin = GameBinary();
    if (!std::filesystem::exists(bin)) {
        ADD_FAILURE() << "the game binary is not built: " << bin;
        return o;
    }
    const std::string outPath = dir / "stdout", errPath = dir / "stderr";
    std::vector<std::string> argv = {bin};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(127);
        ::execv(bin.c_str(), cargv.data());
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        ADD_FAILURE() << "could not run " << bin;
        return o;
    }
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.out = ReadWholeFile(outPath);
    o.err = ReadWholeFile(errPath);
    return o;
}

}  // namespace testing_support
