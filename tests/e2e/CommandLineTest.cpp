/*
 * Feeds argument lists to the command-line parser and checks the action, exit code, options or
 * error text that comes back. Two tables drive most of it: accepted lists paired with the full
 * options they must yield, and rejected lists paired with pieces of the expected message. Parse
 * turns a list into the views the parser takes, and Joined labels the current row when a check
 * fails. A smaller test settles when help beats an error, and the last one holds the help text to
 * one line per flag.
 */
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

using app::CommandLine;
using app::ParseCommandLine;
using app::ParsedCommandLine;
using Action = ParsedCommandLine::Action;

ParsedCommandLine Parse(const std::vector<std::string>& args) {
    // The views point into the strings of args and own nothing, so args has to outlive the call
    // below. A braced list passed by a test does, as it lasts until the end of the full
    // expression.
    std::vector<std::string_view> views(args.begin(), args.end());
    return ParseCommandLine(views);
}

std::string Joined(const std::vector<std::string>& args) {
    std::string s;
    for (const auto& a : args)
        s += (s.empty() ? "" : " ") + a;
    return s;
}

struct Accepted {
    std::vector<std::string> args;
    CommandLine expected;
};

// Sets both fields together because --headless is refused without --until; the headless rows start
// from this and add their own fields.
CommandLine Headless(double until) {
    CommandLine o;
    o.headless = true;
    o.until = until;
    return o;
}

std::vector<Accepted> AcceptedCases() {
    std::vector<Accepted> cases;
    // An empty command line is valid and leaves every option at its default, which is why the
    // other rows set only the fields their flags change.
    cases.push_back({{}, CommandLine{}});
    cases.push_back({{"--headless", "--until", "2"}, Headless(2)});
    // Zero is a valid time, and the two flags may come in either order.
    cases.push_back({{"--until=0", "--headless"}, Headless(0)});
    cases.push_back({{"--headless", "--until", ".5"}, Headless(0.5)});
    {
        CommandLine o = Headless(3600.25);
        o.seed = 18446744073709551615ull;  // the largest 64-bit value
        o.replayPath = "runs/a b.txt";
        o.dumpPath = "-";
        o.dataDir = "/tmp/hs";
        o.contentDir = "content";
        o.lang = "en";
        o.mute = true;
        o.runInBackground = true;
        // Mixes both forms: --data-dir carries its value after '=', the others take the next
        // argument. The path with a space stays one argument, and a lone "-" is taken as the value
        // of --dump-state although it begins with a dash.
        cases.push_back({{"--headless", "--until", "3600.25", "--seed", "18446744073709551615", "--replay",
                          "runs/a b.txt", "--dump-state", "-", "--data-dir=/tmp/hs", "--content", "content",
                          "--lang", "en", "--mute", "--run-in-background"},
                         o});
    }
    {
        CommandLine o = Headless(1);
        // Zero is the low end of the seed range, the counterpart of the largest value in the row
        // above.
        o.seed = 0;
        o.lang = "ru";
        o.replayPath = "--odd";  // a file name that looks like a flag, given after '='
        cases.push_back({{"--seed", "0", "--lang=ru", "--headless", "--until", "1", "--replay=--odd"}, o});
    }
    {
        CommandLine o;
        o.windowed = true;
        o.size = app::WindowSize{1280, 720};
        cases.push_back({{"--windowed", "--size", "1280x720"}, o});
    }
    for (const char* mode : {"ready", "unavailable", "fail", "skip"}) {
        CommandLine o;
        o.video = mode;
        cases.push_back({{"--video", mode}, o});
    }
    {
        CommandLine o;
        o.fullscreen = true;
        // The bounds themselves are allowed. The argument spells them out as 320x4320, so a change
        // to either constant needs the same change in that text.
        o.size = app::WindowSize{app::kMinWidth, app::kMaxHeight};
        cases.push_back({{"--fullscreen", "--size", "320x4320"}, o});
    }
    {
        CommandLine o;
        o.replayPath = "r.txt";
        o.screenshotPath = "shot.png";
        // The screenshot time lies within the run, 4.5 against an end of 5; the rejected table
        // holds the opposite case, 5.5 against 2. This row also shows that --until works without
        // --headless.
        o.at = 4.5;
        o.until = 5;
        cases.push_back(
            {{"--replay", "r.txt", "--screenshot", "shot.png", "--at", "4.5", "--until", "5"}, o});
    }
    return cases;
}

