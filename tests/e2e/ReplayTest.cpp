/*
 * Follows recorded input from its text form to a finished run. Replay text is parsed into events,
 * a player hands the events to a scene at fixed 1/60 s frames, and the scene's state comes out as
 * JSON. The first tests check those stages one by one; the later ones run them together, first
 * through RunHeadlessGame in this process and then through the built binary, judged by exit
 * status, stdout and stderr. The in-process scene tests share one recorder that logs each input
 * with its frame number, so an expected list fixes both the order and the timing. Files go into a
 * temporary folder made for each test.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/HeadlessLoop.h"
#include "app/Replay.h"
#include "app/StateDump.h"
#include "e2e/support/GameProcess.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/TempDir.h"
#include "platform/Ui.h"

namespace {

using app::ReplayEvent;
using Kind = ReplayEvent::Kind;
using Key = engine::InputSystem::KeyCode;
using Lines = std::vector<std::string>;

using testing_support::ReadWholeFile;

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file,
// so the caller can load it on the next line. An existing file is truncated first.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Fields without a parameter here (line, key, pad, steps, focus) keep ReplayEvent's defaults; a
// test that compares whole events has to fill them in afterwards.
ReplayEvent Event(double time, Kind kind, float x = 0, float y = 0) {
    ReplayEvent e;
    e.time = time;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
}

ReplayEvent KeyEvent(double time, Key key) {
    ReplayEvent e = Event(time, Kind::Key);
    e.key = key;
    return e;
}

ReplayEvent FocusEvent(double time, bool gained) {
    ReplayEvent e = Event(time, Kind::Focus);
    e.focus = gained;
    return e;
}

// --- parsing ---

TEST(ReplayParse, ReadsEveryEventKind) {
    // The layout varies on purpose: aligned columns, tabs, leading spaces, a CRLF ending, a
    // comment after the arguments, blank lines, and a last line with no newline. Two events share
    // the time 1.0, so equal times are accepted and keep their order.
    const char* text =
        "# seconds  event    arguments\n"
        "\n"
        "0          key      up\n"
        "1.0        swipe    120 0\n"
        "1.0\tswipe\t0 -120   # an up swipe, y down as on the screen\n"
        "  2.5      key      escape\r\n"
        "4          press    640 360\n"
        "4.1        move     0 0\n"
        "4.2        release  1280 720\n"
        "5          tap      1100.5 600\n"
        "6          focus    lost\n"
        "6.5        focus    gained\n"
        "7          wheel    509 453 -2\n"
        "8          pad      leftshoulder\n"
        "   \t  \n"
        "#7 key down";
    const app::ReplayParse r = app::ParseReplay(text);
    ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
    // Press, move, release, tap and wheel stay in screen coordinates at this stage; the corners 0
    // 0 and 1280 720 both count as inside the canvas.
    std::vector<ReplayEvent> expected = {
        KeyEvent(0, Key::Up),
        Event(1, Kind::Swipe, 120, 0),
        Event(1, Kind::Swipe, 0, -120),
        KeyEvent(2.5, Key::Escape),
        Event(4, Kind::Press, 640, 360),
        Event(4.1, Kind::Move, 0, 0),
        Event(4.2, Kind::Release, 1280, 720),
        Event(5, Kind::Tap, 1100.5f, 600),
        FocusEvent(6, false),
        FocusEvent(6.5, true),
        Event(7, Kind::Wheel, 509, 453),
        Event(8, Kind::Pad, 0, 0),
    };
    // Event() has no parameter for wheel steps or a controller button, so the last two entries are
    // completed by position: the wheel is second from the end and the pad is last. A new row at
    // the end would shift both.
    expected[expected.size() - 2].steps = -2;
    expected.back().pad = engine::InputSystem::PadButton::LeftShoulder;
    const int lines[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    for (size_t i = 0; i < expected.size(); ++i)
        expected[i].line = lines[i];
    EXPECT_EQ(r.events, expected);
    EXPECT_TRUE(app::ParseReplay("").ok());
    EXPECT_TRUE(app::ParseReplay("# nothing but a comment\n\n").events.empty());
}

TEST(ReplayParse, KnowsEveryKeyAndControllerButtonName) {
    // Each code goes to its name and back through the parser. Looping up to the count covers a
    // newly added key without a change here, as long as the codes run from 0 without gaps.
    for (int k = 0; k < engine::InputSystem::kKeyCount; ++k) {
        const auto key = static_cast<engine::InputSystem::KeyCode>(k);
        const std::string name(engine::InputSystem::KeyName(key));
        const app::ReplayParse r = app::ParseReplay("1 key " + name);
        // This has to be the fatal ASSERT: a failed parse returns no events, and at(0) below would
        // then throw instead of naming the key.
        ASSERT_TRUE(r.ok()) << name << ": " << r.error;
        EXPECT_EQ(r.events.at(0).key, key) << name;
    }
    for (int b = 0; b < engine::InputSystem::kPadButtonCount; ++b) {
        const auto button = static_cast<engine::InputSystem::PadButton>(b);
        const std::string name(engine::InputSystem::PadButtonName(button));
        const app::ReplayParse r = app::ParseReplay("1 pad " + name);
        ASSERT_TRUE(r.ok()) << name << ": " << r.error;
        EXPECT_EQ(r.events.at(0).kind, Kind::Pad);
        EXPECT_EQ(r.events.at(0).pad, button) << name;
    }
}

// `line` is the 1-based line the error must point at. The fragments may appear anywhere in the
// message and in any order, so its wording can change around them.
struct BadReplay {
    const char* text;
    int line;
    std::vector<std::string> fragments;
};

const BadReplay kBadReplays[] = {
    {"1 jump", 1, {"unknown event", "'jump'"}},
    {"# header\n\nabc key up", 3, {"'abc'", "time"}},
    {"-1 key up", 1, {"'-1'", "negative"}},
    {"1e2 key up", 1, {"'1e2'"}},
    {"1", 1, {"event is missing"}},
    {"1 key up\n2 key down\n1.5 key left", 3, {"'1.5'", "earlier", "2"}},
    {"1 key", 1, {"key takes NAME", "got 0"}},
    {"1 key up down", 1, {"key takes NAME", "got 2"}},
    {"1 key f11", 1, {"unknown key", "'f11'"}},
    {"1 key UP", 1, {"unknown key", "'UP'"}},
    {"1 pad", 1, {"pad takes BUTTON", "got 0"}},
    {"1 pad guide", 1, {"unknown controller button", "'guide'", "dpleft"}},
    {"1 swipe 120", 1, {"swipe takes DX DY", "got 1"}},
    {"1 swipe 120 0 0", 1, {"swipe takes DX DY", "got 3"}},
    {"1 swipe right 0", 1, {"dx", "'right'", "not a number"}},
    {"1 swipe 0 -2000", 1, {"dy", "'-2000'", "outside"}},
    {"1 press 640", 1, {"press takes X Y"}},
    {"1 press 1281 10", 1, {"x", "'1281'", "outside the canvas"}},
    {"1 move 10 -1", 1, {"y", "'-1'", "outside the canvas"}},
    {"1 release 10 721", 1, {"y", "'721'", "outside the canvas"}},
    {"1 tap nan 10", 1, {"x", "'nan'", "not a number"}},
    {"1 focus away", 1, {"focus takes lost or gained", "'away'"}},
    {"1 focus", 1, {"focus takes lost|gained"}},
    {"1 wheel 10 10", 1, {"wheel takes X Y STEPS", "got 2"}},
    {"1 wheel 10 800 1", 1, {"y", "'800'", "outside the canvas"}},
    {"1 wheel 10 10 up", 1, {"steps", "'up'", "from -100 to 100"}},
    {"1 wheel 10 10 101", 1, {"steps", "'101'", "from -100 to 100"}},
    {"1 key up\n\n# fine so far\n2 TAP 10 10", 4, {"unknown event", "'TAP'"}},
};

TEST(ReplayParse, ReportsTheFirstBadLine) {
    for (const BadReplay& c : kBadReplays) {
        // Adds the replay text to each failure below; without it a failed row of the table could
        // not be told from the others.
        SCOPED_TRACE(c.text);
        const app::ReplayParse r = app::ParseReplay(c.text);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.errorLine, c.line);
        EXPECT_TRUE(r.events.empty());  // nothing of a bad file is played
        for (const std::string& f : c.fragments)
            EXPECT_NE(r.error.find(f), std::string::npos) << "'" << f << "' not in: " << r.error;
    }
}

// A control byte in a bad line is quoted as \xNN: a NUL kept as it is would end the message wherever it
// is printed as a C string, cutting off the word and the list of what is known.
TEST(ReplayParse, QuotesControlBytesSoTheMessageIsWhole) {
    using namespace std::string_literals;
    // The text is a std::string because a const char* would be cut at the NUL byte before it
    // reached the parser.
    struct Case {
        std::string text;
        std::string quoted;
    };
    // The s suffix keeps the bytes after the NUL. The last text is joined from two literals
    // because a hex escape takes in every hex digit that follows: written in one piece, \x7f0
    // would be a single escape instead of the byte 7F and the digit 0.
    const Case cases[] = {
        {"1 sw\0ipe 1 2"s, "'sw\\x00ipe'"},
        {"1 key u\x01p"s, "'u\\x01p'"},
        {"1 tap 1\x7f"s + "0 10", "'1\\x7F0'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quoted);
        const app::ReplayParse r = app::ParseReplay(c.text);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error.find('\0'), std::string::npos);
        EXPECT_NE(r.error.find(c.quoted), std::string::npos) << r.error;
        // Printed as a C string, the message still ends where it does.
        EXPECT_EQ(std::string(r.error.c_str()), r.error);
    }
}

TEST(ReplayLoad, NamesTheFileAndTheLine) {
    testing_support::TempDir dir;
    const std::string path = dir / "run.txt";
    WriteText(path, "1 key up\n2 key sideways\n");
    app::ReplayLoad bad = app::LoadReplay(path);
    EXPECT_FALSE(bad.ok());
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with the path and line number; more text may follow.
    EXPECT_EQ(bad.error.rfind(path + ":2: unknown key 'sideways'", 0), 0u) << bad.error;

    // When the file cannot be read there is no line to name, so the path is followed directly by
    // the system's reason.
    app::ReplayLoad missing = app::LoadReplay(dir / "none.txt");
    EXPECT_EQ(missing.error, dir / "none.txt" + ": No such file or directory");
    app::ReplayLoad folder = app::LoadReplay(dir.path());
    EXPECT_EQ(folder.error, dir.path() + ": Is a directory");

    WriteText(path, "1 key up\n2 tap 3 4\n");
    app::ReplayLoad good = app::LoadReplay(path);
    ASSERT_TRUE(good.ok()) << good.error;
    EXPECT_EQ(good.events.size(), 2u);
}

// --- playing into the scene ---

// Writes down what reaches the scene, with the frame it arrived in.
struct InputRecorder : engine::Component {
    // Not owned. The list has to outlive the scene, since a focus change can still be written
    // during teardown.
    Lines* seen;
    // The pointer position at the previous update; a drag is logged only when the position differs
    // from it.
    engine::Vec2 last{};
    explicit InputRecorder(Lines* s) : seen(s) {}
    std::string Frame() const { return std::to_string(Time().frameCount()) + " "; }
    // The cast cuts fractions off towards zero, so 30.9 is logged as 30; the positions in these
    // tests are whole numbers.
    static std::string Xy(engine::Vec2 v) {
        return std::to_string(static_cast<int>(v.x)) + " " + std::to_string(static_cast<int>(v.y));
    }
    void OnUpdate() override {
        const auto& in = scene().input();
        const engine::Vec2 p = in.PointerCanvasPosition();
        if (in.WasPrimaryButtonPressedThisFrame())
            seen->push_back(Frame() + "press " + Xy(p));
        else if (in.IsPrimaryButtonHeld() && !(p == last))
            seen->push_back(Frame() + "drag " + Xy(p));
        // Not an else branch: a tap presses and releases within one frame and must give both
        // lines, as frame 120 does in the first test below.
        if (in.WasPrimaryButtonReleasedThisFrame())
            seen->push_back(Frame() + "release " + Xy(p));
        // Updated with the button up as well, so a jump of the pointer between two presses is not
        // logged as a drag.
        last = p;
    }
    void OnFocus(bool hasFocus) override {
        seen->push_back(Frame() + (hasFocus ? "focus gained" : "focus lost"));
    }
};

struct HeadlessReplay : ::testing::Test {
    Lines seen;  // first: the scene's teardown may still reach the recorder
    engine::Scene scene;

    // Two sources write to the same list: the recorder component logs pointer and focus changes,
    // the handler logs swipes. Arrow keys show up through the handler too, as swipes of 100 units.
    HeadlessReplay() {
        scene.CreateObject("recorder").AddComponent<InputRecorder>(&seen);
        Lines* s = &seen;
        engine::Scene* sc = &scene;
        scene.input().SetSwipeHandler([s, sc](engine::Vec2 v) {
            s->push_back(std::to_string(sc->clock().frameCount()) + " swipe " + InputRecorder::Xy(v));
        });
    }
    // `until` is a time on the scene's clock, not a length, so a second call on the same scene
    // continues from where the first stopped. The player is new for each call.
    app::HeadlessResult Play(const char* text, double until) {
        const app::ReplayParse r = app::ParseReplay(text);
        EXPECT_TRUE(r.ok()) << r.error;
        app::ReplayPlayer player(r.events);
        return app::RunHeadless(scene, player, until);
    }
};

TEST_F(HeadlessReplay, EventsArriveInTheFirstFrameThatReachesTheirTime) {
    // An event at t seconds arrives in frame t * 60 rounded up, and in frame 1 at the earliest. So
    // 0.016 s (0.96) is frame 1, 0.02 s (1.2) is frame 2, 1.51 s (90.6) is frame 91, and 2.001 s
    // would need frame 121, which a run of 120 frames does not reach.
    const app::HeadlessResult run = Play(
        "0     key right\n"
        "0.016 swipe 0 -120\n"  // up on the screen: y up for the game
        "0.02  key up\n"
        "0.1   swipe -30 0\n"
        "1.0   focus lost\n"
        "1.0   focus gained\n"
        "1.5   press 640 360\n"
        "1.51  move 700 300\n"
        "1.55  release 700 300\n"
        "2     tap 10 10\n"
        "2.001 key down\n",
        2);
    EXPECT_EQ(run.frames, 120u);
    EXPECT_EQ(run.eventsDelivered, 10u);
    EXPECT_EQ(run.eventsLeft, 1u);  // after the stop time
    // Pointer positions are logged from the canvas centre with y up: 700 300 becomes 700 - 640 =
    // 60 and 360 - 300 = 60, and the tap at 10 10 becomes -630 350. In frame 93 the swipe stands
    // before the release because the handler runs ahead of the recorder's update.
    EXPECT_EQ(seen, (Lines{
                        "1 swipe 100 0",
                        "1 swipe 0 120",
                        "2 swipe 0 100",
                        "6 swipe -30 0",
                        "60 focus lost",
                        "60 focus gained",
                        "90 press 0 0",  // the canvas centre
                        "91 drag 60 60",
                        "93 swipe 60 60",  // a drag across the street is a swipe
                        "93 release 60 60",
                        "120 press -630 350",
                        "120 release -630 350",
                    }));
}

TEST_F(HeadlessReplay, RunLengthCountsUnscaledTime) {
    // Pausing (time scale 0) stops game time but not the run.
    struct Pauser : engine::Component {
        // Frame 10 has already advanced game time when this runs, so game time stops at 10/60 s
        // while the frame count goes on.
        void OnUpdate() override {
            if (Time().frameCount() == 10)
                scene().clock().SetTimeScale(0);
        }
    };
    scene.CreateObject("pause").AddComponent<Pauser>();
    // If the run were measured in scaled time, it would not reach 2 s once the scale is 0.
    const app::HeadlessResult run = Play("1.5 key up\n", 2);
    EXPECT_EQ(run.frames, 120u);
    EXPECT_EQ(scene.clock().frameCount(), 120u);
    EXPECT_NEAR(scene.clock().unscaledTime(), 2.0, 1e-9);
    EXPECT_NEAR(scene.clock().time(), 10.0 / 60, 1e-9);
    EXPECT_EQ(seen, Lines{"90 swipe 0 100"});  // replay times are unscaled too
}

TEST_F(HeadlessReplay, FrameCountRoundsUpAndResumes) {
    EXPECT_EQ(app::FramesFor(0), 0u);
    EXPECT_EQ(app::FramesFor(1.0 / 60), 1u);
    // Part of a frame takes a whole one, but times that fall on a frame must come out exact: 0.35
    // s is 21 frames. Rounding up a product that lands a hair above 21 would give 22.
    EXPECT_EQ(app::FramesFor(0.001), 1u);
    EXPECT_EQ(app::FramesFor(0.35), 21u);
    EXPECT_EQ(app::FramesFor(0.1), 6u);
    EXPECT_EQ(app::FramesFor(3600), 216000u);

    app::ReplayPlayer none;
    EXPECT_EQ(app::RunHeadless(scene, none, 0.5).frames, 30u);
    // The clock already stands at 0.5 s, so a run until 1 s needs only the other 30 frames; the
    // next call is at its stop time already and runs none.
    EXPECT_EQ(app::RunHeadless(scene, none, 1).frames, 30u);  // counted from the scene's clock
    EXPECT_EQ(app::RunHeadless(scene, none, 1).frames, 0u);
}

TEST_F(HeadlessReplay, ATapClicksTheButtonUnderIt) {
    engine::Canvas& canvas = engine::CreateCanvas(scene, "Canvas");
    auto& rt = engine::CreateUiObject(scene, "button", &canvas.transform(), {200, 100});
    rt.gameObject().AddComponent<engine::Image>();
    auto& button = rt.gameObject().AddComponent<engine::Button>();
    int clicks = 0;
    button.onClick.Add([&clicks] { ++clicks; });
    // The button is 200 by 100 around the canvas centre, 640 360 on the screen. The separate press
    // and release at 700 380 lie 60 right and 20 down, within its half size of 100 by 50, so they
    // click as a tap does.
    Play("0.5 tap 640 360\n1 tap 100 100\n1.5 press 700 380\n1.6 release 700 380\n", 2);
    EXPECT_EQ(clicks, 2);  // the tap in the corner misses
}

// --- the state dump ---

TEST(StateDump, ListsActiveObjectsDepthFirstWithWorldPositions) {
    engine::Scene scene;
    {
        engine::Scene::BuildScope build(scene);
        auto& a = scene.CreateObject("A");
        a.tag = "Player";
        a.transform().SetPosition({1, 2, 3});
        // The position is local to A at (1, 2, 3), so the dump must show the world position (2, 2,
        // 3).
        scene.CreateObject("A1", &a.transform()).transform().SetLocalPosition({1, 0, 0});
        // A2 is switched off with a child below it, so both must be left out of the dump. A3,
        // created after it, shows that the walk goes on past a hidden branch.
        auto& hidden = scene.CreateObject("A2", &a.transform());
        scene.CreateObject("A2a", &hidden.transform());
        hidden.SetActive(false);
        scene.CreateObject("A3", &a.transform());
        scene.CreateObject("B").transform().SetPosition({0.1f, -14, 0});
    }
    scene.clock().SetFixedDelta(app::kFrameTime);
    for (int i = 0; i < 3; ++i)
        scene.RunFrame(app::kFrameTime);

    app::StateDump dump;
    dump.AddFields([](nlohmann::json& j) { j["money"] = 12.5; });
    dump.AddFields([](nlohmann::json& j) { j["broken"] = j.at("no such field"); });  // throws
    dump.AddFields([](nlohmann::json& j) { j["energy"] = 4; });
    // The capture has to be in place before Build, where the second writer throws and its failure
    // is logged.
    engine::LogCapture log;
    // The checks read the finished text back rather than the JSON object in memory, so they also
    // cover how DumpText writes it.
    const nlohmann::json j = nlohmann::json::parse(app::DumpText(dump.Build(scene)));

    EXPECT_EQ(j["frame"], 3);
    EXPECT_NEAR(j["time"].get<double>(), 0.05, 1e-9);
    EXPECT_NEAR(j["unscaledTime"].get<double>(), 0.05, 1e-9);
    EXPECT_EQ(j["money"], 12.5);
    EXPECT_EQ(j["energy"], 4);  // a failing writer does not stop the ones after it
    EXPECT_FALSE(j.contains("broken"));
    EXPECT_TRUE(log.AnyContains("State dump: field writer 2 failed"));

    // The order is parent, children, then the next root. B's x was set from the float 0.1f, which
    // widens to about 0.1000000015 as a double; it equals 0.1 here only if the dump writes the
    // short decimal.
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"name": "A", "tag": "Player", "position": [1, 2, 3]},
        {"name": "A1", "tag": "Untagged", "position": [2, 2, 3]},
        {"name": "A3", "tag": "Untagged", "position": [1, 2, 3]},
        {"name": "B", "tag": "Untagged", "position": [0.1, -14, 0]}
    ])");
    EXPECT_EQ(j["objects"], expected) << j["objects"].dump();
}

TEST(StateDump, NamesThatAreNotUtf8DoNotStopTheDump) {
    engine::Scene scene;
    // The byte FF cannot occur in UTF-8, and nlohmann's dump() throws on it by default, so
    // DumpText has to handle it for this text to be parsed at all.
    scene.CreateObject("bad\xff name");
    const nlohmann::json j = nlohmann::json::parse(app::DumpText(app::StateDump().Build(scene)));
    EXPECT_EQ(j["objects"].size(), 1u);
}

TEST(StateDump, WritesAFileOrReportsWhyNot) {
    testing_support::TempDir dir;
    std::string error;
    EXPECT_TRUE(app::WriteDump(dir / "d.json", "{}\n", error)) << error;
    EXPECT_EQ(ReadWholeFile(dir / "d.json"), "{}\n");
    // The missing parent folder is not created: the call returns false and puts the reason in
    // `error`.
    EXPECT_FALSE(app::WriteDump(dir / "missing/d.json", "{}\n", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(app::WriteDump(dir.path(), "{}\n", error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

TEST(StateDump, WritesThroughLinksAndIntoPipesWithoutReplacingThem) {
    namespace fs = std::filesystem;
    testing_support::TempDir dir;
    std::string error;
    // A link keeps being a link; its target gets the dump.
    WriteText(dir / "real.json", "old");
    // A relative link target is resolved from the link's own folder, so this points at the
    // real.json beside it whatever the working directory is.
    fs::create_symlink("real.json", dir / "link.json");
    ASSERT_TRUE(app::WriteDump(dir / "link.json", "{\"a\": 1}\n", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
    EXPECT_EQ(ReadWholeFile(dir / "real.json"), "{\"a\": 1}\n");

    // A link to nothing is refused, and the file it names is not created through it.
    fs::create_symlink("nothing.json", dir / "dangling.json");
    EXPECT_FALSE(app::WriteDump(dir / "dangling.json", "{}\n", error));
    EXPECT_FALSE(fs::exists(dir / "nothing.json"));

    // A pipe (or a device, or /dev/stderr) is written to, not renamed over.
    const std::string fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Holding the pipe open also keeps the written bytes until they are read below, and O_NONBLOCK
    // makes that read return at once instead of hanging the test if nothing was written.
    const int reader = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);  // keeps the writer's open from blocking
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(app::WriteDump(fifo, "{\"b\": 2}\n", error)) << error;
    char buf[64] = {};
    const ssize_t n = ::read(reader, buf, sizeof buf - 1);
    ::close(reader);
    // read returns -1 on failure; taking that as length 0 makes the comparison fail instead of
    // turning it into a huge size.
    EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0), "{\"b\": 2}\n");
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// --- the headless run as a whole, in this process ---

struct HeadlessGame : ::testing::Test {
    testing_support::TempDir dir;
    app::CommandLine options;
    // A valid two-second run that each test then changes. Neither the data folder nor the dump
    // exists yet, so a test can tell from their absence that a run stopped early.
    HeadlessGame() {
        options.headless = true;
        options.until = 2;
        options.dataDir = dir / "data";
        options.dumpPath = dir / "dump.json";
    }
    // Parsing throws if there is no dump or it is not valid JSON, so tests assert the run's status
    // before they call this.
    nlohmann::json Dump() const { return nlohmann::json::parse(ReadWholeFile(options.dumpPath)); }
};

TEST_F(HeadlessGame, EmptySceneRunsTwoSecondsAndDumps) {
    ASSERT_EQ(app::RunHeadlessGame(options), 0);
    const nlohmann::json j = Dump();
    EXPECT_EQ(j["frame"], 120);
    EXPECT_NEAR(j["time"].get<double>(), 2.0, 1e-9);
    EXPECT_NEAR(j["unscaledTime"].get<double>(), 2.0, 1e-9);
    EXPECT_TRUE(j["objects"].is_array());
    EXPECT_TRUE(std::filesystem::exists(dir / "data/haggle-street.log"));
}

TEST_F(HeadlessGame, SetUpGetsTheConfigAndTheDump) {
    options.lang = "en";
    options.seed = 42;
    app::GameConfig seenConfig;
    // Set-up runs before the first frame. The config is copied out because it is looked at after
    // RunHeadlessGame has returned.
    auto setup = [&](engine::Scene& scene, const app::GameConfig& config, app::StateDump& dump) {
        seenConfig = config;
        scene.CreateObject("hero").transform().SetPosition({-60, -14, 0});
        dump.AddFields([](nlohmann::json& j) { j["money"] = 1.5; });
        return true;
    };
    ASSERT_EQ(app::RunHeadlessGame(options, setup), 0);
    EXPECT_TRUE(seenConfig.headless);
    EXPECT_EQ(seenConfig.seed, 42u);
    EXPECT_EQ(seenConfig.lang, "en");
    // canonical() resolves links and relative parts, so two spellings of the same folder compare
    // equal; it throws if the folder does not exist, so this also shows that the run created it.
    EXPECT_EQ(std::filesystem::canonical(seenConfig.dataDir), std::filesystem::canonical(dir / "data"));
    // No content folder was given in the options, so the source tree is the one used.
    EXPECT_EQ(seenConfig.contentDir, HS_SOURCE_DIR);
    const nlohmann::json j = Dump();
    EXPECT_EQ(j["money"], 1.5);
    EXPECT_EQ(j["objects"][0]["name"], "hero");
}

TEST_F(HeadlessGame, SeedDrivesTheRandomSource) {
    // Plays a whole game for each seed and keeps the first number drawn in set-up, which shows
    // that the seed is applied before set-up is called.
    auto firstDraw = [&](std::optional<uint64_t> seed) {
        options.seed = seed;
        uint32_t value = 0;
        auto setup = [&](engine::Scene& scene, const app::GameConfig&, app::StateDump&) {
            value = scene.random().NextU32();
            return true;
        };
        EXPECT_EQ(app::RunHeadlessGame(options, setup), 0);
        return value;
    };
    const uint32_t seven = firstDraw(7);
    EXPECT_EQ(firstDraw(7), seven);
    EXPECT_NE(firstDraw(8), seven);
    // Without a seed the headless game takes a fixed one, so such a run can be repeated as well.
    EXPECT_EQ(firstDraw(std::nullopt), firstDraw(app::kHeadlessSeed));
}

TEST_F(HeadlessGame, FailuresStopWithTheirStatus) {
    // A bad replay stops the run before anything is touched.
    options.replayPath = dir / "bad.txt";
    // The second time, 0.5, is earlier than the first, so the replay is refused. Status 2 stands
    // for input rejected before the run, status 1 for a failure after that point.
    WriteText(options.replayPath, "1 key up\n0.5 key up\n");
    EXPECT_EQ(app::RunHeadlessGame(options), 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "data"));
    EXPECT_FALSE(std::filesystem::exists(options.dumpPath));

    // Each block puts the previous bad option right before it breaks the next, so only one cause
    // can explain the status. The checks that the data folder is absent come before the cases that
    // get as far as set-up.
    options.replayPath.clear();
    options.contentDir = dir / "no-such-folder";
    EXPECT_EQ(app::RunHeadlessGame(options), 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "data"));

    options.contentDir.clear();
    options.dumpPath = dir / "missing/dump.json";  // the dump's folder is checked before the run
    EXPECT_EQ(app::RunHeadlessGame(options), 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "data"));

    options.dumpPath = dir / "dump.json";
    auto failing = [](engine::Scene&, const app::GameConfig&, app::StateDump&) {
        return false;
    };
    EXPECT_EQ(app::RunHeadlessGame(options, failing), 1);
    EXPECT_FALSE(std::filesystem::exists(options.dumpPath));

    std::filesystem::create_directory(options.dumpPath);  // found out only when writing
    EXPECT_EQ(app::RunHeadlessGame(options), 1);
}

// --- the built binary ---

using Outcome = testing_support::GameOutcome;
using testing_support::GameBinary;
using testing_support::RunGame;

TEST(GameBinary, DumpToStandardOutputIsJsonOnly) {
    testing_support::TempDir dir;
    WriteText(dir / "run.txt", "0.5 key right\n0.75 tap 640 360\n0.9 focus lost\n");
    const Outcome o = RunGame({"--headless", "--until", "1", "--data-dir", dir / "data", "--seed", "3",
                               "--replay", dir / "run.txt", "--dump-state", "-"},
                              dir);
    ASSERT_EQ(o.status, 0) << o.err;
    // With exceptions off, a parse failure gives a discarded value, so the assertion below can
    // print what stdout held.
    const nlohmann::json j = nlohmann::json::parse(o.out, nullptr, /*allow_exceptions=*/false);
    ASSERT_FALSE(j.is_discarded()) << "stdout is not one JSON document:\n" << o.out;
    EXPECT_EQ(j["frame"], 60);
    EXPECT_NE(o.err.find("Headless run: 60 frames, 3 replay events"), std::string::npos) << o.err;  // the log
}

