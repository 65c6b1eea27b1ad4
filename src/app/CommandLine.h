#pragma once
// The game binary's command line. Parsing is pure (no files are touched, nothing is printed), so that
// every rule can be tested from a table; main() prints what comes back.
//
// Flags take their value as the next argument or after '=' (--seed 7, --seed=7). A value that looks
// like a flag ("--...") counts as missing, so that `--replay --until 5` is reported instead of
// reading a file called "--until"; write `--replay=--odd-name` for such a file.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

struct CommandLine {
    bool headless = false;
    std::optional<double> until;  // seconds of unscaled game time
    std::optional<uint64_t> seed;
    std::string replayPath;
    std::string dumpPath;  // "-" is standard output
    std::string dataDir;
    std::string contentDir;
    std::string lang;  // "ru", "en" or empty
    bool windowed = false;
    bool fullscreen = false;
    std::optional<WindowSize> size;
    bool mute = false;
    std::string video;  // "ready", "unavailable", "fail", "skip" or empty
    bool runInBackground = false;
    std::string screenshotPath;
    std::optional<double> at;  // when to take the screenshot, seconds
    bool operator==(const CommandLine&) const = default;
};

struct ParsedCommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    CommandLine options;
    std::string error;  // what is wrong, naming the flag and the value (Action::Error only)
    int exitCode = 0;   // 2 for an error
};

// Bounds of the values, shared with the help text and the tests.
inline constexpr double kMaxSeconds = 1e7;  // about 115 days of game time
inline constexpr int kMinWidth = 320, kMaxWidth = 7680;
inline constexpr int kMinHeight = 180, kMaxHeight = 4320;

// args excludes the program name.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args);

// One line per flag.
std::string HelpText();
std::string VersionText();
// The line printed under an error.
inline constexpr const char* kHelpHint = "Try 'haggle-street --help' for the list of options.";

}  // namespace app