TEST(CommandLineParse, AcceptsEveryFlagInBothForms) {
    for (const Accepted& c : AcceptedCases()) {
        SCOPED_TRACE(Joined(c.args));
        const ParsedCommandLine r = Parse(c.args);
        // Stops the whole test at the first refused row, printing the parser's message, since the
        // options of a failed parse are not worth comparing.
        ASSERT_EQ(r.action, Action::Run) << r.error;
        EXPECT_EQ(r.exitCode, 0);
        // Compares the whole structure, so a flag that also disturbs an unrelated option fails
        // here too.
        EXPECT_TRUE(r.options == c.expected);
    }
}

TEST(CommandLineParse, HelpAndVersionWinOverTheRest) {
    EXPECT_EQ(Parse({"--help"}).action, Action::Help);
    EXPECT_EQ(Parse({"--headless", "--help"}).action, Action::Help);  // --until would be missing
    EXPECT_EQ(Parse({"--version"}).action, Action::Version);
    // Arguments are judged from left to right: 2x2 is refused before --help is reached. In the row
    // with --headless the missing --until does not get in the way, so that check cannot come ahead
    // of help.
    EXPECT_EQ(Parse({"--size", "2x2", "--help"}).action, Action::Error);  // an error before it still counts
}

struct Rejected {
    std::vector<std::string> args;
    std::vector<std::string> fragments;  // each must appear in the message
};