TEST(GameBinary, BadCommandLineExitsTwo) {
    testing_support::TempDir dir;
    // Errors go to stderr and leave stdout empty, so a script reading the dump from stdout does
    // not take a message for JSON; help that was asked for goes to stdout with status 0.
    const Outcome bad = RunGame({"--headless", "--until", "soon"}, dir);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--until: 'soon'"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("--help"), std::string::npos) << bad.err;
    EXPECT_EQ(bad.out, "");

    const Outcome help = RunGame({"--help"}, dir);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--dump-state FILE|-"), std::string::npos);
    const Outcome version = RunGame({"--version"}, dir);
    EXPECT_EQ(version.out, std::string("haggle-street ") + HS_VERSION + "\n");
}

TEST(GameBinary, BadReplayLineExitsTwoNamingFileAndLine) {
    testing_support::TempDir dir;
    const std::string replay = dir / "run.txt";
    WriteText(replay, "# a run\n1 key up\n2 press 2000 10\n");
    const Outcome o = RunGame(
        {"--headless", "--until", "5", "--data-dir", dir / "data", "--replay", replay, "--dump-state", "-"},
        dir);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find(replay + ":3: press: x '2000' is outside the canvas"), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "data"));  // nothing was run
}

// Holds while the window front end is not wired; the SDL back end replaces this with its own tests.
TEST(GameBinary, WithoutAWindowSaysHowToRunHeadless) {
    testing_support::TempDir dir;
    // No usable video driver stands in for a machine without a display.
    const char* saved = std::getenv("SDL_VIDEODRIVER");
    // Copied before setenv, which may change or free the text that getenv returned; afterwards
    // `saved` serves only to tell whether the variable was set at all.
    const std::string savedValue = saved ? saved : "";
    ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    ::unsetenv("DISPLAY");
    const Outcome o = RunGame({"--windowed", "--size", "1280x720"}, dir);
    // Put back before the checks, so the tests that follow in this process see the driver setting
    // they started with. A variable that was not set is removed again, since an empty value is not
    // the same as none.
    if (saved)
        ::setenv("SDL_VIDEODRIVER", savedValue.c_str(), 1);
    else
        ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("--headless"), std::string::npos) << o.err;
}

}  // namespace
