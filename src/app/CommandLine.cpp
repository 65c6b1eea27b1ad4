/*
 * Turns the arguments into a ParsedCommandLine. ParseCommandLine goes through them from left to
 * right: it looks each option up in kFlags, finds its value, refuses a repeat and stores the
 * value, checked where its form is restricted; after the loop it tests which options go together.
 * The first fault ends the parse through Fail, so a single message comes back. HelpText is built
 * from the same table, which keeps the accepted flags and the listed ones in step.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdio>

#include "app/Decimal.h"

namespace app {
namespace {

// Each value except Count has a row in kFlags and a case in ParseCommandLine. Count has to stay
// last, because it sizes the array that notes which flags were seen.
enum class Flag {
    Headless,
    Until,
    Seed,
    Replay,
    DumpState,
    DataDir,
    Content,
    Lang,
    Windowed,
    Fullscreen,
    Size,
    Mute,
    Video,
    RunInBackground,
    Screenshot,
    At,
    Version,
    Help,
    Count
};

// The value text does two jobs: when it is not empty the parser demands a value, and the same text
// is the placeholder in the help and in the "needs a value" message.
struct FlagSpec {
    Flag flag;
    std::string_view name;
    std::string_view value;  // empty: the flag takes no value
    std::string_view help;
};

// The order of --help.
constexpr FlagSpec kFlags[] = {
    {Flag::Headless, "--headless", "", "run the game loop without a window or sound (needs --until)"},
    {Flag::Until, "--until", "SECONDS", "stop after this much unscaled game time (a pause does not hold it)"},
    {Flag::Seed, "--seed", "N",
     "seed the random numbers (unsigned 64-bit; default 1 headless, else the clock)"},
    {Flag::Replay, "--replay", "FILE", "play back the input events recorded in FILE"},
    {Flag::DumpState, "--dump-state", "FILE|-",
     "write the state as JSON at the end of the run ('-': standard output)"},
    {Flag::DataDir, "--data-dir", "DIR",
     "keep the save, the settings and the log in DIR instead of the user's folder"},
    {Flag::Content, "--content", "DIR", "read data/ and assets/ from DIR instead of the game's own"},
    {Flag::Lang, "--lang", "ru|en",
     "play in Russian or English (default: the stored setting, else the system language)"},
    {Flag::Windowed, "--windowed", "", "start in a window"},
    {Flag::Fullscreen, "--fullscreen", "", "start in full screen"},
    {Flag::Size, "--size", "WxH", "window size in pixels, e.g. 1280x720"},
    {Flag::Mute, "--mute", "", "play no sound"},
    {Flag::Video, "--video", "ready|unavailable|fail|skip",
     "how the sponsor break (the rewarded video) behaves (default ready; headless: the test fake)"},
    {Flag::RunInBackground, "--run-in-background", "", "keep running when the window loses focus"},
    {Flag::Screenshot, "--screenshot", "FILE", "save a picture of the screen to FILE (needs --replay)"},
    {Flag::At, "--at", "SECONDS", "take the screenshot at this game time (needs --screenshot)"},
    {Flag::Version, "--version", "", "print the version and exit"},
    {Flag::Help, "--help", "", "print this list and exit"},
};

const FlagSpec* FindFlag(std::string_view name) {
    for (const FlagSpec& f : kFlags)
        if (f.name == name)
            return &f;
    return nullptr;
}

std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

bool AllDigits(std::string_view s) {
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::string FormatSeconds(double s) {
    char buf[32];
    // %g alone would print the limit of 10000000 as 1e+07; from a million up the number is written
    // out in full.
    std::snprintf(buf, sizeof buf, s >= 1e6 ? "%.0f" : "%g", s);
    return buf;
}

bool ParseSeconds(std::string_view flag, std::string_view text, double& out, std::string& error) {
    const std::optional<double> value = ParseDecimal(text);
    if (!value) {
        error = std::string(flag) + ": " + Quoted(text) + " is not a number of seconds (e.g. 10 or 2.5)";
        return false;
    }
    // ParseDecimal refuses empty text, so the first character exists. The test is on the text, not
    // the number, because -0 compares equal to 0 and would slip through.
    if (text[0] == '-') {
        error = std::string(flag) + ": " + Quoted(text) + " is negative; game time starts at 0";
        return false;
    }
    if (*value > kMaxSeconds) {
        error = std::string(flag) + ": " + Quoted(text) + " is more than " + FormatSeconds(kMaxSeconds) +
                " seconds";
        return false;
    }
    out = *value;
    return true;
}

bool ParseSeed(std::string_view text, uint64_t& out, std::string& error) {
    // from_chars alone would read 12abc as 12 and stop there; asking for digits first refuses the
    // whole text. Leading zeros are fine: 007 is seed 7.
    if (!AllDigits(text)) {
        error = "--seed: " + Quoted(text) + " is not an unsigned integer";
        return false;
    }
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    if (r.ec == std::errc::result_out_of_range) {
        error = "--seed: " + Quoted(text) + " does not fit an unsigned 64-bit integer";
        return false;
    }
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
        error = "--seed: " + Quoted(text) + " is not an unsigned integer";
        return false;
    }
    return true;
}

bool ParseSize(std::string_view text, WindowSize& out, std::string& error) {
    // The split is at the first x, so 1280x720x2 leaves 720x2 as the height, which fails the digit
    // test.
    const size_t x = text.find('x');
    const std::string_view w = text.substr(0, x);
    const std::string_view h = x == std::string_view::npos ? std::string_view{} : text.substr(x + 1);
    // Five digits is more than any bound; longer runs are rejected before they can overflow.
    if (x == std::string_view::npos || !AllDigits(w) || !AllDigits(h) || w.size() > 5 || h.size() > 5) {
        error = "--size: " + Quoted(text) + " is not WIDTHxHEIGHT in pixels (e.g. 1280x720)";
        return false;
    }
    // Read into a local first, so that out keeps its old value when the range check fails. The
    // bounds themselves are accepted: 320x180 passes, 319x180 does not.
    WindowSize s;
    std::from_chars(w.data(), w.data() + w.size(), s.width);
    std::from_chars(h.data(), h.data() + h.size(), s.height);
    if (s.width < kMinWidth || s.width > kMaxWidth || s.height < kMinHeight || s.height > kMaxHeight) {
        error = "--size: " + Quoted(text) + " is outside " + std::to_string(kMinWidth) + "x" +
                std::to_string(kMinHeight) + " to " + std::to_string(kMaxWidth) + "x" +
                std::to_string(kMaxHeight);
        return false;
    }
    out = s;
    return true;
}

// Starts from a fresh result, so the options read before the fault are dropped and the caller gets
// defaults next to the message.
ParsedCommandLine Fail(std::string message) {
    ParsedCommandLine r;
    r.action = ParsedCommandLine::Action::Error;
    r.error = std::move(message);
    r.exitCode = 2;
    return r;
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args) {
    ParsedCommandLine result;
    CommandLine& o = result.options;
    bool seen[static_cast<int>(Flag::Count)] = {};

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // The shortest option is two dashes and one character. A lone -- or -h is reported as an
        // unknown option, while -, an empty argument and plain words count as unexpected
        // arguments.
        if (arg.size() < 3 || arg.substr(0, 2) != "--") {
            if (arg.size() > 1 && arg[0] == '-')
                return Fail("unknown option " + Quoted(arg));
            return Fail("unexpected argument " + Quoted(arg) + " (every option starts with --)");
        }
        // Only the first '=' splits, so --replay=a=b names the file a=b. Without one, eq is npos
        // and the name is the whole argument.
        const size_t eq = arg.find('=');
        const std::string_view name = arg.substr(0, eq);
        const FlagSpec* flagInfo = FindFlag(name);
        if (!flagInfo)
            return Fail("unknown option " + Quoted(name));

        std::string_view value;
        if (flagInfo->value.empty()) {
            if (eq != std::string_view::npos)
                return Fail(std::string(name) + " takes no value (got " + Quoted(arg.substr(eq + 1)) + ")");
        } else if (eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size() && args[i + 1].substr(0, 2) != "--") {
            // The increment skips the value, so that the loop does not take it for an option. A
            // single dash may start it, which lets "--dump-state -" through and leaves "--until
            // -5" to ParseSeconds and its clearer message.
            value = args[++i];
        } else {
            return Fail(std::string(name) + " needs a value: " + std::string(name) + " " +
                        std::string(flagInfo->value));
        }
        // Reached by --seed= and by a separate empty argument. An empty path must not get through:
        // the checks after the loop would take it for an option that was not given.
        if (!flagInfo->value.empty() && value.empty())
            return Fail(std::string(name) + ": the value is empty");

        // A repeat is an error even with the same value, as in --seed 7 --seed=7, so no rule is
        // needed for which one wins.
        bool& once = seen[static_cast<int>(flagInfo->flag)];
        if (once)
            return Fail(std::string(name) + " is given twice");
        once = true;

        std::string error;
        bool ok = true;
        switch (flagInfo->flag) {
            // Help and Version end the parse at once: "--help --bogus" asks for the help, while
            // "--bogus --help" is an error. Later arguments and the combinations are not looked
            // at.
            case Flag::Help:
                result.action = ParsedCommandLine::Action::Help;
                return result;
            case Flag::Version:
                result.action = ParsedCommandLine::Action::Version;
                return result;
            case Flag::Headless:
                o.headless = true;
                break;
            case Flag::Until: {
                double s = 0;
                ok = ParseSeconds(name, value, s, error);
                // Stored even when the check failed, but it goes no further then: the test of ok
                // after the switch returns a new result from Fail. The other checked cases rely on
                // this too.
                o.until = s;
                break;
            }
            case Flag::At: {
                double s = 0;
                ok = ParseSeconds(name, value, s, error);
                o.at = s;
                break;
            }
            case Flag::Seed: {
                uint64_t seed = 0;
                ok = ParseSeed(value, seed, error);
                o.seed = seed;
                break;
            }
            case Flag::Replay:
                o.replayPath = value;
                break;
            case Flag::DumpState:
                o.dumpPath = value;
                break;
            case Flag::DataDir:
                o.dataDir = value;
                break;
            case Flag::Content:
                o.contentDir = value;
                break;
            case Flag::Lang:
                if (value != "ru" && value != "en") {
                    error = "--lang: " + Quoted(value) + " is not one of ru, en";
                    ok = false;
                }
                o.lang = value;
                break;
            case Flag::Windowed:
                o.windowed = true;
                break;
            case Flag::Fullscreen:
                o.fullscreen = true;
                break;
            case Flag::Size: {
                WindowSize s;
                ok = ParseSize(value, s, error);
                o.size = s;
                break;
            }
            case Flag::Mute:
                o.mute = true;
                break;
            case Flag::Video:
                if (value != "ready" && value != "unavailable" && value != "fail" && value != "skip") {
                    error = "--video: " + Quoted(value) + " is not one of ready, unavailable, fail, skip";
                    ok = false;
                }
                o.video = value;
                break;
            case Flag::RunInBackground:
                o.runInBackground = true;
                break;
            case Flag::Screenshot:
                o.screenshotPath = value;
                break;
            case Flag::Count:
                break;
        }
        if (!ok)
            return Fail(std::move(error));
    }

    // Combinations.
    if (o.windowed && o.fullscreen)
        return Fail("--windowed and --fullscreen cannot be combined");
    if (o.headless) {
        // The first match is the one named, so --headless --size 800x600 --screenshot a.png
        // complains of --size. --mute, --video and --run-in-background are let through.
        const char* windowOnly = o.windowed                  ? "--windowed"
                                 : o.fullscreen              ? "--fullscreen"
                                 : o.size                    ? "--size"
                                 : !o.screenshotPath.empty() ? "--screenshot"
                                                             : nullptr;
        if (windowOnly)
            return Fail(std::string(windowOnly) +
                        " cannot be combined with --headless (a headless run has no window)");
        // Asks whether the option was given, not what it holds: --until 0 is accepted and makes a
        // run of no frames.
        if (!o.until)
            return Fail("--headless needs --until SECONDS (the time at which the run stops)");
    }
    if (o.at && o.screenshotPath.empty())
        return Fail("--at needs --screenshot FILE");
    if (!o.screenshotPath.empty() && o.replayPath.empty())
        return Fail("--screenshot needs --replay FILE (the input that leads to the picture)");
    // Equal times are allowed: --at 5 --until 5 passes, --at 5.5 --until 5 does not. Without
    // --until there is nothing to compare.
    if (o.at && o.until && *o.at > *o.until)
        return Fail("--at " + FormatSeconds(*o.at) + " is after --until " + FormatSeconds(*o.until));
    return result;
}

std::string HelpText() {
    std::string text =
        "usage: haggle-street [options]\n"
        "       haggle-street --headless --until SECONDS [--seed N] [--replay FILE] [--dump-state FILE|-]\n"
        "\n";
    for (const FlagSpec& f : kFlags) {
        std::string left = "  " + std::string(f.name);
        if (!f.value.empty())
            left += " " + std::string(f.value);
        // Pads the flags to a column of 28 characters: "  --seed N" has 10 and gets 18 blanks. "
        // --video ready|unavailable|fail|skip" has 37, so it gets two blanks instead, which keep
        // it apart from its description.
        if (left.size() < 28)
            left.resize(28, ' ');
        else
            left += "  ";
        text += left + std::string(f.help) + "\n";
    }
    return text;
}

std::string VersionText() {
    return std::string("haggle-street ") + HS_VERSION + "\n";
}

}  // namespace app