// Quoted fragments such as "'-5'" require the message to repeat the value as typed. A flag name
// after --until counts as a missing value, while "-5" is taken as the value and then refused as
// negative. The seed ending in 616 is one above the largest accepted one.
const Rejected kRejected[] = {
    {{"--bogus"}, {"unknown option", "'--bogus'"}},
    {{"--bogus=1"}, {"unknown option", "'--bogus'"}},
    {{"-h"}, {"unknown option", "'-h'"}},
    {{"stray"}, {"unexpected argument", "'stray'"}},
    {{"--headless", "--until"}, {"--until needs a value", "SECONDS"}},
    {{"--headless", "--until", "--seed", "1"}, {"--until needs a value"}},
    {{"--replay"}, {"--replay needs a value", "FILE"}},
    {{"--replay="}, {"--replay", "empty"}},
    {{"--headless", "--until", "-5"}, {"--until", "'-5'", "negative"}},
    {{"--headless", "--until", "-0"}, {"--until", "'-0'", "negative"}},
    {{"--headless", "--until", "abc"}, {"--until", "'abc'", "not a number"}},
    {{"--headless", "--until", "1e3"}, {"--until", "'1e3'", "not a number"}},
    {{"--headless", "--until", "nan"}, {"--until", "'nan'"}},
    {{"--headless", "--until", "1.2.3"}, {"--until", "'1.2.3'"}},
    {{"--headless", "--until", "+3"}, {"--until", "'+3'"}},
    {{"--headless", "--until", "20000000"}, {"--until", "'20000000'", "more than"}},
    {{"--headless", "--until", "1", "--seed", "18446744073709551616"},
     {"--seed", "'18446744073709551616'", "64-bit"}},
    {{"--seed", "-1"}, {"--seed", "'-1'", "unsigned integer"}},
    {{"--seed", "0x10"}, {"--seed", "'0x10'"}},
    {{"--seed", "1.5"}, {"--seed", "'1.5'"}},
    {{"--seed", " 1"}, {"--seed", "' 1'"}},
    {{"--lang", "de"}, {"--lang", "'de'", "ru, en"}},
    {{"--lang", "RU"}, {"--lang", "'RU'"}},
    {{"--video", "later"}, {"--video", "'later'", "ready, unavailable, fail, skip"}},
    {{"--size", "1280"}, {"--size", "'1280'", "WIDTHxHEIGHT"}},
    {{"--size", "1280x"}, {"--size", "'1280x'"}},
    {{"--size", "x720"}, {"--size", "'x720'"}},
    {{"--size", "1280X720"}, {"--size", "'1280X720'"}},
    {{"--size", "-1280x720"}, {"--size", "'-1280x720'"}},
    {{"--size", "100x100"}, {"--size", "'100x100'", "outside"}},
    {{"--size", "8000x720"}, {"--size", "'8000x720'", "outside"}},
    {{"--size", "99999999999x720"}, {"--size", "'99999999999x720'"}},
    {{"--headless"}, {"--headless needs --until"}},
    {{"--headless", "--until", "1", "--size", "1280x720"}, {"--size", "--headless"}},
    {{"--headless", "--until", "1", "--fullscreen"}, {"--fullscreen", "--headless"}},
    {{"--headless", "--until", "1", "--replay", "r", "--screenshot", "s.png"},
     {"--screenshot", "--headless"}},
    {{"--windowed", "--fullscreen"}, {"--windowed", "--fullscreen"}},
    {{"--at", "3"}, {"--at needs --screenshot"}},
    {{"--screenshot", "s.png"}, {"--screenshot needs --replay"}},
    {{"--replay", "r", "--screenshot", "s.png", "--at", "5.5", "--until", "2"}, {"--at 5.5", "--until 2"}},
    {{"--seed", "1", "--seed", "2"}, {"--seed", "twice"}},
    {{"--mute", "--mute"}, {"--mute", "twice"}},
    {{"--mute=yes"}, {"--mute", "takes no value", "'yes'"}},
};

TEST(CommandLineParse, RejectsBadInputNamingTheFlagAndTheValue) {
    for (const Rejected& c : kRejected) {
        SCOPED_TRACE(Joined(c.args));
        const ParsedCommandLine r = Parse(c.args);
        ASSERT_EQ(r.action, Action::Error);
        EXPECT_EQ(r.exitCode, 2);
        // Fragments are looked up separately, so their order and the wording between them are free
        // to change.
        for (const std::string& f : c.fragments)
            EXPECT_NE(r.error.find(f), std::string::npos) << "'" << f << "' not in: " << r.error;
    }
}

TEST(CommandLineHelp, ListsEveryFlagOnOneLine) {
    const std::string help = app::HelpText();
    // This list is kept by hand; a new flag is not checked until it is added here.
    const char* flags[] = {"--headless",   "--until",
                           "--seed",       "--replay",
                           "--dump-state", "--data-dir",
                           "--content",    "--lang",
                           "--windowed",   "--fullscreen",
                           "--size",       "--mute",
                           "--video",      "--run-in-background",
                           "--screenshot", "--at",
                           "--version",    "--help"};
    for (const char* flag : flags) {
        int lines = 0;
        // A fresh stream for each flag, because the inner loop reads the text to its end.
        std::istringstream in(help);
        for (std::string line; std::getline(in, line);) {
            const std::string lead = std::string("  ") + flag;
            // The flag must start the line after exactly two spaces and be followed by a space or
            // the line's end. For "--at" the lead is 6 characters long, so line[6] decides, and a
            // longer name with the same beginning does not count.
            if (line.rfind(lead, 0) == 0 && (line.size() == lead.size() || line[lead.size()] == ' '))
                ++lines;
        }
        EXPECT_EQ(lines, 1) << flag;
    }
    EXPECT_NE(app::VersionText().find(HS_VERSION), std::string::npos);
}

}  // namespace
